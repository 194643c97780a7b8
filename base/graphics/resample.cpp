#include "base/graphics/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <emmintrin.h>

namespace base {
namespace {

// The blocks of a row of blocks from its column sums (n = 3 leaves out each block's bottom-right
// pixel, which `last` holds). N is n where the compiler is to know it, so the common ratios become
// straight additions and a shift; 0 for any other n.
template <int N>
void BlockRow(const uint16_t* sum, const uint8_t* last, uint8_t* out, int width, int side) {
  const int n = N ? N : side;
  const unsigned area = static_cast<unsigned>(n * n);
  for (int c = 0; c < width; ++c) {
    const uint16_t* block = sum + static_cast<size_t>(c) * n * 3;
    for (int ch = 0; ch < 3; ++ch) {
      unsigned total = 0;
      for (int dx = 0; dx < n; ++dx) total += block[dx * 3 + ch];
      if constexpr (N == 3) total -= last[(c * 3 + 2) * 3 + ch];
      unsigned v;
      if constexpr (N == 2)
        v = total >> 2;
      else if constexpr (N == 3)
        v = total >> 3;
      else if constexpr (N == 4)
        v = total >> 4;
      else
        v = total / area;
      out[c * 3 + ch] = static_cast<uint8_t>(v);
    }
  }
}

// The n source rows of a row of blocks are first summed down into 16-bit columns, a pass over whole
// rows that vectorises; each block then adds its n columns. Integer sums in another order, so the
// same results. The sum of n rows fits 16 bits while n <= 257.
void WholeBlocks(const PixelView& s, PixelView t, int n) {
  const size_t bytes = static_cast<size_t>(t.width) * n * 3;
  std::vector<uint16_t> column(bytes);
  uint16_t* const sum = column.data();
  for (int r = 0; r < t.height; ++r) {
    const uint8_t* first = s.Row(r * n);
    for (size_t i = 0; i < bytes; ++i) sum[i] = first[i];
    for (int dy = 1; dy < n; ++dy) {
      const uint8_t* row = s.Row(r * n + dy);
      for (size_t i = 0; i < bytes; ++i) sum[i] = static_cast<uint16_t>(sum[i] + row[i]);
    }
    const uint8_t* last = s.Row(r * n + n - 1);
    uint8_t* out = t.Row(r);
    switch (n) {
      case 1: BlockRow<1>(sum, last, out, t.width, n); break;
      case 2: BlockRow<2>(sum, last, out, t.width, n); break;
      case 3: BlockRow<3>(sum, last, out, t.width, n); break;
      case 4: BlockRow<4>(sum, last, out, t.width, n); break;
      default: BlockRow<0>(sum, last, out, t.width, n);
    }
  }
}

// Source range [first, last] of target index i at ratio k; never empty, never past the source.
void Span(double k, int i, int sourceSize, int& first, int& last) {
  first = std::min(static_cast<int>(k * i), sourceSize - 1);
  last = std::min(static_cast<int>(k * (i + 1)) - 1, sourceSize - 1);
  if (last < first) last = first;
}

// Any other ratio: each target pixel averages the box of source pixels that falls on it. The rows
// of a target row's boxes are first summed down into 32-bit columns, a pass over whole rows that
// vectorises; each box then adds its columns. Integer sums in another order (wrapping alike), so
// the same results.
void SpanBlocks(const PixelView& s, PixelView t, double xs, double ys) {
  std::vector<int> x0(static_cast<size_t>(t.width)), x1(static_cast<size_t>(t.width));
  for (int x = 0; x < t.width; ++x) Span(xs, x, s.width, x0[x], x1[x]);
  const size_t bytes = static_cast<size_t>(s.width) * 3;
  std::vector<uint32_t> column(bytes);
  uint32_t* const sum = column.data();
  for (int y = 0; y < t.height; ++y) {
    int y0, y1;
    Span(ys, y, s.height, y0, y1);
    const uint8_t* first = s.Row(y0);
    for (size_t i = 0; i < bytes; ++i) sum[i] = first[i];
    for (int sy = y0 + 1; sy <= y1; ++sy) {
      const uint8_t* row = s.Row(sy);
      for (size_t i = 0; i < bytes; ++i) sum[i] += row[i];
    }
    const unsigned rows = static_cast<unsigned>(y1 - y0 + 1);
    uint8_t* out = t.Row(y);
    for (int x = 0; x < t.width; ++x) {
      unsigned total[3] = {0, 0, 0};
      for (int sx = x0[x]; sx <= x1[x]; ++sx)
        for (int ch = 0; ch < 3; ++ch) total[ch] += sum[sx * 3 + ch];
      const unsigned count = rows * static_cast<unsigned>(x1[x] - x0[x] + 1);
      for (int ch = 0; ch < 3; ++ch) out[x * 3 + ch] = static_cast<uint8_t>(total[ch] / count);
    }
  }
}

}  // namespace

void ReduceBlocks(const PixelView& source, PixelView target) {
  if (source.Empty() || target.Empty()) return;
  const double xs = static_cast<double>(source.width) / target.width;
  const double ys = static_cast<double>(source.height) / target.height;
  const int n = static_cast<int>(xs);
  if (xs == ys && xs == n && n >= 1 && n <= 257) {
    WholeBlocks(source, target, n);
    return;
  }
  SpanBlocks(source, target, xs, ys);
}

void ScaleBilinear(const PixelView& source, PixelView target) {
  if (source.Empty() || target.Empty()) return;
  const float sx = source.width > 1 ? static_cast<float>(target.width) / static_cast<float>(source.width - 1) : 0.0f;
  const float sy = source.height > 1 ? static_cast<float>(target.height) / static_cast<float>(source.height - 1) : 0.0f;
  // The work goes a byte of the target row at a time, four in a vector: for each byte the source
  // bytes it reads (in the pixel at and after its column) and their column weights are the same for
  // every row, and a source row's bytes at those places, as floats, serve every target row that
  // reads it. Each byte is the same sum of the same four products in the same order as a pixel at
  // a time, so the results are the same bit for bit.
  const size_t bytes = static_cast<size_t>(target.width) * 3;
  const size_t lanes = (bytes + 15) / 16 * 16;
  std::vector<size_t> at(static_cast<size_t>(target.width));  // the first byte of the source pixel
  std::vector<float> w0(lanes, 0.0f), w1(lanes, 0.0f);
  for (int x = 0; x < target.width; ++x) {
    const float fx = sx > 0 ? static_cast<float>(x) / sx : 0.0f;
    const int ix = std::min(static_cast<int>(fx), source.width - 1);
    const float weight = fx - static_cast<float>(ix);
    at[x] = static_cast<size_t>(ix) * 3;
    for (size_t j = static_cast<size_t>(x) * 3; j < static_cast<size_t>(x) * 3 + 3; ++j)
      w0[j] = 1.0f - weight, w1[j] = weight;
  }
  // A source row as floats, its last pixel twice, so the pixel after the last column is itself
  // (and one float more, which a four-float copy of the last pixel reads).
  const size_t sourceBytes = static_cast<size_t>(source.width) * 3;
  std::vector<float> floats(sourceBytes + 4, 0.0f);
  struct TGathered {
    int row = -1;
    std::vector<float> at, next;
  };
  TGathered slots[2];
  for (TGathered& g : slots) g.at.assign(lanes + 1, 0.0f), g.next.assign(lanes + 1, 0.0f);
  // The gathered bytes of source row `row`, in a slot that does not hold row `keep`.
  const auto gathered = [&](int row, int keep) -> const TGathered& {
    for (const TGathered& g : slots)
      if (g.row == row) return g;
    TGathered& g = slots[0].row == keep ? slots[1] : slots[0];
    const uint8_t* in = source.Row(row);
    for (size_t i = 0; i < sourceBytes; ++i) floats[i] = in[i];
    for (size_t i = 0; i < 3; ++i) floats[sourceBytes + i] = in[sourceBytes - 3 + i];
    // Four floats a pixel, the fourth overwritten by the next pixel's first.
    for (size_t x = 0; x < at.size(); ++x) {
      _mm_storeu_ps(&g.at[3 * x], _mm_loadu_ps(&floats[at[x]]));
      _mm_storeu_ps(&g.next[3 * x], _mm_loadu_ps(&floats[at[x] + 3]));
    }
    g.row = row;
    return g;
  };
  std::vector<uint8_t> line(lanes);
  for (int y = 0; y < target.height; ++y) {
    const float fy = sy > 0 ? static_cast<float>(y) / sy : 0.0f;
    const int iy = std::min(static_cast<int>(fy), source.height - 1);
    const int iy1 = std::min(iy + 1, source.height - 1);
    const float wy1 = fy - static_cast<float>(iy), wy0 = 1.0f - wy1;
    const TGathered& r0 = gathered(iy, iy1);
    const TGathered& r1 = gathered(iy1, iy);
    const __m128 v0 = _mm_set1_ps(wy0), v1 = _mm_set1_ps(wy1);
    for (size_t j = 0; j < lanes; j += 16) {
      __m128i ints[4];
      for (size_t k = 0; k < 4; ++k) {
        const size_t i = j + 4 * k;
        const __m128 c0 = _mm_loadu_ps(&w0[i]), c1 = _mm_loadu_ps(&w1[i]);
        const __m128 w00 = _mm_mul_ps(c0, v0), w10 = _mm_mul_ps(c1, v0), w01 = _mm_mul_ps(c0, v1),
                     w11 = _mm_mul_ps(c1, v1);
        __m128 v = _mm_mul_ps(_mm_loadu_ps(&r0.at[i]), w00);
        v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(&r0.next[i]), w10));
        v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(&r1.at[i]), w01));
        v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(&r1.next[i]), w11));
        ints[k] = _mm_cvtps_epi32(v);  // the nearest, halves to even; the packs clamp to a byte
      }
      const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(ints[0], ints[1]), _mm_packs_epi32(ints[2], ints[3]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&line[j]), packed);
    }
    std::memcpy(target.Row(y), line.data(), bytes);
  }
}

}  // namespace base
