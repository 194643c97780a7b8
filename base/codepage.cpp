/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, and holds the program-wide ANSI codec. The
 * scanners share AsciiRunEnd to skip ASCII quickly and Utf8SequenceLength to check each multi-byte
 * sequence. A byte that fails the check is mapped through From1252, so mixed input is converted
 * rather than rejected. One global pointer selects the ANSI codec: AnsiCodec falls back to the
 * built-in 1252 codec while it is null, and TAnsiCodecScope puts the previous pointer back when it
 * ends.
 */
#include "base/codepage.h"

#include <cstdint>
#include <cstring>

namespace base {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80 to 0x9F differ from Latin-1. Every other byte is its own code point, e.g. 0xE9 gives
// U+00E9.
char32_t From1252(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kHigh1252[b - 0x80];
  return b;
}

// The end of the run of ASCII bytes that starts at i, 32 and then eight bytes at a time where it
// can (whole documents are checked before every parse).
size_t AsciiRunEnd(std::string_view s, size_t i) {
  // Any byte with its top bit set shows in the OR of the four words. memcpy reads them without
  // alignment demands. After a break, the 8-byte and single-byte loops find the exact byte: with
  // 40 ASCII bytes then 0xC3, the loops stop at 32, then 40, and 40 is returned.
  while (i + 32 <= s.size()) {
    uint64_t w[4];
    std::memcpy(w, s.data() + i, 32);
    if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) break;
    i += 32;
  }
  while (i + 8 <= s.size()) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
    i += 8;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return 1;
  size_t n;
  char32_t cp;
  // Lead bytes 0xC0, 0xC1 and those above 0xF4 fall to the else branch. That is why only three-
  // and four-byte overlong forms need the later check.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid, so its lead byte is read as
  // Windows-1252.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const unsigned char c = at(i + k);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // E0 80 80 decodes to 0 and is rejected here. F4 90 80 80 decodes to 0x110000 and is rejected by
  // the next line.
  if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;  // overlong
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

char16_t Utf16Unit(std::string_view bytes, size_t k, bool bigEndian) {
  const auto a = static_cast<unsigned char>(bytes[k]);
  const auto b = static_cast<unsigned char>(bytes[k + 1]);
  // The caller must leave two bytes from k onwards.
  return bigEndian ? static_cast<char16_t>(a << 8 | b) : static_cast<char16_t>(b << 8 | a);
}

void AppendUtf16(std::string& out, char16_t unit, bool bigEndian) {
  const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
  out += bigEndian ? hi : lo;
  out += bigEndian ? lo : hi;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Each high byte grows to two or three bytes, hence the extra eighth.
  out.reserve(bytes.size() + bytes.size() / 8);
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t j = AsciiRunEnd(bytes, i);
    out.append(bytes.data() + i, j - i);
    // When j equals the size, i moves one past it, which also ends the loop.
    if (j < bytes.size()) AppendUtf8(out, From1252(static_cast<unsigned char>(bytes[j])));
    i = j + 1;
  }
  return out;
}

std::string Utf8WithWindows1252Fallback(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    // Runs of ASCII are the common case: copy them in one go.
    const size_t j = AsciiRunEnd(bytes, i);
    out.append(bytes.data() + i, j - i);
    i = j;
    if (i >= bytes.size()) break;
    const size_t n = Utf8SequenceLength(bytes, i);
    // Only the one bad byte is taken as 1252, so the next byte can still start a valid sequence.
    // For example, "\xE9t" gives "é" then "t".
    if (n == 0) {
      AppendUtf8(out, From1252(static_cast<unsigned char>(bytes[i])));
      ++i;
    } else {
      out.append(bytes.data() + i, n);
      i += n;
    }
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t j = AsciiRunEnd(text, i);
    out.append(text.data() + i, j - i);
    i = j;
    if (i >= text.size()) break;
    const size_t n = Utf8SequenceLength(text, i);
    if (n == 0) {
      // An invalid byte is copied unchanged, being taken as a 1252 character already.
      out += text[i];
      ++i;
      continue;
    }
    // The sequence was validated above, so its code point is rebuilt without checks.
    char32_t cp = static_cast<unsigned char>(text[i]) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    char byte = '?';
    // U+00A0 to U+00FF map to the same byte. Anything else is looked up in the table: U+20AC gives
    // 0x80, while U+4E2D stays "?".
    if (cp >= 0xA0 && cp <= 0xFF) {
      byte = static_cast<char>(cp);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kHigh1252[k] == cp) byte = static_cast<char>(0x80 + k);
    }
    out += byte;
  }
  return out;
}

