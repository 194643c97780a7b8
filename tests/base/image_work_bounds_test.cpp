// Small pictures that once bought much work or memory: a progressive JPEG that repeats a scan,
// a PNG whose text chunks inflate to tens of megabytes, an icon whose entries all point at one
// large picture. Each is read from its bytes as a download or a file gives them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/graphics/ico_codec.h"
#include "base/graphics/jpeg_codec.h"
#include "base/graphics/png_codec.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/peak_memory.h"
#include "tests/support/test_paths.h"

using namespace base;

namespace {

std::vector<uint8_t> FileBytes(const std::string& name) {
  const std::string s = testsupport::ReadFileBytes(testsupport::TestDataPath("graphics/" + name));
  return {s.begin(), s.end()};
}

void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
  for (int shift : {24, 16, 8, 0}) v.push_back(static_cast<uint8_t>(x >> shift));
}

std::vector<uint8_t> Chunk(const char* kind, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  PutBe32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), kind, kind + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(kind), 4);
  crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  PutBe32(out, static_cast<uint32_t>(crc));
  return out;
}

std::vector<uint8_t> Deflate(size_t inflatedBytes) {
  const std::vector<uint8_t> plain(inflatedBytes, 'a');
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9), Z_OK);
  out.resize(size);
  return out;
}

// The picture's own chunks with Extra inserted after the header chunk.
std::vector<uint8_t> WithChunks(const std::vector<uint8_t>& png, const std::vector<uint8_t>& extra) {
  const size_t afterHeader = 8 + 12 + 13;
  std::vector<uint8_t> out(png.begin(), png.begin() + afterHeader);
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), png.begin() + afterHeader, png.end());
  return out;
}

// An icon file whose directory lists Entries entries, entry i pointing at picture Entry(i) of
// Pictures (which are stored once each, in order).
std::vector<uint8_t> IconFile(const std::vector<std::vector<uint8_t>>& Pictures, int Entries,
                              const std::function<size_t(int)>& Entry) {
  std::vector<uint8_t> ico = {0, 0, 1, 0, static_cast<uint8_t>(Entries & 0xFF), static_cast<uint8_t>(Entries >> 8)};
  std::vector<uint32_t> offsets;
  uint32_t offset = 6 + static_cast<uint32_t>(Entries) * 16;
  for (const auto& p : Pictures) {
    offsets.push_back(offset);
    offset += static_cast<uint32_t>(p.size());
  }
  for (int i = 0; i < Entries; ++i) {
    ico.insert(ico.end(), {0, 0, 0, 0, 1, 0, 32, 0});
    const size_t k = Entry(i);
    for (uint32_t v : {static_cast<uint32_t>(Pictures[k].size()), offsets[k]})
      for (int b = 0; b < 4; ++b) ico.push_back(static_cast<uint8_t>(v >> (8 * b)));
  }
  for (const auto& p : Pictures) ico.insert(ico.end(), p.begin(), p.end());
  return ico;
}

PixelBuffer Flat(int w, int h) {
  PixelBuffer p(w, h);
  p.Fill({40, 90, 200, 255});
  return p;
}

}  // namespace

