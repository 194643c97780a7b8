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
  const size_t last = Text.size() - What.size();  // the last position a match can start at
  const std::string_view rest = What.substr(1);
  for (size_t at = From; at <= last; ++at) {
    at = FindByte(Text.substr(0, last + 1), What[0], at);
    if (at == std::string_view::npos) return at;
    if (Text.substr(at + 1, rest.size()) == rest) return at;
  }
  return std::string_view::npos;
}

}  // namespace base
