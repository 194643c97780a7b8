// The effects component on DIB sections: scanning and its handlers, masks, range maps, hidden
// data, geometry and grey channels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "controls/effects/effects.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/gray_bitmap.h"

namespace {

// Makes b a 32-bit bitmap of w by h and writes fill into every pixel through a pixel view.
TBitmap* Make(TBitmap& b, int w, int h, TPixel fill) {
  b.SetPixelFormat(TPixelFormat::pf32bit);
  b.SetSize(w, h);
  base::PixelView v = b.View();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.At(x, y) = fill;
  return &b;
}

// Returns a reference to one pixel through a fresh view, for reading or writing.
TPixel& Px(TBitmap& b, int x, int y) { return b.View().At(x, y); }

// Selects all four channels.
const TSelection kAll{true, true, true, true};

}  // namespace

TEST(EffectsScan, HandlerControlsTheWalk) {
  TEffects fx(nullptr);
  TBitmap b;
  Make(b, 3, 2, {});
  // A null bitmap is refused.
  EXPECT_FALSE(fx.ScanBitmap(static_cast<TBitmap*>(nullptr), nullptr));
  EXPECT_TRUE(fx.ScanBitmap(&b, nullptr));  // no handler: one pixel, then the scan ends
  int visits = 0;
  fx.OnScan = [&](TPixelRef& ref, int& x, int& y, void*, bool&) {
    ++visits;
    *ref[chRed] = static_cast<uint8_t>(x / 4 + 10 * y);
  };
  EXPECT_TRUE(fx.ScanBitmap(&b, nullptr));
  EXPECT_EQ(visits, 6);
  EXPECT_EQ(Px(b, 2, 1).r, 12);
  visits = 0;
  fx.OnScan = [&](TPixelRef&, int&, int& y, void*, bool&) {
    ++visits;
    y = 99;  // beyond the last row
  };
  EXPECT_TRUE(fx.ScanBitmap(&b, nullptr));
  EXPECT_EQ(visits, 1);
  visits = 0;
  fx.OnScan = [&](TPixelRef&, int& x, int&, void*, bool&) {
    // Visits pixel 0, then pixel 2 of row 0, then all three pixels of row 1, for 5 in all.
    if (++visits == 1) x = 8;  // jump to the third pixel of the row
  };
  fx.ScanBitmap(&b, nullptr);
  EXPECT_EQ(visits, 5);
  visits = 0;
  fx.OnScan = [&](TPixelRef&, int& x, int&, void*, bool&) {
    ++visits;
    x = -40;  // outside the bitmap: the walk stops instead of reading before the row
  };
  fx.ScanBitmap(&b, nullptr);
  EXPECT_EQ(visits, 1);
}

TEST(EffectsScan, MaskAdmitsPositivePixelsOnly) {
  TEffects fx(nullptr);
  TBitmap b;
  Make(b, 4, 4, {});
  // The mask is negative everywhere except two pixels, so with Masked on only those two are
  // inverted.
  Make(*fx.MaskBitmap(), 4, 4, fx.NegativePixel);
  Px(*fx.MaskBitmap(), 1, 1) = fx.PositivePixel;
  Px(*fx.MaskBitmap(), 2, 3) = fx.PositivePixel;
  fx.Masked = true;
  ASSERT_TRUE(fx.Invert(&b, kAll));
  // Inverting zero gives 255 in every channel.
  EXPECT_EQ(Px(b, 1, 1), (TPixel{255, 255, 255, 255}));
  EXPECT_EQ(Px(b, 2, 3), (TPixel{255, 255, 255, 255}));
  EXPECT_EQ(Px(b, 0, 0), TPixel{});
  // A mask smaller than the bitmap: the component's own mask is then not used at all.
  fx.MaskBitmap()->SetSize(2, 2);
  ASSERT_TRUE(fx.Invert(&b, kAll));
  EXPECT_EQ(Px(b, 0, 0), (TPixel{255, 255, 255, 255}));
  // With no channel selected, the operation reports failure.
  EXPECT_FALSE(fx.Invert(&b, TSelection{false, false, false, false}));
}

