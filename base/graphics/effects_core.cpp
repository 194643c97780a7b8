#include "base/graphics/effects_core.h"

#include "base/cpu_features.h"
#include "base/graphics/blur_apart.h"
#include "base/graphics/box_mean.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base::fx {
namespace {

uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Calls f(pixel, x, y) for every pixel the mask admits.
template <class F>
void ForEach(PixelView v, const Mask& m, F&& f) {
  if (v.Empty()) return;
  for (int y = 0; y < v.height; ++y) {
    Bgra* row = v.Pixels(y);
    for (int x = 0; x < v.width; ++x)
      if (m.Admits(x, y)) f(row[x], x, y);
  }
}

int MeanOfSelected(const Bgra& p, const Selection& s) {
  int sum = 0, n = 0;
  for (int c = 0; c < 4; ++c)
    if (s[c]) sum += ByteOf(p, c), ++n;
  return n ? sum / n : 0;
}

}  // namespace

void Fill(PixelView v, const Mask& m, const Selection& s, Bgra pixel) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    for (int c = 0; c < 4; ++c)
      if (s[c]) ByteOf(p, c) = ByteOf(pixel, c);
  });
}

void Invert(PixelView v, const Mask& m, const Selection& s) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    for (int c = 0; c < 4; ++c)
      if (s[c]) ByteOf(p, c) = static_cast<uint8_t>(255 - ByteOf(p, c));
  });
}

void Increase(PixelView v, const Mask& m, const Selection& s, const Selection& ignoreBorder, const Increments& inc) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    for (int c = 0; c < 4; ++c) {
      if (!s[c]) continue;
      const int n = ByteOf(p, c) + inc[c];
      ByteOf(p, c) = ignoreBorder[c] ? static_cast<uint8_t>(n & 0xFF) : Clamp(n);
    }
  });
}

void Contrast(PixelView v, const Mask& m, const Selection& s, const Increments& inc) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    for (int c = 0; c < 4; ++c) {
      if (!s[c]) continue;
      const int x = ByteOf(p, c);
      ByteOf(p, c) = Clamp(x - (inc[c] * (127 - x)) / 255);
    }
  });
}

void Saturation(PixelView v, const Mask& m, const Selection& s, uint8_t factor) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    const int a = MeanOfSelected(p, s);
    for (int c = 0; c < 4; ++c)
      if (s[c]) ByteOf(p, c) = Clamp((ByteOf(p, c) - a) * factor / 255 + a);
  });
}

void Solorize(PixelView v, const Mask& m, const Selection& s, uint8_t factor) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    if (MeanOfSelected(p, s) > factor)
      for (int c = 0; c < 4; ++c) ByteOf(p, c) = static_cast<uint8_t>(255 - ByteOf(p, c));
  });
}

void Posterize(PixelView v, const Mask& m, uint8_t factor) {
  const int f = factor ? factor : 1;
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = Clamp(static_cast<int>(std::nearbyint(static_cast<double>(i) / f)) * f);
  ForEach(v, m, [&](Bgra& p, int, int) {
    for (int c = 0; c < 4; ++c) ByteOf(p, c) = table[ByteOf(p, c)];
  });
}

void Noise(PixelView v, const Mask& m, const Selection& s, uint8_t factor, const std::function<int(int)>& random) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    for (int c = 0; c < 4; ++c) {
      if (!s[c]) continue;
      const int up = random(factor);
      const int down = random(factor);
      ByteOf(p, c) = Clamp(up + ByteOf(p, c) - down);
    }
  });
}

void Change(PixelView v, const Mask& m, int channel, uint8_t min, uint8_t max, Bgra pixel, ChangeType type) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    const uint8_t x = ByteOf(p, channel);
    const bool inside = min <= x && x <= max;
    if (inside == (type == ChangeType::Equal)) p = pixel;
  });
}

void ChangeRange(PixelView v, const Mask& m, Bgra min, Bgra max, Bgra pixel, const std::array<ChangeType, 4>& types,
                 ChangeType type, bool alpha) {
  ForEach(v, m, [&](Bgra& p, int, int) {
    bool match = false;
    for (int c = 0; c < (alpha ? 4 : 3); ++c) {
      const uint8_t x = ByteOf(p, c);
      const bool hit = (ByteOf(min, c) <= x && x <= ByteOf(max, c)) != (types[c] == ChangeType::NotEqual);
      match = match || hit;
    }
    if (match != (type == ChangeType::NotEqual)) p = pixel;
  });
}

