#include "base/graphics/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <xmmintrin.h>

namespace base {
namespace {

const uint8_t* Px(const PixelView& v, int x, int y) { return v.Row(y) + x * 3; }

// Nearest integer with halves to even, clamped to a byte (the processor's default rounding).
uint8_t RoundByte(float v) {
  const int r = _mm_cvt_ss2si(_mm_set_ss(v));
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

// The n source rows of a row of blocks are first summed down into 16-bit columns, a pass over whole
// rows that vectorises; each block then adds its n columns. Integer sums in another order, so the
// same results. The sum of n rows fits 16 bits while n <= 257.
void WholeBlocks(const PixelView& s, PixelView t, int n) {
  const size_t bytes = static_cast<size_t>(t.width) * n * 3;
  std::vector<uint16_t> column(bytes);
  uint16_t* const sum = column.data();
  for (int r = 0; r < t.height; ++r) {
    std::fill(column.begin(), column.end(), uint16_t{0});
    for (int dy = 0; dy < n; ++dy) {
      const uint8_t* row = s.Row(r * n + dy);
      for (size_t i = 0; i < bytes; ++i) sum[i] = static_cast<uint16_t>(sum[i] + row[i]);
    }
    // n = 3 leaves out each block's bottom-right pixel.
    const uint8_t* last = s.Row(r * n + n - 1);
    uint8_t* out = t.Row(r);
    for (int c = 0; c < t.width; ++c) {
      for (int ch = 0; ch < 3; ++ch) {
        const uint16_t* block = sum + static_cast<size_t>(c) * n * 3 + ch;
        unsigned total = 0;
        for (int dx = 0; dx < n; ++dx) total += block[dx * 3];
        if (n == 3) total -= last[(c * 3 + 2) * 3 + ch];
        unsigned v;
        switch (n) {
          case 2: v = total >> 2; break;
          case 3: v = total >> 3; break;
          case 4: v = total >> 4; break;
          default: v = total / static_cast<unsigned>(n * n);
        }
        out[c * 3 + ch] = static_cast<uint8_t>(v);
      }
    }
  }
}

// Source range [first, last] of target index i at ratio k; never empty, never past the source.
void Span(double k, int i, int sourceSize, int& first, int& last) {
  first = std::min(static_cast<int>(k * i), sourceSize - 1);
  last = std::min(static_cast<int>(k * (i + 1)) - 1, sourceSize - 1);
  if (last < first) last = first;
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
  for (int y = 0; y < target.height; ++y) {
    int y0, y1;
    Span(ys, y, source.height, y0, y1);
    uint8_t* out = target.Row(y);
    for (int x = 0; x < target.width; ++x) {
      int x0, x1;
      Span(xs, x, source.width, x0, x1);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) {
          const uint8_t* p = Px(source, sx, sy);
          sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
        }
      const unsigned count = static_cast<unsigned>((y1 - y0 + 1) * (x1 - x0 + 1));
      for (int ch = 0; ch < 3; ++ch) out[x * 3 + ch] = static_cast<uint8_t>(sum[ch] / count);
    }
  }
}

void ScaleBilinear(const PixelView& source, PixelView target) {
  if (source.Empty() || target.Empty()) return;
  const float sx = source.width > 1 ? static_cast<float>(target.width) / static_cast<float>(source.width - 1) : 0.0f;
  const float sy = source.height > 1 ? static_cast<float>(target.height) / static_cast<float>(source.height - 1) : 0.0f;
  // Columns and their weights are the same for every row.
  struct Column {
    int x0, x1;
    float w0, w1;
  };
  std::vector<Column> cols(static_cast<size_t>(target.width));
  for (int x = 0; x < target.width; ++x) {
    const float fx = sx > 0 ? static_cast<float>(x) / sx : 0.0f;
    const int ix = std::min(static_cast<int>(fx), source.width - 1);
    const float w1 = fx - static_cast<float>(ix);
    cols[x] = {ix * 3, std::min(ix + 1, source.width - 1) * 3, 1.0f - w1, w1};
  }
  for (int y = 0; y < target.height; ++y) {
    const float fy = sy > 0 ? static_cast<float>(y) / sy : 0.0f;
    const int iy = std::min(static_cast<int>(fy), source.height - 1);
    const float wy1 = fy - static_cast<float>(iy), wy0 = 1.0f - wy1;
    const uint8_t* r0 = source.Row(iy);
    const uint8_t* r1 = source.Row(std::min(iy + 1, source.height - 1));
    uint8_t* out = target.Row(y);
    for (int x = 0; x < target.width; ++x) {
      const Column& c = cols[x];
      const float w00 = c.w0 * wy0, w10 = c.w1 * wy0, w01 = c.w0 * wy1, w11 = c.w1 * wy1;
      for (int ch = 0; ch < 3; ++ch) {
        const float v = r0[c.x0 + ch] * w00 + r0[c.x1 + ch] * w10 + r1[c.x0 + ch] * w01 + r1[c.x1 + ch] * w11;
        out[x * 3 + ch] = RoundByte(v);
      }
    }
  }
}

}  // namespace base
