#pragma once
// Text helpers over UTF-8 std::string, with the case rules of the suite's settings and documents
// (ASCII case folding: keys, section names and codes are ASCII).
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, ignoring ASCII case.
int CompareText(std::string_view a, std::string_view b);
std::string Trim(std::string_view s);
// Trim without a copy: the part of s between the blanks and control characters at either end.
std::string_view TrimView(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
bool StartsText(std::string_view prefix, std::string_view s);
bool EndsText(std::string_view suffix, std::string_view s);
// Position of the first match ignoring case, or npos.
size_t FindText(std::string_view haystack, std::string_view needle, size_t from = 0);
// Pattern with each "%s" replaced by Value (a language table's text with its one blank filled in).
std::string Format1(std::string_view Pattern, std::string_view Value);
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
std::vector<std::string> Split(std::string_view s, char sep);

// A byte that continues a UTF-8 sequence (never the first byte of a character).
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Bytes of the first character of s (0 for an empty s).
inline size_t FirstCharLength(std::string_view s) {
  size_t n = s.empty() ? 0 : 1;
  while (n < s.size() && IsUtf8Continuation(s[n])) ++n;
  return n;
}

}  // namespace base
