#pragma once
// Icon files: a directory of pictures of several sizes, each a DIB with a mask or a PNG.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/graphics/image_error.h"
#include "base/graphics/pixel_buffer.h"

namespace base {

struct IconFrame {
  int bitCount = 32;
  PixelBuffer pixels;  // straight alpha
};

// The picture of the file closest to Wanted x Wanted pixels (on ties the larger, then the deeper,
// then the earlier). The directory and each entry's header are read to choose, and only the
// chosen entry is decoded (when its data does not read, the next best, a few times at most).
// Throws ImageError when the directory is broken or no chosen picture reads.
IconFrame DecodeIco(const uint8_t* data, size_t size, int Wanted, const DecodeLimits& limits = {});
inline IconFrame DecodeIco(const std::vector<uint8_t>& bytes, int Wanted, const DecodeLimits& limits = {}) {
  return DecodeIco(bytes.data(), bytes.size(), Wanted, limits);
}
// A one-picture icon file (the picture stored as PNG).
std::vector<uint8_t> EncodeIco(const PixelBuffer& pixels);

bool LooksLikeIco(const uint8_t* data, size_t size);

}  // namespace base
