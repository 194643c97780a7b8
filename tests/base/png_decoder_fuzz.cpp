// Fuzz entry: any bytes either decode inside the limits the program decodes with or raise
// ImageError; a decoded picture's parts agree, and no input costs more than the pixels its header
// declares.
#include <cstddef>
#include <cstdint>

#include "base/graphics/png_codec.h"
#include "tests/base/image_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The product's own limits (32768 px a side, 64 Mpx): a slow path inside them is a finding.
  const base::DecodeLimits limits;
  testsupport::TFuzzWorkBound work(size, 1000, 1);
  imagefuzz::AllowPixels(work, imagefuzz::DeclaredPixels(data, size), limits);
  try {
    const base::PngImage img = base::DecodePng(data, size, limits);
    imagefuzz::CheckPicture(img.pixels, limits, "PNG");
    const size_t area = static_cast<size_t>(img.Width()) * img.Height();
    testsupport::FuzzCheck(img.colorType != base::PngColorType::Palette || img.indices.size() == area,
                           "PNG: palette indices do not cover the picture");
    testsupport::FuzzCheck(img.palette.size() <= 256 && img.paletteAlpha.size() <= 256, "PNG: palette too long");
  } catch (const base::ImageError&) {
  }
  return 0;
}
