#include "base/graphics/glow_composite.h"

#include <gtest/gtest.h>

namespace {

TEST(GlowCompositeTest, AddsScaledGlowAndSaturatesInsteadOfWrapping) {
  base::PixelBuffer dest(2, 1), glow(2, 1);
  dest.Row(0)[0] = {200, 100, 0, 77};
  dest.Row(0)[1] = {10, 10, 10, 0};
  glow.Row(0)[0] = {200, 255, 0, 0};  // alpha 0, colour not: the case GDI gets wrong
  glow.Row(0)[1] = {0, 0, 0, 0};
  base::fx::AddGlow(dest.View(), glow.View(), 255);
  EXPECT_EQ(dest.Row(0)[0], (base::Bgra{255, 255, 0, 77}));  // 200 + 200 clamps, alpha kept
  EXPECT_EQ(dest.Row(0)[1], (base::Bgra{10, 10, 10, 0}));
}

TEST(GlowCompositeTest, ConstantAlphaScalesAndTheGlowIsStretchedOverTheDestination) {
  base::PixelBuffer dest(4, 4), glow(2, 2);
  glow.Row(0)[0] = {100, 0, 0, 0};
  glow.Row(1)[1] = {0, 0, 200, 0};
  base::fx::AddGlow(dest.View(), glow.View(), 128);
  EXPECT_EQ(dest.Row(0)[0].b, 50);
  EXPECT_EQ(dest.Row(1)[1].b, 50);  // each glow pixel covers a 2 x 2 block
  EXPECT_EQ(dest.Row(2)[2].r, 100);
  EXPECT_EQ(dest.Row(3)[3].r, 100);
  EXPECT_EQ(dest.Row(0)[2].b, 0);
  base::PixelBuffer none(4, 4);
  base::fx::AddGlow(none.View(), glow.View(), 0);
  EXPECT_EQ(none.Row(0)[0].b, 0);
}

}  // namespace
