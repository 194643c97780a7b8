// What turning a page into text costs on the shapes that were once quadratic: 16 MiB of
// "<title></title>" (each opening title searched for its end) and 16 MiB of "&" (each searched
// for its ";"), beside an ordinary page of the same size and a plain copy of the same bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/html_text.h"

namespace {

double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  s.resize(bytes);
  return s;
}

void Measure(const char* label, const std::string& page) {
  size_t sink = 0;
  const double copy = MedianMs(5, [&] {
    std::string c(page);
    sink += c.size();
  });
  const double text = MedianMs(3, [&] { sink += base::HtmlToText(page).size(); });
  std::printf("%-26s %6.1f MiB  HtmlToText %8.1f ms   plain copy %6.2f ms   (%zu)\n", label,
              static_cast<double>(page.size()) / (1024.0 * 1024.0), text, copy, sink % 10);
}

}  // namespace

int main() {
  const size_t size = 16u << 20;
  Measure("<title></title> repeated", Repeat("<title></title>", size));
  Measure("\"&\" repeated", Repeat("&", size));
  Measure("<TITLE> never closed", Repeat("<TITLE>", size));
  Measure("&amp without \";\"", Repeat("&ampamp ", size));
  Measure("ordinary table page", Repeat("<tr><td>12:53</td><td>74 &deg;F</td><td>Fair &amp; warm</td></tr>\n", size));
  return 0;
}
