#pragma once
// Talking to the windows of other programs: finding a top-level window by its class, and sending
// a message that gives up on a hung receiver.
#include <string_view>

#include "win/win32.h"

namespace win {

// The first top-level window of that class, whatever its title; null when there is none.
HWND FindTopLevelWindow(std::wstring_view ClassName);

// The class name of a window (empty when the window is gone).
std::wstring WindowClassName(HWND Wnd);

// SendMessageTimeout with SMTO_ABORTIFHUNG: its own result (0 when the receiver is hung, did not
// answer within TimeoutMs or is gone; the last error then says why). Result, when given,
// receives the receiver's answer.
LRESULT SendMessageAbortIfHung(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT TimeoutMs,
                               DWORD_PTR* Result = nullptr);

// The calling thread's last error code.
unsigned LastErrorCode();

}  // namespace win
