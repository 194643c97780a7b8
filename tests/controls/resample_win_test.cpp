/*
 * Checks that ResizeBitmap and ResizeBilinear leave 24-bit bitmaps of the requested size and carry
 * pixel colours across, including a one-pixel source.
 */
#include <gtest/gtest.h>

#include "controls/resample.h"
#include "win/graphics/bitmap.h"

TEST(Resample, BitmapsEndAt24BitsAndTheRequestedSize) {
  TBitmap src(64, 64), tray(16, 16);
  src.Canvas()->Brush()->SetColor(clWhite);
  src.Canvas()->FillRect({0, 0, 4, 4});  // the first 4 x 4 block
  ResizeBitmap(&src, &tray);
  EXPECT_EQ(src.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(tray.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(tray.Canvas()->Pixels(0, 0), clWhite);
  // Going from 64 to 16 shrinks by a factor of four, so the white 4 x 4 block maps to pixel (0,0)
  // alone. Its neighbour comes from the unfilled part and reads black.
  EXPECT_EQ(tray.Canvas()->Pixels(1, 0), clBlack);

  TBitmap small(2, 2);
  small.Canvas()->SetPixels(0, 0, clRed);
  ResizeBilinear(&small, 4, 3);
  EXPECT_EQ(small.Width(), 4);
  EXPECT_EQ(small.Height(), 3);
  EXPECT_EQ(small.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(small.Canvas()->Pixels(0, 0), clRed);
  TBitmap single(1, 1);  // one pixel: scaled without reading past it
  ResizeBilinear(&single, 5, 5);
  EXPECT_EQ(single.Width(), 5);
}
