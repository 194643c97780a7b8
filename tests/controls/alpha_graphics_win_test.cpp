/*
 * Checks the alpha helpers: packing premultiplied colours, alpha brushes and bitmaps, rectangle
 * fills at a given opacity, glow text with the alpha it carries between calls, and per-pixel
 * blending of a 32-bit source onto a canvas. Each test builds its own bitmap with Filled and reads
 * the pixels back through the canvas.
 */
#include <gtest/gtest.h>

#include "controls/alpha_graphics.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"

namespace {
// Sizes b to w by h and paints all of it with c through the canvas brush, then returns b so the
// call can be used inline.
TBitmap* Filled(TBitmap& b, int w, int h, TColor c) {
  b.SetSize(w, h);
  b.Canvas()->Brush()->SetColor(c);
  b.Canvas()->FillRect({0, 0, w, h});
  return &b;
}
}  // namespace

TEST(AlphaGraphics, PremultipliedColours) {
  // Alpha sits in the top byte, then red, green and blue. Each channel is scaled by alpha: 200 at
  // alpha 254 gives 0xC6 (198), and 255 at 128 gives 0x7F. At alpha 255 the channel stays whole.
  EXPECT_EQ(PremultipliedColor(clWhite, 128), 0x807F7F7Fu);
  EXPECT_EQ(PremultipliedColor(clRed, 0), 0u);
  EXPECT_EQ(PremultipliedColor(clRed, 255), 0xFFFF0000u);
  EXPECT_EQ(PremultipliedColor(RGBColor(2, 4, 200), 254), 0xFE0103C6u);
  HBRUSH brush = CreateAlphaBrush(clBlue, 200);
  ASSERT_NE(brush, nullptr);
  DeleteObject(brush);
  auto bmp = CreateAlphaBitmap(4, 3, 64);
  EXPECT_EQ(bmp->Width(), 4);
  EXPECT_TRUE(bmp->Transparent());
  // Row 2 is the last of the three rows, so a premultiplied white in its first pixel shows the
  // whole bitmap was filled, not only its top.
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(bmp->ScanLine(2)), PremultipliedColor(clWhite, 64));
}

TEST(AlphaGraphics, FillAlphaRectCoversAtTheGivenOpacity) {
  TBitmap b;
  Filled(b, 10, 10, clWhite);
  FillAlphaRect(b.Canvas(), {0, 0, 5, 10}, clBlue, 255);
  EXPECT_EQ(b.Canvas()->Pixels(2, 2), clBlue);
  EXPECT_EQ(b.Canvas()->Pixels(7, 2), clWhite);
  FillAlphaRect(b.Canvas(), {5, 0, 10, 10}, clBlack, 0);
  EXPECT_EQ(b.Canvas()->Pixels(7, 2), clWhite);
  FillAlphaRect(b.Canvas(), {5, 0, 10, 10}, clBlack, 128);
  // Black over white at 128 leaves about half of 255 in red. The tolerance of 2 allows for
  // rounding.
  EXPECT_NEAR(RedOf(b.Canvas()->Pixels(7, 2)), 127, 2);
}

TEST(AlphaGraphics, GlowTextExAddsLightAndSharesItsAlpha) {
  TBitmap b;
  Filled(b, 80, 30, RGBColor(100, 100, 100));
  b.Canvas()->Font()->SetName("Arial");
  b.Canvas()->Font()->SetSize(12);
  DrawGlowTextEx(b.Canvas(), {5, 5, 75, 25}, "Storm", clWhite, 88);
  // The alpha that is left behind falls by 24 per step, and each call takes two steps. A start of
  // 0 on the next call continues from the value left over, which wraps as uint8_t.
  EXPECT_EQ(GlowTextExAlpha(), 40);  // 88, then 64, then 40
  int brighter = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      const TColor c = b.Canvas()->Pixels(x, y);
      EXPECT_GE(RedOf(c), 100) << x << "," << y;  // a glow never darkens
      if (RedOf(c) > 100) ++brighter;
    }
  EXPECT_GT(brighter, 10);
  DrawGlowTextEx(b.Canvas(), {5, 5, 75, 25}, "", clWhite, 0);  // continues from 40
  EXPECT_EQ(GlowTextExAlpha(), static_cast<uint8_t>(40 - 48));
  TBitmap same;
  Filled(same, 20, 20, clGray);
  DrawGlowTextEx(same.Canvas(), {0, 0, 20, 20}, "", clWhite, 120);  // empty text: unchanged
  EXPECT_EQ(same.Canvas()->Pixels(10, 10), clGray);
  // A null canvas must be accepted and must not crash.
  DrawGlowTextEx(nullptr, {0, 0, 20, 20}, "x", clWhite, 120);
}

TEST(AlphaGraphics, AlphaDrawBlendsPerPixel) {
  TBitmap dst, src;
  Filled(dst, 4, 4, clWhite);
  src.SetPixelFormat(TPixelFormat::pf32bit);
  src.SetSize(2, 2);
  *reinterpret_cast<uint32_t*>(src.ScanLine(0)) = PremultipliedColor(clBlack, 255);
  AlphaDraw(dst.Canvas(), {0, 0, 4, 4}, src.Canvas(), {0, 0, 2, 2}, 255);
  EXPECT_EQ(dst.Canvas()->Pixels(0, 0), clBlack);  // stretched over the top-left quarter
  EXPECT_EQ(dst.Canvas()->Pixels(3, 3), clWhite);  // zero pixels leave the target
}
