// The blur from a source with 256-bit registers. Only the functions marked BRISA_AVX2 are compiled
// for AVX2 (not the whole file: inline library code instantiated here must stay runnable on any
// x86-64 processor), and effects_core.cpp calls them only where Avx2Usable() says so (AVX2 and FMA).
//
// Two passes, chosen by the size of the box; both give floor(sum / count) exactly (box_mean.h), as
// the SSE2 pass does, so the means are the same bit for bit.
//
// Boxes whose sums fit 16 bits and whose counts all have an exact 16-bit divisor (radius 6 and
// less, BlurHalves): the picture is cut in a top and a bottom half, which run side by side in the
// two 128-bit halves of every register, two rows of each at a time. So no step moves data from one
// half of a register to the other (on these processors such moves cost two to three times an
// ordinary shuffle), and each of the four rows in a register is its own chain along the row. A
// group of four rows goes in two passes over the row, 64 pixels at a time:
//  - the column sums (16 bits a channel) move down two rows, the byte that enters and the byte
//    that leaves interleaved and subtracted by one multiply-add, and are laid out pixel by pixel
//    as "quads": the column sums of pixel x for the four rows of the group, 32 bytes;
//  - the box runs along the quads in 16 bits, the means are two multiplications (TNarrow), and a
//    byte shuffle puts the means of four pixels back into the four rows.
//
// Larger boxes (BlurPairs): two rows at once, row y in the low 128 bits of a register and row y + 1
// in the high ones, in the same two passes over stretches of 64 pixels; the box sums are 32 bits,
// kept as the bits of a float, and each mean is one fused multiply-subtract. The layout of the small
// boxes with 32-bit sums and float means was tried for these and measured no faster (its four rows
// read and write twelve rows at a time, against six), so they keep this one; moving their column
// sums by the multiply-add of the small boxes measured slower than the widening loads here.
#include "base/graphics/blur_apart.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
#define BRISA_AVX2 __attribute__((target("avx2,fma")))
#define BRISA_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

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

// The running boxes of BlurPairs are kept as the bits of the float 2^23 + sum (an integer below
// 2^23 added to those bits adds it to the float exactly), so no conversion is needed before the
// mean: with c = factor x 2^23 (exact, a power of two), fmsub(2^23 + sum, factor, c) is
// sum x factor exactly before its one rounding, the same float as sum x factor, so the means are
// those of MeanBy bit for bit.
constexpr int kFloatOrigin = 0x4B000000;  // 2^23

struct TFactor {
  __m256 f, c;
};

BRISA_AVX2_INLINE TFactor FactorAt(const float* p) {
  const __m256 f = _mm256_loadu_ps(p);
  return {f, _mm256_mul_ps(f, _mm256_set1_ps(0x1p23f))};
}

