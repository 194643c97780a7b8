#include "win/shell_launch.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cwctype>

#include "win/pump_wait.h"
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

namespace {

// How long Wine's browser helper may take to pass an address on: it ends as soon as it has started
// the host's program or found none.
constexpr int kBrowserHelperMs = 15000;

bool IsWineBrowserHelper(std::wstring Executable) {
  const size_t slash = Executable.find_last_of(L"\\/");
  if (slash != std::wstring::npos) Executable.erase(0, slash + 1);
  for (wchar_t& c : Executable) c = static_cast<wchar_t>(std::towlower(c));
  return Executable == L"winebrowser.exe" || Executable == L"winebrowser";
}

}  // namespace

intptr_t OpenMailAddress(HWND Owner, const std::string& Address, int Show) {
  wchar_t executable[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (FAILED(AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, L"mailto", L"open", executable, &size)) ||
      executable[0] == L'\0')
    return SE_ERR_NOASSOC;
  TShellResult result = ShellOpenTracked(Owner, Address, Show);
  if (result.Code <= 32 || !result.Process || !IsWineBrowserHelper(executable)) return result.Code;
  DWORD exitCode = 0;
  if (WaitPumping(result.Process.Get(), kBrowserHelperMs) && GetExitCodeProcess(result.Process.Get(), &exitCode) &&
      exitCode != 0)
    return SE_ERR_NOASSOC;
  return result.Code;
}

}  // namespace win
