#include <gtest/gtest.h>

#include "base/graphics/color_blend.h"

TEST(BlendColors, TableOfPositions) {
  struct Case {
    TColor c1, c2;
    long double pos, min, max;
    TColor want;
  } cases[] = {
      {clRed, clBlue, 0, 0, 24, clRed},
      {clRed, clBlue, -5, 0, 24, clRed},
      {clRed, clBlue, 24, 0, 24, clBlue},
      {clRed, clBlue, 12, 0, 24, RGBColor(128, 0, 127)},         // 255 - Trunc(127.5), 0 + Trunc(127.5)
      {clWhite, clBlack, 20, 0, 24, RGBColor(43, 43, 43)},       // 255 - Trunc(212.5)
      {clBtnFace, clBtnFace, 5, 0, 24, clBtnFace},               // equal colours come back whole
      {clBtnFace, clWhite, 12, 0, 24, RGBColor(135, 127, 127)},  // raw bytes 15, 0, 0
      {clBtnFace, clWhite, 0, 0, 24, clBtnFace},
      {clWhite, clBtnFace, 30, 0, 24, clBtnFace},
      {clRed, clBlue, 5, 5, 5, clRed},   // Min = Max: at Min gives Color1
      {clRed, clBlue, 6, 5, 5, clBlue},  // above it Color2
      {clRed, clBlue, 6, 9, 1, clRed},   // Min > Max: below Min gives Color1
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlendColors(c.c1, c.c2, c.pos, c.min, c.max), c.want) << static_cast<double>(c.pos);
}
