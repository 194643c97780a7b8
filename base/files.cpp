#include "base/files.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include "base/codepage.h"
#include "base/file_system.h"

namespace base {

namespace fsys {
bool UsableName(std::string_view Path) { return IsValidUtf8(Path) && Path.find('\0') == std::string_view::npos; }
}  // namespace fsys

bool FileExists(const std::string& Path) { return fsys::Stat(Path) == fsys::Kind::File; }

bool DirectoryExists(const std::string& Path) { return fsys::Stat(Path) == fsys::Kind::Folder; }

bool ForceDirectories(const std::string& Path) {
  if (Path.empty() || !fsys::UsableName(Path)) return false;
  if (DirectoryExists(Path)) return true;
  std::string path = Path;
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  // The parent first; a name without one (a drive, the root) exists or fails on its own.
  const std::string parent = ExtractFilePath(path);
  if (!parent.empty() && parent.size() < path.size() && parent != Path) ForceDirectories(parent);
  fsys::MakeFolder(path);
  return DirectoryExists(Path);
}

bool DeleteFile(const std::string& Path) {
  switch (fsys::Stat(Path)) {
    case fsys::Kind::None: return false;
    case fsys::Kind::Folder: return fsys::RemoveFolder(Path);
    default: return fsys::RemoveFile(Path);
  }
}

int64_t FileSize(const std::string& Path) {
  int64_t size = -1;
  return fsys::Stat(Path, &size) == fsys::Kind::File ? size : -1;
}

bool RenameFile(const std::string& From, const std::string& To, std::string* Error) {
  std::string reason;
  if (fsys::Rename(From, To, &reason)) return true;
  if (Error) *Error = reason;
  return false;
}

std::vector<std::string> FilesInFolder(const std::string& Folder) { return fsys::FileNames(Folder); }

std::string ExpandFileName(const std::string& Path) { return fsys::FullPath(Path); }

bool IsAbsolutePath(std::string_view Path) { return fsys::IsAbsolute(Path); }

namespace {
size_t LastDelimiter(std::string_view Path) {
  size_t p = Path.find_last_of("\\/:");
  return p;
}
}  // namespace

std::string ExtractFilePath(std::string_view Path) {
  size_t p = LastDelimiter(Path);
  return p == std::string_view::npos ? std::string() : std::string(Path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view Path) {
  size_t p = LastDelimiter(Path);
  return std::string(p == std::string_view::npos ? Path : Path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view Path) {
  std::string name = ExtractFileName(Path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view Path, std::string_view Ext) {
  std::string name = ExtractFileName(Path);
  size_t dot = name.rfind('.');
  std::string dir = ExtractFilePath(Path);
  return dir + (dot == std::string::npos ? name : name.substr(0, dot)) + std::string(Ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view Path) {
  std::string r(Path);
  if (r.empty() || (r.back() != '\\' && r.back() != '/')) r += kPathDelim;
  return r;
}

std::string NativeSeparators(std::string_view Path) {
  std::string r(Path);
  for (char& c : r)
    if (c == '\\' || c == '/') c = kPathDelim;
  return r;
}

void FileCloser::operator()(std::FILE* File) const {
  if (File) std::fclose(File);
}

namespace {

bool WriteAll(std::FILE* File, std::string_view Bytes) {
  return Bytes.empty() || std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size();
}

// Flushes and closes; false when anything written did not reach the file (a full disk shows only
// here).
bool CloseChecked(UniqueFile File) {
  std::FILE* f = File.release();
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace

UniqueFile OpenFile(const std::string& Path, const char* Mode) { return UniqueFile(fsys::Open(Path, Mode)); }

FileWriter::FileWriter(const std::string& Path) : file_(OpenFile(Path, "wb")) {}

void FileWriter::Failed() {
  if (!failed_ && errno) reason_ = std::strerror(errno);
  failed_ = true;
}

bool FileWriter::Write(std::string_view Bytes) {
  if (!file_ || failed_) return false;
  errno = 0;
  if (!WriteAll(file_.get(), Bytes)) Failed();
  return !failed_;
}

bool FileWriter::Close() {
  if (!file_) return false;
  errno = 0;
  if (!CloseChecked(std::move(file_))) Failed();
  return !failed_;
}

THeldFile::THeldFile(const std::string& Path) { handle_ = fsys::OpenHeld(Path, bytes_); }

void THeldFile::Release() {
  fsys::CloseHeld(handle_);
  handle_ = nullptr;
}

bool ReadFileBytes(const std::string& Path, std::string& Bytes) {
  UniqueFile in = OpenFile(Path, "rb");
  if (!in) return false;
  // Read straight into Bytes' own buffer, sized once from the file's length: no second copy, and
  // a buffer kept from an earlier read is reused.
  Bytes.clear();
  const int64_t length = FileSize(Path);
  constexpr size_t kChunk = 64 * 1024;
  // One read for the whole file and one more that finds its end (the file may have grown).
  size_t chunk = length > 0 && static_cast<uint64_t>(length) < SIZE_MAX / 2 ? static_cast<size_t>(length) + 1 : kChunk;
  for (;;) {
    const size_t at = Bytes.size();
    Bytes.resize(at + chunk);
    const size_t got = std::fread(Bytes.data() + at, 1, chunk, in.get());
    Bytes.resize(at + got);
    if (got < chunk) break;
    chunk = kChunk;
  }
  // A folder opens natively and fails on the first read.
  return !std::ferror(in.get());
}

bool WriteFileBytes(const std::string& Path, std::string_view Bytes, std::string* Error) {
  if (Path.empty() || !fsys::UsableName(Path)) {
    if (Error) *Error = "Invalid file name " + Utf8WithWindows1252Fallback(Path);
    return false;
  }
  errno = 0;
  UniqueFile out = OpenFile(Path, "wb");
  if (!out) {
    if (Error) *Error = "Cannot create " + Path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  errno = 0;
  const bool written = WriteAll(out.get(), Bytes);
  int reason = errno;
  const bool closed = CloseChecked(std::move(out));
  if (!reason) reason = errno;
  if (!closed || !written) {
    // The system's reason ("No space left on device") is what the user can act on.
    if (Error) *Error = "Cannot write " + Path + (reason ? std::string(": ") + std::strerror(reason) : std::string());
    return false;
  }
  return true;
}

bool WriteFileAtomic(const std::string& Path, std::string_view Bytes, std::string* Error) {
  if (Path.empty() || !fsys::UsableName(Path)) {
    if (Error) *Error = "Invalid file name " + Utf8WithWindows1252Fallback(Path);
    return false;
  }
  // A folder of that name is never replaced; said so, it is a reason the user can act on.
  if (fsys::Stat(Path) == fsys::Kind::Folder) {
    if (Error) *Error = Path + " is a folder, not a file";
    return false;
  }
  std::random_device rd;
  const std::string temp = Path + ".tmp" + std::to_string(rd() % 100000);
  if (!WriteFileBytes(temp, Bytes, Error)) {
    fsys::RemoveFile(temp);
    // The reason names the folder, not the temporary file the user never sees.
    if (Error) {
      const size_t colon = Error->rfind(": ");
      *Error = "Cannot write in the folder " + ExtractFilePath(Path) +
               (colon == std::string::npos ? std::string() : Error->substr(colon));
    }
    return false;
  }
  std::string reason;
  if (!fsys::Rename(temp, Path, &reason)) {
    fsys::RemoveFile(temp);
    if (Error) *Error = "Cannot replace " + Path + ": " + reason;
    return false;
  }
  return true;
}

bool CopyNewFile(const std::string& From, const std::string& To) {
  std::string bytes;
  return !FileExists(To) && !DirectoryExists(To) && ReadFileBytes(From, bytes) && WriteFileAtomic(To, bytes);
}

}  // namespace base
