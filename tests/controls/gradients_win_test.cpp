/*
 * Checks the gradient helpers. SetVertices writes the position and the 16-bit colour channels into
 * two or three TRIVERTEX entries. GradientRect fills a rectangle on a device context from one
 * colour to the other, vertically or horizontally, and draws nothing for an empty rectangle.
 */
#include <gtest/gtest.h>

#include "controls/gradients.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"

TEST(Gradients, SetVerticesFillsTwoOrThree) {
  TRIVERTEX v[3] = {};
  v[0].Alpha = 0x1234;
  v[2].x = 77;
  SetVertices(v, {1, 2}, {3, 4}, {5, 6}, 2, clRed, clBtnFace, clBlue);
  EXPECT_EQ(v[0].x, 1);
  // A colour byte lands in the high byte of the 16-bit channel, so red 255 becomes 0xFF00.
  EXPECT_EQ(v[0].Red, 0xFF00);
  EXPECT_EQ(v[0].Green, 0);
  EXPECT_EQ(v[0].Alpha, 0x1234);  // never written
  // A system colour such as clBtnFace is resolved to RGB before it is split into channels.
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(v[1].Red, RedOf(face) << 8);
  EXPECT_EQ(v[1].Blue, BlueOf(face) << 8);
  EXPECT_EQ(v[2].x, 77);  // Count 2 leaves the third alone
  SetVertices(v, {1, 2}, {3, 4}, {5, 6}, 3, clRed, clBtnFace, clBlue);
  EXPECT_EQ(v[2].x, 5);
  EXPECT_EQ(v[2].Blue, 0xFF00);
}

TEST(Gradients, GradientRectRunsCornerToCorner) {
  TBitmap b(64, 64);
  b.Canvas()->Brush()->SetColor(clLime);
  b.Canvas()->FillRect({0, 0, 64, 64});
  HDC dc = b.Canvas()->Handle();
  GradientRect(dc, {0, 0, 64, 32}, clBlack, clWhite, true);
  const TColor top = b.Canvas()->Pixels(10, 0), bottom = b.Canvas()->Pixels(10, 31);
  EXPECT_LT(RedOf(top), 16);
  EXPECT_GT(RedOf(bottom), 230);
  EXPECT_EQ(b.Canvas()->Pixels(0, 10), b.Canvas()->Pixels(63, 10));  // vertical: rows are flat
  GradientRect(dc, {0, 32, 64, 64}, clBlack, clWhite, false);
  EXPECT_LT(RedOf(b.Canvas()->Pixels(0, 40)), 16);
  EXPECT_GT(RedOf(b.Canvas()->Pixels(63, 40)), 230);
  // This rectangle has zero width and the next one is inverted; the pixel at (10, 10) staying
  // unred shows neither one drew.
  GradientRect(dc, {10, 10, 10, 20}, clRed, clRed, true);  // empty: nothing drawn
  GradientRect(dc, {10, 10, 5, 5}, clRed, clRed, true);
  EXPECT_NE(b.Canvas()->Pixels(10, 10), clRed);
}
