#pragma once
// The integer mean of a box of pixels, floor(sum / count), as one float multiplication, so that
// four channels (SSE) are divided by a single instruction instead of two 32 x 32 -> 64-bit
// multiplications and their shuffles.
//
// Why it is exact: a sum of a box of bytes is at most 255 x count < 2^24 here, so it converts to
// float without loss. The factor is 1/count raised by between 2^-22 and 2^-22 + 2^-23 (relative),
// which outweighs the one rounding of the product (at most 2^-23 in any rounding mode): the product
// never falls below sum / count, so an exact quotient q is not truncated to q - 1. From above, for
// the largest sum of that quotient, q x count + count - 1, the product stays under q + 1 while
// (q + 1) x 2^-21 < 1 / count, that is for every count below 2^21 / 256 = 8192, as q <= 255.
// Counts are kept below 4096, half of that; the tests check both ends of every quotient for every
// count. Truncation toward zero (cvttps2dq, or the cast) then gives the floor.
#include <cmath>
#include <cstdint>

namespace base::fx {

// Counts 1 .. kMeanFactorCounts - 1 are exact.
constexpr uint32_t kMeanFactorCounts = 4096;

inline float MeanFactor(uint32_t count) {
  const double want = (1.0 / count) * (1.0 + 0x1p-22);
  float f = static_cast<float>(want);
  if (static_cast<double>(f) < want) f = std::nextafter(f, 2.0f);
  return f;
}

inline uint32_t MeanBy(uint32_t sum, float factor) { return static_cast<uint32_t>(static_cast<float>(sum) * factor); }

}  // namespace base::fx