// Every scan of a progressive file walks all blocks of the picture: a file that repeats one is
// refused past a hundred scans, and an ordinary progressive file of ten still reads.
TEST(PictureWork, AProgressiveJpegOfHundredsOfScansIsRefusedAndOneOfTenReads) {
  const std::vector<uint8_t> many = FileBytes("many-scans.jpg");
  try {
    DecodeJpeg(many);
    ADD_FAILURE() << "decoded";
  } catch (const ImageError& e) {
    EXPECT_NE(std::string(e.what()).find("scans"), std::string::npos) << e.what();
  }
  // The same file up to its eleventh scan (entropy data never holds FF DA), ended there.
  std::vector<uint8_t> ten;
  int scans = 0;
  for (size_t i = 0; i + 1 < many.size(); ++i) {
    if (many[i] == 0xFF && many[i + 1] == 0xDA && ++scans == 11) {
      ten.assign(many.begin(), many.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  ASSERT_FALSE(ten.empty());
  ten.insert(ten.end(), {0xFF, 0xD9});
  const PixelBuffer px = DecodeJpeg(ten);
  EXPECT_EQ(px.Width(), 64);
  EXPECT_EQ(px.Height(), 48);
}

// A JPEG's scans are decoded byte by byte, and a file may repeat a scan until it is megabytes: with
// a bound on its bytes for its pixels, a file beyond it is refused as too large before its scans
// are read; the same picture as the encoder wrote it reads, and without the bound both read.
TEST(PictureWork, AJpegHoldingMoreDataThanItsPixelsIsRefusedWhenBounded) {
  constexpr int kW = 256, kH = 256;
  const std::string plain = testsupport::RepeatedScanJpeg(kW, kH, 0);
  const std::string repeated = testsupport::RepeatedScanJpeg(kW, kH, 600 * 1024);
  ASSERT_GT(static_cast<int64_t>(repeated.size()), int64_t{kW} * kH * 2 + kJpegFileAllowance);
  ASSERT_LT(static_cast<int64_t>(plain.size()), int64_t{kW} * kH * 2);
  const struct Case {
    const char* name;
    const std::string& file;
    int bytesPerPixel;
    bool refused;
  } cases[] = {
      {"repeated scans, bounded", repeated, 2, true},
      {"as written, bounded", plain, 2, false},
      {"repeated scans, unbounded", repeated, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeLimits limits;
    limits.maxJpegBytesPerPixel = c.bytesPerPixel;
    const auto* data = reinterpret_cast<const uint8_t*>(c.file.data());
    if (c.refused) {
      EXPECT_THROW(DecodeJpeg(data, c.file.size(), limits), ImageTooLarge);
    } else {
      const PixelBuffer px = DecodeJpeg(data, c.file.size(), limits);
      EXPECT_EQ(px.Width(), kW);
      EXPECT_EQ(px.Height(), kH);
    }
  }
}

// Text chunks and colour profiles make no pixel: they are skipped unread, however much they would
// inflate to, and the picture reads as without them.
TEST(PictureWork, CompressedTextChunksAndProfilesAreNotInflated) {
  const std::vector<uint8_t> plain = EncodePng(Flat(64, 48), false);
  const std::vector<uint8_t> bomb = Deflate(size_t{60} << 20);
  std::vector<uint8_t> extra;
  for (int i = 0; i < 8; ++i) {
    std::vector<uint8_t> z = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    z.insert(z.end(), bomb.begin(), bomb.end());
    const std::vector<uint8_t> c = Chunk(i % 2 ? "zTXt" : "iCCP", z);
    extra.insert(extra.end(), c.begin(), c.end());
  }
  const std::vector<uint8_t> hostile = WithChunks(plain, extra);
  testsupport::TPeakMemoryScope memory;
  const PngImage img = DecodePng(hostile);
  EXPECT_LT(memory.Growth(), int64_t{32} << 20);
  EXPECT_EQ(img.pixels, DecodePng(plain).pixels);
  // The seed of the same shape reads too.
  EXPECT_EQ(DecodePng(FileBytes("many-text-chunks.png")).Width(), 64);
}

// The directory is read and one entry chosen before any picture is decoded: 256 entries that all
// point at one 1024 x 1024 PNG cost one decoding, not 256.
TEST(PictureWork, AnIconDecodesOnlyTheEntryItChose) {
  const std::vector<uint8_t> ico = IconFile({EncodePng(Flat(1024, 1024), false)}, 256, [](int) { return 0; });
  testsupport::TPeakMemoryScope memory;
  const IconFrame frame = DecodeIco(ico, 32);
  EXPECT_LT(memory.Growth(), int64_t{64} << 20);
  EXPECT_EQ(frame.pixels.Width(), 1024);
  EXPECT_EQ(DecodeIco(FileBytes("repeated-entries.ico"), 16).pixels.Width(), 64);
}

// The entry chosen is the closest in size (then the larger, then the deeper); when its data does
// not read, the next best is taken.
TEST(PictureWork, AnIconChoosesByItsEntriesHeadersAndFallsBackWhenTheChoiceDoesNotRead) {
  const std::vector<uint8_t> p16 = EncodePng(Flat(16, 16), true), p48 = EncodePng(Flat(48, 48), true);
  std::vector<uint8_t> broken32 = EncodePng(Flat(32, 32), true);
  broken32.resize(broken32.size() - 20);  // the header reads, the data ends early
  const std::vector<uint8_t> ico = IconFile({p16, broken32, p48}, 3, [](int i) { return static_cast<size_t>(i); });
  const struct { int wanted, width; } cases[] = {{16, 16}, {20, 16}, {32, 48}, {40, 48}, {100, 48}, {1, 16}};
  for (const auto& c : cases) EXPECT_EQ(DecodeIco(ico, c.wanted).pixels.Width(), c.width) << c.wanted;
}
