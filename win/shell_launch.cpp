#include "win/shell_launch.h"

#include <shellapi.h>

#include "win/wide.h"

namespace win {

TProcessHandle& TProcessHandle::operator=(TProcessHandle&& Other) noexcept {
  if (this != &Other) {
    Reset();
    FHandle = Other.FHandle;
    Other.FHandle = nullptr;
  }
  return *this;
}

bool TProcessHandle::Running() const { return FHandle && WaitForSingleObject(FHandle, 0) == WAIT_TIMEOUT; }

void TProcessHandle::Reset() {
  if (FHandle) CloseHandle(FHandle);
  FHandle = nullptr;
}

intptr_t ShellResultCode(bool Ok, intptr_t InstApp, unsigned long LastError) {
  // hInstApp is set only on failure or for some verbs: success is what ShellExecuteEx says.
  if (Ok) return InstApp > 32 ? InstApp : 33;
  if (InstApp > 0 && InstApp <= 32) return InstApp;
  switch (LastError) {
    case ERROR_NO_ASSOCIATION: return SE_ERR_NOASSOC;
    case ERROR_DDE_FAIL: return SE_ERR_DDEFAIL;
    case ERROR_DLL_NOT_FOUND: return SE_ERR_DLLNOTFOUND;
    case ERROR_BAD_EXE_FORMAT: return ERROR_BAD_FORMAT;
    case ERROR_SHARING_VIOLATION: return SE_ERR_SHARE;
    default: break;
  }
  // The small system codes (file or path not found, access denied, out of memory) are the
  // shell's codes too.
  return LastError <= 32 ? static_cast<intptr_t>(LastError) : 0;
}

TShellResult ShellOpenTracked(HWND Owner, const std::string& FileName, int Show) {
  const std::wstring file = Wide(FileName);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // No box of the shell's own: the caller reports a failure itself.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = Owner;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.nShow = Show;
  TShellResult result;
  const BOOL ok = ShellExecuteExW(&info);
  result.Process = TProcessHandle(info.hProcess);
  const DWORD error = ok ? 0 : GetLastError();
  result.Code = ShellResultCode(ok != FALSE, reinterpret_cast<intptr_t>(info.hInstApp), error);
  return result;
}

}  // namespace win
