// The picture decoders read what the encoders (and libpng itself) write, keep the PNG details the
// suite reads, and turn broken or hostile data into ImageError instead of a crash.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/graphics/bmp_codec.h"
#include "base/graphics/gif_codec.h"
#include "base/graphics/ico_codec.h"
#include "base/graphics/jpeg_codec.h"
#include "base/graphics/png_codec.h"
#include "tests/support/test_paths.h"

using namespace base;

namespace {

PixelBuffer Pattern(int w, int h) {
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.At(x, y) = {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 30), 77, static_cast<uint8_t>(255 - x - y)};
  return p;
}

// A palette PNG written by libpng itself at Depth bits an index, interlaced or not, with a palette
// of PaletteSize entries (indices may point past it) and a transparency chunk of Alphas (no more
// than the palette's entries).
std::vector<uint8_t> RawPalettePng(int W, int H, int Depth, bool Interlaced, int PaletteSize,
                                   const std::vector<uint8_t>& Alphas, const std::vector<uint8_t>& Indices) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(W), static_cast<png_uint_32>(H), Depth, PNG_COLOR_TYPE_PALETTE,
               Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (int i = 0; i < PaletteSize; ++i)
    palette.push_back({static_cast<png_byte>(i * 40), static_cast<png_byte>(255 - i * 30), static_cast<png_byte>(i)});
  png_set_PLTE(png, info, palette.data(), PaletteSize);
  if (!Alphas.empty())
    png_set_tRNS(png, info, const_cast<png_bytep>(Alphas.data()), static_cast<int>(Alphas.size()), nullptr);
  png_set_check_for_invalid_index(png, 0);  // indices past the palette are what a reader must take
  png_write_info(png, info);
  png_set_packing(png);  // one index a byte in, Depth bits each in the file
  std::vector<png_bytep> rows(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(Indices.data()) + y * W;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

PngImage PalettePng() {
  PngImage img;
  img.colorType = PngColorType::Palette;
  img.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  img.hasTransparency = true;
  img.paletteAlpha = {0, 128};  // shorter than the palette: entry 2 stays opaque
  img.pixels.SetSize(3, 2);
  img.indices = {0, 1, 2, 2, 1, 0};
  img.RenderPalette();
  return img;
}

}  // namespace

TEST(PngCodec, RgbaRoundTripKeepsPixelsAndType) {
  PixelBuffer src = Pattern(7, 5);
  PngImage img = DecodePng(EncodePng(src, true));
  EXPECT_EQ(img.colorType, PngColorType::RgbAlpha);
  EXPECT_TRUE(img.HasAlphaChannel());
  EXPECT_FALSE(img.hasTransparency);
  EXPECT_EQ(img.pixels, src);
}

TEST(PngCodec, PaletteKeepsPaletteIndicesAndTransparencyChunk) {
  PngImage img = DecodePng(EncodePng(PalettePng()));
  EXPECT_EQ(img.colorType, PngColorType::Palette);
  ASSERT_EQ(img.palette.size(), 3u);
  EXPECT_EQ(img.palette[1], (PngPaletteEntry{0, 255, 0}));
  EXPECT_TRUE(img.hasTransparency);
  EXPECT_EQ(img.paletteAlpha, (std::vector<uint8_t>{0, 128}));
  EXPECT_EQ(img.indices, (std::vector<uint8_t>{0, 1, 2, 2, 1, 0}));
  EXPECT_EQ(img.pixels.At(0, 0), (Bgra{0, 0, 255, 0}));
  EXPECT_EQ(img.pixels.At(1, 0), (Bgra{0, 255, 0, 128}));
  EXPECT_EQ(img.pixels.At(2, 0), (Bgra{255, 0, 0, 255}));
  // A changed transparency chunk is re-applied from the indices.
  img.paletteAlpha = {255, 255, 7};
  img.RenderPalette();
  EXPECT_EQ(img.pixels.At(2, 0).a, 7);
}

