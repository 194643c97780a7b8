// Fuzz entry: any bytes either decode inside the limits or raise ImageError.
#include <cstddef>
#include <cstdint>

#include "base/graphics/gif_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixels = 4 * 1024 * 1024;
  try {
    (void)base::DecodeGif(data, size, limits);
  } catch (const base::ImageError&) {
  }
  return 0;
}
