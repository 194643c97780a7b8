// The file system on Windows, through the C runtime's wide-character calls: names go to the
// system in UTF-16, never through the ANSI code page.
#include <dirent.h>
#include <direct.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/codepage.h"
#include "base/file_system.h"

// The C runtime has no rename that replaces its target in one step, so this one system call is
// declared here (base stays free of <windows.h>).
extern "C" __declspec(dllimport) int __stdcall MoveFileExW(const wchar_t* ExistingFileName, const wchar_t* NewFileName,
                                                           unsigned long Flags);
extern "C" __declspec(dllimport) unsigned long __stdcall GetLastError();
// And the calls that open a file with share modes, which the C runtime's open cannot ask for.
extern "C" __declspec(dllimport) void* __stdcall CreateFileW(const wchar_t* FileName, unsigned long DesiredAccess,
                                                             unsigned long ShareMode, void* SecurityAttributes,
                                                             unsigned long CreationDisposition,
                                                             unsigned long FlagsAndAttributes, void* TemplateFile);
extern "C" __declspec(dllimport) int __stdcall ReadFile(void* File, void* Buffer, unsigned long BytesToRead,
                                                        unsigned long* BytesRead, void* Overlapped);
extern "C" __declspec(dllimport) int __stdcall CloseHandle(void* Object);

namespace base::fsys {
namespace {

constexpr unsigned long kMoveFileReplaceExisting = 1, kMoveFileCopyAllowed = 2;
constexpr unsigned long kErrorAccessDenied = 5;

bool ToWide(std::string_view Path, std::wstring& Out) {
  if (Path.empty() || !UsableName(Path)) return false;
  const std::string bytes = Utf8ToUtf16(Path, false);
  Out.assign(bytes.size() / 2, L'\0');
  std::memcpy(Out.data(), bytes.data(), Out.size() * sizeof(wchar_t));
  return true;
}

bool ToUtf8(std::wstring_view Name, std::string& Out) {
  const std::string bytes(reinterpret_cast<const char*>(Name.data()), Name.size() * sizeof(wchar_t));
  if (!IsValidUtf16(bytes, false)) return false;
  Out = Utf16ToUtf8(bytes, false);
  return true;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The system's stat fails on "C:\folder\": such a name is asked for without its separator (a
// drive's root keeps its own).
std::wstring WithoutTrailingSeparators(std::wstring Path) {
  while (Path.size() > 1 && IsSeparator(Path.back()) && !IsSeparator(Path[Path.size() - 2]) &&
         !(Path.size() == 3 && Path[1] == L':'))
    Path.pop_back();
  return Path;
}

}  // namespace

std::FILE* Open(const std::string& Path, const char* Mode) {
  std::wstring path;
  if (!ToWide(Path, path)) return nullptr;
  const std::wstring mode(Mode, Mode + std::strlen(Mode));
  return _wfopen(path.c_str(), mode.c_str());
}

Kind Stat(const std::string& Path, int64_t* Size) {
  std::wstring path;
  struct _stat64 st {};
  if (!ToWide(Path, path) || _wstat64(WithoutTrailingSeparators(std::move(path)).c_str(), &st) != 0) return Kind::None;
  if (Size) *Size = st.st_size;
  if ((st.st_mode & _S_IFMT) == _S_IFDIR) return Kind::Folder;
  return (st.st_mode & _S_IFMT) == _S_IFREG ? Kind::File : Kind::Other;
}

bool MakeFolder(const std::string& Path) {
  std::wstring path;
  return ToWide(Path, path) && _wmkdir(WithoutTrailingSeparators(std::move(path)).c_str()) == 0;
}

bool RemoveFile(const std::string& Path) {
  std::wstring path;
  return ToWide(Path, path) && _wunlink(path.c_str()) == 0;
}

bool RemoveFolder(const std::string& Path) {
  std::wstring path;
  return ToWide(Path, path) && _wrmdir(WithoutTrailingSeparators(std::move(path)).c_str()) == 0;
}

bool Rename(const std::string& From, const std::string& To, std::string* Reason) {
  std::wstring from, to;
  if (!ToWide(From, from) || !ToWide(To, to)) {
    if (Reason) *Reason = std::strerror(ENOENT);
    return false;
  }
  if (MoveFileExW(from.c_str(), to.c_str(), kMoveFileReplaceExisting | kMoveFileCopyAllowed)) return true;
  if (Reason) *Reason = std::strerror(GetLastError() == kErrorAccessDenied ? EACCES : EIO);
  return false;
}

std::vector<std::string> FileNames(const std::string& Folder) {
  std::vector<std::string> names;
  std::wstring folder;
  if (!ToWide(Folder, folder)) return names;
  folder = WithoutTrailingSeparators(std::move(folder));
  std::unique_ptr<_WDIR, int (*)(_WDIR*)> dir(_wopendir(folder.c_str()), _wclosedir);
  if (!dir) return names;
  if (!IsSeparator(folder.back())) folder += L'\\';
  while (const _wdirent* entry = _wreaddir(dir.get())) {
    struct _stat64 st {};
    std::string name;
    if (_wstat64((folder + entry->d_name).c_str(), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG &&
        ToUtf8(entry->d_name, name))
      names.push_back(std::move(name));
  }
  return names;
}

std::string FullPath(const std::string& Path) {
  std::wstring path;
  if (!ToWide(Path, path)) return {};
  std::unique_ptr<wchar_t, void (*)(void*)> full(_wfullpath(nullptr, path.c_str(), 0), std::free);
  std::string out;
  return full && ToUtf8(full.get(), out) ? out : std::string();
}

bool IsAbsolute(std::string_view Path) {
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  // "C:\..." or a network name "\\server\...": "\folder" and "C:folder" depend on the current drive
  // or folder.
  if (Path.size() >= 3 && Path[1] == ':' && separator(Path[2])) return true;
  return Path.size() >= 3 && separator(Path[0]) && separator(Path[1]) && !separator(Path[2]);
}

void* OpenHeld(const std::string& Path, std::string& Bytes) {
  constexpr unsigned long kGenericRead = 0x80000000ul, kFileShareRead = 1, kOpenExisting = 3,
                          kFileAttributeNormal = 0x80, kSequentialScan = 0x08000000;
  void* const kInvalid = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
  Bytes.clear();
  std::wstring path;
  if (!ToWide(Path, path) || Stat(Path) != Kind::File) return nullptr;
  // Others may read it too (the system does, to start it), but neither write, rename nor delete it.
  void* file = CreateFileW(path.c_str(), kGenericRead, kFileShareRead, nullptr, kOpenExisting,
                           kFileAttributeNormal | kSequentialScan, nullptr);
  if (file == kInvalid || file == nullptr) return nullptr;
  char buffer[64 * 1024];
  for (;;) {
    unsigned long got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      CloseHandle(file);
      Bytes.clear();
      return nullptr;
    }
    if (got == 0) break;
    Bytes.append(buffer, got);
  }
  return file;
}

void CloseHeld(void* Handle) {
  if (Handle) CloseHandle(Handle);
}

}  // namespace base::fsys
