#pragma once
// Files and paths. Paths are UTF-8 strings; the platform separator is "\" on Windows and "/"
// natively, and the path helpers accept both.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace base {

#ifdef _WIN32
constexpr char kPathDelim = '\\';
#else
constexpr char kPathDelim = '/';
#endif

// A UTF-8 path as a filesystem path (never through the ANSI code page) and back. Windows names
// files in UTF-16, so a text that is not valid UTF-8 names no file: TryUtf8Path gives false and
// Utf8Path an empty path for it, on every platform alike, and neither throws. PathToUtf8 gives ""
// for a name that has no UTF-8 form (an unpaired surrogate on Windows).
bool TryUtf8Path(std::string_view Path, std::filesystem::path& Out);
std::filesystem::path Utf8Path(std::string_view Path);
std::string PathToUtf8(const std::filesystem::path& Path);

// The helpers below take UTF-8 paths and never throw: a path that cannot be converted (see
// above) fails like a missing file (false, -1, or the reason in Error).

bool FileExists(const std::string& Path);
bool DirectoryExists(const std::string& Path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& Path);
bool DeleteFile(const std::string& Path);
int64_t FileSize(const std::string& Path);  // -1 when missing

// "C:\a\b.txt" -> "C:\a\", "b.txt", ".txt".
std::string ExtractFilePath(std::string_view Path);
std::string ExtractFileName(std::string_view Path);
std::string ExtractFileExt(std::string_view Path);
std::string ChangeFileExt(std::string_view Path, std::string_view Ext);
std::string IncludeTrailingPathDelimiter(std::string_view Path);
// Turns "\" and "/" into the platform separator.
std::string NativeSeparators(std::string_view Path);

// Reads a whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& Path, std::string& Bytes);
// Writes through a temporary file in the same folder that replaces the target only when complete,
// so a crash or a full disk never leaves a half-written file. False (with Error) on failure, and
// the old file stays as it was.
bool WriteFileAtomic(const std::string& Path, std::string_view Bytes, std::string* Error = nullptr);

}  // namespace base
