#include "base/text_pages.h"

#include <algorithm>

namespace base {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t NextCodePoint(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && IsContinuation(s[i])) ++i;
  return i;
}

// Longest prefix of whole characters that fits; at least one character so that rows advance.
size_t FittingPrefix(std::string_view s, int width, const TTextMeasure& measure) {
  size_t fit = NextCodePoint(s, 0);
  for (size_t i = fit; i < s.size();) {
    const size_t next = NextCodePoint(s, i);
    if (measure(s.substr(0, next)) > width) break;
    fit = next;
    i = next;
  }
  return fit;
}

void WrapLine(std::string_view line, int width, const TTextMeasure& measure, std::vector<std::string>& rows) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) {
    rows.emplace_back();
    return;
  }
  bool first = true;
  while (!line.empty()) {
    if (!first) {
      // A continuation row does not start with the blanks the break fell on.
      const size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
    }
    first = false;
    if (measure(line) <= width) {
      rows.emplace_back(line);
      break;
    }
    size_t cut = std::string_view::npos;
    for (size_t p = line.find(' ', 1); p != std::string_view::npos; p = line.find(' ', p + 1)) {
      if (line[p - 1] == ' ') continue;  // breaks fall after a word, not inside a run of blanks
      if (measure(line.substr(0, p)) > width) break;
      cut = p;
    }
    if (cut == std::string_view::npos) cut = FittingPrefix(line, width, measure);
    rows.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
  }
}

}  // namespace

std::vector<std::string> WrapRows(const std::vector<std::string>& Lines, int Width, const TTextMeasure& Measure) {
  std::vector<std::string> rows;
  for (const std::string& line : Lines) WrapLine(line, Width, Measure, rows);
  return rows;
}

std::vector<std::vector<std::string>> SplitPages(const std::vector<std::string>& Rows, int RowsPerPage) {
  const size_t per = static_cast<size_t>(std::max(1, RowsPerPage));
  std::vector<std::vector<std::string>> pages;
  for (size_t i = 0; i < Rows.size(); i += per)
    pages.emplace_back(Rows.begin() + i, Rows.begin() + std::min(Rows.size(), i + per));
  // Blank rows after the text would print a blank sheet of paper: such pages are not made.
  const auto blank = [](const std::string& row) { return row.find_first_not_of(" \t") == std::string::npos; };
  while (pages.size() > 1 && std::all_of(pages.back().begin(), pages.back().end(), blank)) pages.pop_back();
  return pages;
}

}  // namespace base
