/*
 * Interpolates the low three bytes of two colours by a position's fraction between two bounds;
 * BlendByte moves one byte, and BlendColors applies it at shifts 0, 8 and 16.
 */
#include "base/graphics/color_blend.h"

#include <cstdint>

namespace {
// Works on whichever difference is positive, so the unsigned subtraction never wraps. For a = 10,
// b = 20 and ratio 0.55, the step truncates to 5, giving 15.
uint32_t BlendByte(uint32_t a, uint32_t b, long double ratio) {
  if (a < b) return a + static_cast<uint32_t>(static_cast<long double>(b - a) * ratio);
  if (a > b) return a - static_cast<uint32_t>(static_cast<long double>(a - b) * ratio);
  return a;
}
}  // namespace

TColor BlendColors(TColor Color1, TColor Color2, long double Position, long double Min, long double Max) {
  if (Position <= Min) return Color1;
  if (Position >= Max) return Color2;
  const long double ratio = (Position - Min) / (Max - Min);
  if (Color1 == Color2) return Color1;
  const auto c1 = static_cast<uint32_t>(Color1), c2 = static_cast<uint32_t>(Color2);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= BlendByte((c1 >> shift) & 0xFF, (c2 >> shift) & 0xFF, ratio) << shift;
  return static_cast<TColor>(out);
}
