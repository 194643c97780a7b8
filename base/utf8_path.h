#pragma once
// UTF-8 paths as std::filesystem paths, for tests and tools. The programs do without
// std::filesystem (see base/files.h): its path conversions and file copy link libstdc++'s stream and
// locale code into every program that uses them.
#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// A UTF-8 path as a filesystem path (never through the ANSI code page) and back. Windows names
// files in UTF-16, so a text that is not valid UTF-8 names no file: TryUtf8Path gives false and
// Utf8Path an empty path for it, on every platform alike, and neither throws. PathToUtf8 gives ""
// for a name that has no UTF-8 form (an unpaired surrogate on Windows).
bool TryUtf8Path(std::string_view Path, std::filesystem::path& Out);
std::filesystem::path Utf8Path(std::string_view Path);
std::string PathToUtf8(const std::filesystem::path& Path);

}  // namespace base
