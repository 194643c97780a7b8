// The pixel work of the effects engine, on plain buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "base/graphics/box_mean.h"
#include "base/graphics/effects_core.h"

using namespace base;
using namespace base::fx;

namespace {

const Selection kAll{true, true, true, true};
const Mask kNoMask{};

PixelBuffer Noisy(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.At(x, y) = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
  return p;
}

// The blur as the raster scan states it: every box read straight from the source pixels, which
// are the target's own pixels when blurring in place.
void ReferenceBlur(PixelBuffer& target, const PixelBuffer* source, const Mask& m, const Selection& s, int r) {
  const PixelBuffer& src = source ? *source : target;
  const int w = target.Width(), h = target.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!m.Admits(x, y)) continue;
      int sum[4] = {0, 0, 0, 0}, n = 0;
      for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
        for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx, ++n) {
          const Bgra& p = src.At(xx, yy);
          sum[0] += p.b, sum[1] += p.g, sum[2] += p.r, sum[3] += p.a;
        }
      for (int c = 0; c < 4; ++c)
        if (s[c]) ByteOf(target.At(x, y), c) = static_cast<uint8_t>(sum[c] / n);
    }
}

// Pictures whose boxes reach the largest sums (every byte 255) and sums that are exact multiples
// of their counts (one value everywhere), beside noise and a ramp.
enum class Scene { Noise, White, Flat, Ramp };

PixelBuffer Picture(int w, int h, Scene fill, unsigned seed) {
  if (fill == Scene::Noise) return Noisy(w, h, seed);
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = fill == Scene::White  ? 255
                        : fill == Scene::Flat ? 77
                                              : static_cast<uint8_t>((x * 13 + y * 7) % 256);
      p.At(x, y) = {v, static_cast<uint8_t>(255 - v), v, static_cast<uint8_t>(v / 2)};
    }
  return p;
}

}  // namespace

