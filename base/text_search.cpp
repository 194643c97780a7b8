#include "base/text_search.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {

size_t FindByte(std::string_view Text, char C, size_t From) {
  if (From >= Text.size()) return std::string_view::npos;
  const char* const data = Text.data();
  const size_t size = Text.size();
  size_t i = From;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(C);
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
    if (hits) return i + static_cast<size_t>(std::countr_zero(hits));
  }
#endif
  for (; i < size; ++i)
    if (data[i] == C) return i;
  return std::string_view::npos;
}

size_t FindBytes(std::string_view Text, std::string_view What, size_t From) {
  if (What.empty()) return From <= Text.size() ? From : std::string_view::npos;
  if (From >= Text.size() || Text.size() - From < What.size()) return std::string_view::npos;
  if (What.size() == 1) return FindByte(Text, What[0], From);
  const char* const data = Text.data();
  const size_t size = Text.size(), n = What.size();
  const size_t last = size - n;  // the last position a match can start at
  const std::string_view middle = What.substr(1, n - 2);
  size_t i = From;
#if defined(__SSE2__)
  // Sixteen places at a time, each a candidate only when both its first and its last byte match:
  // a letter as common as the first one of "faultcode" or "cap:" then stops the scan rarely.
  const __m128i first = _mm_set1_epi8(What[0]), final = _mm_set1_epi8(What[n - 1]);
  for (; i + n - 1 + 16 <= size; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1));
    unsigned hits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final))));
    for (; hits; hits &= hits - 1) {
      const size_t at = i + static_cast<size_t>(std::countr_zero(hits));
      if (std::string_view(data + at + 1, n - 2) == middle) return at;
    }
  }
#endif
  for (; i <= last; ++i)
    if (data[i] == What[0] && data[i + n - 1] == What[n - 1] && std::string_view(data + i + 1, n - 2) == middle)
      return i;
  return std::string_view::npos;
}

}  // namespace base