namespace detail {

void BlendRow(uint8_t* target, const uint8_t* means, const Mask& m, const Selection& s, int y, int w) {
  uint32_t keep = 0;
  for (int c = 0; c < 4; ++c)
    if (!s[c]) keep |= 0xFFu << (8 * c);
  const bool masked = !m.view.Empty();
  for (int x = 0; x < w; ++x) {
    if (masked && !m.Admits(x, y)) continue;
    uint32_t was, mean;
    std::memcpy(&was, target + 4 * x, 4);
    std::memcpy(&mean, means + 4 * x, 4);
    const uint32_t now = (mean & ~keep) | (was & keep);
    std::memcpy(target + 4 * x, &now, 4);
  }
}

}  // namespace detail

#if defined(__SSE2__)
namespace {

// A pixel's four bytes as four 32-bit lanes, and back.
inline __m128i Widen(const uint8_t* p) {
  int v;
  std::memcpy(&v, p, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
}
inline void Narrow(uint8_t* p, __m128i v) {
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
  const int out = _mm_cvtsi128_si32(bytes);
  std::memcpy(p, &out, 4);
}

// The box blur of Blur with the four channels of a pixel in one vector: the same running sums,
// the same rounding and the same in-place corrections, so the results are the same bit for bit.
void BlurVector(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int r, int w, int h) {
  const bool inPlace = target.bits == source.bits;
  const bool masked = !m.view.Empty();
  const __m128i selected = _mm_set_epi32(s[3] ? -1 : 0, s[2] ? -1 : 0, s[1] ? -1 : 0, s[0] ? -1 : 0);
  struct Sums {
    __m128i v;
  };
  std::vector<Sums> sums(static_cast<size_t>(w), Sums{_mm_setzero_si128()});
  Sums* const col = sums.data();
  auto addRow = [&](int y, bool add) {
    const uint8_t* row = source.Row(y);
    if (add)
      for (int x = 0; x < w; ++x) col[x].v = _mm_add_epi32(col[x].v, Widen(row + 4 * x));
    else
      for (int x = 0; x < w; ++x) col[x].v = _mm_sub_epi32(col[x].v, Widen(row + 4 * x));
  };
  std::vector<uint64_t> inv(static_cast<size_t>(2 * r + 2), 0);
  for (int y = 0; y <= std::min(r, h - 1); ++y) addRow(y, true);
  for (int y = 0; y < h; ++y) {
    if (y > 0) {
      const bool leaves = y - 1 - r >= 0, enters = y + r <= h - 1;
      if (leaves && enters) {
        // One pass for the row that leaves the box and the row that enters it.
        const uint8_t* out = source.Row(y - 1 - r);
        const uint8_t* in = source.Row(y + r);
        for (int x = 0; x < w; ++x)
          col[x].v = _mm_add_epi32(col[x].v, _mm_sub_epi32(Widen(in + 4 * x), Widen(out + 4 * x)));
      } else if (leaves) {
        addRow(y - 1 - r, false);
      } else if (enters) {
        addRow(y + r, true);
      }
    }
    const int rows = std::min(h - 1, y + r) - std::max(0, y - r) + 1;
    for (int k = 1; k <= std::min(2 * r + 1, w); ++k) {
      const uint64_t count = static_cast<uint64_t>(k) * rows;
      inv[k] = count < 4096 ? ((uint64_t{1} << 32) + count - 1) / count : 0;
    }
    __m128i box = _mm_setzero_si128();
    for (int x = 0; x <= std::min(r, w - 1); ++x) box = _mm_add_epi32(box, col[x].v);
    uint8_t* out = target.Row(y);
    for (int x = 0; x < w; ++x) {
      if (!masked || m.Admits(x, y)) {
        const int cols = std::min(w - 1, x + r) - std::max(0, x - r) + 1;
        const uint64_t mul = inv[cols];
        __m128i value;
        if (mul == (uint64_t{1} << 32)) {
          value = box;  // a box of one pixel
        } else if (mul) {
          // floor(sum * mul / 2^32) in each lane: the even lanes, then the odd ones moved down.
          const __m128i factor = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(mul)));
          const __m128i even = _mm_srli_epi64(_mm_mul_epu32(box, factor), 32);
          const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(box, 32), factor), 32);
          value = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
        } else {
          alignas(16) uint32_t lanes[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(lanes), box);
          const uint32_t count = static_cast<uint32_t>(cols * rows);
          value = _mm_set_epi32(static_cast<int>(lanes[3] / count), static_cast<int>(lanes[2] / count),
                                static_cast<int>(lanes[1] / count), static_cast<int>(lanes[0] / count));
        }
        uint8_t* px = out + x * 4;
        const __m128i before = Widen(px);
        const __m128i after = _mm_or_si128(_mm_and_si128(selected, value), _mm_andnot_si128(selected, before));
        if (inPlace) {
          const __m128i delta = _mm_sub_epi32(after, before);
          col[x].v = _mm_add_epi32(col[x].v, delta);
          box = _mm_add_epi32(box, delta);
        }
        Narrow(px, after);
      }
      if (x - r >= 0) box = _mm_sub_epi32(box, col[x - r].v);
      if (x + 1 + r <= w - 1) box = _mm_add_epi32(box, col[x + 1 + r].v);
    }
  }
}