TEST(EffectsBlur, MatchesTheRasterScanInPlaceAndFromASource) {
  // Every other pixel or so admitted, in a mask larger than most pictures below and smaller than
  // the widest (pixels outside it are not admitted).
  PixelBuffer maskPixels(70, 40);
  for (int y = 0; y < maskPixels.Height(); ++y)
    for (int x = 0; x < maskPixels.Width(); ++x) maskPixels.At(x, y) = (x + y) % 3 ? Bgra{255, 255, 255, 255} : Bgra{};
  Mask mask{maskPixels.View()};
  const Selection redBlue{true, false, true, false}, alpha{false, false, false, true}, none{};
  struct Case {
    int w, h, r;
    bool masked;
    Selection sel;
    Scene fill;
  } cases[] = {
      {13, 9, 1, false, kAll, Scene::Noise},
      {13, 9, 2, false, kAll, Scene::Noise},
      {13, 9, 4, true, kAll, Scene::Noise},
      {13, 9, 8, false, redBlue, Scene::Noise},
      {1, 1, 4, false, kAll, Scene::Noise},
      {1, 7, 2, false, kAll, Scene::Noise},
      {7, 1, 3, true, kAll, Scene::Noise},
      {5, 5, 40, false, kAll, Scene::Noise},
      {64, 64, 32, false, kAll, Scene::Noise},
      {13, 9, 0, false, kAll, Scene::Noise},
      {13, 9, 0, true, redBlue, Scene::Noise},
      {1, 40, 3, false, kAll, Scene::Noise},
      {40, 1, 3, false, kAll, Scene::Noise},
      {1, 40, 100, false, kAll, Scene::Noise},
      {40, 1, 100, true, kAll, Scene::Noise},
      {2, 2, 1, false, kAll, Scene::Noise},
      {2, 1, 5, false, alpha, Scene::Noise},
      {13, 9, 2, false, none, Scene::Noise},
      // Widths around the four pixels at a time inside a row: 2r + 1, 2r + 5, 2r + 6, 2r + 9.
      {5, 6, 2, false, kAll, Scene::Noise},
      {9, 6, 2, false, kAll, Scene::Noise},
      {10, 6, 2, false, kAll, Scene::Noise},
      {13, 6, 2, false, kAll, Scene::Noise},
      {37, 23, 8, false, kAll, Scene::Noise},
      {70, 40, 8, true, alpha, Scene::Noise},
      {67, 50, 4, false, redBlue, Scene::Noise},
      {67, 50, 4, true, kAll, Scene::Ramp},
      // The largest sums, and exact quotients, of the fast boxes and of the general loop.
      {64, 64, 31, false, kAll, Scene::White},
      {64, 64, 31, false, kAll, Scene::Flat},
      {33, 21, 5, false, kAll, Scene::White},
      {33, 21, 5, false, kAll, Scene::Flat},
      {64, 64, 32, false, kAll, Scene::White},
      // The largest boxes whose means are divided in 16 bits (169 pixels), and the next radius.
      {40, 30, 6, false, kAll, Scene::White},
      {40, 30, 6, true, redBlue, Scene::Noise},
      {40, 30, 7, false, kAll, Scene::White},
      // Boxes of all 128 rows, the tallest whose column sums the fast boxes hold.
      {31, 128, 100, false, kAll, Scene::White},
      {31, 128, 100, true, redBlue, Scene::Noise},
      // Boxes of more than 128 rows (the general loop), and a wide box of three rows.
      {3, 300, 70, false, kAll, Scene::Noise},
      {2, 300, 140, true, kAll, Scene::White},
      {300, 3, 70, false, kAll, Scene::Noise},
      // Rows of several stretches of 64 pixels, which the larger boxes move down and run along in turn.
      {150, 19, 8, false, kAll, Scene::Noise},
      {131, 70, 30, false, kAll, Scene::White},
      {131, 70, 30, true, redBlue, Scene::Noise},
  };
  RecordProperty("WiderBlurPath", BlurHasWiderPath() ? "yes" : "no");
  for (const Case& c : cases) {
    const Mask& m = c.masked ? mask : kNoMask;
    PixelBuffer src = Picture(c.w, c.h, c.fill, c.w * 31 + c.r);
    // A target that differs from the source, so that unselected and unadmitted pixels show.
    const PixelBuffer before = Picture(c.w, c.h, Scene::Noise, c.h * 17 + c.r);
    PixelBuffer want = before, got = before;
    ReferenceBlur(want, &src, m, c.sel, c.r);
    // From a source on both vector paths: the widest the processor has, and the baseline.
    for (const BlurPath path : {BlurPath::Widest, BlurPath::Baseline}) {
      got = before;
      Blur(got.View(), src.View(), m, c.sel, c.r, path);
      EXPECT_EQ(got, want) << c.w << "x" << c.h << " r" << c.r << " fill " << int(c.fill) << " from a source, "
                           << (path == BlurPath::Widest ? "widest" : "baseline") << " path";
    }
    want = src, got = src;
    ReferenceBlur(want, nullptr, m, c.sel, c.r);
    Blur(got.View(), got.View(), m, c.sel, c.r);
    EXPECT_EQ(got, want) << c.w << "x" << c.h << " r" << c.r << " fill " << int(c.fill) << " in place";
  }
}

// Both ends of every quotient of every count the blur divides by with the float factor: the
// product is monotonic in the sum, so the sums between them are right too.
TEST(EffectsBlur, TheMeanFactorGivesTheIntegerMeanOfEverySum) {
  for (uint32_t count = 1; count < kMeanFactorCounts; ++count) {
    const float f = MeanFactor(count);
    for (uint32_t q = 0; q <= 255; ++q) {
      ASSERT_EQ(MeanBy(q * count, f), q) << "sum " << q * count << " count " << count;
      if (q == 255) continue;  // 255 x count is the largest sum
      ASSERT_EQ(MeanBy(q * count + count - 1, f), q) << "sum " << q * count + count - 1 << " count " << count;
    }
  }
}

// Every sum of every count that the 16-bit means divide, where the divisor says it has one.
TEST(EffectsBlur, TheSixteenBitDivisorGivesTheIntegerMeanOfEverySum) {
  for (uint32_t count = 1; count * 255 <= 0xFFFF; ++count) {
    uint16_t m = 0, s = 0;
    if (!MeanDivisor16(count, m, s)) continue;
    for (uint32_t sum = 0; sum <= 255 * count; ++sum)
      ASSERT_EQ(MeanBy16(sum, m, s), sum / count) << "sum " << sum << " count " << count;
  }
  // Every box of radius 6 or less has one (169 pixels and fewer), so those blurs take 16 bits.
  for (uint32_t count = 3; count <= 169; ++count) {
    uint16_t m = 0, s = 0;
    EXPECT_TRUE(MeanDivisor16(count, m, s)) << count;
  }
}

