// The blur from a source with 256-bit registers. Only the functions marked BRISA_AVX2 are compiled
// for AVX2 (not the whole file: inline library code instantiated here must stay runnable on any
// x86-64 processor), and effects_core.cpp calls them only where Avx2Usable() says so.
//
// Two rows go at once, row y in the low 128 bits of a register and row y + 1 in the high ones, so
// every step of the SSE2 pass (column sums in 16 bits, the running box in 32 bits, the mean as one
// float multiplication) serves two pixels, and the two running boxes are independent chains. The
// arithmetic is the same as the SSE2 pass's, so the means are the same bit for bit.
#include "base/graphics/blur_apart.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/graphics/box_mean.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BRISA_AVX2_PATH 1
#endif

namespace base::fx::detail {

#if defined(BRISA_AVX2_PATH)

// Helpers are always inlined: a 256-bit value passed to a function that is not inlined goes
// through the stack, which the Windows ABI does not align to 32 bytes.
#define BRISA_AVX2 __attribute__((target("avx2")))
#define BRISA_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace {

// 16 bytes (four pixels) as 16-bit lanes.
BRISA_AVX2_INLINE __m256i Widen(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

BRISA_AVX2_INLINE __m256i Load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// The column sums of pixel x of both rows, [row y | row y + 1], four 32-bit channels each.
BRISA_AVX2_INLINE __m256i Columns(const uint16_t* pairs, int x) {
  return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * x)));
}

BRISA_AVX2_INLINE __m256i MeansOf(__m256i box, __m256 factor) {
  return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(box), factor));
}

// The means of pixel x of both rows, to out0 and out1.
BRISA_AVX2_INLINE void StoreOne(__m256i means, uint8_t* out0, uint8_t* out1, int x) {
  const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(means, means), means);
  const int low = _mm_cvtsi128_si32(_mm256_castsi256_si128(bytes));
  const int high = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
  std::memcpy(out0 + 4 * x, &low, 4);
  std::memcpy(out1 + 4 * x, &high, 4);
}

// Moves the column sums (16 bits a channel) from the box of row y - 1 to those of rows y and
// y + 1: `sums` ends with row y + 1's, and `pairs` gets both pixel by pixel, [row y | row y + 1]
// in 16 bytes. in0 and out0 are the rows that enter and leave for row y, in1 and out1 for row
// y + 1 (a row of zeros where none does).
BRISA_AVX2 void MovePair(uint16_t* sums, uint16_t* pairs, const uint8_t* in0, const uint8_t* out0, const uint8_t* in1,
                         const uint8_t* out1, int w) {
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    const size_t i = 4 * static_cast<size_t>(x);
    __m256i* const at = reinterpret_cast<__m256i*>(sums + i);
    const __m256i s0 = _mm256_sub_epi16(_mm256_add_epi16(_mm256_loadu_si256(at), Widen(in0 + i)), Widen(out0 + i));
    const __m256i s1 = _mm256_sub_epi16(_mm256_add_epi16(s0, Widen(in1 + i)), Widen(out1 + i));
    _mm256_storeu_si256(at, s1);
    // s0 holds pixels [0 1 | 2 3] of row y, s1 those of row y + 1: pair them pixel by pixel.
    const __m256i low = _mm256_unpacklo_epi64(s0, s1), high = _mm256_unpackhi_epi64(s0, s1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairs + 2 * i), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairs + 2 * i + 16), _mm256_permute2x128_si256(low, high, 0x31));
  }
  for (; x < w; ++x)
    for (size_t c = 0; c < 4; ++c) {
      const size_t i = 4 * static_cast<size_t>(x) + c;
      const auto s0 = static_cast<uint16_t>(sums[i] + in0[i] - out0[i]);
      const auto s1 = static_cast<uint16_t>(s0 + in1[i] - out1[i]);
      sums[i] = s1;
      pairs[2 * i - c] = s0;
      pairs[2 * i - c + 4] = s1;
    }
}

// One pixel of each row near the ends of the rows, where the boxes have fewer columns, and box
// moved on to the next pixel.
BRISA_AVX2_INLINE void StepOne(__m256i& box, const uint16_t* pairs, const float* factor, uint8_t* out0, uint8_t* out1,
                               int x, int w, int r) {
  StoreOne(MeansOf(box, _mm256_loadu_ps(factor + 8 * BoxSpan(x, r, w))), out0, out1, x);
  if (x - r >= 0) box = _mm256_sub_epi32(box, Columns(pairs, x - r));
  if (x + r + 1 <= w - 1) box = _mm256_add_epi32(box, Columns(pairs, x + r + 1));
}

// Four whole boxes of each row from `box` on, their means to out0 and out1 (16 bytes each), and
// box moved on past them. The columns that enter and leave are subtracted in 16 bits (a
// difference of two column sums fits) and widened after, which keeps the running boxes at one
// addition a pixel: the compiler cannot fold the subtraction into that chain.
BRISA_AVX2_INLINE void RunFour(__m256i& box, const uint16_t* enters, const uint16_t* leaves, __m256 factor,
                               uint8_t* out0, uint8_t* out1) {
  const __m256i d01 = _mm256_sub_epi16(Load(enters), Load(leaves));
  const __m256i d23 = _mm256_sub_epi16(Load(enters + 16), Load(leaves + 16));
  const __m256i b0 = box;
  const __m256i b1 = _mm256_add_epi32(b0, _mm256_cvtepi16_epi32(_mm256_castsi256_si128(d01)));
  const __m256i b2 = _mm256_add_epi32(b1, _mm256_cvtepi16_epi32(_mm256_extracti128_si256(d01, 1)));
  const __m256i b3 = _mm256_add_epi32(b2, _mm256_cvtepi16_epi32(_mm256_castsi256_si128(d23)));
  box = _mm256_add_epi32(b3, _mm256_cvtepi16_epi32(_mm256_extracti128_si256(d23, 1)));
  const __m256i m01 = _mm256_packs_epi32(MeansOf(b0, factor), MeansOf(b1, factor));
  const __m256i m23 = _mm256_packs_epi32(MeansOf(b2, factor), MeansOf(b3, factor));
  const __m256i bytes = _mm256_packus_epi16(m01, m23);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out0), _mm256_castsi256_si128(bytes));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out1), _mm256_extracti128_si256(bytes, 1));
}

