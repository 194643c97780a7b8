#include "providers/nws/nws_text.h"

#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BRISA_WIDE_ANSWER_SCAN 1
#endif

#include "base/cpu_features.h"
#include "base/numbers.h"
#include "service/plausible_values.h"
#include "base/strings.h"
#include "base/text_search.h"

namespace nws {
namespace {

// Entities of the worded forecast and the Windows-1252 characters they stand for (the same code
// points in Unicode), replaced in this order.
struct Entity {
  std::string_view Name;
  std::string_view Utf8;
};
constexpr Entity kEntities[] = {
    {"&nbsp;", " "},        {"&Aacute;", "\u00C1"}, {"&aacute;", "\u00E1"}, {"&Eacute;", "\u00C9"},
    {"&eacute;", "\u00E9"}, {"&Iacute;", "\u00CD"}, {"&iacute;", "\u00ED"}, {"&Oacute;", "\u00D3"},
    {"&oacute;", "\u00F3"}, {"&Ntilde;", "\u00D1"}, {"&ntilde;", "\u00F1"}, {"&Uacute;", "\u00DA"},
    {"&uacute;", "\u00FA"}, {"&Uuml;", "\u00DC"},   {"&uuml;", "\u00FC"},   {"&iexcl;", "\u00A1"},
    {"&ordf;", "\u00AA"},   {"&iquest;", "\u00BF"}, {"&ordm;", "\u00BA"},
};

// The text from Skip characters after the start of Marker up to the next line feed; empty when
// the marker is missing or the text ends first.
std::string FaultPart(std::string_view Text, std::string_view Marker, size_t Skip) {
  const size_t at = Text.find(Marker);
  if (at == std::string_view::npos || at + Skip >= Text.size()) return {};
  const size_t from = at + Skip;
  const size_t end = Text.find('\n', from);
  return std::string(Text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
}

constexpr std::string_view kSummaryMark = "ummary";
// A bare "<" of a summary line and the words it becomes.
constexpr std::string_view kBare = "< ", kWords = "less than";
constexpr std::string_view kCapPrefix = "cap:";

// Moves N bytes to a lower address (the two ranges may overlap), sixteen at a time: the pieces
// between the markers of an alert index are short and many, and a call of the C library's
// memmove for each costs more than the move, most of all under Wine.
void MoveLeft(char* To, const char* From, size_t N) {
  size_t i = 0;
#if defined(__SSE2__)
  if (N >= 16) {
    // The last sixteen are read before anything is written, and written last: that store may
    // overlap the one before it, so no piece ends in single bytes.
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + N - 16));
    for (; i + 16 <= N; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(To + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To + N - 16), last);
    return;
  }
#endif
  // Eight at a time through a register: read whole before written, as the ranges may overlap.
  for (; i + 8 <= N; i += 8) {
    uint64_t word;
    std::memcpy(&word, From + i, 8);
    std::memcpy(To + i, &word, 8);
  }
  for (; i < N; ++i) To[i] = From[i];
}

// An answer whose first 80 characters hold "html" (any case) is an error page. Setting the bit of
// lower case gives a letter's small form and no other byte the same: the four are compared
// straight, which every answer pays for.
bool HasHtmlHead(std::string_view Text) {
  const std::string_view head = Text.substr(0, 80);
  const auto at = [&](size_t i) {
    return (head[i] | 0x20) == 'h' && (head[i + 1] | 0x20) == 't' && (head[i + 2] | 0x20) == 'm' &&
           (head[i + 3] | 0x20) == 'l';
  };
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen places at a time stop only at an "h".
  const __m128i lower = _mm_set1_epi8(0x20), h = _mm_set1_epi8('h');
  for (; i + 3 + 16 <= head.size(); i += 16) {
    const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(head.data() + i)), lower);
    for (unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, h))); hits; hits &= hits - 1)
      if (at(i + static_cast<size_t>(std::countr_zero(hits)))) return true;
  }
#endif
  for (; i + 4 <= head.size(); ++i)
    if (at(i)) return true;
  return false;
}

// The entity Text names at its start, or null.
const Entity* EntityAt(std::string_view Text) {
  for (const Entity& e : kEntities)
    if (Text.substr(0, e.Name.size()) == e.Name) return &e;
  return nullptr;
}

