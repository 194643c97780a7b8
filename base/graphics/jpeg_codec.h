#pragma once
// JPEG pictures through libjpeg-turbo: grey, colour and CMYK files decoded to opaque 32-bit pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/graphics/image_error.h"
#include "base/graphics/pixel_buffer.h"

namespace base {

// Throws ImageError for anything that is not a whole, readable JPEG inside the limits. The pixels
// are decoded into Memory's memory when that is large enough (as DecodePng does).
PixelBuffer DecodeJpeg(const uint8_t* data, size_t size, const DecodeLimits& limits = {}, PixelBuffer Memory = {});
inline PixelBuffer DecodeJpeg(const std::vector<uint8_t>& bytes, const DecodeLimits& limits = {}) {
  return DecodeJpeg(bytes.data(), bytes.size(), limits);
}
// Baseline colour JPEG of the pixels (alpha dropped); quality 1..100.
std::vector<uint8_t> EncodeJpeg(const PixelBuffer& pixels, int quality = 90);
// Grey JPEG from the red channel, for pictures that are grey already.
std::vector<uint8_t> EncodeGrayJpeg(const PixelBuffer& pixels, int quality = 90);

bool LooksLikeJpeg(const uint8_t* data, size_t size);

}  // namespace base