// Four channels of 16-bit column sums as four 32-bit lanes.
inline __m128i Widen16(const uint16_t* p) {
  return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}
inline __m128i MeanOf(__m128i sums, __m128 factor) {
  return _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(sums), factor));
}
// Eight 16-bit lanes, the low or high four sign-extended to 32 bits.
inline __m128i LowHalf(__m128i d) { return _mm_srai_epi32(_mm_unpacklo_epi16(d, d), 16); }
inline __m128i HighHalf(__m128i d) { return _mm_srai_epi32(_mm_unpackhi_epi16(d, d), 16); }

// The column sums of the rows in a box, 16 bits a channel (boxes of at most 128 rows, so a sum
// and the difference of two sums fit in 15 bits), for one row after another.
class TColumnSums {
public:
  TColumnSums(const PixelView& source, int r, int w, int h)
      : FSource(source), FR(r), FH(h), FSums(static_cast<size_t>(w) * 4, 0) {
    for (int y = 0; y <= std::min(r, h - 1); ++y) Move(nullptr, source.Row(y));
  }
  const uint16_t* Data() const { return FSums.data(); }
  // From the box of row y - 1 to that of row y: the row that leaves is given back, the row that
  // enters is added.
  void MoveTo(int y) {
    const bool leaves = y - 1 - FR >= 0, enters = y + FR <= FH - 1;
    Move(leaves ? FSource.Row(y - 1 - FR) : nullptr, enters ? FSource.Row(y + FR) : nullptr);
  }
  // Changes of the pixels of one row already counted (in place).
  void Add(const int32_t* deltas) {
    uint16_t* const sums = FSums.data();
    const size_t n = FSums.size();
    for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + deltas[i]);
  }

private:
  void Move(const uint8_t* out, const uint8_t* in) {
    uint16_t* const sums = FSums.data();
    const size_t n = FSums.size();
    if (out && in) {
      for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + in[i] - out[i]);
    } else if (out) {
      for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] - out[i]);
    } else if (in) {
      for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + in[i]);
    }
  }

  PixelView FSource;
  int FR, FH;
  std::vector<uint16_t> FSums;
};