TEST(EffectsBlur, WhiteDotSpreadsOverItsBox) {
  PixelBuffer src(21, 21);
  src.At(10, 10) = {255, 255, 255, 255};
  PixelBuffer dst = src;
  Blur(dst.View(), src.View(), kNoMask, kAll, 4);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      const bool inBox = std::abs(x - 10) <= 4 && std::abs(y - 10) <= 4;
      EXPECT_EQ(dst.At(x, y).g, inBox ? 3 : 0) << x << "," << y;
    }
  // In place, boxes read pixels already blurred, so light from a white half reaches further to
  // the right than the radius.
  PixelBuffer half(21, 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 10; ++x) half.At(x, y) = {255, 255, 255, 255};
  PixelBuffer apart = half, same = half;
  Blur(apart.View(), half.View(), kNoMask, kAll, 4);
  Blur(same.View(), same.View(), kNoMask, kAll, 4);
  EXPECT_EQ(apart.At(14, 10).g, 0);
  EXPECT_GT(same.At(14, 10).g, 0);
  PixelBuffer one(1, 1);
  one.At(0, 0) = {1, 2, 3, 4};
  Blur(one.View(), one.View(), kNoMask, kAll, 4);
  EXPECT_EQ(one.At(0, 0), (Bgra{1, 2, 3, 4}));
}

TEST(EffectsChannels, PerPixelRules) {
  auto one = [](Bgra p) {
    PixelBuffer b(1, 1);
    b.At(0, 0) = p;
    return b;
  };
  const Selection red{false, false, true, false};
  {
    auto b = one({10, 20, 30, 40});
    Invert(b.View(), kNoMask, red);
    EXPECT_EQ(b.At(0, 0), (Bgra{10, 20, 225, 40}));
  }
  {
    auto b = one({250, 250, 250, 5});
    Increase(b.View(), kNoMask, kAll, {true, false, false, false}, {10, 10, -300, -10});
    EXPECT_EQ(b.At(0, 0), (Bgra{4, 255, 0, 0}));  // blue wraps, the others clamp
  }
  {
    auto b = one({0, 127, 255, 200});
    Contrast(b.View(), kNoMask, kAll, {255, 255, 255, -255});
    EXPECT_EQ(b.At(0, 0), (Bgra{0, 127, 255, 127}));  // 0-127, 127, 255+128, 200+(-255*-73)/255
  }
  {
    auto b = one({30, 60, 90, 7});
    Saturation(b.View(), kNoMask, {true, true, true, false}, 0);
    EXPECT_EQ(b.At(0, 0), (Bgra{60, 60, 60, 7}));  // factor 0: all to the mean
  }
  {
    auto b = one({200, 200, 200, 0});
    Solorize(b.View(), kNoMask, {true, true, true, false}, 199);
    EXPECT_EQ(b.At(0, 0), (Bgra{55, 55, 55, 255}));  // alpha inverted too
  }
  {
    auto b = one({17, 18, 19, 250});
    Posterize(b.View(), kNoMask, 0);
    EXPECT_EQ(b.At(0, 0), (Bgra{17, 18, 19, 250}));
    Posterize(b.View(), kNoMask, 4);
    EXPECT_EQ(b.At(0, 0), (Bgra{16, 16, 20, 248}));  // 4.25 -> 4, 4.5 -> 4, 4.75 -> 5, 62.5 -> 62 (to even)
    Posterize(b.View(), kNoMask, 200);
    EXPECT_EQ(b.At(0, 0), (Bgra{0, 0, 0, 200}));
  }
}