// Palette pictures of every index width, interlaced or not: each pixel is its palette entry, with
// the transparency chunk's alpha where it has one, and an index past the palette is opaque black.
TEST(PngCodec, PalettePixelsFollowTheirIndicesAtEveryDepth) {
  constexpr int kW = 13, kH = 9;
  const struct Case {
    int depth;
    bool interlaced;
    int paletteSize;
    std::vector<uint8_t> alphas;
  } cases[] = {
      {1, false, 2, {}},   {2, true, 3, {0, 90}}, {4, false, 5, {10, 20, 30, 40, 50}},
      {8, true, 6, {200}}, {8, false, 4, {}},     {4, true, 16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " bits, interlaced " << c.interlaced);
    std::vector<uint8_t> indices(kW * kH);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 7 + i / kW) % (1 << c.depth));
    const PngImage img = DecodePng(RawPalettePng(kW, kH, c.depth, c.interlaced, c.paletteSize, c.alphas, indices));
    ASSERT_EQ(img.indices, indices);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int i = indices[static_cast<size_t>(y * kW + x)];
        Bgra want{0, 0, 0, 255};
        if (i < c.paletteSize)
          want = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i * 30), static_cast<uint8_t>(i * 40), 255};
        if (i < static_cast<int>(c.alphas.size())) want.a = c.alphas[static_cast<size_t>(i)];
        ASSERT_EQ(img.pixels.At(x, y), want) << x << "," << y;
      }
  }
}

TEST(PngCodec, GreyWithTransparentColourBecomesAlpha) {
  PngImage g;
  g.colorType = PngColorType::Gray;
  g.pixels.SetSize(2, 1);
  g.pixels.At(0, 0) = {10, 10, 10, 255};
  g.pixels.At(1, 0) = {200, 200, 200, 255};
  g.hasTransparency = true;
  g.transparentGray = 200;
  PngImage img = DecodePng(EncodePng(g));
  EXPECT_EQ(img.colorType, PngColorType::Gray);
  EXPECT_TRUE(img.hasTransparency);
  EXPECT_EQ(img.transparentGray, 200);
  EXPECT_EQ(img.pixels.At(0, 0), (Bgra{10, 10, 10, 255}));
  EXPECT_EQ(img.pixels.At(1, 0).a, 0);
}

TEST(PngCodec, BrokenDataIsRejected) {
  const std::vector<uint8_t> good = EncodePng(Pattern(16, 16), true);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> badCrc = good;
  badCrc[30] ^= 0xFF;  // inside IHDR: its checksum no longer matches
  std::vector<uint8_t> huge = good;
  // IHDR width = 0x7FFF0000 (a valid-looking header asking for gigabytes); fix the chunk CRC is not
  // needed: either the limit or the checksum stops it.
  huge[16] = 0x7F;
  huge[17] = 0xFF;
  const std::vector<std::vector<uint8_t>> cases = {
      {}, {0x89, 'P', 'N', 'G'}, truncated, badCrc, huge, std::vector<uint8_t>(good.begin(), good.begin() + 8)};
  for (const auto& bytes : cases) EXPECT_THROW(DecodePng(bytes), ImageError) << bytes.size();
}

// A chunk that declares far more data than the file holds (here 1.2 GB after a 16 x 16 header)
// fails at once, before the decoder sets memory aside for it; so does an icon made of such
// pictures.
TEST(PngCodec, AChunkLongerThanTheFileIsRejectedAtOnce) {
  const std::string fixture = testsupport::ReadFileBytes(testsupport::TestDataPath("graphics/text-chunk-past-end.png"));
  ASSERT_EQ(fixture.size(), 41u);
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "IDAT"}) {
    SCOPED_TRACE(type);
    std::vector<uint8_t> png(fixture.begin(), fixture.end());
    std::memcpy(png.data() + 37, type, 4);
    // Refused for what the file declares, not after the decoder ran out of data.
    try {
      DecodePng(png);
      ADD_FAILURE() << "decoded";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find("runs past the end"), std::string::npos) << e.what();
    }
    // Eight icon entries that all point at it.
    std::vector<uint8_t> ico = {0, 0, 1, 0, 8, 0};
    const uint32_t offset = 6 + 8 * 16;
    for (int i = 0; i < 8; ++i) {
      ico.insert(ico.end(), {16, 16, 0, 0, 1, 0, 32, 0});
      for (uint32_t v : {static_cast<uint32_t>(png.size()), offset})
        for (int b = 0; b < 4; ++b) ico.push_back(static_cast<uint8_t>(v >> (8 * b)));
    }
    ico.insert(ico.end(), png.begin(), png.end());
    EXPECT_THROW(DecodeIco(ico, 16), ImageError);
  }
}

TEST(PngCodec, LimitsRejectLargePictures) {
  const std::vector<uint8_t> png = EncodePng(Pattern(40, 10), false);
  DecodeLimits limits;
  limits.maxPixels = 399;
  EXPECT_THROW(DecodePng(png, limits), ImageError);
  limits.maxPixels = 400;
  EXPECT_EQ(DecodePng(png, limits).Width(), 40);
}