// Runs the box along one row of column sums: it enters a column on the right and leaves one on
// the left. Inside the row four pixels go at a time, their boxes made from the running box and
// the running sums of the differences, so that the running box waits for one addition per four
// pixels. one(x, box) takes the box of pixel x, four(x, b0, b1, b2, b3) those of x .. x + 3.
template <class One, class Four>
void RunBox(const uint16_t* col, int w, int r, One&& one, Four&& four) {
  __m128i box = _mm_setzero_si128();
  for (int x = 0; x <= std::min(r, w - 1); ++x) box = _mm_add_epi32(box, Widen16(col + 4 * x));
  const auto step = [&](int x) {
    one(x, box);
    if (x - r >= 0) box = _mm_sub_epi32(box, Widen16(col + 4 * (x - r)));
    if (x + r + 1 <= w - 1) box = _mm_add_epi32(box, Widen16(col + 4 * (x + r + 1)));
  };
  int x = 0;
  for (; x < std::min(r, w); ++x) step(x);
  // The columns that enter and leave walk as pointers, which keeps index arithmetic out of the loop.
  const auto load = [](const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const uint16_t* enters = col + 4 * (x + r + 1);
  const uint16_t* leaves = col + 4 * (x - r);
  for (; x + r + 4 <= w - 1; x += 4, enters += 16, leaves += 16) {
    // The differences that move the box from x to x + 1, ..., from x + 3 to x + 4.
    const __m128i d01 = _mm_sub_epi16(load(enters), load(leaves));
    const __m128i d23 = _mm_sub_epi16(load(enters + 8), load(leaves + 8));
    const __m128i p1 = LowHalf(d01);
    const __m128i p2 = _mm_add_epi32(p1, HighHalf(d01));
    const __m128i p3 = _mm_add_epi32(p2, LowHalf(d23));
    const __m128i p4 = _mm_add_epi32(p3, HighHalf(d23));
    four(x, box, _mm_add_epi32(box, p1), _mm_add_epi32(box, p2), _mm_add_epi32(box, p3));
    box = _mm_add_epi32(box, p4);
  }
  for (; x < w; ++x) step(x);
}

using detail::BlendRow;
using detail::BoxSpan;

// From a source no written pixel feeds another, so the work goes in passes over whole rows: the
// column sums move down a row, then the box runs along it, a float multiplication giving the
// means of four channels at once.
void BlurApart(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int r, int w, int h) {
  TColumnSums col(source, r, w, h);
  const bool direct = s[0] && s[1] && s[2] && s[3] && m.view.Empty();
  std::vector<uint8_t> scratch(direct ? 0 : static_cast<size_t>(w) * 4);
  std::vector<float> factor(static_cast<size_t>(std::min(2 * r + 1, w)) + 1, 0.0f);
  for (int y = 0; y < h; ++y) {
    if (y > 0) col.MoveTo(y);
    const int rows = BoxSpan(y, r, h);
    for (size_t k = 1; k < factor.size(); ++k) factor[k] = MeanFactor(static_cast<uint32_t>(k * rows));
    uint8_t* const out = direct ? target.Row(y) : scratch.data();
    const __m128 full = _mm_set1_ps(factor.back());
    RunBox(
        col.Data(), w, r,
        [&](int x, __m128i box) { Narrow(out + 4 * x, MeanOf(box, _mm_set1_ps(factor[BoxSpan(x, r, w)]))); },
        [&](int x, __m128i b0, __m128i b1, __m128i b2, __m128i b3) {
          const __m128i m01 = _mm_packs_epi32(MeanOf(b0, full), MeanOf(b1, full));
          const __m128i m23 = _mm_packs_epi32(MeanOf(b2, full), MeanOf(b3, full));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(m01, m23));
        });
    if (!direct) BlendRow(target.Row(y), scratch.data(), m, s, y, w);
  }
}

// floor(sum / count) in each lane, for sums of at most 255 x count and counts 2 .. 4095, with
// mul = ceil(2^32 / count): exact while sum x count < 2^32. Integer multiplications, as the
// in-place scan waits for each result, and they answer sooner than the float conversions.
inline __m128i MeanByMultiplier(__m128i sums, __m128i mul) {
  const __m128i high = _mm_set_epi32(-1, 0, -1, 0);
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(sums, mul), 32);
  const __m128i odd = _mm_and_si128(_mm_mul_epu32(_mm_srli_epi64(sums, 32), mul), high);
  return _mm_or_si128(even, odd);
}

// The in-place scan of one row: boxes[x] is the box of pixel x as the row was, and the changes
// of the r pixels written before it complete it. Plain: every channel and every pixel, which
// takes the selection and the mask off the chain of work each pixel waits for.
template <bool Plain>
void ScanRow(uint8_t* row, const int32_t* boxes, int32_t* deltas, const uint32_t* mul, const Mask& m, __m128i selected,
             int y, int r, int w) {
  __m128i written = _mm_setzero_si128();  // the changes of the last r pixels
  for (int x = 0; x < w; ++x) {
    __m128i delta = _mm_setzero_si128();
    __m128i carried = written;
    if (x - r >= 0)
      carried = _mm_sub_epi32(carried, _mm_loadu_si128(reinterpret_cast<const __m128i*>(deltas + 4 * (x - r))));
    if (Plain || m.Admits(x, y)) {
      const __m128i box = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(boxes + 4 * x)), written);
      const __m128i value = MeanByMultiplier(box, _mm_set1_epi32(static_cast<int>(mul[x])));
      const __m128i before = Widen(row + 4 * x);
      const __m128i after =
          Plain ? value : _mm_or_si128(_mm_and_si128(selected, value), _mm_andnot_si128(selected, before));
      delta = _mm_sub_epi32(after, before);
      Narrow(row + 4 * x, after);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(deltas + 4 * x), delta);
    written = _mm_add_epi32(carried, delta);
  }
}

