#pragma once
// Device-independent bitmaps: .bmp files and the DIB images inside icon files. Reads 1, 4, 8,
// 16, 24 and 32 bits per pixel (uncompressed or bit fields), bottom-up or top-down.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/graphics/image_error.h"
#include "base/graphics/pixel_buffer.h"

namespace base {

struct BmpImage {
  int bitCount = 32;          // of the stored picture
  std::vector<Bgra> palette;  // colour table of 1, 4 and 8-bit pictures
  bool hasAlpha = false;      // a 32-bit picture whose alpha bytes are not all zero
  PixelBuffer pixels;         // straight alpha; 255 where the picture carries none
};

// A whole .bmp file (file header first).
BmpImage DecodeBmp(const uint8_t* data, size_t size, const DecodeLimits& limits = {});
inline BmpImage DecodeBmp(const std::vector<uint8_t>& bytes, const DecodeLimits& limits = {}) {
  return DecodeBmp(bytes.data(), bytes.size(), limits);
}
// The DIB of an icon directory entry: header, colours, XOR image of half the stated height, then
// the 1-bit AND mask, which makes pixels transparent when the colour image has no alpha.
BmpImage DecodeIconDib(const uint8_t* data, size_t size, const DecodeLimits& limits = {});

bool LooksLikeBmp(const uint8_t* data, size_t size);

// Bytes of one stored row: whole 32-bit words.
inline size_t DibStride(int width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

// Writes a .bmp file of rows in the stored layout of bitCount (1 to 32); row(y) returns the top-
// down row y, DibStride bytes long. The file is written bottom-up as most readers expect.
std::vector<uint8_t> EncodeBmp(int width, int height, int bitCount, const std::vector<Bgra>& palette,
                               const std::function<const uint8_t*(int)>& row);
// A 32-bit (withAlpha) or 24-bit file from pixels.
std::vector<uint8_t> EncodeBmp(const PixelBuffer& pixels, bool withAlpha);

}  // namespace base
