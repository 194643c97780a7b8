#include "base/graphics/ico_codec.h"

#include <cstdlib>
#include <string>

#include "base/graphics/byte_order.h"

#include "base/graphics/bmp_codec.h"
#include "base/graphics/png_codec.h"

namespace base {
bool LooksLikeIco(const uint8_t* data, size_t size) {
  return size >= 6 && LeU16(data) == 0 && (LeU16(data + 2) == 1 || LeU16(data + 2) == 2) && LeU16(data + 4) > 0;
}

std::vector<IconFrame> DecodeIco(const uint8_t* data, size_t size, const DecodeLimits& limits) {
  if (!LooksLikeIco(data, size)) throw ImageError("not an icon file");
  const int count = LeU16(data + 4);
  if ((size - 6) / 16 < static_cast<size_t>(count)) throw ImageError("icon directory is truncated");
  std::vector<IconFrame> frames;
  std::string lastError = "icon holds no picture";
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + i * 16;
    const uint32_t length = LeU32(e + 8), offset = LeU32(e + 12);
    if (offset > size || length > size - offset || length == 0) {
      lastError = "icon picture lies outside the file";
      continue;
    }
    try {
      IconFrame f;
      const uint8_t* p = data + offset;
      if (LooksLikePng(p, length)) {
        PngImage png = DecodePng(p, length, limits);
        f.pixels = std::move(png.pixels);
        f.bitCount = 32;
      } else {
        BmpImage bmp = DecodeIconDib(p, length, limits);
        f.bitCount = bmp.bitCount;
        f.pixels = std::move(bmp.pixels);
      }
      frames.push_back(std::move(f));
    } catch (const ImageError& err) {
      lastError = err.what();
    }
  }
  if (frames.empty()) throw ImageError(lastError);
  return frames;
}

const IconFrame& BestIconFrame(const std::vector<IconFrame>& frames, int size) {
  const IconFrame* best = &frames.front();
  auto score = [size](const IconFrame& f) { return std::abs(f.pixels.Width() - size); };
  for (const IconFrame& f : frames) {
    const int s = score(f), b = score(*best);
    if (s < b || (s == b && (f.pixels.Width() > best->pixels.Width() ||
                             (f.pixels.Width() == best->pixels.Width() && f.bitCount > best->bitCount))))
      best = &f;
  }
  return *best;
}

std::vector<uint8_t> EncodeIco(const PixelBuffer& pixels) {
  const std::vector<uint8_t> png = EncodePng(pixels, true);
  std::vector<uint8_t> out = {0, 0, 1, 0, 1, 0};
  out.push_back(static_cast<uint8_t>(pixels.Width() >= 256 ? 0 : pixels.Width()));
  out.push_back(static_cast<uint8_t>(pixels.Height() >= 256 ? 0 : pixels.Height()));
  for (uint8_t b : {0, 0, 1, 0, 32, 0}) out.push_back(b);
  const uint32_t len = static_cast<uint32_t>(png.size()), off = 22;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(len >> (8 * i)));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(off >> (8 * i)));
  out.insert(out.end(), png.begin(), png.end());
  return out;
}

}  // namespace base
