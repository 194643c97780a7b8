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
  result.Code = reinterpret_cast<intptr_t>(info.hInstApp);
  // hInstApp is set only on failure or for some verbs: success is what ShellExecuteEx says.
  if (ok && result.Code <= 32) result.Code = 33;
  if (!ok && result.Code > 32) result.Code = static_cast<intptr_t>(GetLastError() ? GetLastError() : 2);
  return result;
}

}  // namespace win