// Runs the boxes along both rows of `pairs` and writes their means to out0 and out1. factor
// holds eight floats for each count of columns k = 0 .. min(2r + 1, w): four for row y, four for
// row y + 1.
BRISA_AVX2 void RunPair(const uint16_t* pairs, const float* factor, uint8_t* out0, uint8_t* out1, int w, int r) {
  __m256i box = _mm256_setzero_si256();
  for (int x = 0; x <= std::min(r, w - 1); ++x) box = _mm256_add_epi32(box, Columns(pairs, x));
  int x = 0;
  for (; x < std::min(r, w); ++x) StepOne(box, pairs, factor, out0, out1, x, w, r);
  // Inside the row every box is whole.
  if (x + r + 4 <= w - 1) {
    const __m256 full = _mm256_loadu_ps(factor + 8 * std::min(2 * r + 1, w));
    const uint16_t* enters = pairs + 8 * (x + r + 1);
    const uint16_t* leaves = pairs + 8 * (x - r);
    // Eight pixels a row a step while there are, which halves the loop's own work.
    for (; x + r + 8 <= w - 1; x += 8, enters += 64, leaves += 64) {
      RunFour(box, enters, leaves, full, out0 + 4 * x, out1 + 4 * x);
      RunFour(box, enters + 32, leaves + 32, full, out0 + 4 * x + 16, out1 + 4 * x + 16);
    }
    for (; x + r + 4 <= w - 1; x += 4, enters += 32, leaves += 32)
      RunFour(box, enters, leaves, full, out0 + 4 * x, out1 + 4 * x);
  }
  for (; x < w; ++x) StepOne(box, pairs, factor, out0, out1, x, w, r);
}

}  // namespace

BRISA_AVX2 void BlurApartAvx2(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int r,
                              int w, int h) {
  const bool direct = s[0] && s[1] && s[2] && s[3] && m.view.Empty();
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  std::vector<uint16_t> sums(rowBytes, 0), pairs(2 * rowBytes);
  const std::vector<uint8_t> zeros(rowBytes, 0);
  // The means of rows that are blended into the target, or of the row below the last one.
  std::vector<uint8_t> scratch(2 * rowBytes);
  const int spanX = std::min(2 * r + 1, w);
  std::vector<float> factor(8 * static_cast<size_t>(spanX + 1), 0.0f);
  int factorRows0 = 0, factorRows1 = 0;
  for (int y = 0; y <= std::min(r, h - 1); ++y) {
    const uint8_t* row = source.Row(y);
    for (size_t i = 0; i < rowBytes; ++i) sums[i] = static_cast<uint16_t>(sums[i] + row[i]);
  }
  for (int y = 0; y < h; y += 2) {
    // Row y's box comes from row y - 1's (row 0's is summed above), and row y + 1's from row y's.
    const bool second = y + 1 < h;
    const uint8_t* const none = zeros.data();
    const uint8_t* in0 = y > 0 && y + r <= h - 1 ? source.Row(y + r) : none;
    const uint8_t* out0 = y > 0 && y - 1 - r >= 0 ? source.Row(y - 1 - r) : none;
    const uint8_t* in1 = second && y + 1 + r <= h - 1 ? source.Row(y + 1 + r) : none;
    const uint8_t* out1 = second && y - r >= 0 ? source.Row(y - r) : none;
    MovePair(sums.data(), pairs.data(), in0, out0, in1, out1, w);
    const int rows0 = BoxSpan(y, r, h), rows1 = second ? BoxSpan(y + 1, r, h) : rows0;
    if (rows0 != factorRows0 || rows1 != factorRows1) {
      // Only the rows near the top and the bottom have boxes of fewer rows.
      for (int k = 1; k <= spanX; ++k) {
        const float f0 = MeanFactor(static_cast<uint32_t>(k * rows0)),
                    f1 = MeanFactor(static_cast<uint32_t>(k * rows1));
        std::fill_n(factor.begin() + 8 * k, 4, f0);
        std::fill_n(factor.begin() + 8 * k + 4, 4, f1);
      }
      factorRows0 = rows0, factorRows1 = rows1;
    }
    uint8_t* const out = direct ? target.Row(y) : scratch.data();
    uint8_t* const below = direct && second ? target.Row(y + 1) : scratch.data() + rowBytes;
    RunPair(pairs.data(), factor.data(), out, below, w, r);
    if (!direct) {
      BlendRow(target.Row(y), scratch.data(), m, s, y, w);
      if (second) BlendRow(target.Row(y + 1), scratch.data() + rowBytes, m, s, y + 1, w);
    }
  }
}

#undef BRISA_AVX2_INLINE
#undef BRISA_AVX2

#else

void BlurApartAvx2(PixelView, const PixelView&, const Mask&, const Selection&, int, int, int) {}

#endif

}  // namespace base::fx::detail