TEST(EffectsScan, RangeMapsNumberTheirCells) {
  TEffects fx(nullptr);
  TBitmap b;
  Make(b, 8, 4, {});
  std::vector<int> seen(32, -2);
  // x is a byte offset, so x / 4 is the pixel column. Cells are 4 pixels wide and start at the
  // column rounded down to a multiple of 4, so column 6 lies in the cell whose Left is 4.
  fx.OnScanRange = [&](TPixelRef&, int& x, int& y, int index, const TRect& r, void*, bool&) {
    seen[y * 8 + x / 4] = index;
    EXPECT_EQ(r.Width(), 4);
    EXPECT_EQ(r.Left, (x / 4) / 4 * 4);
  };
  fx.RangeType = rtRect;
  ASSERT_TRUE(fx.ScanRange(&b, {4, 4}, nullptr));
  EXPECT_EQ(seen[0], 0);
  // The 8 x 4 bitmap holds two cells side by side. Pixel 7 of row 0 is in the second cell, which
  // has index 1 in rectangle mode.
  EXPECT_EQ(seen[7], 1);
  // Ellipses leave the corners out; without a transparent range they come back as cell 0.
  fx.RangeType = rtEllipse;
  std::fill(seen.begin(), seen.end(), -2);
  ASSERT_TRUE(fx.ScanRange(&b, {4, 4}, nullptr));
  // With a transparent range, corner pixel (0,0) lies outside the ellipse and the handler is never
  // called for it.
  EXPECT_EQ(seen[0], -2);
  fx.TransparentRange = false;
  ASSERT_TRUE(fx.ScanRange(&b, {4, 4}, nullptr));
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[2 * 8 + 5], 2);  // second cell, numbered from 1
}

TEST(EffectsHide, ImportExportThroughTheComponent) {
  TEffects fx(nullptr);
  TBitmap b;
  // Every byte is 0xFE, so the low bit of each is clear.
  Make(b, 2, 2, {0xFE, 0xFE, 0xFE, 0xFE});
  std::string one = "\xFF";
  bool userHandler = false;
  fx.OnImport = [&](uint8_t&, void*, int, int) { userHandler = true; };
  ASSERT_TRUE(fx.Import(one, &b, dtEven, 1, 0));
  EXPECT_FALSE(userHandler);  // the operation's own worker ran, and the user's is back
  EXPECT_TRUE(static_cast<bool>(fx.OnImport));
  const auto* bytes = static_cast<const uint8_t*>(b.ScanLine(0));
  // The 2 x 2 bitmap holds 16 bytes for the hidden byte's 8 bits, so bits go into every second
  // byte. Bytes 0 and 2 gain their low bit and byte 1 stays as it was.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  EXPECT_EQ(bytes[2], 0xFF);
  TBitmap big;
  Make(big, 16, 16, {});
  std::string secret = "weather";
  // Factor 5 and start 3 spread the bits differently. Export with the same factor and start, and a
  // size of 7 (the secret's length), reads them back.
  ASSERT_TRUE(fx.Import(secret, &big, dtCustom, 5, 3));
  std::string back;
  ASSERT_TRUE(fx.Export(back, &big, dtCustom, 7, 5, 3));
  EXPECT_EQ(back, secret);
  // Capacity is one hidden bit per bitmap byte: 16 * 16 * 4 / 8 = 128.
  EXPECT_EQ(fx.GetBitmapCapacity(&big), 16 * 16 * 4 / 8);
  std::string empty;
  // Empty input throws a stream error. Input larger than the capacity, or a negative start, throws
  // a bitmap error.
  EXPECT_THROW(fx.Import(empty, &big, dtEven, 1, 0), EStreamError);
  std::string tooBig(200, 'x');
  EXPECT_THROW(fx.Import(tooBig, &big, dtEven, 1, 0), EBitmapError);
  EXPECT_THROW(fx.Import(secret, &big, dtCustom, 1, -1), EBitmapError);
}