// In place the box of a pixel holds what the scan has already written: the rows above, and the
// pixels before it in its own row. So a row's boxes are those of the row as it was (from the
// column sums, in passes as from a source) plus the changes of the last r pixels written before
// each, and only that correction runs pixel by pixel: one addition, the mean and the change. The
// changes then go into the column sums, which so hold the rows above as written.
void BlurInPlace(PixelView v, const Mask& m, const Selection& s, int r, int w, int h) {
  TColumnSums col(v, r, w, h);
  const bool plain = s[0] && s[1] && s[2] && s[3] && m.view.Empty();
  const __m128i selected = _mm_set_epi32(s[3] ? -1 : 0, s[2] ? -1 : 0, s[1] ? -1 : 0, s[0] ? -1 : 0);
  const size_t n = static_cast<size_t>(w) * 4;
  std::vector<int32_t> boxes(n), deltas(n);
  std::vector<uint32_t> mul(static_cast<size_t>(w));
  std::vector<uint32_t> byColumns(static_cast<size_t>(std::min(2 * r + 1, w)) + 1, 0);
  const auto at = [&](int x) { return reinterpret_cast<__m128i*>(boxes.data() + 4 * x); };
  for (int y = 0; y < h; ++y) {
    if (y > 0) col.MoveTo(y);
    const int rows = BoxSpan(y, r, h);
    for (size_t k = 1; k < byColumns.size(); ++k) {
      const uint64_t count = k * rows;
      byColumns[k] = static_cast<uint32_t>(((uint64_t{1} << 32) + count - 1) / count);
    }
    // Boxes inside the row are whole; only the r pixels at either end have fewer columns.
    std::fill(mul.begin(), mul.end(), byColumns.back());
    for (int x = 0; x < std::min(r, w); ++x) mul[x] = byColumns[BoxSpan(x, r, w)];
    for (int x = std::max(0, w - r); x < w; ++x) mul[x] = byColumns[BoxSpan(x, r, w)];
    RunBox(
        col.Data(), w, r, [&](int x, __m128i box) { _mm_storeu_si128(at(x), box); },
        [&](int x, __m128i b0, __m128i b1, __m128i b2, __m128i b3) {
          _mm_storeu_si128(at(x), b0);
          _mm_storeu_si128(at(x + 1), b1);
          _mm_storeu_si128(at(x + 2), b2);
          _mm_storeu_si128(at(x + 3), b3);
        });
    if (plain)
      ScanRow<true>(v.Row(y), boxes.data(), deltas.data(), mul.data(), m, selected, y, r, w);
    else
      ScanRow<false>(v.Row(y), boxes.data(), deltas.data(), mul.data(), m, selected, y, r, w);
    col.Add(deltas.data());
  }
}

}  // namespace
#endif

bool BlurHasWiderPath() { return Avx2Usable(); }

void Blur(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int radius) {
  Blur(target, source, m, s, radius, BlurPath::Widest);
}

