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

// Every readable picture of the file, in directory order. Throws ImageError when the directory
// is broken or holds no readable picture.
std::vector<IconFrame> DecodeIco(const uint8_t* data, size_t size, const DecodeLimits& limits = {});
inline std::vector<IconFrame> DecodeIco(const std::vector<uint8_t>& bytes, const DecodeLimits& limits = {}) {
  return DecodeIco(bytes.data(), bytes.size(), limits);
}
// The frame closest to size x size (largest, then deepest, on ties); frames must not be empty.
const IconFrame& BestIconFrame(const std::vector<IconFrame>& frames, int size);
// A one-picture icon file (the picture stored as PNG).
std::vector<uint8_t> EncodeIco(const PixelBuffer& pixels);

bool LooksLikeIco(const uint8_t* data, size_t size);

}  // namespace base
