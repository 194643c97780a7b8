#pragma once
// What the picture fuzz entries check: a decoded picture lies inside the limits it was decoded
// with and its parts agree, and an input costs no more work than the pixels its header declares
// (capped by the limits) and its own size allow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/graphics/byte_order.h"
#include "base/graphics/image_error.h"
#include "base/graphics/pixel_buffer.h"
#include "tests/support/fuzz_checks.h"

namespace imagefuzz {

// The area the header of a PNG, GIF, BMP, JPEG or icon entry declares; 0 when none reads.
inline int64_t DeclaredPixels(const uint8_t* d, size_t n) {
  // Each side counts up to 2^24 (far beyond any limit), so the product stays in range.
  const auto area = [](int64_t w, int64_t h) {
    return w > 0 && h > 0 ? std::min<int64_t>(w, 1 << 24) * std::min<int64_t>(h, 1 << 24) : int64_t{0};
  };
  if (n >= 24 && d[0] == 0x89 && d[1] == 'P') return area(base::BeU32(d + 16), base::BeU32(d + 20));
  if (n >= 10 && d[0] == 'G' && d[1] == 'I') return area(base::LeU16(d + 6), base::LeU16(d + 8));
  if (n >= 26 && d[0] == 'B' && d[1] == 'M')
    return area(static_cast<int32_t>(base::LeU32(d + 18)), std::abs(static_cast<int32_t>(base::LeU32(d + 22))));
  if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    for (size_t i = 2; i + 8 < n; ++i)
      if (d[i] == 0xFF && d[i + 1] >= 0xC0 && d[i + 1] <= 0xCF && d[i + 1] != 0xC4 && d[i + 1] != 0xC8 &&
          d[i + 1] != 0xCC)
        return area(d[i + 7] << 8 | d[i + 8], d[i + 5] << 8 | d[i + 6]);
    return 0;
  }
  if (n >= 16 && (base::LeU32(d) == 40 || base::LeU32(d) >= 56))  // an icon's DIB: height doubled
    return area(static_cast<int32_t>(base::LeU32(d + 4)), std::abs(static_cast<int32_t>(base::LeU32(d + 8))) / 2);
  return 0;
}

// A bound for one decoding: a second, a millisecond a KiB, and 150 ns a declared pixel (at
// most the limit's pixels), which covers a decoding under the sanitizers many times over.
inline void AllowPixels(testsupport::TFuzzWorkBound& Work, int64_t Pixels, const base::DecodeLimits& Limits,
                        int Times = 1) {
  Work.Allow(150e-6 * static_cast<double>(std::min(Pixels, Limits.maxPixels)) * Times);
}

inline void CheckPicture(const base::PixelBuffer& Pixels, const base::DecodeLimits& Limits, const char* What) {
  const int64_t w = Pixels.Width(), h = Pixels.Height();
  testsupport::FuzzCheck(
      w >= 1 && h >= 1 && w <= Limits.maxSide && h <= Limits.maxSide && w * h <= Limits.maxPixels,
      std::string(What) + ": a picture of " + std::to_string(w) + " x " + std::to_string(h) + " outside the limits");
}

}  // namespace imagefuzz
