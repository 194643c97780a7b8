#include <gtest/gtest.h>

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