// Where the line of a summary mark at Hit needs its bare "<" rewritten (the position of its first
// "< "), or npos; End is set to the end of the line (its line feed, or the end of the text).
size_t LessThanToFix(std::string_view Text, size_t Hit, size_t& End) {
  const size_t begin = Hit == 0 ? 0 : Text.rfind('\n', Hit - 1) + 1;  // npos + 1 is 0
  End = base::FindByte(Text, '\n', Hit);
  if (End == std::string::npos) End = Text.size();
  // Forward searches go through FindByte: an alert index has hundreds of long summary lines.
  const std::string_view line = Text.substr(begin, End - begin);
  const size_t q1 = base::FindByte(line, '"');
  if (q1 == std::string_view::npos) return std::string::npos;
  const size_t q2 = line.rfind('"');
  size_t lt = base::FindByte(line, '<');
  if (lt != std::string_view::npos) lt = base::FindByte(line, '<', lt + 1);
  if (lt == std::string_view::npos || !(q1 < q2 && q1 < lt && lt < q2)) return std::string::npos;
  const size_t bare = base::FindBytes(line, kBare);
  return bare == std::string_view::npos ? std::string::npos : begin + bare;
}

// What one scan of an answer found: the places to clean, or a fault marker.
struct TAnswerScan {
  std::vector<size_t> Fixes;     // each "< " to become "less than"
  std::vector<size_t> Removals;  // each "&" that may start an entity, and each "cap:" to drop
  bool Fault = false;
  // Every byte is ASCII (told only when there is no fault: the scan stops at its marker).
  bool Ascii = false;
};

// Looks at one place whose bytes may start a marker; false once a fault marker is found.
class TAnswerScanner {
public:
  TAnswerScanner(std::string_view Text, bool Caps, TAnswerScan& Out) : text_(Text), caps_(Caps), out_(Out) {}

  bool Visit(size_t At) {
    const std::string_view rest = text_.substr(At);
    switch (rest[0]) {
      case '&': Remove(At); break;
      case 'c':
        if (caps_ && rest.starts_with(kCapPrefix)) Remove(At);
        break;
      case 'u':
        // A line is looked at once, at its first mark.
        if (At >= lineDone_ && rest.starts_with(kSummaryMark)) {
          const size_t fix = LessThanToFix(text_, At, lineDone_);
          if (fix != std::string::npos) out_.Fixes.push_back(fix);
        }
        break;
      case 'f':
        if (rest.starts_with("faultcode") || rest.starts_with("faultstring")) {
          out_.Fault = true;
          return false;
        }
        break;
    }
    return true;
  }

private:
  // Most answers have nothing to remove: room is made at the first place.
  void Remove(size_t At) {
    if (out_.Removals.capacity() == 0) out_.Removals.reserve(64);
    out_.Removals.push_back(At);
  }

  std::string_view text_;
  bool caps_;
  TAnswerScan& out_;
  size_t lineDone_ = 0;
};

#if defined(BRISA_WIDE_ANSWER_SCAN)
// The candidates among 32 places (a bit for each), and the places' bytes into High. Built with
// AVX2, for ScanWide only; the "cap:" marker is looked for only in an alert index, so an answer
// of another kind does without its comparisons.
template <bool Caps>
__attribute__((target("avx2"), always_inline)) inline uint32_t WideMarks(const char* at, __m256i& high) {
  const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  const __m256i b3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 3));
  high = _mm256_or_si256(high, b0);
  __m256i m = _mm256_cmpeq_epi8(b0, _mm256_set1_epi8('&'));
  if constexpr (Caps)
    m = _mm256_or_si256(m, _mm256_and_si256(_mm256_cmpeq_epi8(b0, _mm256_set1_epi8('c')),
                                            _mm256_cmpeq_epi8(b3, _mm256_set1_epi8(':'))));
  const __m256i um =
      _mm256_and_si256(_mm256_cmpeq_epi8(b0, _mm256_set1_epi8('u')), _mm256_cmpeq_epi8(b1, _mm256_set1_epi8('m')));
  m = _mm256_or_si256(m, _mm256_and_si256(um, _mm256_cmpeq_epi8(b3, _mm256_set1_epi8('a'))));
  const __m256i fa =
      _mm256_and_si256(_mm256_cmpeq_epi8(b0, _mm256_set1_epi8('f')), _mm256_cmpeq_epi8(b1, _mm256_set1_epi8('a')));
  m = _mm256_or_si256(m, _mm256_and_si256(fa, _mm256_cmpeq_epi8(b3, _mm256_set1_epi8('l'))));
  return static_cast<uint32_t>(_mm256_movemask_epi8(m));
}

// The vector loop of ScanAnswer with 256-bit registers, 64 places at a time, for processors that
// run AVX2 (only this function is compiled for it): the same candidates in the same order. Returns
// where it stopped, the rest being left to the narrower loops, or npos after a fault marker. Most
// stretches of 64 hold no candidate: they cost the comparisons and one test.
template <bool Caps>
__attribute__((target("avx2"))) size_t ScanWide(const char* data, size_t size, TAnswerScanner& scanner,
                                                bool& nonAscii) {
  __m256i high = _mm256_setzero_si256();  // the bytes' top bits
  size_t i = 0;
  for (; i + 3 + 64 <= size; i += 64) {
    uint64_t hits = WideMarks<Caps>(data + i, high) | uint64_t{WideMarks<Caps>(data + i + 32, high)} << 32;
    for (; hits; hits &= hits - 1)
      if (!scanner.Visit(i + static_cast<size_t>(std::countr_zero(hits)))) return std::string_view::npos;
  }
  nonAscii = _mm256_movemask_epi8(high) != 0;
  return i;
}
#endif

