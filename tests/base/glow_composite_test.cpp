#include "base/graphics/glow_composite.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Every glow byte at every alpha, against the rule a pixel at a time, over destinations of every
// byte (so the sums saturate or not), on widths that leave pixels after the groups of four, both
// with the glow the size of the destination and stretched over it.
TEST(GlowCompositeTest, EveryByteAtEveryAlphaFollowsTheRule) {
  struct Case {
    int destWidth, glowWidth;
  } cases[] = {{259, 259}, {259, 128}, {3, 2}, {7, 3}};
  for (const Case& c : cases)
    for (int alpha = 1; alpha <= 255; ++alpha) {
      base::PixelBuffer glow(c.glowWidth, 2), dest(c.destWidth, 2);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < c.glowWidth; ++x)
          glow.Row(y)[x] = {uint8_t(x + y), uint8_t(255 - x), uint8_t(x * 7 + alpha), uint8_t(x * 3)};
        for (int x = 0; x < c.destWidth; ++x)
          dest.Row(y)[x] = {uint8_t(x * 5 + y), uint8_t(x + alpha), uint8_t(255 - x), uint8_t(x)};
      }
      base::PixelBuffer want = dest;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < c.destWidth; ++x) {
          const base::Bgra& g = glow.Row(y)[x * c.glowWidth / c.destWidth];
          base::Bgra& d = want.Row(y)[x];
          const auto add = [&](uint8_t to, uint8_t v) { return uint8_t(std::min(255, to + (v * alpha + 127) / 255)); };
          d = {add(d.b, g.b), add(d.g, g.g), add(d.r, g.r), d.a};
        }
      base::fx::AddGlow(dest.View(), glow.View(), static_cast<uint8_t>(alpha));
      ASSERT_EQ(dest, want) << "alpha " << alpha << ", " << c.destWidth << " from " << c.glowWidth;
    }
}

}  // namespace
