#pragma once
// Paints a control into an off-screen 32-bit bitmap, as the image button's hit test and the tests
// and screenshot programs need.
#include <memory>

#include "base/graphics/types.h"
#include "win/control.h"

class TBitmap;

// A bitmap of the control's size filled with Background, with the control painted on it (a window
// with its children, a window-less control alone).
std::unique_ptr<TBitmap> PaintControlToBitmap(TControl* Control, TColor Background = clWhite);
// Paints Control into DC with its top-left corner at (X, Y).
void PaintControlTo(TControl* Control, HDC DC, int X, int Y);
// Colour of a pixel of a 32-bit bitmap as a TColor (alpha ignored).
TColor BitmapPixel(TBitmap* Bitmap, int X, int Y);
