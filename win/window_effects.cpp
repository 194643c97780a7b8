/*
 * Thin wrappers over the system's window animation and layered-window calls. SetLayered and
 * IsLayered toggle and test WS_EX_LAYERED, and UpdateLayered hands a bitmap's canvas to
 * UpdateLayeredWindow at the window's screen position.
 */
#include "win/window_effects.h"

#include "win/graphics/bitmap.h"

namespace win {

bool WindowAnimationAvailable() {
  HMODULE user = GetModuleHandleW(L"user32.dll");
  return user && GetProcAddress(user, "AnimateWindow") != nullptr;
}

bool AnimateShow(HWND Wnd, unsigned Ms, DWORD Flags) { return AnimateWindow(Wnd, Ms, Flags) != FALSE; }

void SetLayered(HWND Wnd, bool Layered) {
  // A null window, or a style that already matches, returns without writing the style.
  if (!Wnd || IsLayered(Wnd) == Layered) return;
  LONG_PTR ex = GetWindowLongPtrW(Wnd, GWL_EXSTYLE);
  SetWindowLongPtrW(Wnd, GWL_EXSTYLE, Layered ? (ex | WS_EX_LAYERED) : (ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED)));
}

bool IsLayered(HWND Wnd) { return Wnd && (GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

bool UpdateLayered(HWND Wnd, TBitmap* Bitmap) {
  if (!Wnd || !Bitmap || Bitmap->Empty()) return false;
  RECT r;
  GetWindowRect(Wnd, &r);
  POINT pos{r.left, r.top}, origin{0, 0};
  SIZE size{Bitmap->Width(), Bitmap->Height()};
  // Constant alpha 255 with AC_SRC_ALPHA leaves the transparency entirely to the bitmap's own
  // per-pixel alpha.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  HDC screen = GetDC(nullptr);
  // Pending GDI drawing into the bitmap is flushed so the system reads finished pixels.
  GdiFlush();
  BOOL ok = UpdateLayeredWindow(Wnd, screen, &pos, &size, Bitmap->Canvas()->Handle(), &origin, 0, &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  return ok != FALSE;
}

}  // namespace win
