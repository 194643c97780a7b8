/*
 * Shows a picture with per-pixel alpha as a layered window's image. The pixels are copied into a
 * top-down 32-bit DIB section and premultiplied when they hold straight alpha. The DIB is then
 * selected into a memory device context and handed to UpdateLayeredWindow at the window's current
 * screen position.
 */
#include "win/layered_window.h"

#include <cstring>

#include "win/graphics/gdi_handles.h"

namespace win {

void MakeLayered(HWND Wnd) {
  LONG ex = GetWindowLongW(Wnd, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) SetWindowLongW(Wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
}

bool UpdateLayeredImage(HWND Wnd, const base::PixelBuffer& Pixels) {
  if (!Wnd || Pixels.Empty()) return false;
  MakeLayered(Wnd);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = Pixels.Width();
  // A negative height makes the DIB top-down, so its rows run in the buffer's order and one memcpy
  // copies them.
  info.bmiHeader.biHeight = -Pixels.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // When the DIB cannot be made, what was acquired so far is released before returning false.
  if (!dib || !bits) {
    if (dib) DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return false;
  }
  std::memcpy(bits, Pixels.Data(), Pixels.ByteSize());
  base::PixelView view{static_cast<uint8_t*>(bits), Pixels.Width(), Pixels.Height(),
                       static_cast<std::ptrdiff_t>(Pixels.Width()) * 4, 4};
  // The system blends premultiplied colours.
  if (Pixels.Alpha() == base::AlphaMode::Straight) base::Premultiply(view);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, dib);
  RECT r;
  GetWindowRect(Wnd, &r);
  POINT dest{r.left, r.top};
  SIZE size{Pixels.Width(), Pixels.Height()};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  BOOL ok = UpdateLayeredWindow(Wnd, screen, &dest, &size, memory, &source, 0, &blend, ULW_ALPHA);
  // The old bitmap goes back into the memory DC before the DC and the DIB are deleted, in the
  // reverse order of their creation.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(dib);
  ReleaseDC(nullptr, screen);
  return ok != FALSE;
}

}  // namespace win
