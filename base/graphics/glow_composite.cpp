/*
 * Stretches a glow picture over a target by nearest pixel and adds each glow colour times Alpha /
 * 255 to the target's blue, green and red bytes, saturating at 255. A column map is built once per
 * call and each target row picks its glow row the same way. With SSE2, four pixels go at once,
 * read straight along the row when the widths match or gathered through the map otherwise; a
 * scalar loop finishes each row, and does all of it without SSE2.
 */
#include "base/graphics/glow_composite.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base::fx {
namespace {

uint8_t AddScaled(uint8_t d, uint8_t v, int alpha) {
  // Rounded scaling, then clamped: d = 200, v = 255, alpha = 128 gives (32640 + 127) / 255 = 128,
  // so 200 + 128 = 328 becomes 255.
  return static_cast<uint8_t>(std::min(255, d + (v * alpha + 127) / 255));
}

}  // namespace

void AddGlow(PixelView Dest, const PixelView& Glow, uint8_t Alpha) {
  if (Dest.Empty() || Glow.Empty() || Alpha == 0) return;
  // Each target column's glow column is x * Glow.width / Dest.width in 64 bits; a glow 3 wide over
  // a target 6 wide maps to 0, 0, 1, 1, 2, 2.
  std::vector<int> srcX(static_cast<size_t>(Dest.width));
  for (int x = 0; x < Dest.width; ++x)
    srcX[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * Glow.width / Dest.width);
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi16(Alpha);
  const __m128i half = _mm_set1_epi16(127);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);  // the alpha bytes get nothing added
  const __m128i zero = _mm_setzero_si128();
  // A glow as wide as the target is read straight along its rows.
  const bool sameWidth = Glow.width == Dest.width;
  // floor(t / 255) for t = v x Alpha + 127 <= 65152, as (t + 1 + (t >> 8)) >> 8.
  const auto scaled = [&](__m128i v16) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v16, alpha), half);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
  };
#endif
  for (int y = 0; y < Dest.height; ++y) {
    const Bgra* src = Glow.Pixels(static_cast<int>(static_cast<int64_t>(y) * Glow.height / Dest.height));
    Bgra* dst = Dest.Pixels(y);
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: the glow's bytes times Alpha / 255, added with saturation.
    const auto addFour = [&](__m128i glow) {
      const __m128i add = _mm_and_si128(
          _mm_packus_epi16(scaled(_mm_unpacklo_epi8(glow, zero)), scaled(_mm_unpackhi_epi8(glow, zero))), colour);
      __m128i* at = reinterpret_cast<__m128i*>(dst + x);
      _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), add));
    };
    if (sameWidth) {
      for (; x + 4 <= Dest.width; x += 4) addFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)));
    } else {
      for (; x + 4 <= Dest.width; x += 4) {
        uint32_t g[4];
        // memcpy copies each mapped pixel without alignment needs, and g[0] goes in the lowest
        // lane so the four stay in row order.
        for (int k = 0; k < 4; ++k) std::memcpy(&g[k], &src[srcX[static_cast<size_t>(x + k)]], 4);
        addFour(_mm_set_epi32(static_cast<int>(g[3]), static_cast<int>(g[2]), static_cast<int>(g[1]),
                              static_cast<int>(g[0])));
      }
    }
#endif
    for (; x < Dest.width; ++x) {
      const Bgra& s = src[srcX[static_cast<size_t>(x)]];
      dst[x].b = AddScaled(dst[x].b, s.b, Alpha);
      dst[x].g = AddScaled(dst[x].g, s.g, Alpha);
      dst[x].r = AddScaled(dst[x].r, s.r, Alpha);
    }
  }
}

}  // namespace base::fx