// A size the bitmap cannot hold is refused before the stream grows, and the stream stays.
TEST(EffectsHide, ExportChecksTheCapacityBeforeSizingTheStream) {
  TEffects fx(nullptr);
  TBitmap big;
  Make(big, 16, 16, {});  // 1024 bytes: 128 hidden bytes spread evenly, 25 with a factor of 5
  struct Case {
    TDistributionType type;
    int64_t size;
    TFactor factor;
    int64_t start;
  } refused[] = {
      {dtEven, int64_t{1} << 40, 1, 0},  // would have allocated a terabyte
      {dtEven, INT64_MAX, 1, 0},         // would have wrapped the bit count
      {dtEven, 129, 1, 0},
      {dtCustom, 26, 5, 0},
      {dtCustom, 25, 5, 25},
      {dtCustom, 1, 2147483647, 0},
      {dtEven, 1, 1, 2000},
  };
  // Each case must throw before the stream is touched. For example, 129 exceeds 128, 26 exceeds
  // the 25 that factor 5 allows, and 25 bytes no longer fit when starting at 25.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.size);
    std::string stream = "kept";
    EXPECT_THROW(fx.Export(stream, &big, c.type, c.size, c.factor, c.start), EBitmapError);
    EXPECT_EQ(stream, "kept");
  }
  std::string stream;
  EXPECT_TRUE(fx.Export(stream, &big, dtEven, 128, 1, 0));
  EXPECT_EQ(stream.size(), 128u);
  EXPECT_TRUE(fx.Export(stream, &big, dtCustom, 25, 5, 0));
  EXPECT_EQ(stream.size(), 25u);
  EXPECT_TRUE(fx.Export(stream, &big, dtEven, -1, 1, 0));  // the whole capacity
  EXPECT_EQ(stream.size(), 128u);
}

TEST(EffectsOps, BlurPosterizeAndCells) {
  TEffects fx(nullptr);
  TBitmap one;
  Make(one, 1, 1, {1, 2, 3, 4});
  // A 1 x 1 bitmap blurred onto itself keeps its value.
  ASSERT_TRUE(fx.Blur(&one, &one, kAll, 4));
  EXPECT_EQ(Px(one, 0, 0), (TPixel{1, 2, 3, 4}));
  TBitmap src, dst;
  Make(src, 21, 21, {});
  Px(src, 10, 10) = {255, 255, 255, 255};
  ASSERT_TRUE(fx.Blur(&src, &dst, kAll, 4));
  EXPECT_EQ(dst.Width(), 21);
  // The single lit pixel at (10,10) reaches (6,6), four steps away diagonally, with a small value,
  // but does not reach (5,6).
  EXPECT_EQ(Px(dst, 6, 6).g, 3);
  EXPECT_EQ(Px(dst, 5, 6).g, 0);
  TBitmap p;
  Make(p, 2, 2, {17, 18, 19, 20});
  // A level of 0 leaves the pixels unchanged.
  ASSERT_TRUE(fx.Posterize(&p, kAll, 0));
  EXPECT_EQ(Px(p, 1, 1), (TPixel{17, 18, 19, 20}));
  TBitmap cells;
  Make(cells, 4, 2, {});
  Px(cells, 0, 0).r = 40;  // cell 0 (2 x 2) averages 40 / 4
  ASSERT_TRUE(fx.Pixelate(&cells, {2, 2}, chRed));
  EXPECT_EQ(Px(cells, 1, 1).r, 10);
  // Cell 1 covers columns 2 and 3, which held only zeros.
  EXPECT_EQ(Px(cells, 2, 0).r, 0);
  // A cell width of zero is refused.
  EXPECT_FALSE(fx.Pixelate(&cells, {0, 2}, chRed));
}