BRISA_AVX2_INLINE __m256i MeansOf(__m256i box, TFactor factor) {
  return _mm256_cvttps_epi32(_mm256_fmsub_ps(_mm256_castsi256_ps(box), factor.f, factor.c));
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
BRISA_AVX2_INLINE void MovePair(uint16_t* sums, uint16_t* pairs, const uint8_t* in0, const uint8_t* out0,
                                const uint8_t* in1, const uint8_t* out1, int x0, int x1) {
  int x = x0;
  for (; x + 4 <= x1; x += 4) {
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
  for (; x < x1; ++x)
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
  StoreOne(MeansOf(box, FactorAt(factor + 8 * BoxSpan(x, r, w))), out0, out1, x);
  if (x - r >= 0) box = _mm256_sub_epi32(box, Columns(pairs, x - r));
  if (x + r + 1 <= w - 1) box = _mm256_add_epi32(box, Columns(pairs, x + r + 1));
}

// Four whole boxes of each row from `box` on, their means to out0 and out1 (16 bytes each), and
// box moved on past them. The columns that enter and leave are subtracted in 16 bits (a
// difference of two column sums fits) and widened after, which keeps the running boxes at one
// addition a pixel: the compiler cannot fold the subtraction into that chain.
BRISA_AVX2_INLINE void RunFour(__m256i& box, const uint16_t* enters, const uint16_t* leaves, TFactor factor,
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

// The boxes of a row (of a group of rows) 64 pixels at a time: the column sums of a stretch are
// moved down, then the boxes run as far as the sums made reach, so the sums are read back while
// they are in the nearest cache. TSteps moves the sums of pixels x0 .. x1 - 1 (Move), adds the
// first box's columns (Start), and works out one box near the ends of the rows, where the boxes
// have fewer columns (One), or four whole boxes (Four), moving the running box on past them.
template <class TSteps>
BRISA_AVX2_INLINE void RunInStretches(TSteps& steps, int w, int r) {
  constexpr int kChunk = 64;
  bool started = false;
  int x = 0;
  for (int x0 = 0; x0 < w; x0 += kChunk) {
    const int x1 = std::min(w, x0 + kChunk);
    steps.Move(x0, x1);
    if (!started) {
      if (x1 <= std::min(r, w - 1)) continue;  // the first box is not made yet
      steps.Start();
      started = true;
    }
    // The pixels whose boxes' columns are all made.
    const int ready = x1 == w ? w : x1 - r - 1;
    while (x < ready) {
      if (x < r || x + r + 4 > w - 1) {
        steps.One(x);  // a box with fewer columns, or near one
        ++x;
        continue;
      }
      if (x + 4 > ready) break;  // the next pixels wait for the next sums
      const int last = std::min(ready - 4, w - 5 - r);
      // Eight pixels a step while there are, which halves the loop's own work.
      for (; x + 4 <= last; x += 8) {
        steps.Four(x);
        steps.Four(x + 4);
      }
      for (; x <= last; x += 4) steps.Four(x);
    }
  }
}

// The rows that enter and leave the boxes of a pair of rows.
struct TPairMoves {
  const uint8_t* in[2];
  const uint8_t* out[2];
};

// The steps of RunInStretches for a pair of rows. factor holds eight floats for each count of
// columns k = 0 .. min(2r + 1, w): four for row y, four for row y + 1. A copy of the rows'
// addresses that no store of pixels can alias (a vector store may alias anything), so they stay
// in registers.
struct TPairSteps {
  uint16_t* sums;
  uint16_t* pairs;
  TPairMoves mv;
  const float* factor;
  uint8_t* out0;
  uint8_t* out1;
  int w, r;
  TFactor full;
  __m256i box;

  BRISA_AVX2_INLINE void Move(int x0, int x1) {
    MovePair(sums, pairs, mv.in[0], mv.out[0], mv.in[1], mv.out[1], x0, x1);
  }
  BRISA_AVX2_INLINE void Start() {
    for (int k = 0; k <= std::min(r, w - 1); ++k) box = _mm256_add_epi32(box, Columns(pairs, k));
  }
  BRISA_AVX2_INLINE void One(int x) { StepOne(box, pairs, factor, out0, out1, x, w, r); }
  BRISA_AVX2_INLINE void Four(int x) {
    RunFour(box, pairs + 8 * (x + r + 1), pairs + 8 * (x - r), full, out0 + 4 * x, out1 + 4 * x);
  }
};

// Moves the column sums down to a pair of rows and runs the boxes along both, their means to out0
// and out1.
BRISA_AVX2 void RunPair(uint16_t* sums, uint16_t* pairs, const TPairMoves& moves, const float* factor, uint8_t* out0,
                        uint8_t* out1, int w, int r) {
  const TFactor full = FactorAt(factor + 8 * std::min(2 * r + 1, w));
  TPairSteps steps{sums, pairs, moves, factor, out0, out1, w, r, full, _mm256_set1_epi32(kFloatOrigin)};
  RunInStretches(steps, w, r);
}

// Quads: the column sums of one pixel for the four rows of a group, 16 channels of 16 bits:
// [top row, top row + 1 | bottom row, bottom row + 1], four channels each.
constexpr size_t kQuad = 16;

// 16 bytes of the top half in the low 128 bits, 16 of the bottom half in the high ones.
BRISA_AVX2_INLINE __m256i LoadHalves(const uint8_t* top, const uint8_t* bottom) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom)), 1);
}

