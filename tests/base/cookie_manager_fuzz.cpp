// Set-Cookie headers as servers send them (the input's lines, each from one of a few addresses the
// first byte of the line chooses) through the cookie manager of the program's requests, with the
// Cookie header asked for after each, and every line read as a cookie date. Besides a crash or a
// sanitizer report, these are faults: a cookie kept for a host that did not set it, a cookie or a
// store larger than its bounds, a header that could break the request (a line break or a control
// character other than a tab, which a header value may hold), and a date outside the calendar.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/cookie_manager.h"
#include "base/datetime.h"
#include "tests/support/fuzz_parts.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::string_view kUrls[] = {
    "http://www.example.com/", "https://www.example.com/a/b/c?q=1",
    "https://example.com",     "http://sub.www.example.com:8080/x/",
    "http://127.0.0.1/path",   "https://[::1]/",
    "http://localhost/",       "http://EXAMPLE.org/%2e%2e/",
};
constexpr std::string_view kHosts[] = {"www.example.com", "example.com", "sub.www.example.com", "127.0.0.1",
                                       "[::1]",           "::1",         "localhost",           "example.org"};

bool KnownHost(const std::string& host) {
  for (std::string_view h : kHosts)
    if (host == h) return true;
  return false;
}

void CheckHeader(const std::string& header) {
  for (char c : header) Check((static_cast<unsigned char>(c) >= 0x20 || c == '\t') && c != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::FixedClock clock{base::EncodeDateTime(2024, 3, 1, 12, 0, 0, 0), 0};
  base::ScopedClock scope{clock};
  base::TCookieManager cookies;
  std::string_view rest = testsupport::FuzzBytes(data, size);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    const std::string_view url = kUrls[static_cast<unsigned char>(line[0]) % std::size(kUrls)];
    line.remove_prefix(1);

    if (const auto date = base::ParseCookieDate(line)) {
      Check(std::isfinite(*date));
      int y = 0, m = 0, d = 0;
      base::DecodeDate(*date, y, m, d);
      Check(y >= 1601 && y <= 9999);
    }
    (void)cookies.AddServerCookie(line, url);
    Check(cookies.Count() <= base::TCookieManager::kMaxCookies);
    for (const base::TCookie& c : cookies.Cookies()) {
      Check(KnownHost(c.Host));
      Check(!c.Name.empty() && c.Name.size() + c.Value.size() <= base::TCookieManager::kMaxCookieBytes);
      Check(!c.Path.empty() && c.Path[0] == '/');
    }
    CheckHeader(cookies.CookieHeader(url));
  }
  for (std::string_view url : kUrls) CheckHeader(cookies.CookieHeader(url));
  return 0;
}
