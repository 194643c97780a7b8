// Fuzz entry: any bytes either decode inside the limits the program decodes with or raise
// ImageError, and an icon costs at most the few entries it tries to decode, however many its
// directory lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/graphics/ico_codec.h"
#include "tests/base/image_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The product's own limits (32768 px a side, 64 Mpx): a slow path inside them is a finding.
  const base::DecodeLimits limits;
  testsupport::TFuzzWorkBound work(size, 1000, 1);
  // Three tries at most, each of the largest entry the directory points at.
  int64_t largest = 0;
  if (size >= 6) {
    const size_t count = std::min<size_t>(base::LeU16(data + 4), (size - 6) / 16);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t length = base::LeU32(data + 6 + i * 16 + 8), offset = base::LeU32(data + 6 + i * 16 + 12);
      if (offset < size && length <= size - offset)
        largest = std::max(largest, imagefuzz::DeclaredPixels(data + offset, length));
    }
  }
  imagefuzz::AllowPixels(work, largest, limits, 3);
  try {
    imagefuzz::CheckPicture(base::DecodeIco(data, size, 32, limits).pixels, limits, "icon");
  } catch (const base::ImageError&) {
  }
  return 0;
}
