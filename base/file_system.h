#pragma once
// The file system calls the file helpers of base/files.h stand on, one implementation per
// platform: the C library's wide-character calls on Windows (file_system_win.cpp), POSIX calls
// natively (file_system_posix.cpp). Not std::filesystem: its path conversions and its file copy
// bring libstdc++'s stream and locale code into every program that uses it.
//
// Every name is UTF-8. A name that is not (or that holds a NUL, which would cut it short) names no
// file: each call fails as for a missing file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace base::fsys {

enum class Kind { None, File, Folder, Other };

std::FILE* Open(const std::string& Path, const char* Mode);
// What the name is; Size (when given) receives a file's length.
Kind Stat(const std::string& Path, int64_t* Size = nullptr);
// One folder, whose parent exists.
bool MakeFolder(const std::string& Path);
bool RemoveFile(const std::string& Path);
bool RemoveFolder(const std::string& Path);  // an empty one
// Renames From to To, replacing To in one step when it exists. On failure Reason says why.
bool Rename(const std::string& From, const std::string& To, std::string* Reason);
// The names of the files in a folder (not its folders), in the system's order; names that have no
// UTF-8 form are left out.
std::vector<std::string> FileNames(const std::string& Folder);
// The full path the system gives a name (relative names against the current folder, "." and ".."
// resolved); "" when there is none.
std::string FullPath(const std::string& Path);
bool IsAbsolute(std::string_view Path);

// Opens a file for reading so that, while it stays open, no other opener may write, rename, replace
// or delete it (Windows share modes; natively nothing enforces that), and reads it whole through
// that handle. Null when the file cannot be opened so (missing, a folder, or open for writing
// elsewhere) or not read; Close gives the handle back.
void* OpenHeld(const std::string& Path, std::string& Bytes);
void CloseHeld(void* Handle);

// True for a UTF-8 name without NUL.
bool UsableName(std::string_view Path);

}  // namespace base::fsys
