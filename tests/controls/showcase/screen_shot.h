#pragma once
// What the showcase programs share: letting the windows settle, and saving what the screen shows
// of a window as a PNG.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/graphics/png_codec.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"

namespace showcase {

// Handles messages for Ms milliseconds.
inline void Pump(int Ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(Ms)) {
    Application().ProcessMessages();
    Sleep(10);
  }
}

// Saves an area of the screen to Path; false when nothing could be written.
inline bool SaveScreenArea(RECT r, const std::string& Path) {
  TBitmap shot(r.right - r.left, r.bottom - r.top);
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  std::vector<uint8_t> png = base::EncodePng(shot.ToPixels(), false);
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::printf("saved %s (%dx%d)\n", Path.c_str(), shot.Width(), shot.Height());
  return !png.empty();
}

// Saves the screen area of Wnd (frame included) to Path; false when nothing could be written.
inline bool SaveWindow(HWND Wnd, const std::string& Path) {
  RECT r;
  GetWindowRect(Wnd, &r);
  return SaveScreenArea(r, Path);
}

}  // namespace showcase
