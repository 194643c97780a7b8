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

// The same in 16 bits, for counts whose sums fit them (255 x count < 2^16): floor(sum / count) is
// floor(floor(sum x m / 2^16) / 2^s), two multiplications that keep the high half, with
// m = ceil(2^k / count) and s = k - 16. The error of m lifts sum x m / 2^k above sum / count by
// sum x (m x count - 2^k) / (count x 2^k), which stays under the 1 / count that separates a
// quotient from the next while sum x (m x count - 2^k) < 2^k; m is taken for the smallest k from
// 17 on that keeps it, and m must fit 16 bits. False for counts that have none (and for counts
// below 3, which need no division or whose m would not fit).
inline bool MeanDivisor16(uint32_t count, uint16_t& m, uint16_t& s) {
  if (count < 3 || 255 * count > 0xFFFF) return false;
  for (uint32_t k = 17; k <= 31; ++k) {
    const uint64_t mul = ((uint64_t{1} << k) + count - 1) / count;
    if (mul > 0xFFFF) break;
    if (uint64_t{255} * count * (mul * count - (uint64_t{1} << k)) < (uint64_t{1} << k)) {
      m = static_cast<uint16_t>(mul);
      s = static_cast<uint16_t>(k - 16);
      return true;
    }
  }
  return false;
}

inline uint32_t MeanBy16(uint32_t sum, uint16_t m, uint16_t s) { return ((sum * m) >> 16) >> s; }

}  // namespace base::fx
