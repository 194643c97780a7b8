// Fuzz entry: any bytes either decode inside the limits the program decodes with or raise
// ImageError.
#include <cstddef>
#include <cstdint>

#include "base/graphics/ico_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The product's own limits (32768 px a side, 64 Mpx): a slow path inside them is a finding.
  const base::DecodeLimits limits;
  try {
    (void)base::DecodeIco(data, size, 32, limits);
  } catch (const base::ImageError&) {
  }
  return 0;
}