BRISA_AVX2_INLINE void Store(uint16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The rows that enter and leave the boxes of the two rows of each half.
struct TMoves {
  const uint8_t* in[2][2];   // [half][row]
  const uint8_t* out[2][2];  // [half][row]
};

// Where MoveQuads keeps channel c of pixel x of a half's column sums.
inline size_t SumAt(int x, int half, int c) {
  return 32 * static_cast<size_t>(x / 4) + 16 * (x % 4 / 2) + 8 * half + 4 * (x % 2) + c;
}

// Moves the column sums of pixels x0 .. x1 - 1 (x0 a multiple of 4) two rows down in both halves
// and writes their quads. sums holds, for each block of four pixels, [top p0 p1 | bottom p0 p1]
// [top p2 p3 | bottom p2 p3] (the order the byte unpacking gives), and ends with those of the
// group's second rows.
BRISA_AVX2_INLINE void MoveQuads(uint16_t* sums, uint16_t* quads, const TMoves& mv, int x0, int x1) {
  const __m256i plusMinus = _mm256_set1_epi16(static_cast<short>(0xFF01));  // bytes +1, -1
  int x = x0;
  for (; x + 4 <= x1; x += 4) {
    const size_t i = 4 * static_cast<size_t>(x);
    const __m256i in0 = LoadHalves(mv.in[0][0] + i, mv.in[1][0] + i);
    const __m256i out0 = LoadHalves(mv.out[0][0] + i, mv.out[1][0] + i);
    const __m256i in1 = LoadHalves(mv.in[0][1] + i, mv.in[1][1] + i);
    const __m256i out1 = LoadHalves(mv.out[0][1] + i, mv.out[1][1] + i);
    // What enters less what leaves, as one multiply-add of the bytes interleaved.
    const __m256i d0lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(in0, out0), plusMinus);
    const __m256i d0hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(in0, out0), plusMinus);
    const __m256i d1lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(in1, out1), plusMinus);
    const __m256i d1hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(in1, out1), plusMinus);
    uint16_t* const at = sums + 2 * i;
    const __m256i c0lo = _mm256_add_epi16(Load(at), d0lo), c0hi = _mm256_add_epi16(Load(at + 16), d0hi);
    const __m256i c1lo = _mm256_add_epi16(c0lo, d1lo), c1hi = _mm256_add_epi16(c0hi, d1hi);
    Store(at, c1lo);
    Store(at + 16, c1hi);
    uint16_t* const q = quads + kQuad * static_cast<size_t>(x);
    Store(q, _mm256_unpacklo_epi64(c0lo, c1lo));
    Store(q + kQuad, _mm256_unpackhi_epi64(c0lo, c1lo));
    Store(q + 2 * kQuad, _mm256_unpacklo_epi64(c0hi, c1hi));
    Store(q + 3 * kQuad, _mm256_unpackhi_epi64(c0hi, c1hi));
  }
  for (; x < x1; ++x)
    for (int half = 0; half < 2; ++half)
      for (int c = 0; c < 4; ++c) {
        const size_t i = 4 * static_cast<size_t>(x) + c;
        uint16_t& sum = sums[SumAt(x, half, c)];
        uint16_t* const q = quads + kQuad * static_cast<size_t>(x) + 8 * half + c;
        sum = static_cast<uint16_t>(sum + mv.in[half][0][i] - mv.out[half][0][i]);
        q[0] = sum;
        sum = static_cast<uint16_t>(sum + mv.in[half][1][i] - mv.out[half][1][i]);
        q[4] = sum;
      }
}

// Where the means of a group's four rows go.
struct TRows {
  uint8_t* row[2][2];  // [half][row]
};

// The boxes of one pixel of the four rows of a group in 16 bits, for pictures whose boxes all have a
// MeanDivisor16 (box_mean.h): the sums in one register (they wrap in between, but every box's own
// sum fits), and the mean of each as two multiplications that keep the high halves,
// floor(sum x m / 2^16), then floor(that / 2^s) as the high half of that times 2^(16 - s).
struct TNarrow {
  // A table of divisors holds, for each count of columns, sixteen m and then sixteen 2^(16 - s),
  // in the lanes of the sums.
  static constexpr int kLanes = 16, kParts = 2, kDivisor = kLanes * kParts;
  // The row of the group (top, top + 1, bottom, bottom + 1) of a lane.
  static int RowOf(int lane) { return lane / 8 * 2 + lane % 8 / 4; }
  static bool Compute(uint32_t count, uint16_t* parts);
  struct TDivide {
    __m256i m, shift;
  };
  BRISA_AVX2_INLINE static TDivide Divide(const uint16_t* divisor) { return {Load(divisor), Load(divisor + 16)}; }
  BRISA_AVX2_INLINE static __m256i Means(__m256i box, TDivide d) {
    return _mm256_mulhi_epu16(_mm256_mulhi_epu16(box, d.m), d.shift);
  }
  BRISA_AVX2_INLINE static __m256i Order() {
    return _mm256_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15,  //
                            0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
  }
};

bool TNarrow::Compute(uint32_t count, uint16_t* parts) {
  uint16_t m = 0, s = 0;
  if (!MeanDivisor16(count, m, s)) return false;
  parts[0] = m;
  parts[1] = static_cast<uint16_t>(1u << (16 - s));
  return true;
}

