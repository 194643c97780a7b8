#pragma once
// Window animation and per-pixel alpha windows, for the balloons that slide or fade in and the
// translucent balloon bodies (drawing half-transparent over an ordinary window's own content is
// undefined on some systems; a layered window composes with what lies beneath it).
#include "base/graphics/types.h"
#include "win/win32.h"

class TBitmap;

namespace win {

// True when the system has window animation (AnimateWindow).
bool WindowAnimationAvailable();
// Shows Wnd animated for Ms milliseconds (AW_* flags); false when the system refused.
bool AnimateShow(HWND Wnd, unsigned Ms, DWORD Flags);

// Turns the layered style of Wnd on or off.
void SetLayered(HWND Wnd, bool Layered);
bool IsLayered(HWND Wnd);
// Puts the premultiplied 32-bit Bitmap on screen as Wnd's content, with per-pixel alpha, at Wnd's
// current position; false when the system refused (the window is not layered, say).
bool UpdateLayered(HWND Wnd, TBitmap* Bitmap);

}  // namespace win
