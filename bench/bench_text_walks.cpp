// What the text walks over outside input cost on the shapes that were once quadratic, 16 MiB of
// each: the alert page of one long line of comments or scripts (the whole-page test and the
// scraper, blanking once), and the print layout of one long advisory line (the rows measured with
// a cheap measure and with one that converts each piece to UTF-16 as the printer's does).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "base/text_pages.h"
#include "providers/accuweather/acu_alert_page.h"

namespace {

double Ms(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

int Units(std::string_view s) {
  int n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// As the printer's measure: the piece converted to UTF-16 first, then its width.
int Utf16Units(std::string_view s) {
  std::u16string w;
  w.reserve(s.size());
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) w.push_back(static_cast<char16_t>(c));
  return static_cast<int>(w.size());
}

void AlertPage(const char* label, const std::string& line) {
  const std::string page = "<html><body>\n" + line + "\nWinter Storm Warning\nMonday - 3:12 PM</p>\n</html>\n";
  size_t sink = 0;
  base::TStringList lines;
  const double read = Ms([&] { lines.SetText(page); });
  const double walk = Ms([&] {
    base::TStringList text;
    std::string reason;
    if (acu::IsWholeAlertPage(lines, reason, &text)) {
      acu::TAcuAlertList list(&text, true);
      sink += static_cast<size_t>(list.Count());
    } else {
      sink += reason.size();
    }
  });
  std::printf("alert page, %-26s %5.1f MiB  lines %7.1f ms  test and scrape %8.1f ms  (%zu)\n", label,
              static_cast<double>(page.size()) / (1024.0 * 1024.0), read, walk, sink % 10);
}

void PrintRows(const char* label, const std::string& line, int width) {
  for (const auto& [name, measure] : {std::pair<const char*, base::TTextMeasure>{"cheap", Units},
                                      std::pair<const char*, base::TTextMeasure>{"UTF-16", Utf16Units}}) {
    size_t rows = 0;
    const double ms = Ms([&] { rows = base::WrapRows({line}, width, measure).size(); });
    std::printf("print rows, %-26s %5.1f MiB  width %3d  %-6s measure %8.1f ms  (%zu rows)\n", label,
                static_cast<double>(line.size()) / (1024.0 * 1024.0), width, name, ms, rows);
  }
}

}  // namespace

int main() {
  const size_t size = 16u << 20;
  AlertPage("\"<!---->\" repeated", Repeat("<!---->", size));
  AlertPage("\"<script></script>\"", Repeat("<script></script>", size));
  AlertPage("\"<!----><scriptx>\"", Repeat("<!----><scriptx>", size));
  AlertPage("\"<SCRIPT src=x></script>\"", Repeat("<SCRIPT src=x></script>", size));
  PrintRows("words", Repeat("flood warning ", size), 80);
  PrintRows("one word", Repeat("x", size), 80);
  PrintRows("blank runs", Repeat("a       ", size), 6);
  PrintRows("accented letters", Repeat("\xC3\xA9", size), 80);
  return 0;
}