TEST(EffectsOps, GeometryWithMaskAndAngles) {
  TEffects fx(nullptr);
  TBitmap src, dst, left;
  Make(src, 3, 2, {});
  Px(src, 0, 0) = {1, 1, 1, 1};
  // Mirroring flips across the width, so (0,0) moves to (2,0).
  ASSERT_TRUE(fx.Mirror(&src, &dst, nullptr));
  EXPECT_EQ(Px(dst, 2, 0), (TPixel{1, 1, 1, 1}));
  ASSERT_TRUE(fx.RotateLeft(&src, &left, nullptr));
  EXPECT_EQ(left.Width(), 2);
  // Rotating 3 x 2 to the left gives 2 x 3, and the top-left pixel ends up at the bottom-left.
  EXPECT_EQ(Px(left, 0, 2), (TPixel{1, 1, 1, 1}));
  TBitmap custom;
  // A quarter turn plus two full turns lands the same way as RotateLeft.
  ASSERT_TRUE(fx.RotateCustom(&src, &custom, std::numbers::pi / 2 + 4 * std::numbers::pi, nullptr));
  EXPECT_EQ(custom.Width(), 2);
  EXPECT_EQ(Px(custom, 0, 2), (TPixel{1, 1, 1, 1}));
  // Angles that are not finite are refused.
  EXPECT_FALSE(fx.RotateCustom(&src, &custom, NAN, nullptr));
  EXPECT_FALSE(fx.RotateCustom(&src, &custom, INFINITY, nullptr));
  TPixel bg{9, 9, 9, 9};
  ASSERT_TRUE(fx.RotateCustom(&src, &custom, 0.0, &bg));
  EXPECT_EQ(custom.Width(), 3);
  EXPECT_EQ(Px(custom, 0, 0), (TPixel{1, 1, 1, 1}));
  ASSERT_TRUE(fx.RotateCustom(&src, &custom, 0.5, &bg));
  // An angle that is not a right angle makes the target larger so it can hold the turned corners.
  EXPECT_GT(custom.Width(), 3);
  // Masked: only admitted source pixels move; the rest of the target is the background.
  Make(*fx.MaskBitmap(), 3, 2, fx.NegativePixel);
  Px(*fx.MaskBitmap(), 1, 1) = fx.PositivePixel;
  fx.Masked = true;
  Make(src, 3, 2, {5, 5, 5, 5});
  ASSERT_TRUE(fx.Mirror(&src, &dst, &bg));
  EXPECT_EQ(Px(dst, 1, 1), (TPixel{5, 5, 5, 5}));
  EXPECT_EQ(Px(dst, 0, 0), bg);
}

TEST(EffectsOps, InsertClipsAndBlends) {
  TEffects fx(nullptr);
  TBitmap src, dst;
  Make(src, 2, 2, {100, 100, 100, 0});
  Make(dst, 3, 3, {10, 10, 10, 10});
  // Placed at (2,-1), only the source pixel that lands on (2,0) falls inside the 3 x 3 target.
  // Pixels (2,1) and (1,0) keep their colour.
  ASSERT_TRUE(fx.Insert(&src, &dst, 2, -1, true));
  EXPECT_EQ(Px(dst, 2, 0), (TPixel{100, 100, 100, 0}));
  EXPECT_EQ(Px(dst, 2, 1), (TPixel{10, 10, 10, 10}));
  EXPECT_EQ(Px(dst, 1, 0), (TPixel{10, 10, 10, 10}));
  // A position past the target leaves nothing to insert, so the call is refused.
  EXPECT_FALSE(fx.Insert(&src, &dst, 5, 5, false));
}

TEST(EffectsOps, SeparateAndAssembleGreyChannels) {
  TEffects fx(nullptr);
  TBitmap src, back;
  Make(src, 3, 2, {10, 20, 30, 40});
  TGrayBitmap g0, g2;
  TGrayBitmaps greys{&g0, nullptr, &g2, nullptr};
  // Entry 0 takes each pixel's first byte and entry 2 its third, here 10 and 30. Null entries are
  // skipped.
  ASSERT_TRUE(fx.Separate(&src, greys));
  EXPECT_EQ(g0.Width(), 3);
  EXPECT_EQ(static_cast<const uint8_t*>(g2.ScanLine(1))[2], 30);
  g2.SetSize(2, 2);
  // Assembling uses the smallest grey size, which is 2 x 2 now that g2 has shrunk.
  ASSERT_TRUE(fx.Assemble(greys, &back));
  EXPECT_EQ(back.Width(), 2);  // the smallest grey bitmap
  EXPECT_EQ(Px(back, 1, 1).b, 10);
  EXPECT_EQ(Px(back, 1, 1).r, 30);
  // A set with no grey bitmaps is refused.
  EXPECT_FALSE(fx.Separate(&src, TGrayBitmaps{}));
}