TEST(EffectsChannels, ChangeReplacesWholePixels) {
  PixelBuffer b(4, 1);
  for (int x = 0; x < 4; ++x) b.At(x, 0) = {uint8_t(x * 50), 0, 0, 0};  // blue 0, 50, 100, 150
  const Bgra mark{1, 2, 3, 4};
  PixelBuffer eq = b, ne = b;
  Change(eq.View(), kNoMask, Blue, 40, 110, mark, ChangeType::Equal);
  Change(ne.View(), kNoMask, Blue, 40, 110, mark, ChangeType::NotEqual);
  for (int x = 0; x < 4; ++x) {
    const bool inside = x == 1 || x == 2;
    EXPECT_EQ(eq.At(x, 0) == mark, inside);
    EXPECT_EQ(ne.At(x, 0) == mark, !inside);
  }
  // ChangeRange: green in 0..0 is a hit for every pixel; NotEqual per channel turns it around.
  PixelBuffer r = b;
  ChangeRange(r.View(), kNoMask, {255, 0, 255, 0}, {255, 0, 255, 0}, mark,
              {ChangeType::Equal, ChangeType::NotEqual, ChangeType::Equal, ChangeType::Equal}, ChangeType::Equal,
              false);
  EXPECT_EQ(r, b);
  ChangeRange(r.View(), kNoMask, {255, 0, 255, 0}, {255, 0, 255, 0}, mark,
              {ChangeType::Equal, ChangeType::Equal, ChangeType::Equal, ChangeType::Equal}, ChangeType::Equal, false);
  EXPECT_EQ(r.At(3, 0), mark);
}

TEST(EffectsChannels, MaskLimitsEveryOperation) {
  PixelBuffer b(2, 2), maskPixels(2, 1);  // the mask covers only the top row
  maskPixels.At(1, 0) = {255, 255, 255, 255};
  Mask m{maskPixels.View()};
  Fill(b.View(), m, kAll, {9, 9, 9, 9});
  EXPECT_EQ(b.At(1, 0), (Bgra{9, 9, 9, 9}));
  EXPECT_EQ(b.At(0, 0), Bgra{});
  EXPECT_EQ(b.At(1, 1), Bgra{});
}

TEST(EffectsHide, ImportThenExportGivesTheBytesBack) {
  struct Case {
    int w, h;
    Distribution d;
    int64_t factor, start;
  } cases[] = {{2, 2, Distribution::Even, 1, 0},
               {8, 8, Distribution::Even, 1, 5},
               {8, 8, Distribution::Custom, 3, 0},
               {8, 8, Distribution::Custom, 7, 33}};
  for (const Case& c : cases) {
    PixelBuffer px = Noisy(c.w, c.h, 5);
    auto row = [&](int y) { return reinterpret_cast<uint8_t*>(px.Row(y)); };
    std::string secret = c.w == 2 ? "\xA5" : "hi";
    std::string copy = secret;
    HideBits(row, c.w * 4, c.h, true, copy, c.d, c.factor, c.start);
    std::string back(secret.size(), '\x5A');
    HideBits(row, c.w * 4, c.h, false, back, c.d, c.factor, c.start);
    EXPECT_EQ(back, secret) << c.w << " " << c.factor << " " << c.start;
  }
  // Even spread of one byte over 16: every second byte, from the first.
  PixelBuffer px(2, 2);
  px.Fill({0xFE, 0xFE, 0xFE, 0xFE});
  std::string one = "\xFF";
  HideBits([&](int y) { return reinterpret_cast<uint8_t*>(px.Row(y)); }, 8, 2, true, one, Distribution::Even, 1, 0);
  const uint8_t* bytes = px.Data();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], i % 2 == 0 ? 0xFF : 0xFE) << i;
}

TEST(EffectsHide, RefusesWhatDoesNotFit) {
  PixelBuffer px(4, 4);  // 64 bytes
  auto row = [&](int y) { return reinterpret_cast<uint8_t*>(px.Row(y)); };
  auto kind = [&](std::string data, Distribution d, int64_t factor, int64_t start) {
    try {
      HideBits(row, 16, 4, true, data, d, factor, start);
    } catch (const HideError& e) {
      return static_cast<int>(e.kind);
    }
    return -1;
  };
  EXPECT_EQ(kind("", Distribution::Even, 1, 0), HideError::NoData);
  EXPECT_EQ(kind("12345678", Distribution::Even, 1, 0), -1);  // exactly 64 bits
  EXPECT_EQ(kind("123456789", Distribution::Even, 1, 0), HideError::NoSpace);
  EXPECT_EQ(kind("1", Distribution::Even, 1, 57), HideError::NoSpace);
  EXPECT_EQ(kind("1", Distribution::Even, 1, -8), HideError::NoSpace);
  // 2^31-1 x 8 bits would wrap to a small number in 32 bits.
  EXPECT_EQ(kind("1", Distribution::Custom, 2147483647, 0), HideError::NoSpace);
  EXPECT_EQ(kind("1", Distribution::Custom, 0, 0), HideError::NoSpace);
}

