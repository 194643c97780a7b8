/*
 * Thin wrappers over Win32 calls used to find and message the windows of other processes.
 */
#include "win/peer_windows.h"

#include <string>

namespace win {

HWND FindTopLevelWindow(std::wstring_view ClassName) {
  // Copied because FindWindowW needs a null-terminated string, which a view may not end with.
  const std::wstring name(ClassName);
  return FindWindowW(name.c_str(), nullptr);
}

std::wstring WindowClassName(HWND Wnd) {
  wchar_t buffer[256];
  const int n = GetClassNameW(Wnd, buffer, 256);
  return n > 0 ? std::wstring(buffer, static_cast<size_t>(n)) : std::wstring();
}

LRESULT SendMessageAbortIfHung(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT TimeoutMs, DWORD_PTR* Result) {
  // Starts at zero so that Result gets 0 when the send fails.
  DWORD_PTR answer = 0;
  const LRESULT r = SendMessageTimeoutW(Wnd, Msg, WParam, LParam, SMTO_ABORTIFHUNG, TimeoutMs, &answer);
  if (Result) *Result = answer;
  return r;
}

unsigned LastErrorCode() { return GetLastError(); }

}  // namespace win