// One pixel near the ends of the rows, where the boxes have fewer columns.
BRISA_AVX2_INLINE void StoreQuad(__m256i box, const uint16_t* divisor, const TRows& to, int x) {
  const __m256i px = _mm256_shuffle_epi8(
      _mm256_packus_epi16(TNarrow::Means(box, TNarrow::Divide(divisor)), _mm256_setzero_si256()), TNarrow::Order());
  const __m128i top = _mm256_castsi256_si128(px), bottom = _mm256_extracti128_si256(px, 1);
  const int values[4] = {_mm_cvtsi128_si32(top), _mm_extract_epi32(top, 2), _mm_cvtsi128_si32(bottom),
                         _mm_extract_epi32(bottom, 2)};
  std::memcpy(to.row[0][0] + 4 * x, &values[0], 4);
  std::memcpy(to.row[0][1] + 4 * x, &values[1], 4);
  std::memcpy(to.row[1][0] + 4 * x, &values[2], 4);
  std::memcpy(to.row[1][1] + 4 * x, &values[3], 4);
}

BRISA_AVX2_INLINE __m256i QuadAt(const uint16_t* quads, int x) { return Load(quads + kQuad * static_cast<size_t>(x)); }

// Pixel x near the ends of the rows, and the box moved on to the next pixel.
BRISA_AVX2_INLINE void StepQuad(__m256i& box, const uint16_t* quads, const uint16_t* divisor, const TRows& to, int x,
                                int w, int r) {
  StoreQuad(box, divisor + TNarrow::kDivisor * BoxSpan(x, r, w), to, x);
  if (x - r >= 0) box = _mm256_sub_epi16(box, QuadAt(quads, x - r));
  if (x + r + 1 <= w - 1) box = _mm256_add_epi16(box, QuadAt(quads, x + r + 1));
}

// Four whole boxes from x on, their means to the four rows, and box moved on past them. The
// differences of the columns that enter and leave make the next boxes, so the running box waits
// for one addition a pixel.
BRISA_AVX2_INLINE void RunFourQuads(__m256i& box, const uint16_t* quads, TNarrow::TDivide full, const TRows& to, int x,
                                    int r) {
  const uint16_t* const enters = quads + kQuad * static_cast<size_t>(x + r + 1);
  const uint16_t* const leaves = quads + kQuad * static_cast<size_t>(x - r);
  const __m256i b0 = box;
  const __m256i b1 = _mm256_add_epi16(b0, _mm256_sub_epi16(Load(enters), Load(leaves)));
  const __m256i b2 = _mm256_add_epi16(b1, _mm256_sub_epi16(Load(enters + kQuad), Load(leaves + kQuad)));
  const __m256i b3 = _mm256_add_epi16(b2, _mm256_sub_epi16(Load(enters + 2 * kQuad), Load(leaves + 2 * kQuad)));
  box = _mm256_add_epi16(b3, _mm256_sub_epi16(Load(enters + 3 * kQuad), Load(leaves + 3 * kQuad)));
  const __m256i p01 =
      _mm256_shuffle_epi8(_mm256_packus_epi16(TNarrow::Means(b0, full), TNarrow::Means(b1, full)), TNarrow::Order());
  const __m256i p23 =
      _mm256_shuffle_epi8(_mm256_packus_epi16(TNarrow::Means(b2, full), TNarrow::Means(b3, full)), TNarrow::Order());
  const __m256i first = _mm256_unpacklo_epi64(p01, p23), second = _mm256_unpackhi_epi64(p01, p23);
  const size_t at = 4 * static_cast<size_t>(x);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to.row[0][0] + at), _mm256_castsi256_si128(first));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to.row[1][0] + at), _mm256_extracti128_si256(first, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to.row[0][1] + at), _mm256_castsi256_si128(second));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to.row[1][1] + at), _mm256_extracti128_si256(second, 1));
}

// The steps of RunInStretches for a group of four rows. divisor holds TNarrow::kDivisor values for
// each count of columns k = 0 .. min(2r + 1, w). Copies of the rows' addresses, as in TPairSteps.
struct TGroupSteps {
  uint16_t* sums;
  uint16_t* quads;
  TMoves mv;
  const uint16_t* divisor;
  TRows to;
  int w, r;
  TNarrow::TDivide full;
  __m256i box;

