/*
 * Clamps the rectangle to the picture, then writes the alpha byte row by row from the bottom up;
 * an empty picture, or one not four bytes per pixel, is left unchanged.
 */
#include "app/program/alpha_rect.h"

#include <algorithm>

namespace app {

void SetAlphaRect(base::PixelView Pixels, const TRect& Rect, uint8_t Alpha) {
  if (Pixels.Empty() || Pixels.bytesPerPixel != 4) return;
  const int top = std::max(Rect.Top, 0);
  // Bottom and Right are inclusive, so they are clamped to the last row and column, not to height
  // and width.
  const int bottom = std::min(Rect.Bottom, Pixels.height - 1);
  const int left = std::max(Rect.Left, 0);
  const int right = std::min(Rect.Right, Pixels.width - 1);
  for (int y = bottom; y >= top; --y)
    for (int x = left; x <= right; ++x) Pixels.At(x, y).a = Alpha;
}

}  // namespace app
