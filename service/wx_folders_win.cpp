// The system's answers for the folders on Windows.
#include <string>

#include "base/files.h"
#include "win/win32.h"

namespace service {

std::string SystemProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return base::ExtractFilePath(base::PathToUtf8(std::filesystem::path(path)));
}

int SystemMajorVersion() {
  // GetVersionEx answers 6.2 to programs without a manifest; only the "above 5" test matters here.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return 6;
  return static_cast<int>(info.dwMajorVersion);
}

}  // namespace service