TEST(EffectsGeometry, TurnsAndMirrors) {
  PixelBuffer src(3, 2);  // pixel value = index
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.At(x, y).b = static_cast<uint8_t>(y * 3 + x);
  auto turned = [&](Turn t, int w, int h) {
    PixelBuffer dst(w, h);
    TurnInto(src.View(), dst.View(), kNoMask, t);
    std::vector<int> v;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) v.push_back(dst.At(x, y).b);
    return v;
  };
  EXPECT_EQ(turned(Turn::Mirror, 3, 2), (std::vector<int>{2, 1, 0, 5, 4, 3}));
  EXPECT_EQ(turned(Turn::Flip, 3, 2), (std::vector<int>{3, 4, 5, 0, 1, 2}));
  EXPECT_EQ(turned(Turn::HalfTurn, 3, 2), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(turned(Turn::Left, 2, 3), (std::vector<int>{2, 5, 1, 4, 0, 3}));
  EXPECT_EQ(turned(Turn::Right, 2, 3), (std::vector<int>{3, 0, 4, 1, 5, 2}));
}

// Every target pixel is the source pixel at floor(x x source width / target width), likewise down,
// scaling up, down, both at once and to the same size.
TEST(EffectsGeometry, StretchNearestTakesThePixelUnderEachTargetPixel) {
  struct Case {
    int sw, sh, tw, th;
  } cases[] = {{5, 3, 13, 7}, {13, 7, 5, 3}, {4, 9, 11, 2}, {6, 6, 6, 6}, {1, 1, 3, 4}, {7, 2, 1, 1}};
  for (const Case& c : cases) {
    PixelBuffer source = Noisy(c.sw, c.sh, 5);
    PixelBuffer target(c.tw, c.th);
    StretchNearest(source.View(), target.View());
    for (int y = 0; y < c.th; ++y)
      for (int x = 0; x < c.tw; ++x)
        ASSERT_EQ(target.At(x, y), source.At(x * c.sw / c.tw, y * c.sh / c.th))
            << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th << " at " << x << "," << y;
  }
}

TEST(EffectsGeometry, FreeRotation) {
  double a = std::nan("");
  EXPECT_FALSE(NormalizeAngle(a));
  a = INFINITY;
  EXPECT_FALSE(NormalizeAngle(a));
  a = -std::numbers::pi / 2;
  ASSERT_TRUE(NormalizeAngle(a));
  EXPECT_NEAR(a, 3 * std::numbers::pi / 2, 1e-12);
  a = 1e300;  // reduced in one step, in range afterwards
  ASSERT_TRUE(NormalizeAngle(a));
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 2 * std::numbers::pi);
  int w = 0, h = 0;
  RotatedSize(10, 10, std::numbers::pi / 4, w, h);
  EXPECT_EQ(w, 14);
  EXPECT_EQ(h, 14);
  RotatedSize(20, 10, 3 * std::numbers::pi / 4, w, h);
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 21);
  // A small turn keeps the centre pixel at the centre; corners of the target stay background.
  PixelBuffer src(9, 9);
  src.Fill({0, 0, 255, 255});
  src.At(4, 4) = {255, 0, 0, 255};
  RotatedSize(9, 9, 0.3, w, h);
  PixelBuffer dst(w, h);
  RotateInto(src.View(), dst.View(), kNoMask, 0.3);
  EXPECT_EQ(dst.At(w / 2, h / 2), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(dst.At(0, 0), Bgra{});
}

TEST(EffectsGeometry, InsertOpaqueAndTransparent) {
  PixelBuffer src(2, 1), dst(3, 1);
  src.At(0, 0) = {200, 100, 0, 255};  // alpha 255 keeps the target
  src.At(1, 0) = {200, 100, 0, 0};    // alpha 0 takes the source
  dst.Fill({10, 20, 30, 40});
  PixelBuffer t = dst;
  Insert(src.View(), t.View(), 1, 0, kNoMask, true);
  EXPECT_EQ(t.At(0, 0), (Bgra{10, 20, 30, 40}));
  EXPECT_EQ(t.At(1, 0), (Bgra{10, 20, 30, 255}));
  EXPECT_EQ(t.At(2, 0), (Bgra{200, 100, 0, 0}));
  Insert(src.View(), dst.View(), 2, 0, kNoMask, false);  // the part outside is dropped
  EXPECT_EQ(dst.At(2, 0), (Bgra{200, 100, 0, 255}));
}

