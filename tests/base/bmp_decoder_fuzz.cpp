// Fuzz entry: any bytes either decode inside the limits the program decodes with or raise
// ImageError; a decoded bitmap's parts agree, and no input costs more than the pixels its header
// declares.
#include <cstddef>
#include <cstdint>

#include "base/graphics/bmp_codec.h"
#include "tests/base/image_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The product's own limits (32768 px a side, 64 Mpx): a slow path inside them is a finding.
  const base::DecodeLimits limits;
  testsupport::TFuzzWorkBound work(size, 1000, 1);
  imagefuzz::AllowPixels(work, imagefuzz::DeclaredPixels(data, size), limits);
  try {
    const base::BmpImage bmp = base::DecodeBmp(data, size, limits);
    imagefuzz::CheckPicture(bmp.pixels, limits, "BMP");
    testsupport::FuzzCheck(bmp.palette.size() <= 256, "BMP: colour table too long");
  } catch (const base::ImageError&) {
  }
  return 0;
}
