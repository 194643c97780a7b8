// The system's answers for the folders on Windows.
#include <string>

#include "base/codepage.h"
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
  // A name without a UTF-8 form (an unpaired surrogate) gives no folder.
  const std::string bytes(reinterpret_cast<const char*>(path.data()), path.size() * sizeof(wchar_t));
  return base::IsValidUtf16(bytes, false) ? base::ExtractFilePath(base::Utf16ToUtf8(bytes, false)) : std::string();
}

int SystemMajorVersion() {
  // GetVersionEx answers 6.2 to programs without a manifest; only the "above 5" test matters here.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return 6;
  return static_cast<int>(info.dwMajorVersion);
}

}  // namespace service