void Blur(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int radius, BlurPath path) {
  if (target.Empty() || source.Empty() || radius < 0) return;
  const int w = std::min(target.width, source.width), h = std::min(target.height, source.height);
  const int r = std::min(radius, std::max(w, h));
#if defined(__SSE2__)
  // Boxes of fewer than 4096 pixels, whose means the multiplications give exactly, and of at
  // most 128 rows, whose column sums fit 16 bits; larger ones take the general loop.
  const int spanX = std::min(2 * r + 1, w), spanY = std::min(2 * r + 1, h);
  if (static_cast<int64_t>(spanX) * spanY < kMeanFactorCounts && spanY <= 128) {
    if (target.bits != source.bits && path == BlurPath::Widest && Avx2Usable())
      detail::BlurApartAvx2(target, source, m, s, r, w, h);
    else if (target.bits != source.bits)
      BlurApart(target, source, m, s, r, w, h);
    else if (spanX * spanY > 1)  // a box of one pixel leaves it as it is
      BlurInPlace(target, m, s, r, w, h);
    return;
  }
  BlurVector(target, source, m, s, r, w, h);
  return;
#endif
  const bool inPlace = target.bits == source.bits;
  const bool masked = !m.view.Empty();
  // Running sums: col[x] holds the channel sums of column x over the rows of the current box;
  // in place, every written pixel corrects the sums it belongs to, which is what a scan that
  // reads its own output sees. Box sums stay below 255 x (pixels in the box), so 32 bits hold
  // them for any picture the decoders accept.
  std::vector<std::array<int32_t, 4>> col(static_cast<size_t>(w), {0, 0, 0, 0});
  auto addRow = [&](int y, int sign) {
    const uint8_t* row = source.Row(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) col[x][c] += sign * row[x * 4 + c];
  };
  // Division by the pixel count of the box as a multiplication: floor(sum * inv >> 32) is exact
  // while sum * count < 2^32, which holds for counts below 4096; larger boxes divide.
  std::vector<uint64_t> inv(static_cast<size_t>(2 * r + 2), 0);
  for (int y = 0; y <= std::min(r, h - 1); ++y) addRow(y, +1);
  for (int y = 0; y < h; ++y) {
    if (y > 0) {
      if (y - 1 - r >= 0) addRow(y - 1 - r, -1);
      if (y + r <= h - 1) addRow(y + r, +1);
    }
    const int rows = std::min(h - 1, y + r) - std::max(0, y - r) + 1;
    for (int k = 1; k <= std::min(2 * r + 1, w); ++k) {
      const uint64_t count = static_cast<uint64_t>(k) * rows;
      inv[k] = count < 4096 ? ((uint64_t{1} << 32) + count - 1) / count : 0;
    }
    std::array<int32_t, 4> box{0, 0, 0, 0};
    for (int x = 0; x <= std::min(r, w - 1); ++x)
      for (int c = 0; c < 4; ++c) box[c] += col[x][c];
    uint8_t* out = target.Row(y);
    for (int x = 0; x < w; ++x) {
      if (!masked || m.Admits(x, y)) {
        const int cols = std::min(w - 1, x + r) - std::max(0, x - r) + 1;
        const uint64_t mul = inv[cols];
        const uint32_t count = static_cast<uint32_t>(cols * rows);
        uint8_t* px = out + x * 4;
        for (int c = 0; c < 4; ++c) {
          if (!s[c]) continue;
          const uint32_t sum = static_cast<uint32_t>(box[c]);
          const int value = static_cast<int>(mul ? (sum * mul) >> 32 : sum / count);
          if (inPlace) {
            const int delta = value - px[c];
            col[x][c] += delta;
            box[c] += delta;
          }
          px[c] = static_cast<uint8_t>(value);
        }
      }
      if (x - r >= 0)
        for (int c = 0; c < 4; ++c) box[c] -= col[x - r][c];
      if (x + 1 + r <= w - 1)
        for (int c = 0; c < 4; ++c) box[c] += col[x + 1 + r][c];
    }
  }
}

void Sharpen(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int radius,
             uint8_t difference, double percent, SharpenType type) {
  if (target.Empty() || source.Empty()) return;
  const int w = std::min(target.width, source.width), h = std::min(target.height, source.height);
  const int r = std::max(0, std::min(radius, std::max(w, h)));
  const int contrastInc = static_cast<int>(std::nearbyint(percent * 255 / 100));
  for (int y = 0; y < h; ++y) {
    Bgra* out = target.Pixels(y);
    const int y0 = std::max(0, y - r), y1 = std::min(h - 1, y + r);
    for (int x = 0; x < w; ++x) {
      if (!m.Admits(x, y)) continue;
      const int x0 = std::max(0, x - r), x1 = std::min(w - 1, x + r);
      const int n = (x1 - x0 + 1) * (y1 - y0 + 1) - 1;
      if (n <= 0) continue;  // no neighbours to compare with
      for (int c = 0; c < 4; ++c) {
        if (!s[c]) continue;
        int64_t sum = -ByteOf(source.At(x, y), c);
        for (int yy = y0; yy <= y1; ++yy) {
          const Bgra* row = source.Pixels(yy);
          for (int xx = x0; xx <= x1; ++xx) sum += ByteOf(row[xx], c);
        }
        const int a = static_cast<int>(sum / n);
        const int lo = Clamp(a - difference), hi = Clamp(a + difference);
        const int v = ByteOf(out[x], c);
        if (v >= lo && v <= hi) continue;
        int nv;
        if (type == SharpenType::Brightness) {
          const int step = static_cast<int>(std::nearbyint(v * percent / 100));
          nv = a < v ? v + step : v - step;
        } else {
          nv = v - (contrastInc * (127 - v)) / 255;
        }
        ByteOf(out[x], c) = Clamp(nv);
      }
    }
  }
}

CellSums SumCells(const PixelView& v, const Mask& m, const Selection& s, const std::vector<int32_t>& cellOf,
                  int cellCount) {
  CellSums sums;
  for (auto& a : sums.sum) a.assign(static_cast<size_t>(std::max(cellCount, 0)), 0);
  sums.count.assign(static_cast<size_t>(std::max(cellCount, 0)), 0);
  if (v.Empty() || cellOf.size() < static_cast<size_t>(v.width) * v.height) return sums;
  ForEach(v, m, [&](Bgra& p, int x, int y) {
    const int32_t k = cellOf[static_cast<size_t>(y) * v.width + x];
    if (k < 0 || k >= cellCount) return;
    for (int c = 0; c < 4; ++c)
      if (s[c]) sums.sum[c][k] += ByteOf(p, c);
    ++sums.count[k];
  });
  return sums;
}