TAnswerScan ScanAnswer(std::string_view Text, bool Caps) {
  TAnswerScan scan;
  TAnswerScanner scanner(Text, Caps, scan);
  const char* const data = Text.data();
  const size_t size = Text.size();
  size_t i = 0;
  bool nonAscii = false;
#if defined(BRISA_WIDE_ANSWER_SCAN)
  if (base::Avx2Usable()) {
    i = Caps ? ScanWide<true>(data, size, scanner, nonAscii) : ScanWide<false>(data, size, scanner, nonAscii);
    if (i == std::string_view::npos) return scan;
  }
#endif
#if defined(__SSE2__)
  // Sixteen places at a time; a place is a candidate when its first bytes match a marker's ("&";
  // "c" and the fourth ":" of "cap:"; "u", "m" and the fourth "a" of "ummary"; "f", "a" and the
  // fourth "l" of "fault"), so that words stop the scan rarely: a stop is a branch the processor
  // cannot foresee.
  const __m128i amp = _mm_set1_epi8('&'), c = _mm_set1_epi8('c'), colon = _mm_set1_epi8(':');
  const __m128i u = _mm_set1_epi8('u'), a = _mm_set1_epi8('a'), f = _mm_set1_epi8('f'), l = _mm_set1_epi8('l');
  const __m128i mm = _mm_set1_epi8('m');
  const __m128i capMask = _mm_set1_epi8(Caps ? -1 : 0);
  __m128i high = _mm_setzero_si128();
  for (; i + 3 + 16 <= size; i += 16) {
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
    const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 3));
    high = _mm_or_si128(high, b0);
    __m128i m = _mm_cmpeq_epi8(b0, amp);
    m = _mm_or_si128(m, _mm_and_si128(capMask, _mm_and_si128(_mm_cmpeq_epi8(b0, c), _mm_cmpeq_epi8(b3, colon))));
    m = _mm_or_si128(
        m, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, u), _mm_cmpeq_epi8(b1, mm)), _mm_cmpeq_epi8(b3, a)));
    m = _mm_or_si128(m,
                     _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, f), _mm_cmpeq_epi8(b1, a)), _mm_cmpeq_epi8(b3, l)));
    for (unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(m)); hits; hits &= hits - 1)
      if (!scanner.Visit(i + static_cast<size_t>(std::countr_zero(hits)))) return scan;
  }
  nonAscii = nonAscii || _mm_movemask_epi8(high) != 0;
#endif
  for (; i < size; ++i) {
    const char ch = data[i];
    nonAscii = nonAscii || (static_cast<unsigned char>(ch) & 0x80) != 0;
    if ((ch == '&' || ch == 'c' || ch == 'u' || ch == 'f') && !scanner.Visit(i)) return scan;
  }
  scan.Ascii = !nonAscii;
  return scan;
}

// Replaces the entity or drops the "cap:" at each of Places (ascending, each an "&" or the start
// of a "cap:"), in one pass from left to right that writes behind the reading position; a place
// inside what an earlier one took is passed over. The replacements hold no "&", ";" or letter, so
// none can form a name with what follows: the result is the same as replacing each entity over
// the whole text in turn and then every "cap:".
void ReplaceAtPlaces(std::string& Text, const std::vector<size_t>& Places) {
  char* const data = Text.data();
  const size_t size = Text.size();
  size_t read = 0, write = 0;
  for (const size_t at : Places) {
    if (at < read) continue;
    if (write != read) MoveLeft(data + write, data + read, at - read);
    write += at - read;
    read = at;
    if (data[at] != '&') {
      read += kCapPrefix.size();
    } else if (const Entity* e = EntityAt(std::string_view(data + at, size - at))) {
      e->Utf8.copy(data + write, e->Utf8.size());
      write += e->Utf8.size();
      read += e->Name.size();
    } else {
      data[write++] = data[read++];  // an ampersand of no entity of ours stays
    }
  }
  if (write != read) {
    MoveLeft(data + write, data + read, size - read);
    Text.resize(write + size - read);
  }
}

}  // namespace

void FixLessThan(std::string& Text) {
  size_t from = 0;
  for (size_t hit; (hit = base::FindBytes(Text, kSummaryMark, from)) != std::string::npos;) {
    size_t end = 0;
    const size_t bare = LessThanToFix(Text, hit, end);
    if (bare != std::string::npos) {
      Text.replace(bare, kBare.size(), kWords);
      end += kWords.size() - kBare.size();
    }
    from = end;
  }
}