bool IsAscii(std::string_view bytes) { return AsciiRunEnd(bytes, 0) == bytes.size(); }

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    i = AsciiRunEnd(bytes, i);
    if (i >= bytes.size()) break;
    const size_t n = Utf8SequenceLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  const auto unit = [&](size_t k) { return Utf16Unit(bytes, k, bigEndian); };
  const size_t units = bytes.size() / 2;
  for (size_t k = 0; k < units; ++k) {
    const char16_t u = unit(2 * k);
    // A high surrogate followed by a low one is combined, e.g. D83D DE00 gives U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
      const char16_t v = unit(2 * (k + 1));
      if (v >= 0xDC00 && v <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (v - 0xDC00));
        ++k;
        continue;
      }
    }
    // A lone surrogate becomes U+FFFD. An odd last byte is never read, since units rounds down.
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  return out;
}

bool IsValidUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2) return false;
  const size_t units = bytes.size() / 2;
  for (size_t k = 0; k < units; ++k) {
    const char16_t u = Utf16Unit(bytes, 2 * k, bigEndian);
    if (u < 0xD800 || u > 0xDFFF) continue;
    // A low surrogate first, or a high surrogate as the last unit, is invalid.
    if (u > 0xDBFF || k + 1 >= units) return false;
    const char16_t v = Utf16Unit(bytes, 2 * (k + 1), bigEndian);
    if (v < 0xDC00 || v > 0xDFFF) return false;
    ++k;
  }
  return true;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = Utf8SequenceLength(text, i);
    char32_t cp;
    if (n == 0) {
      cp = From1252(static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      // Here the mask for n == 1 keeps ASCII bytes as they are.
      cp = static_cast<unsigned char>(text[i]) & (n == 1 ? 0x7F : n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      i += n;
    }
    if (cp < 0x10000) {
      AppendUtf16(out, static_cast<char16_t>(cp), bigEndian);
    } else {
      // For U+1F600: minus 0x10000 gives 0xF600. Shifted right by 10 it gives 0x3D, so D83D;
      // masked with 0x3FF it gives 0x200, so DE00.
      cp -= 0x10000;
      AppendUtf16(out, static_cast<char16_t>(0xD800 + (cp >> 10)), bigEndian);
      AppendUtf16(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), bigEndian);
    }
  }
  return out;
}

namespace {

class TWindows1252Codec : public IAnsiCodec {
public:
  std::string ToUtf8(std::string_view Bytes) const override { return Windows1252ToUtf8(Bytes); }
  std::string FromUtf8(std::string_view Text) const override { return Utf8ToWindows1252(Text); }
};

// Null until SetAnsiCodec or a TAnsiCodecScope installs a codec; AnsiCodec then uses the 1252
// codec.
const IAnsiCodec* g_ansiCodec = nullptr;

}  // namespace

const IAnsiCodec& Windows1252Codec() {
  static const TWindows1252Codec codec;
  return codec;
}

const IAnsiCodec& AnsiCodec() { return g_ansiCodec ? *g_ansiCodec : Windows1252Codec(); }

void SetAnsiCodec(const IAnsiCodec& Codec) { g_ansiCodec = &Codec; }

// The saved pointer may be null, and the destructor restores it. Scopes therefore have to end in
// the reverse order of their creation.
TAnsiCodecScope::TAnsiCodecScope(const IAnsiCodec& Codec) : previous_(g_ansiCodec) { g_ansiCodec = &Codec; }

TAnsiCodecScope::~TAnsiCodecScope() { g_ansiCodec = previous_; }

}  // namespace base