// A picture decoded into the memory of another (a map layer read into the layer it replaces) is the
// picture decoded alone, in that memory when it is large enough: nothing the memory held, pixels or
// a premultiplied mode, shows in it.
TEST(PictureMemory, APictureDecodedIntoOldMemoryIsThePictureAlone) {
  const std::vector<uint8_t> png = EncodePng(Pattern(40, 30), true), jpeg = EncodeJpeg(Pattern(40, 30), 90);
  const std::string gif =
      testsupport::ReadFileBytes(testsupport::TestDataPath("imagery/nws/Overlays/Cities/Short/KXYZ_City_Short.gif"));
  ASSERT_FALSE(gif.empty());
  struct Case {
    const char* kind;
    std::function<PixelBuffer(PixelBuffer)> decode;
  };
  const Case cases[] = {
      {"PNG", [&](PixelBuffer Memory) { return DecodePng(png.data(), png.size(), {}, std::move(Memory)).pixels; }},
      {"JPEG", [&](PixelBuffer Memory) { return DecodeJpeg(jpeg.data(), jpeg.size(), {}, std::move(Memory)); }},
      {"GIF",
       [&](PixelBuffer Memory) {
         const GifImage image = DecodeGif(reinterpret_cast<const uint8_t*>(gif.data()), gif.size());
         GifPlayer player(image, std::move(Memory));
         player.Show(0);
         return player.TakeScreen();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const PixelBuffer alone = c.decode({});
    ASSERT_FALSE(alone.Empty());
    PixelBuffer larger(alone.Width() + 10, alone.Height() + 10, AlphaMode::Premultiplied);
    larger.Fill({1, 2, 3, 4});
    const uint8_t* memory = larger.Data();
    const PixelBuffer decoded = c.decode(std::move(larger));
    EXPECT_EQ(decoded, alone);
    EXPECT_EQ(decoded.Data(), memory);
    PixelBuffer smaller(alone.Width() / 2, alone.Height() / 2, AlphaMode::Premultiplied);
    smaller.Fill({1, 2, 3, 4});
    EXPECT_EQ(c.decode(std::move(smaller)), alone);
  }
}

TEST(BmpCodec, RoundTrips24And32Bits) {
  PixelBuffer src = Pattern(5, 3);
  BmpImage b32 = DecodeBmp(EncodeBmp(src, true));
  EXPECT_EQ(b32.bitCount, 32);
  EXPECT_TRUE(b32.hasAlpha);
  EXPECT_EQ(b32.pixels, src);
  BmpImage b24 = DecodeBmp(EncodeBmp(src, false));
  EXPECT_EQ(b24.bitCount, 24);
  EXPECT_FALSE(b24.hasAlpha);
  EXPECT_EQ(b24.pixels.At(4, 2), (Bgra{80, 60, 77, 255}));
}

TEST(BmpCodec, ReadsPaletteBitmapsBottomUp) {
  // 4-bit, 3 x 2: colour table black, white; rows stored bottom-up.
  const std::vector<Bgra> palette = {{0, 0, 0, 255}, {255, 255, 255, 255}};
  const uint8_t top[4] = {0x10, 0x10, 0, 0}, bottom[4] = {0x01, 0x00, 0, 0};
  auto file = EncodeBmp(3, 2, 4, palette, [&](int y) { return y == 0 ? top : bottom; });
  BmpImage img = DecodeBmp(file);
  EXPECT_EQ(img.bitCount, 4);
  EXPECT_EQ(img.pixels.At(0, 0).r, 255);
  EXPECT_EQ(img.pixels.At(1, 0).r, 0);
  EXPECT_EQ(img.pixels.At(2, 0).r, 255);
  EXPECT_EQ(img.pixels.At(1, 1).r, 255);
  EXPECT_EQ(img.pixels.At(0, 1).r, 0);
}

TEST(BmpCodec, BrokenDataIsRejected) {
  auto good = EncodeBmp(Pattern(8, 8), false);
  auto truncated = std::vector<uint8_t>(good.begin(), good.end() - 10);
  auto huge = good;
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x0F;  // width 268 million
  auto rle = good;
  rle[30] = 1;  // RLE8
  auto depth = good;
  depth[28] = 7;
  auto offset = good;
  offset[10] = 0xF0, offset[11] = 0xFF, offset[12] = 0xFF, offset[13] = 0x7F;
  for (const auto& bytes : {truncated, huge, rle, depth, offset, std::vector<uint8_t>{'B', 'M'}})
    EXPECT_THROW(DecodeBmp(bytes), ImageError);
}

TEST(JpegCodec, ColourAndGreyRoundTrip) {
  PixelBuffer flat(16, 8);
  flat.Fill({20, 40, 240, 255});
  PixelBuffer img = DecodeJpeg(EncodeJpeg(flat, 95));
  ASSERT_EQ(img.Width(), 16);
  ASSERT_EQ(img.Height(), 8);
  EXPECT_NEAR(img.At(5, 5).r, 240, 6);
  EXPECT_NEAR(img.At(5, 5).b, 20, 6);
  EXPECT_EQ(img.At(5, 5).a, 255);
  PixelBuffer grey = DecodeJpeg(EncodeGrayJpeg(flat, 95));
  EXPECT_NEAR(grey.At(0, 0).g, 240, 6);  // the red channel, as grey
  EXPECT_EQ(grey.At(0, 0).g, grey.At(0, 0).b);
}

TEST(JpegCodec, BrokenDataIsRejected) {
  PixelBuffer flat(32, 32);
  auto good = EncodeJpeg(flat);
  auto truncated = std::vector<uint8_t>(good.begin(), good.begin() + 40);
  EXPECT_THROW(DecodeJpeg(truncated), ImageError);
  EXPECT_THROW(DecodeJpeg(std::vector<uint8_t>{0xFF, 0xD8, 0xFF}), ImageError);
  DecodeLimits limits;
  limits.maxSide = 31;
  EXPECT_THROW(DecodeJpeg(good, limits), ImageError);
}

// libjpeg fills a picture whose data ends early with grey and only warns: such a file (a download
// cut short) must not pass for a whole picture.
TEST(JpegCodec, APictureCutShortOrWithoutItsEndMarkerIsAnError) {
  PixelBuffer pattern(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      pattern.At(x, y) = {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y), 255};
  for (bool grey : {false, true}) {
    const auto good = grey ? EncodeGrayJpeg(pattern) : EncodeJpeg(pattern);
    ASSERT_EQ(good[good.size() - 2], 0xFF);
    ASSERT_EQ(good[good.size() - 1], 0xD9);
    EXPECT_NO_THROW(DecodeJpeg(good));
    for (size_t cut : {size_t{1}, size_t{2}, size_t{3}, good.size() / 4, good.size() / 2, good.size() - 200}) {
      SCOPED_TRACE(std::to_string(cut) + (grey ? " grey" : " colour"));
      EXPECT_THROW(DecodeJpeg(std::vector<uint8_t>(good.begin(), good.end() - static_cast<std::ptrdiff_t>(cut))),
                   ImageError);
    }
  }
}

TEST(IcoCodec, PngFrameRoundTripAndBestFrame) {
  PixelBuffer src = Pattern(4, 4);
  EXPECT_EQ(DecodeIco(EncodeIco(src), 32).pixels, src);
  EXPECT_THROW(DecodeIco(std::vector<uint8_t>{0, 0, 1, 0, 1, 0, 16, 16}, 32), ImageError);
}

TEST(IcoCodec, DibFrameUsesTheMask) {
  // A 2 x 2 24-bit DIB entry: height doubled, XOR rows then the AND mask (bit set = transparent).
  std::vector<uint8_t> dib(40, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 4;
  dib[12] = 1;
  dib[14] = 24;
  for (int row = 0; row < 2; ++row)
    for (int b = 0; b < 8; ++b) dib.push_back(b < 6 ? 0x40 : 0);  // both pixels (64, 64, 64)
  dib.insert(dib.end(), {0x80, 0, 0, 0});                         // bottom row: first pixel transparent
  dib.insert(dib.end(), {0x00, 0, 0, 0});
  std::vector<uint8_t> file = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 24, 0};
  const uint32_t len = static_cast<uint32_t>(dib.size());
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(len >> (8 * i)));
  file.insert(file.end(), {22, 0, 0, 0});
  file.insert(file.end(), dib.begin(), dib.end());
  const IconFrame frame = DecodeIco(file, 32);
  EXPECT_EQ(frame.bitCount, 24);
  EXPECT_EQ(frame.pixels.At(0, 1).a, 0);
  EXPECT_EQ(frame.pixels.At(1, 1), (Bgra{64, 64, 64, 255}));
  EXPECT_EQ(frame.pixels.At(0, 0).a, 255);
}
