// Fuzz entry: any bytes either decode inside the limits the program decodes with or raise
// ImageError, and no input costs more than the pixels its header declares (a file of many scans
// walks them all once each).
#include <cstddef>
#include <cstdint>

#include "base/graphics/jpeg_codec.h"
#include "tests/base/image_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The product's own limits (32768 px a side, 64 Mpx): a slow path inside them is a finding.
  const base::DecodeLimits limits;
  testsupport::TFuzzWorkBound work(size, 1000, 1);
  // The scans a file may have walk at most half a gigapixel (sixteen each way): a few times the
  // allowance of one pass.
  imagefuzz::AllowPixels(work, imagefuzz::DeclaredPixels(data, size), limits, 8);
  try {
    imagefuzz::CheckPicture(base::DecodeJpeg(data, size, limits), limits, "JPEG");
  } catch (const base::ImageError&) {
  }
  return 0;
}
