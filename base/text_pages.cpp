#include "base/text_pages.h"

#include <algorithm>

#include "base/strings.h"

namespace base {

namespace {

size_t NextCodePoint(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && IsUtf8Continuation(s[i])) ++i;
  return i;
}

// Where the character that holds byte n starts, or n when n is the end.
size_t CharStart(std::string_view s, size_t n) {
  while (n > 0 && n < s.size() && IsUtf8Continuation(s[n])) --n;
  return n;
}

// Bytes of the longest prefix of whole characters no wider than width: 0 when not even the first
// character fits. Widths grow with the prefix, so the prefix is found from Guess (the last row's
// length) by steps that double, then halving between the last that fits and the first that does
// not: only prefixes up to about what a row holds are measured, a few times a row, never the rest
// of the line (a line of a megabyte was measured whole for every row).
size_t FittingBytes(std::string_view s, int width, const TTextMeasure& measure, size_t guess) {
  const auto fits = [&](size_t n) { return n == 0 || measure(s.substr(0, n)) <= width; };
  const auto ahead = [&](size_t from, size_t step) {
    const size_t n = CharStart(s, std::min(s.size(), from + step));
    return n > from ? n : NextCodePoint(s, from);
  };
  size_t n = CharStart(s, std::clamp<size_t>(guess, 1, s.size()));
  if (n == 0) n = NextCodePoint(s, 0);
  size_t lo = 0, hi = 0;  // lo fits, hi does not
  size_t step = std::max<size_t>(1, n / 8);
  if (fits(n)) {
    for (lo = n;; step *= 2) {
      if (lo == s.size()) return lo;
      n = ahead(lo, step);
      if (!fits(n)) break;
      lo = n;
    }
    hi = n;
  } else {
    for (hi = n;; step *= 2) {
      n = step >= hi ? 0 : CharStart(s, hi - step);
      if (fits(n)) break;
      hi = n;
    }
    lo = n;
  }
  while (true) {
    size_t mid = CharStart(s, lo + (hi - lo) / 2);
    if (mid <= lo) mid = NextCodePoint(s, lo);
    if (mid >= hi) return lo;
    if (fits(mid))
      lo = mid;
    else
      hi = mid;
  }
}

// The last blank a row may end at: a blank after a word (not inside a run of blanks), not the
// first byte, with the text before it no wider than a row (Fit bytes).
size_t LastBreak(std::string_view line, size_t fit) {
  if (fit == 0) return std::string_view::npos;
  for (size_t p = line.rfind(' ', fit); p != std::string_view::npos && p > 0; p = line.rfind(' ', p - 1))
    if (line[p - 1] != ' ') return p;
  return std::string_view::npos;
}

void WrapLine(std::string_view line, int width, const TTextMeasure& measure, std::vector<std::string>& rows) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) {
    rows.emplace_back();
    return;
  }
  bool first = true;
  size_t guess = 64;
  while (!line.empty()) {
    if (!first) {
      // A continuation row does not start with the blanks the break fell on.
      const size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
    }
    first = false;
    const size_t fit = FittingBytes(line, width, measure, guess);
    if (fit == line.size()) {
      rows.emplace_back(line);
      break;
    }
    size_t cut = LastBreak(line, fit);
    // A word wider than a row is cut between characters, one character at least so rows advance.
    if (cut == std::string_view::npos) cut = std::max(fit, NextCodePoint(line, 0));
    rows.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    guess = std::max<size_t>(fit, 1);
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