TEST(EffectsCells, PixelateAndRoughBlur) {
  // 4 x 2 picture in four 1 x 2 cells (across 4): blue = 10, 30 / 50, 70 / ...
  PixelBuffer b(4, 2);
  std::vector<int32_t> cellOf(8);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      b.At(x, y).b = static_cast<uint8_t>(10 + 40 * x + 20 * y);
      cellOf[y * 4 + x] = x;
    }
  const Selection blue{true, false, false, false};
  CellSums sums = SumCells(b.View(), kNoMask, blue, cellOf, 4);
  EXPECT_EQ(sums.count, (std::vector<int64_t>{2, 2, 2, 2}));
  PixelBuffer p = b;
  Pixelate(p.View(), kNoMask, blue, cellOf, sums);
  EXPECT_EQ(p.At(1, 0).b, 60);
  EXPECT_EQ(p.At(1, 1).b, 60);
  PixelBuffer r = b;
  RoughBlur(r.View(), kNoMask, blue, cellOf, sums, 4, 1, false);
  EXPECT_EQ(r.At(0, 0).b, (20 + 60 + 140) / 3);  // cells 0 and 1, and 3 by index order
  EXPECT_EQ(r.At(1, 0).b, (20 + 60 + 100) / 3);  // cells 0, 1, 2
  EXPECT_EQ(r.At(0, 0).g, 0);                    // unselected
}

#include "base/graphics/shape_points.h"

TEST(ShapePoints, PolygonsInsideTheShrunkCell) {
  TShapePoints sp;
  EXPECT_EQ(sp.Offset, 2);
  EXPECT_EQ(sp.ShapeType(), stTriangle0);
  sp.Range = {10, 20, 12, 9};  // becomes X 8, Y 18, W 10, H 7
  sp.SetShapeType(stTriangle0);
  EXPECT_EQ(sp.Points, (TPoints{{13, 18}, {18, 25}, {8, 25}}));
  sp.SetShapeType(stRhomb);
  EXPECT_EQ(sp.Points, (TPoints{{8, 21}, {13, 25}, {18, 21}, {13, 18}}));
  sp.SetShapeType(stCross);
  ASSERT_EQ(sp.Points.size(), 12u);
  EXPECT_EQ(sp.Points[1], (TPoint{11, 20}));  // g = 3, h = 2
  sp.Range = {0, 0, 4, 3};                    // too small to shrink
  sp.SetShapeType(stTriangle3);
  EXPECT_EQ(sp.Points, (TPoints{{4, 0}, {4, 3}, {0, 1}}));
}

TEST(EffectsNeighbours, SharpenPushesPixelsAwayFromTheirNeighbours) {
  // A 3 x 3 grey field with a brighter centre; only the centre lies outside mean +- difference.
  PixelBuffer b(3, 3);
  b.Fill({100, 100, 100, 255});
  b.At(1, 1) = {150, 150, 150, 255};
  const Selection blue{true, false, false, false};
  struct Case {
    SharpenType type;
    double percent;
    uint8_t difference;
    int want;
  } cases[] = {
      {SharpenType::Brightness, 10, 20, 165},                            // 150 + Round(15)
      {SharpenType::Brightness, 10, 60, 150},                            // inside the band: unchanged
      {SharpenType::Contrast, 50, 20, 150 - (128 * (127 - 150)) / 255},  // increment Round(127.5) = 128
  };
  for (const Case& c : cases) {
    PixelBuffer t = b;
    Sharpen(t.View(), b.View(), kNoMask, blue, 1, c.difference, c.percent, c.type);
    EXPECT_EQ(t.At(1, 1).b, c.want);
    EXPECT_EQ(t.At(1, 1).g, 150);  // unselected
  }
  PixelBuffer one(1, 1);  // no neighbours: nothing to compare with, nothing changes
  one.At(0, 0) = {9, 9, 9, 9};
  Sharpen(one.View(), one.View(), kNoMask, kAll, 3, 0, 50, SharpenType::Brightness);
  EXPECT_EQ(one.At(0, 0), (Bgra{9, 9, 9, 9}));
}