void Pixelate(PixelView v, const Mask& m, const Selection& s, const std::vector<int32_t>& cellOf,
              const CellSums& sums) {
  if (v.Empty() || cellOf.size() < static_cast<size_t>(v.width) * v.height) return;
  const auto cells = static_cast<int32_t>(sums.count.size());
  ForEach(v, m, [&](Bgra& p, int x, int y) {
    const int32_t k = cellOf[static_cast<size_t>(y) * v.width + x];
    if (k < 0 || k >= cells || sums.count[k] == 0) return;
    for (int c = 0; c < 4; ++c)
      if (s[c]) ByteOf(p, c) = static_cast<uint8_t>(sums.sum[c][k] / sums.count[k]);
  });
}

void RoughBlur(PixelView v, const Mask& m, const Selection& s, const std::vector<int32_t>& cellOf, const CellSums& sums,
               int across, int radius, bool fast) {
  if (v.Empty() || cellOf.size() < static_cast<size_t>(v.width) * v.height || across < 1) return;
  const int64_t cells = static_cast<int64_t>(sums.count.size());
  const int64_t rowStep = fast ? static_cast<int64_t>(radius) * across : across;
  ForEach(v, m, [&](Bgra& p, int x, int y) {
    const int64_t k = cellOf[static_cast<size_t>(y) * v.width + x];
    if (k < 0 || k >= cells) return;
    std::array<int64_t, 4> total{0, 0, 0, 0};
    int64_t n = 0;
    const int64_t span = static_cast<int64_t>(radius) * across;
    for (int64_t mm = k - span; mm <= k + span; mm += std::max<int64_t>(rowStep, 1)) {
      for (int64_t i = mm - radius; i <= mm + radius; ++i) {
        if (i < 0 || i >= cells || sums.count[i] == 0) continue;
        for (int c = 0; c < 4; ++c)
          if (s[c]) total[c] += sums.sum[c][i] / sums.count[i];
        ++n;
      }
    }
    if (n == 0) return;
    for (int c = 0; c < 4; ++c)
      if (s[c]) ByteOf(p, c) = static_cast<uint8_t>(total[c] / n);
  });
}

void TurnInto(const PixelView& source, PixelView target, const Mask& m, Turn kind) {
  if (source.Empty() || target.Empty()) return;
  const int w = source.width, h = source.height;
  for (int y = 0; y < h; ++y) {
    const Bgra* row = source.Pixels(y);
    for (int x = 0; x < w; ++x) {
      if (!m.Admits(x, y)) continue;
      int tx = x, ty = y;
      switch (kind) {
        case Turn::Mirror: tx = w - 1 - x; break;
        case Turn::Flip: ty = h - 1 - y; break;
        case Turn::HalfTurn: tx = w - 1 - x, ty = h - 1 - y; break;
        case Turn::Left: tx = y, ty = w - 1 - x; break;
        case Turn::Right: tx = h - 1 - y, ty = x; break;
      }
      if (tx < target.width && ty < target.height) target.At(tx, ty) = row[x];
    }
  }
}

bool NormalizeAngle(double& radians) {
  if (!std::isfinite(radians)) return false;
  constexpr double twoPi = 2 * std::numbers::pi;
  radians = std::fmod(radians, twoPi);  // a huge angle in one step, not by repeated subtraction
  if (radians < 0) radians += twoPi;
  if (radians >= twoPi) radians = 0;
  return true;
}

void RotatedSize(int w, int h, double a, int& outW, int& outH) {
  constexpr double pi = std::numbers::pi;
  double t = a;
  if (a >= pi / 2 && a < pi)
    t = pi - a;
  else if (a >= pi && a < 3 * pi / 2)
    t = a - pi;
  else if (a >= 3 * pi / 2)
    t = 2 * pi - a;
  const double c = std::cos(t), s = std::sin(t);
  outW = static_cast<int>(std::nearbyint((w / 2.0 * c + h / 2.0 * s) * 2));
  outH = static_cast<int>(std::nearbyint((w / 2.0 * s + h / 2.0 * c) * 2));
}

