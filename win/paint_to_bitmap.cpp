/*
 * Paints a control into a background-filled 32-bit bitmap through PaintControlTo, which picks the
 * paint path by the control's kind, and reads pixels back with BitmapPixel.
 */
#include "win/paint_to_bitmap.h"

#include <algorithm>

#include "win/custom_control.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"

std::unique_ptr<TBitmap> PaintControlToBitmap(TControl* Control, TColor Background) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  // At least 1 x 1, so a zero-sized control still gets a bitmap.
  bitmap->SetSize(std::max(Control->Width(), 1), std::max(Control->Height(), 1));
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  canvas->Brush()->SetColor(Background);
  canvas->FillRect({0, 0, bitmap->Width(), bitmap->Height()});
  PaintControlTo(Control, canvas->Handle(), 0, 0);
  GdiFlush();
  return bitmap;
}

void PaintControlTo(TControl* Control, HDC DC, int X, int Y) {
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    w->PaintTo(DC, X, Y);
  } else if (auto* g = dynamic_cast<TGraphicControl*>(Control)) {
    g->PaintTo(DC, X, Y);
  } else {
    // The saved state undoes the viewport shift that moves the control's origin to (X, Y).
    int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, X, Y, nullptr);
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

TColor BitmapPixel(TBitmap* Bitmap, int X, int Y) {
  GdiFlush();
  auto* row = static_cast<const uint8_t*>(Bitmap->ScanLine(Y));
  const uint8_t* p = row + 4 * X;
  // Pixels are stored blue, green, red, alpha.
  return RGBColor(p[2], p[1], p[0]);
}
