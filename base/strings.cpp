/*
 * ASCII-only case folding and trimming, case-insensitive search, and plain substitution and
 * splitting over UTF-8 byte strings. Up and Low change only 'a'-'z' and 'A'-'Z', so the bytes of
 * multi-byte characters pass through every function unchanged. CompareText is the comparison that
 * SameText, StartsText, EndsText and FindText build on, and FindText takes FindByte's fast path
 * when a needle starts with a caseless byte.
 */
#include "base/strings.h"

#include <algorithm>

#include "base/text_search.h"

namespace base {
namespace {
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Low(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Compared unsigned, so bytes from 0x80 up (UTF-8 sequences) are never blank, while every control
// character and the space are.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string UpperCase(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), Up);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), Low);
  return r;
}

// Bytes are compared unsigned after upper-casing, so letters sort as capitals: CompareText("a",
// "_") is -1 because 'A' (0x41) is below '_' (0x5F). On a common prefix the shorter string is
// less, so CompareText("ab", "ABC") is -1.
int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(Up(a[i]));
    unsigned char y = static_cast<unsigned char>(Up(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// Delphi's Trim family removes every character up to and including the blank.
std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

bool StartsText(std::string_view prefix, std::string_view s) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool EndsText(std::string_view suffix, std::string_view s) {
  return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

size_t FindText(std::string_view haystack, std::string_view needle, size_t from) {
  if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
  const char first = Up(needle[0]);
  if (first == Low(needle[0])) {
    // A first character without case ('<', a digit) is found by the vector byte search.
    for (size_t i = FindByte(haystack, first, from);
         i != std::string_view::npos && i + needle.size() <= haystack.size(); i = FindByte(haystack, first, i + 1))
      if (SameText(haystack.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
  }
  // A letter may match in either case, so the single-byte search cannot be used here; Up on each
  // byte is a cheap filter before the full SameText.
  for (size_t i = from; i + needle.size() <= haystack.size(); ++i)
    if (Up(haystack[i]) == first && SameText(haystack.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty pattern would be found at pos again and again without pos advancing, so the text is
  // returned as it is.
  if (from.empty()) return std::string(s);
  std::string r;
  size_t pos = 0;
  // Matches are taken left to right without overlap, and the replacement is not searched again:
  // ReplaceAll("aaa", "aa", "b") gives "ba".
  while (true) {
    size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    r.append(s.substr(pos, hit - pos));
    r.append(to);
    pos = hit + from.size();
  }
  r.append(s.substr(pos));
  return r;
}

std::string Format1(std::string_view Pattern, std::string_view Value) { return ReplaceAll(Pattern, "%s", Value); }

// There is always at least one part: an empty s gives one empty string, and "a,,b," gives "a", "",
// "b", "".
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t hit = s.find(sep, start);
    parts.emplace_back(s.substr(start, hit == std::string_view::npos ? std::string_view::npos : hit - start));
    if (hit == std::string_view::npos) break;
    start = hit + 1;
  }
  return parts;
}

}  // namespace base
