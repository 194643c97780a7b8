#include "base/graphics/pixel_blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {
namespace {

// x / 255 for every x below 65535, without a division.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t Word(const Bgra& p) {
  uint32_t w;
  std::memcpy(&w, &p, 4);
  return w;
}

// One pixel by the alpha k. The alpha channel is the colour formula with the source's value taken
// as 255 and no rounding term: (255*k + d*(255-k)) / 255 = k + d*(255-k)/255. Every term stays
// below 65536, so sixteen bits a channel hold it.
inline void BlendOne(uint8_t* d, const uint8_t* s, uint32_t k) {
  for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Div255(s[c] * k + d[c] * (255u - k) + 127));
  d[3] = static_cast<uint8_t>(Div255(255u * k + d[3] * (255u - k)));
}

// Whether a pixel is drawn by the keyed rule: not clear, and not of the colour key (alpha left out).
inline bool Drawn(uint32_t s, uint32_t key) { return (s >> 24) != 0 && (s & 0x00FFFFFFu) != key; }

#if defined(__SSE2__)
// Four pixels' lanes all ones where the pixel is left out by the keyed rule (clear, or of the
// colour in each lane of keys), zero where it draws.
inline __m128i LeftOut(__m128i src, __m128i keys) {
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF), alphaLanes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(src, colour), keys),
                      _mm_cmpeq_epi32(_mm_and_si128(src, alphaLanes), _mm_setzero_si128()));
}

// Two pixels' channels as sixteen-bit lanes: (v*k + d*(255-k) + bias) / 255.
inline __m128i BlendLanes(__m128i v, __m128i d, __m128i k) {
  const __m128i k255 = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
  const __m128i bias = _mm_set_epi16(0, 127, 127, 127, 0, 127, 127, 127);  // none on the alpha lane
  const __m128i t =
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(v, k), _mm_mullo_epi16(d, _mm_sub_epi16(k255, k))), bias);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
}
#endif

}  // namespace

void BlendRow(Bgra* Dest, const Bgra* Source, const uint8_t* Alpha, int Count) {
  uint8_t* d = reinterpret_cast<uint8_t*>(Dest);
  const uint8_t* s = reinterpret_cast<const uint8_t*>(Source);
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time; four that are all clear are left, four all opaque copied.
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= Count; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
    __m128i k01, k23;  // the alphas, each on its pixel's four sixteen-bit lanes
    if (Alpha) {
      uint32_t packed;
      std::memcpy(&packed, Alpha + x, 4);
      if (packed == 0) continue;
      if (packed == 0xFFFFFFFFu) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_or_si128(src, alphaLanes));
        continue;
      }
      __m128i k = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(packed)), zero);
      k = _mm_unpacklo_epi16(k, k);
      k01 = _mm_unpacklo_epi32(k, k);
      k23 = _mm_unpackhi_epi32(k, k);
    } else {
      const __m128i a = _mm_and_si128(src, alphaLanes);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaLanes)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), src);
        continue;
      }
      const __m128i lo = _mm_unpacklo_epi8(src, zero), hi = _mm_unpackhi_epi8(src, zero);
      k01 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
      k23 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
    }
    const __m128i v = _mm_or_si128(src, alphaLanes);  // the alpha lane blends 255
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
    const __m128i lo = BlendLanes(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(dst, zero), k01);
    const __m128i hi = BlendLanes(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(dst, zero), k23);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < Count; ++x) {
    const uint32_t k = Alpha ? Alpha[x] : s[4 * x + 3];
    if (k != 0) BlendOne(d + 4 * x, s + 4 * x, k);
  }
}

void DrawKeyedRow(Bgra* Dest, const Bgra* Source, Bgra Key, int Count) {
  const uint32_t key = Word(Key) & 0x00FFFFFFu;
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time: four that are all left out are not even read from Dest.
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  const __m128i alphaLanes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= Count; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + x));
    const __m128i out = LeftOut(src, keys);
    const int left = _mm_movemask_epi8(out);
    if (left == 0xFFFF) continue;
    __m128i taken = _mm_or_si128(src, alphaLanes);
    if (left != 0) {
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dest + x));
      taken = _mm_or_si128(_mm_and_si128(out, dst), _mm_andnot_si128(out, taken));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + x), taken);
  }
#endif
  for (; x < Count; ++x) {
    const uint32_t s = Word(Source[x]);
    if (Drawn(s, key)) {
      const uint32_t w = s | 0xFF000000u;
      std::memcpy(static_cast<void*>(Dest + x), &w, 4);
    }
  }
}

uint64_t DrawnPixels(const Bgra* Source, const Bgra* Key, int Count) {
  // Without a key the colour is compared with one no pixel has (a bit above the colour's).
  const uint32_t key = Key ? Word(*Key) & 0x00FFFFFFu : 0x01000000u;
  uint64_t drawn = 0;
  int x = 0;
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  for (; x + 4 <= Count; x += 4) {
    const __m128i out = LeftOut(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + x)), keys);
    drawn |= uint64_t{~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(out))) & 0xFu} << x;
  }
#endif
  for (; x < Count; ++x) drawn |= uint64_t{Drawn(Word(Source[x]), key)} << x;
  return drawn;
}

void BlendKeyAlphaRow(Bgra* Dest, const Bgra* Source, Bgra Key, uint8_t KeyAlpha, uint8_t OtherAlpha, int Count) {
  const uint32_t key = Word(Key) & 0x00FFFFFFu;
  uint8_t* d = reinterpret_cast<uint8_t*>(Dest);
  const uint8_t* s = reinterpret_cast<const uint8_t*>(Source);
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each pixel's opacity on its four bytes; as in BlendRow, four all clear
  // are left and four all opaque copied.
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(static_cast<char>(0xFF));
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key)), colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i alphaLanes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i keyK = _mm_set1_epi8(static_cast<char>(KeyAlpha)),
                otherK = _mm_set1_epi8(static_cast<char>(OtherAlpha));
  for (; x + 4 <= Count; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
    const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(src, colour), keys);
    const __m128i k = _mm_or_si128(_mm_and_si128(isKey, keyK), _mm_andnot_si128(isKey, otherK));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(k, zero)) == 0xFFFF) continue;
    const __m128i v = _mm_or_si128(src, alphaLanes);  // the alpha lane blends 255
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(k, ones)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), v);
      continue;
    }
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * x));
    const __m128i lo = BlendLanes(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(k, zero));
    const __m128i hi = BlendLanes(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(k, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < Count; ++x) {
    const uint32_t k = (Word(Source[x]) & 0x00FFFFFFu) == key ? KeyAlpha : OtherAlpha;
    if (k != 0) BlendOne(d + 4 * x, s + 4 * x, k);
  }
}

}  // namespace base