  BRISA_AVX2_INLINE void Move(int x0, int x1) { MoveQuads(sums, quads, mv, x0, x1); }
  BRISA_AVX2_INLINE void Start() {
    for (int k = 0; k <= std::min(r, w - 1); ++k) box = _mm256_add_epi16(box, QuadAt(quads, k));
  }
  BRISA_AVX2_INLINE void One(int x) { StepQuad(box, quads, divisor, to, x, w, r); }
  BRISA_AVX2_INLINE void Four(int x) { RunFourQuads(box, quads, full, to, x, r); }
};

// Moves the column sums of a group's rows down and runs the boxes along their quads.
BRISA_AVX2 void RunGroup(uint16_t* sums, uint16_t* quads, const TMoves& moves, const uint16_t* divisor,
                         const TRows& rows, int w, int r) {
  const TNarrow::TDivide full = TNarrow::Divide(divisor + TNarrow::kDivisor * std::min(2 * r + 1, w));
  TGroupSteps steps{sums, quads, moves, divisor, rows, w, r, full, _mm256_setzero_si256()};
  RunInStretches(steps, w, r);
}

// Adds a row of bytes to a half's column sums (in the layout of MoveQuads).
void AddRow(uint16_t* sums, const uint8_t* row, int half, int w) {
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
    __m128i* const lo = reinterpret_cast<__m128i*>(sums + SumAt(x, half, 0));
    __m128i* const hi = reinterpret_cast<__m128i*>(sums + SumAt(x + 2, half, 0));
    _mm_storeu_si128(lo, _mm_add_epi16(_mm_loadu_si128(lo), _mm_unpacklo_epi8(bytes, zero)));
    _mm_storeu_si128(hi, _mm_add_epi16(_mm_loadu_si128(hi), _mm_unpackhi_epi8(bytes, zero)));
  }
  for (; x < w; ++x)
    for (int c = 0; c < 4; ++c) {
      uint16_t& sum = sums[SumAt(x, half, c)];
      sum = static_cast<uint16_t>(sum + row[4 * x + c]);
    }
}

// The divisors of every box of the picture, for each count of rows and of columns, made when
// first asked for.
class TDivisors {
public:
  TDivisors(int spanX, int spanY)
      : FSpanX(spanX),
        FValues(static_cast<size_t>(spanY + 1) * (spanX + 1) * TNarrow::kParts),
        FMade(spanY + 1, false) {}
  // Whether every box of rows0 .. rows1 rows and cols0 .. spanX columns has its divisor.
  bool Cover(int rows0, int rows1, int cols0) {
    for (int rows = rows0; rows <= rows1; ++rows)
      if (!Make(rows, cols0)) return false;
    return true;
  }
  // The divisors for the four rows of a group to `table` (TNarrow::kDivisor for each count of columns).
  void Fill(uint16_t* table, const std::array<int, 4>& rows) {
    for (int lane = 0; lane < TNarrow::kLanes; ++lane) {
      const int n = rows[TNarrow::RowOf(lane)];
      Make(n, 1);
      for (int k = 1; k <= FSpanX; ++k)
        for (int part = 0; part < TNarrow::kParts; ++part)
          table[TNarrow::kDivisor * k + TNarrow::kLanes * part + lane] = FValues[Index(n, k) + part];
    }
  }

private:
  size_t Index(int rows, int k) const { return (static_cast<size_t>(rows) * (FSpanX + 1) + k) * TNarrow::kParts; }
  bool Make(int rows, int cols0) {
    if (FMade[rows]) return true;
    bool all = true;
    for (int k = cols0; k <= FSpanX; ++k)
      all = TNarrow::Compute(static_cast<uint32_t>(k * rows), &FValues[Index(rows, k)]) && all;
    FMade[rows] = all && cols0 == 1;
    return all;
  }

  int FSpanX;
  std::vector<uint16_t> FValues;
  std::vector<bool> FMade;
};

// 16-bit values whose first one starts a cache line, so that 32-byte loads and stores at multiples
// of 32 bytes from it never straddle two lines (which costs two accesses).
class TLineBuffer {
public:
  explicit TLineBuffer(size_t count) : FStore(count + 32, 0) {}
  uint16_t* Data() {
    const auto at = reinterpret_cast<uintptr_t>(FStore.data());
    return FStore.data() + (64 - at % 64) % 64 / sizeof(uint16_t);
  }

private:
  std::vector<uint16_t> FStore;
};

