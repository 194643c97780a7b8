#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/graphics/resample.h"

using namespace base;

using Rgb24 = PixelBuffer24;

TEST(ReduceBlocks, WholeNumberPaths) {
  {  // n = 4: block sum >> 4
    Rgb24 s(64, 64), t(16, 16);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) s.At(x, y)[0] = static_cast<uint8_t>(x * 4 + y);  // sum 120
    ReduceBlocks(s.View(), t.View());
    EXPECT_EQ(t.At(0, 0)[0], 120 >> 4);
  }
  {  // n = 3: the bottom-right pixel is left out, the rest shifted by 3
    Rgb24 s(48, 48), t(16, 16);
    s.At(2, 2)[1] = 255;
    s.At(3, 0)[1] = 255;
    ReduceBlocks(s.View(), t.View());
    EXPECT_EQ(t.At(0, 0)[1], 0);
    EXPECT_EQ(t.At(1, 0)[1], 31);
  }
  {  // n = 1 copies
    Rgb24 s(5, 3), t(5, 3);
    for (size_t i = 0; i < s.Bytes().size(); ++i) s.Bytes()[i] = static_cast<uint8_t>(i * 7);
    ReduceBlocks(s.View(), t.View());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(t.At(x, y)[c], s.At(x, y)[c]);
  }
}

// Every whole ratio against the block rule a pixel at a time, on noise, with target widths whose
// rows end in padding.
TEST(ReduceBlocks, WholeRatiosAverageEachBlockOfNoise) {
  struct Case {
    int n, width, height;
  } cases[] = {{1, 5, 3}, {2, 7, 4}, {3, 5, 5}, {3, 16, 2}, {4, 9, 3}, {5, 6, 4}, {7, 3, 2}};
  uint32_t seed = 12345;
  for (const Case& c : cases) {
    Rgb24 s(c.width * c.n, c.height * c.n), t(c.width, c.height);
    for (uint8_t& b : s.Bytes()) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    ReduceBlocks(s.View(), t.View());
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          unsigned sum = 0;
          for (int dy = 0; dy < c.n; ++dy)
            for (int dx = 0; dx < c.n; ++dx)
              if (!(c.n == 3 && dx == 2 && dy == 2)) sum += s.At(x * c.n + dx, y * c.n + dy)[ch];
          const unsigned want = c.n == 2 ? sum >> 2 : c.n == 3 ? sum >> 3 : c.n == 4 ? sum >> 4 : sum / (c.n * c.n);
          ASSERT_EQ(t.At(x, y)[ch], want) << "n " << c.n << " at " << x << "," << y << " channel " << ch;
        }
  }
}

TEST(ReduceBlocks, BoxPathAndLargerTargets) {
  {  // 64 x 32 into 16 x 16: 4 x 2 boxes
    Rgb24 s(64, 32), t(16, 16);
    for (int x = 0; x < 4; ++x) s.At(x, 0)[2] = 80;  // 4 of 8 pixels
    ReduceBlocks(s.View(), t.View());
    EXPECT_EQ(t.At(0, 0)[2], 40);
  }
  {  // 100 into 40 (ratio 2.5): columns 0..1 for x = 0, 2..4 for x = 1
    Rgb24 s(100, 100), t(40, 40);
    for (int y = 0; y < 100; ++y) s.At(2, y)[0] = 90;
    ReduceBlocks(s.View(), t.View());
    EXPECT_EQ(t.At(0, 0)[0], 0);
    EXPECT_EQ(t.At(1, 0)[0], 30);
  }
  {  // a larger target repeats source pixels instead of dividing by an empty box
    Rgb24 s(2, 1), t(5, 3);
    s.At(0, 0)[0] = 10;
    s.At(1, 0)[0] = 20;
    ReduceBlocks(s.View(), t.View());
    EXPECT_EQ(t.At(0, 2)[0], 10);
    EXPECT_EQ(t.At(4, 2)[0], 20);
  }
}

// Ratios that are not whole (or not the same both ways), and targets larger than the source, on
// noise, against the box rule a pixel at a time: the source pixels from floor(k x i) to
// floor(k x (i + 1)) - 1 on each side (at least one, none past the source), their integer mean.
TEST(ReduceBlocks, OtherRatiosAverageEachBoxOfNoise) {
  struct Case {
    int sw, sh, tw, th;
  } cases[] = {{100, 100, 40, 40}, {64, 32, 16, 16}, {7, 5, 3, 2}, {2, 1, 5, 3}, {300, 10, 7, 3}, {33, 47, 33, 9}};
  uint32_t seed = 777;
  for (const Case& c : cases) {
    Rgb24 s(c.sw, c.sh), t(c.tw, c.th);
    for (uint8_t& b : s.Bytes()) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    ReduceBlocks(s.View(), t.View());
    const auto span = [](double k, int i, int size) {
      const int first = std::min(static_cast<int>(k * i), size - 1);
      return std::pair{first, std::max(first, std::min(static_cast<int>(k * (i + 1)) - 1, size - 1))};
    };
    for (int y = 0; y < c.th; ++y)
      for (int x = 0; x < c.tw; ++x) {
        const auto [y0, y1] = span(static_cast<double>(c.sh) / c.th, y, c.sh);
        const auto [x0, x1] = span(static_cast<double>(c.sw) / c.tw, x, c.sw);
        for (int ch = 0; ch < 3; ++ch) {
          unsigned sum = 0;
          for (int sy = y0; sy <= y1; ++sy)
            for (int sx = x0; sx <= x1; ++sx) sum += s.At(sx, sy)[ch];
          const unsigned want = sum / static_cast<unsigned>((y1 - y0 + 1) * (x1 - x0 + 1));
          ASSERT_EQ(t.At(x, y)[ch], want)
              << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th << " at " << x << "," << y << " channel " << ch;
        }
      }
  }
}

