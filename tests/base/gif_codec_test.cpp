// GIF frames: what giflib writes comes back frame by frame, and composing honours disposal.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/graphics/gif_codec.h"
#include "tests/support/test_paths.h"

using namespace base;

namespace {

struct FrameSpec {
  int left, top, w, h;
  std::vector<uint8_t> indices;
  int transparent = -1;
  int delayCs = 0;
  int disposal = 0;
  bool interlace = false;
};

std::vector<uint8_t> WriteGif(int w, int h, const std::vector<FrameSpec>& frames, bool loop) {
  std::vector<uint8_t> out;
  int err = 0;
  GifFileType* g = EGifOpen(
      &out,
      [](GifFileType* gf, const GifByteType* d, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(gf->UserData);
        v->insert(v->end(), d, d + n);
        return n;
      },
      &err);
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, w, h, 2, 0, map);
  if (loop) {
    EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(g, 11, "NETSCAPE2.0");
    const unsigned char sub[3] = {1, 0, 0};
    EGifPutExtensionBlock(g, 3, sub);
    EGifPutExtensionTrailer(g);
  }
  for (const FrameSpec& f : frames) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = f.disposal;
    gcb.DelayTime = f.delayCs;
    gcb.TransparentColor = f.transparent;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    EGifPutImageDesc(g, f.left, f.top, f.w, f.h, f.interlace, nullptr);
    std::vector<int> order;
    if (f.interlace) {
      for (int start : {0, 4, 2, 1})
        for (int y = start; y < f.h; y += start == 2 ? 4 : start == 1 ? 2 : 8) order.push_back(y);
    } else {
      for (int y = 0; y < f.h; ++y) order.push_back(y);
    }
    for (int y : order) {
      std::vector<GifPixelType> line(f.indices.begin() + y * f.w, f.indices.begin() + (y + 1) * f.w);
      EGifPutLine(g, line.data(), f.w);
    }
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out;
}

// A frame placed wholly off the screen (its left at 65535) that restores the previous screen
// covers nothing: playing it leaves the screen as it was (it once copied a negative length).
// The file is the one the fuzzer found.
TEST(GifCodec, AFrameOffTheScreenThatRestoresThePreviousCoversNothing) {
  const std::string bytes = testsupport::ReadFileBytes(testsupport::TestDataPath("graphics/frame-off-screen.gif"));
  const GifImage gif = DecodeGif(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[1].left, 65535);
  EXPECT_EQ(gif.frames[1].disposal, 3);
  GifPlayer player(gif);
  const PixelBuffer first = player.Show(0);
  EXPECT_EQ(player.Show(1), first);
  EXPECT_EQ(player.Show(0), first);
}

}  // namespace

TEST(GifCodec, FramesWithControlBlocksAndLooping) {
  std::vector<uint8_t> tall(2 * 9);
  for (int y = 0; y < 9; ++y) tall[y * 2] = tall[y * 2 + 1] = static_cast<uint8_t>(y % 4);
  auto bytes =
      WriteGif(4, 9, {{0, 0, 4, 9, std::vector<uint8_t>(36, 1), -1, 10, 1}, {1, 0, 2, 9, tall, 0, 25, 2, true}}, true);
  GifImage gif = DecodeGif(bytes);
  EXPECT_EQ(gif.width, 4);
  EXPECT_EQ(gif.height, 9);
  EXPECT_EQ(gif.loopCount, 0);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].delayMs, 100);
  EXPECT_EQ(gif.frames[0].disposal, 1);
  EXPECT_EQ(gif.frames[1].transparentIndex, 0);
  EXPECT_EQ(gif.frames[1].delayMs, 250);
  EXPECT_EQ(gif.frames[1].indices, tall);  // interlaced rows put back in display order
  auto shown = ComposeGifFrames(gif);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].At(0, 0), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(shown[1].At(1, 0), (Bgra{0, 0, 255, 255}));  // index 0 is transparent: red shows through
  EXPECT_EQ(shown[1].At(1, 1), (Bgra{0, 0, 255, 255}));  // index 1: red
  EXPECT_EQ(shown[1].At(2, 2), (Bgra{0, 255, 0, 255}));  // index 2: green
  EXPECT_EQ(shown[1].At(2, 3), (Bgra{255, 0, 0, 255}));  // index 3: blue
}

TEST(GifCodec, BrokenAndHugeDataIsRejected) {
  auto good = WriteGif(8, 8, {{0, 0, 8, 8, std::vector<uint8_t>(64, 2)}}, false);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() - 12);
  std::vector<uint8_t> hugeFrame = good;
  // The frame's width field (after the 13-byte header, the 12-byte colour table, the 8-byte
  // control extension and the separator) claims 65535 pixels.
  const size_t desc = 13 + 12 + 8;
  ASSERT_EQ(hugeFrame[desc], 0x2C);
  hugeFrame[desc + 5] = 0xFF;
  hugeFrame[desc + 6] = 0xFF;
  hugeFrame[desc + 7] = 0xFF;
  hugeFrame[desc + 8] = 0xFF;
  std::vector<uint8_t> noFrames(good.begin(), good.begin() + 13 + 12);
  noFrames.push_back(0x3B);
  for (const auto& b : {truncated, hugeFrame, noFrames, std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}})
    EXPECT_THROW(DecodeGif(b), ImageError) << b.size();
  DecodeLimits limits;
  limits.maxPixels = 63;
  EXPECT_THROW(DecodeGif(good, limits), ImageError);
}