void RotateInto(const PixelView& source, PixelView target, const Mask& m, double a) {
  if (source.Empty() || target.Empty()) return;
  const double c = std::cos(a), s = std::sin(a);
  const int cx = source.width / 2, cy = source.height / 2;
  for (int y = 0; y < target.height; ++y) {
    const double dy = y - target.height / 2;
    Bgra* out = target.Pixels(y);
    for (int x = 0; x < target.width; ++x) {
      if (!m.Admits(x, y)) continue;
      const double dx = x - target.width / 2;
      const double fx = std::nearbyint(cx + dx * c - dy * s);
      const double fy = std::nearbyint(cy + dx * s + dy * c);
      if (fx < 0 || fy < 0 || fx >= source.width || fy >= source.height) continue;
      out[x] = source.At(static_cast<int>(fx), static_cast<int>(fy));
    }
  }
}

void Insert(const PixelView& source, PixelView target, int dx, int dy, const Mask& m, bool transparent) {
  if (source.Empty() || target.Empty()) return;
  for (int y = 0; y < source.height; ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= target.height) continue;
    const Bgra* in = source.Pixels(y);
    Bgra* out = target.Pixels(ty);
    for (int x = 0; x < source.width; ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= target.width || !m.Admits(x, y)) continue;
      if (!transparent) {
        out[tx] = in[x];
        continue;
      }
      const int sa = in[x].a;
      for (int c = 0; c < 3; ++c)
        ByteOf(out[tx], c) = static_cast<uint8_t>((sa * ByteOf(out[tx], c) + (255 - sa) * ByteOf(in[x], c)) / 255);
      out[tx].a = static_cast<uint8_t>(sa);
    }
  }
}

void WalkHiddenBits(const std::function<uint8_t*(int)>& row, int64_t rowBytes, int height, int64_t streamSize,
                    Distribution distribution, int64_t factor, int64_t start,
                    const std::function<void(uint8_t&, int64_t)>& visit) {
  if (streamSize <= 0) throw HideError(HideError::NoData, "No data");
  const int64_t capacity = rowBytes * height;
  const int64_t bits = streamSize * 8;
  if (start < 0 || (distribution == Distribution::Custom && factor < 1) || rowBytes <= 0)
    throw HideError(HideError::NoSpace, "Out of bitmap space");
  // Factor x Bits in 64 bits: a large factor must not wrap into a small requirement.
  const bool fits = distribution == Distribution::Even ? capacity - start >= bits : (capacity - start) / factor >= bits;
  if (!fits) throw HideError(HideError::NoSpace, "Out of bitmap space");
  const int64_t step = distribution == Distribution::Even ? (capacity - start) / bits : factor;
  int64_t pos = (start / rowBytes) * rowBytes;
  if (pos < start) pos += ((start - pos + step - 1) / step) * step;  // first visited byte at or after Start
  for (int64_t j = 0; j < bits && pos < capacity; ++j, pos += step)
    visit(row(static_cast<int>(pos / rowBytes))[pos % rowBytes], j);
}

void HideBits(const std::function<uint8_t*(int)>& row, int64_t rowBytes, int height, bool import, std::string& data,
              Distribution distribution, int64_t factor, int64_t start) {
  WalkHiddenBits(row, rowBytes, height, static_cast<int64_t>(data.size()), distribution, factor, start,
                 [&](uint8_t& b, int64_t j) {
                   auto& d = reinterpret_cast<uint8_t&>(data[static_cast<size_t>(j / 8)]);
                   const int bit = static_cast<int>(j % 8);
                   if (import)
                     b = static_cast<uint8_t>((b & 0xFE) | ((d >> bit) & 1));
                   else
                     d = static_cast<uint8_t>((d & ~(1 << bit)) | ((b & 1) << bit));
                 });
}

void StretchNearest(const PixelView& source, PixelView target) {
  if (source.Empty() || target.Empty()) return;
  // The source column of each target column is the same for every row, and a target row from the
  // same source row as the one before is a copy of it.
  std::vector<int> column(static_cast<size_t>(target.width));
  for (int x = 0; x < target.width; ++x)
    column[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * source.width / target.width);
  int last = -1;
  for (int y = 0; y < target.height; ++y) {
    const int sy = static_cast<int>(static_cast<int64_t>(y) * source.height / target.height);
    Bgra* out = target.Pixels(y);
    if (sy == last && source.bits != target.bits) {
      std::memcpy(out, target.Pixels(y - 1), static_cast<size_t>(target.width) * sizeof(Bgra));
      continue;
    }
    const Bgra* in = source.Pixels(sy);
    for (int x = 0; x < target.width; ++x) out[x] = in[column[static_cast<size_t>(x)]];
    last = sy;
  }
}

}  // namespace base::fx