void ReplaceHtmlEntities(std::string& Text, bool RemoveCapPrefixes) {
  std::vector<size_t> places;
  size_t amp = base::FindByte(Text, '&');
  size_t cap = RemoveCapPrefixes ? base::FindBytes(Text, kCapPrefix) : std::string::npos;
  while (amp != std::string::npos || cap != std::string::npos) {
    if (amp < cap) {
      places.push_back(amp);
      amp = base::FindByte(Text, '&', amp + 1);
    } else {
      places.push_back(cap);
      cap = base::FindBytes(Text, kCapPrefix, cap + kCapPrefix.size());
    }
  }
  ReplaceAtPlaces(Text, places);
}

TAnswerKind ClassifyAnswer(std::string_view Text, TFaultInfo* Fault) {
  const bool fault = base::FindBytes(Text, "faultcode") != std::string_view::npos ||
                     base::FindBytes(Text, "faultstring") != std::string_view::npos;
  if (!fault) return HasHtmlHead(Text) ? TAnswerKind::HtmlPage : TAnswerKind::Document;
  if (Fault) {
    Fault->Code = FaultPart(Text, "faultcode", 14);
    Fault->Reason = FaultPart(Text, "faultstring", 16);
    Fault->Value = FaultPart(Text, "soapVal", 12);
  }
  return TAnswerKind::Fault;
}

namespace {

// CleanAnswer once the scan found no fault.
TAnswerKind CleanScanned(std::string& Text, TAnswerScan& scan) {
  // The rewritten "<" are few: each moves the rest of the text, and the places found after it.
  constexpr size_t kLonger = kWords.size() - kBare.size();
  size_t fixed = 0;
  for (const size_t at : scan.Fixes) Text.replace(at + fixed++ * kLonger, kBare.size(), kWords);
  if (HasHtmlHead(Text)) return TAnswerKind::HtmlPage;
  if (!scan.Fixes.empty()) {
    size_t before = 0;
    for (size_t& at : scan.Removals) {
      while (before < scan.Fixes.size() && scan.Fixes[before] < at) ++before;
      at += before * kLonger;
    }
  }
  // No marker lies inside a rewritten "<" and "less than" forms none: the result is
  // ReplaceHtmlEntities's.
  ReplaceAtPlaces(Text, scan.Removals);
  return TAnswerKind::Document;
}

}  // namespace

TAnswerKind CleanAnswer(std::string& Text, bool RemoveCapPrefixes, TFaultInfo* Fault) {
  TAnswerScan scan = ScanAnswer(Text, RemoveCapPrefixes);
  if (scan.Fault) {
    // Rare: the fault's parts are read from the text as the "<" fix leaves it.
    FixLessThan(Text);
    return ClassifyAnswer(Text, Fault);
  }
  return CleanScanned(Text, scan);
}

std::optional<TAnswerKind> CleanAsciiAnswer(std::string& Text, bool RemoveCapPrefixes) {
  TAnswerScan scan = ScanAnswer(Text, RemoveCapPrefixes);
  if (scan.Fault || !scan.Ascii) return std::nullopt;
  return CleanScanned(Text, scan);
}

std::string FaultMessage(const TFaultInfo& Fault) {
  return "Fault from " + Fault.Code + "\nReason: " + Fault.Reason + "\nValue: " + Fault.Value;
}

std::string DewPointInScale(std::string_view DewpointString, std::string_view CelsiusText, bool Metric) {
  if (!Metric) {
    // "69.1 F (20.6 C)": the Fahrenheit figure in front is what is shown, and it is checked.
    const std::string text = base::Trim(DewpointString);
    const std::string figure = text.substr(0, text.find(' '));
    return service::PlausibleText(figure, service::PlausibleFahrenheit) ? text : std::string();
  }
  const auto Celsius = [](std::string_view Text) {
    const std::optional<double> value = base::TryStrToFloat(base::Trim(Text));
    return value && service::PlausibleTemperature(*value, true);
  };
  // "69.1 F (20.6 C)": the bracketed part when it is a Celsius figure.
  const size_t open = DewpointString.find('(');
  const size_t close = DewpointString.find(')', open == std::string_view::npos ? 0 : open);
  if (open != std::string_view::npos && close != std::string_view::npos) {
    const std::string inner = base::Trim(DewpointString.substr(open + 1, close - open - 1));
    if (inner.size() > 2 && inner.ends_with(" C") && Celsius(inner.substr(0, inner.size() - 2))) return inner;
  }
  const std::string value = base::Trim(CelsiusText);
  if (Celsius(value)) return value + " C";
  return {};
}

}  // namespace nws