TEST(GifCodec, PlayerStepsAndReplaysWithDisposal) {
  // Frame 0 fills red; frame 1 puts green in a corner and restores the background after itself;
  // frame 2 puts blue next to it and restores the previous screen after itself; frame 3 is empty.
  auto bytes = WriteGif(2, 1,
                        {{0, 0, 2, 1, {1, 1}, -1, 0, 1},
                         {0, 0, 1, 1, {2}, -1, 0, 2},
                         {1, 0, 1, 1, {3}, -1, 0, 3},
                         {0, 0, 1, 1, {0}, 0, 0, 1}},
                        false);
  GifImage gif = DecodeGif(bytes);
  GifPlayer player(gif);
  const Bgra red{0, 0, 255, 255}, green{0, 255, 0, 255}, blue{255, 0, 0, 255}, none{};
  EXPECT_EQ(player.Show(1).At(0, 0), green);
  EXPECT_EQ(player.Show(2).At(0, 0), none);  // frame 1's area went back to the background
  EXPECT_EQ(player.Show(2).At(1, 0), blue);
  EXPECT_EQ(player.Show(3).At(1, 0), red);   // frame 2 restored what was there before it
  EXPECT_EQ(player.Show(0).At(0, 0), red);   // backwards: replayed from the start
  EXPECT_EQ(player.Show(99).At(1, 0), red);  // clamped to the last frame
  EXPECT_EQ(player.Current(), 3);
}

// Many small frames that each restore the screen as it was before them: after any frame the screen
// is the first frame's, with only that frame's own area drawn, forwards and after a step back.
TEST(GifCodec, RestorePreviousPutsBackOnlyTheFramesOwnArea) {
  constexpr int kW = 40, kH = 24;
  std::vector<FrameSpec> frames = {{0, 0, kW, kH, std::vector<uint8_t>(kW * kH, 1), -1, 0, 1}};
  struct Area {
    int left, top, w, h;
  };
  std::vector<Area> areas;
  for (int k = 0; k < 30; ++k) {
    const Area a{(k * 7) % (kW - 5), (k * 5) % (kH - 4), 1 + k % 5, 1 + k % 4};
    areas.push_back(a);
    frames.push_back(
        {a.left, a.top, a.w, a.h, std::vector<uint8_t>(a.w * a.h, static_cast<uint8_t>(2 + k % 2)), -1, 0, 3});
  }
  GifImage gif = DecodeGif(WriteGif(kW, kH, frames, false));
  const Bgra red{0, 0, 255, 255}, green{0, 255, 0, 255}, blue{255, 0, 0, 255};
  auto expected = [&](int k) {
    PixelBuffer screen(kW, kH);
    screen.Fill(red);
    if (k == 0) return screen;
    const Area& a = areas[static_cast<size_t>(k - 1)];
    for (int y = a.top; y < a.top + a.h; ++y)
      for (int x = a.left; x < a.left + a.w; ++x) screen.At(x, y) = (k - 1) % 2 ? blue : green;
    return screen;
  };
  GifPlayer player(gif);
  for (int k = 0; k <= 30; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(player.Show(k), expected(k));
  }
  for (int k : {17, 3, 30, 0, 1}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(player.Show(k), expected(k));
  }
}

// The first frame decides the screen alone: what it leaves transparent or does not cover is clear,
// whatever the screen's memory held before, and again when the player steps back to it.
TEST(GifCodec, TheFirstFrameLeavesClearWhatItDoesNotPaint) {
  constexpr int kW = 4, kH = 3;
  const Bgra colors[] = {{0, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
  const std::vector<uint8_t> whole = {1, 0, 2, 3, 0, 0, 1, 1, 2, 2, 0, 3};
  const struct Case {
    const char* name;
    FrameSpec first;
  } cases[] = {
      {"the whole screen with a transparent colour", {0, 0, kW, kH, whole, 0, 0, 1}},
      {"the whole screen, opaque", {0, 0, kW, kH, whole, -1, 0, 1}},
      {"part of the screen", {1, 1, 2, 1, {2, 0}, 0, 0, 1}},
      {"the whole screen, restoring the previous", {0, 0, kW, kH, whole, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GifImage gif = DecodeGif(WriteGif(kW, kH, {c.first, {0, 0, 1, 1, {3}, -1, 0, 1}}, false));
    PixelBuffer expected(kW, kH);
    for (int y = 0; y < c.first.h; ++y)
      for (int x = 0; x < c.first.w; ++x) {
        const uint8_t i = c.first.indices[static_cast<size_t>(y * c.first.w + x)];
        if (i != c.first.transparent) expected.At(c.first.left + x, c.first.top + y) = colors[i];
      }
    {
      PixelBuffer dirty(kW, kH);  // memory the player's screen may be given next
      dirty.Fill({7, 7, 7, 7});
    }
    GifPlayer player(gif);
    EXPECT_EQ(player.Show(0), expected);
    player.Show(1);
    EXPECT_EQ(player.Show(0), expected);
  }
}
