#pragma once
// Files and paths. Paths are UTF-8 strings; the platform separator is "\" on Windows and "/"
// natively, and the path helpers accept both.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

#ifdef _WIN32
constexpr char kPathDelim = '\\';
#else
constexpr char kPathDelim = '/';
#endif

// The helpers below take UTF-8 paths and never throw. Windows names files in UTF-16, so a text
// that is not valid UTF-8 names no file, on every platform alike; nor does one that holds a NUL
// (the system would read a shorter name). Such a path fails like a missing file (false, -1, "", or
// the reason in Error).
//
// They stand on the C library, not on std::filesystem or C++ streams: those bring the whole locale
// machinery into the program image, and with it half a megabyte of start-up memory.

bool FileExists(const std::string& Path);
bool DirectoryExists(const std::string& Path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& Path);
bool DeleteFile(const std::string& Path);
int64_t FileSize(const std::string& Path);  // -1 when missing
// Renames a file, replacing To in one step when it exists; false (with the reason) on failure.
bool RenameFile(const std::string& From, const std::string& To, std::string* Error = nullptr);
// The names of the files in a folder (its sub-folders left out), in no particular order; empty when
// the folder cannot be read.
std::vector<std::string> FilesInFolder(const std::string& Folder);
// The full path of a name: relative to the current folder, "." and ".." resolved. "" when the
// system gives none.
std::string ExpandFileName(const std::string& Path);
// A path that names the same file whatever the current folder or drive ("C:\a", "\\server\a";
// "/a" natively).
bool IsAbsolutePath(std::string_view Path);

// "C:\a\b.txt" -> "C:\a\", "b.txt", ".txt".
std::string ExtractFilePath(std::string_view Path);
std::string ExtractFileName(std::string_view Path);
std::string ExtractFileExt(std::string_view Path);
std::string ChangeFileExt(std::string_view Path, std::string_view Ext);
std::string IncludeTrailingPathDelimiter(std::string_view Path);
// Turns "\" and "/" into the platform separator.
std::string NativeSeparators(std::string_view Path);

// Closes a file handle (nothing for null).
struct FileCloser {
  void operator()(std::FILE* File) const;
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;
// Opens a file by its UTF-8 name with a binary fopen mode ("rb", "wb"), by its UTF-16 name on
// Windows (never through the ANSI code page). Null when it cannot be opened.
UniqueFile OpenFile(const std::string& Path, const char* Mode);

// A file written piece by piece (a download): created, or emptied when it exists. After the first
// failed write the rest are skipped, so a caller checks once, at Close.
class FileWriter {
public:
  explicit FileWriter(const std::string& Path);
  bool IsOpen() const { return file_ != nullptr; }
  // False when the file is not open or a write has failed (this one or an earlier one).
  bool Write(std::string_view Bytes);
  // Flushes and closes; true when the file was opened and everything reached it. The destructor
  // closes a file that was not closed.
  bool Close();
  explicit operator bool() const { return file_ && !failed_; }
  // The system's reason for the first failed write or close ("No space left on device"), "" when
  // none failed or the system gave none.
  const std::string& Reason() const { return reason_; }

private:
  void Failed();
  UniqueFile file_;
  bool failed_ = false;
  std::string reason_;
};

// A file read whole and held open: while it is held, no other process may write, rename, replace or
// delete it (on Windows; natively nothing stops them), so what was read is what the file holds
// until Release. For a file that is checked and then handed to the system (an updater), checking
// Bytes() checks exactly what the system gets.
class THeldFile {
public:
  // Holds and reads Path; not held when it is missing, a folder, open for writing elsewhere, or
  // cannot be read.
  explicit THeldFile(const std::string& Path);
  ~THeldFile() { Release(); }
  THeldFile(const THeldFile&) = delete;
  THeldFile& operator=(const THeldFile&) = delete;

  bool Held() const { return handle_ != nullptr; }
  const std::string& Bytes() const { return bytes_; }
  void Release();

private:
  void* handle_ = nullptr;
  std::string bytes_;
};

// Reads a whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& Path, std::string& Bytes);
// Writes a whole file in place (created, or emptied when it exists). False (with Error) when it
// cannot be created or written; a failed write may leave part of the file.
bool WriteFileBytes(const std::string& Path, std::string_view Bytes, std::string* Error = nullptr);
// Writes through a temporary file in the same folder that replaces the target only when complete,
// so a crash or a full disk never leaves a half-written file. False (with Error) on failure, and
// the old file stays as it was.
bool WriteFileAtomic(const std::string& Path, std::string_view Bytes, std::string* Error = nullptr);
// Copies From to To when To does not exist yet (written as WriteFileAtomic writes); false when To
// exists or either file fails.
bool CopyNewFile(const std::string& From, const std::string& To);

}  // namespace base