void BlurHalves(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int r, int w, int h,
                TDivisors& divisors) {
  const bool direct = s[0] && s[1] && s[2] && s[3] && m.view.Empty();
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // The bottom half starts at an even row; when the halves differ the top one is the longer,
  // and the bottom one's rows past the picture are worked out and thrown away.
  const int start[2] = {0, 2 * ((h + 3) / 4)};
  const int groups = (start[1] + 1) / 2;
  // Column sums of both halves (for each four pixels a block of 32), in blocks of four pixels.
  TLineBuffer sumStore(32 * static_cast<size_t>((w + 3) / 4)), quadStore(kQuad * static_cast<size_t>(w));
  uint16_t* const sums = sumStore.Data();
  uint16_t* const quads = quadStore.Data();
  const std::vector<uint8_t> zeros(rowBytes, 0);
  std::vector<uint8_t> scratch(4 * rowBytes);
  // Each half starts from the column sums of the box of the row before its first.
  for (int half = 0; half < 2; ++half) {
    const int y = start[half] - 1;
    for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy) AddRow(sums, source.Row(yy), half, w);
  }
  const int spanX = std::min(2 * r + 1, w), spanY = std::min(2 * r + 1, h);
  TLineBuffer tableStore(static_cast<size_t>(TNarrow::kDivisor) * (spanX + 1));
  uint16_t* const table = tableStore.Data();
  std::array<int, 4> tableRows{};
  for (int g = 0; g < groups; ++g) {
    TMoves mv;
    TRows to;
    std::array<int, 4> rows{};
    // Whether a row of the group is a row of its half of the picture.
    bool real[2][2];
    for (int half = 0; half < 2; ++half)
      for (int k = 0; k < 2; ++k) {
        const int y = start[half] + 2 * g + k;
        real[half][k] = y < (half == 0 ? start[1] : h) && y < h;
        mv.in[half][k] = y + r <= h - 1 ? source.Row(y + r) : zeros.data();
        mv.out[half][k] = y - 1 - r >= 0 && y - 1 - r <= h - 1 ? source.Row(y - 1 - r) : zeros.data();
        to.row[half][k] = direct && real[half][k] ? target.Row(y) : scratch.data() + rowBytes * (2 * half + k);
        rows[2 * half + k] = real[half][k] ? BoxSpan(y, r, h) : spanY;
      }
    if (rows != tableRows) {
      // Only the rows near the top and the bottom have boxes of fewer rows.
      divisors.Fill(table, rows);
      tableRows = rows;
    }
    RunGroup(sums, quads, mv, table, to, w, r);
    if (!direct)
      for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 2; ++k)
          if (real[half][k]) {
            const int y = start[half] + 2 * g + k;
            BlendRow(target.Row(y), to.row[half][k], m, s, y, w);
          }
  }
}

// Boxes whose sums or counts do not suit 16 bits: two rows at once, row y in the low 128 bits of a
// register and row y + 1 in the high ones, the sums widened to 32 bits and each mean one float
// multiplication (box_mean.h), fused with the subtraction of the float's origin (MeansOf).
BRISA_AVX2 void BlurPairs(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int r, int w,
                          int h) {
  const bool direct = s[0] && s[1] && s[2] && s[3] && m.view.Empty();
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  TLineBuffer sumStore(rowBytes), pairStore(2 * rowBytes);
  uint16_t* const sums = sumStore.Data();
  uint16_t* const pairs = pairStore.Data();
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
    RunPair(sums, pairs, TPairMoves{{in0, in1}, {out0, out1}}, factor.data(), out, below, w, r);
    if (!direct) {
      BlendRow(target.Row(y), scratch.data(), m, s, y, w);
      if (second) BlendRow(target.Row(y + 1), scratch.data() + rowBytes, m, s, y + 1, w);
    }
  }
}

}  // namespace

void BlurApartAvx2(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int r, int w, int h) {
  const int spanX = std::min(2 * r + 1, w), spanY = std::min(2 * r + 1, h);
  // 16 bits where every box's sums fit and its count has an exact divisor there.
  TDivisors divisors(spanX, spanY);
  if (255 * spanX * spanY <= 0xFFFF && divisors.Cover(std::min(r + 1, h), spanY, std::min(r + 1, w)))
    BlurHalves(target, source, m, s, r, w, h, divisors);
  else
    BlurPairs(target, source, m, s, r, w, h);
}

#undef BRISA_AVX2_INLINE
#undef BRISA_AVX2

#else

void BlurApartAvx2(PixelView, const PixelView&, const Mask&, const Selection&, int, int, int) {}

#endif

}  // namespace base::fx::detail