TEST(EffectsGeometryHelpers, SizesClipsAndMasks) {
  TEffects fx(nullptr);
  struct Adjust {
    TSize source, target;
    bool ok;
    TSize want;
  } adjust[] = {{{200, 100}, {50, 50}, true, {50, 25}},
                {{100, 200}, {50, 50}, true, {25, 50}},
                {{10, 10}, {0, 5}, false, {0, 5}},
                {{0, 10}, {5, 5}, false, {5, 5}},  // no aspect: refused
                {{1000, 1}, {10, 10}, false, {10, 0}}};
  for (const Adjust& a : adjust) {
    TSize t = a.target;
    // The source's aspect is fitted into t, so 200 x 100 into 50 x 50 gives 50 x 25. An empty side
    // fails, and so does 1000 x 1, whose height would come out as 0. t is left as computed.
    EXPECT_EQ(fx.AdjustSize(a.source, t), a.ok);
    EXPECT_EQ(t, a.want);
  }
  struct Clip {
    TSize bounds, size;
    int x, y;
    bool ok;
    TSize want;
    int wx, wy;
  } clips[] = {{{10, 10}, {4, 4}, -2, 3, true, {2, 4}, 0, 3},
               {{10, 10}, {4, 4}, 8, 8, true, {2, 2}, 8, 8},
               {{10, 10}, {4, 4}, -9, 0, true, {0, 4}, 0, 0},
               {{0, 10}, {4, 4}, 1, 1, false, {4, 4}, 1, 1}};
  for (const Clip& c : clips) {
    TSize s = c.size;
    int x = c.x, y = c.y;
    // The size placed at x,y is clipped to bounds. At (-2,3) two columns are cut, leaving width 2
    // at x 0. At (8,8) only 2 x 2 fits. A size entirely to the left still succeeds with width 0,
    // while empty bounds fail.
    EXPECT_EQ(fx.ComputeSize(c.bounds, s, x, y), c.ok);
    EXPECT_EQ(s, c.want);
    EXPECT_EQ(x, c.wx);
    EXPECT_EQ(y, c.wy);
  }
  // A 2 x 2 mask fitted to 4 x 4: stretched, or centred with the negative pixel around it.
  Make(*fx.MaskBitmap(), 2, 2, fx.PositivePixel);
  TBitmap fitted;
  ASSERT_TRUE(fx.ComputeMask(&fitted, {4, 4}, false));
  EXPECT_EQ(Px(fitted, 0, 0), fx.NegativePixel);
  EXPECT_EQ(Px(fitted, 1, 1), fx.PositivePixel);
  EXPECT_EQ(Px(fitted, 2, 2), fx.PositivePixel);
  EXPECT_EQ(Px(fitted, 3, 3), fx.NegativePixel);
  // With true, the component's own mask is stretched to 4 x 4, so even its corners are positive.
  ASSERT_TRUE(fx.CorrectMask({4, 4}, true));
  EXPECT_EQ(fx.MaskBitmap()->Width(), 4);
  EXPECT_EQ(Px(*fx.MaskBitmap(), 0, 0), fx.PositivePixel);
  EXPECT_EQ(Px(*fx.MaskBitmap(), 3, 3), fx.PositivePixel);
  TBitmap big, scaled;
  Make(big, 40, 20, {});
  // Scaling 40 x 20 into 10 x 10 keeps the aspect and gives 10 x 5.
  EXPECT_TRUE(fx.ScaleBitmap(&big, {10, 10}));
  EXPECT_EQ(big.Width(), 10);
  EXPECT_EQ(big.Height(), 5);
  EXPECT_FALSE(fx.ScaleBitmap(&big, {0, 10}));
}