TEST(ScaleBilinear, CornersAndDegenerateSources) {
  Rgb24 s(2, 2), t(4, 4);
  s.At(0, 0)[0] = 200;
  s.At(1, 0)[0] = 100;
  s.At(1, 1)[0] = 40;
  ScaleBilinear(s.View(), t.View());
  EXPECT_EQ(t.At(0, 0)[0], 200);  // the top-left target pixel is the source corner
  EXPECT_EQ(t.At(2, 0)[0], 150);  // half way (x / sx = 2 / 4)
  // One pixel wide or high: no neighbour to read past.
  Rgb24 one(1, 1), big(3, 2);
  one.At(0, 0)[1] = 77;
  ScaleBilinear(one.View(), big.View());
  EXPECT_EQ(big.At(2, 1)[1], 77);
  Rgb24 row(3, 1), tall(6, 4);
  row.At(2, 0)[2] = 60;
  ScaleBilinear(row.View(), tall.View());
  EXPECT_EQ(tall.At(0, 3)[2], 0);
  EXPECT_EQ(tall.At(3, 3)[2], 0);   // fx = 3 / 3 = 1: column 1
  EXPECT_EQ(tall.At(5, 0)[2], 40);  // fx = 5 / 3: two thirds of 60
}

namespace {

// The bilinear rule a pixel at a time: the four neighbours' products summed in this order, in
// single precision, to the nearest byte with halves to even.
void PlainBilinear(const PixelView& s, PixelView t) {
  const float sx = s.width > 1 ? static_cast<float>(t.width) / static_cast<float>(s.width - 1) : 0.0f;
  const float sy = s.height > 1 ? static_cast<float>(t.height) / static_cast<float>(s.height - 1) : 0.0f;
  for (int y = 0; y < t.height; ++y) {
    const float fy = sy > 0 ? static_cast<float>(y) / sy : 0.0f;
    const int iy = std::min(static_cast<int>(fy), s.height - 1), iy1 = std::min(iy + 1, s.height - 1);
    const float wy1 = fy - static_cast<float>(iy), wy0 = 1.0f - wy1;
    for (int x = 0; x < t.width; ++x) {
      const float fx = sx > 0 ? static_cast<float>(x) / sx : 0.0f;
      const int ix = std::min(static_cast<int>(fx), s.width - 1), ix1 = std::min(ix + 1, s.width - 1);
      const float wx1 = fx - static_cast<float>(ix), wx0 = 1.0f - wx1;
      for (int ch = 0; ch < 3; ++ch) {
        const float v = s.Row(iy)[ix * 3 + ch] * (wx0 * wy0) + s.Row(iy)[ix1 * 3 + ch] * (wx1 * wy0) +
                        s.Row(iy1)[ix * 3 + ch] * (wx0 * wy1) + s.Row(iy1)[ix1 * 3 + ch] * (wx1 * wy1);
        t.Row(y)[x * 3 + ch] = static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
      }
    }
  }
}

}  // namespace

// Noise scaled up, down, to the same size and from single rows and columns, with rows that end in
// padding, against the rule a pixel at a time, bit for bit.
TEST(ScaleBilinear, EveryByteFollowsTheRuleOnNoise) {
  struct Case {
    int sw, sh, tw, th;
  } cases[] = {{2, 2, 4, 4}, {5, 3, 13, 7}, {17, 9, 40, 23}, {40, 23, 17, 9}, {33, 31, 33, 31},
               {1, 5, 7, 3}, {6, 1, 3, 5},  {1, 1, 6, 2},    {7, 7, 1, 1},    {64, 3, 129, 2}};
  uint32_t seed = 99;
  for (const Case& c : cases) {
    Rgb24 s(c.sw, c.sh), got(c.tw, c.th), want(c.tw, c.th);
    for (uint8_t& b : s.Bytes()) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    ScaleBilinear(s.View(), got.View());
    PlainBilinear(s.View(), want.View());
    for (int y = 0; y < c.th; ++y)
      for (int x = 0; x < c.tw; ++x)
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_EQ(got.At(x, y)[ch], want.At(x, y)[ch])
              << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th << " at " << x << "," << y << " channel " << ch;
  }
}
