// The file system natively (POSIX): the build that runs the tests with the sanitizers.
#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/file_system.h"

namespace base::fsys {

std::FILE* Open(const std::string& Path, const char* Mode) {
  // An empty name fails here rather than reaching fopen.
  return !Path.empty() && UsableName(Path) ? std::fopen(Path.c_str(), Mode) : nullptr;
}

Kind Stat(const std::string& Path, int64_t* Size) {
  struct stat st {};
  // On any failure Size is left untouched; stat follows symbolic links, so a link reports what it
  // points to.
  if (Path.empty() || !UsableName(Path) || ::stat(Path.c_str(), &st) != 0) return Kind::None;
  if (Size) *Size = static_cast<int64_t>(st.st_size);
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

bool MakeFolder(const std::string& Path) {
  // The process umask trims the 0777 mode.
  return !Path.empty() && UsableName(Path) && ::mkdir(Path.c_str(), 0777) == 0;
}

bool RemoveFile(const std::string& Path) { return !Path.empty() && UsableName(Path) && ::unlink(Path.c_str()) == 0; }

bool RemoveFolder(const std::string& Path) { return !Path.empty() && UsableName(Path) && ::rmdir(Path.c_str()) == 0; }

bool Rename(const std::string& From, const std::string& To, std::string* Reason) {
  // Unusable names report the missing-file reason, as the header promises.
  if (From.empty() || To.empty() || !UsableName(From) || !UsableName(To)) {
    if (Reason) *Reason = std::strerror(ENOENT);
    return false;
  }
  // POSIX rename replaces an existing To in one step.
  if (std::rename(From.c_str(), To.c_str()) == 0) return true;
  if (Reason) *Reason = std::strerror(errno);
  return false;
}

std::vector<std::string> FileNames(const std::string& Folder) {
  std::vector<std::string> names;
  if (Folder.empty() || !UsableName(Folder)) return names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(Folder.c_str()), ::closedir);
  if (!dir) return names;
  // Joins entries with exactly one slash whether or not Folder ends in one.
  const std::string folder = Folder.back() == '/' ? Folder : Folder + '/';
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    // Stat drops folders, including "." and "..", and anything else that is not a regular file.
    if (Stat(folder + name) == Kind::File && UsableName(name)) names.push_back(name);
  }
  return names;
}

std::string FullPath(const std::string& Path) {
  if (Path.empty() || !UsableName(Path)) return {};
  std::string path = Path;
  if (path[0] != '/') {
    std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), std::free);
    if (!cwd) return {};
    path = std::string(cwd.get()) + "/" + path;
  }
  // "." and ".." by the name alone, as the Windows call resolves them.
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= also takes the last part after the final slash; "/a/./b/../c" leaves parts a and c,
  // giving "/a/c".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      // A ".." at the root stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  std::string full;
  for (const auto& part : parts) full += "/" + part;
  // An empty list gives "/", and a trailing slash is kept: "/a/b/" gives "/a/b/".
  if (full.empty() || path.back() == '/') full += "/";
  return full;
}

bool IsAbsolute(std::string_view Path) { return !Path.empty() && Path[0] == '/'; }

void* OpenHeld(const std::string& Path, std::string& Bytes) {
  Bytes.clear();
  // Stat first, because fopen would open a folder for reading here.
  if (Stat(Path) != Kind::File) return nullptr;
  std::FILE* file = Open(Path, "rb");
  if (!file) return nullptr;
  char buffer[64 * 1024];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) Bytes.append(buffer, got);
  if (std::ferror(file)) {
    std::fclose(file);
    // A failed read discards what was read, so the caller never sees part of the file.
    Bytes.clear();
    return nullptr;
  }
  // The FILE itself serves as the handle that CloseHeld closes.
  return file;
}

void CloseHeld(void* Handle) {
  if (Handle) std::fclose(static_cast<std::FILE*>(Handle));
}

}  // namespace base::fsys
#endif
