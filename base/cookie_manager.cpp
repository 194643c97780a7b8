/*
 * Parses Set-Cookie values into TCookie entries and builds Cookie header values from them.
 * AddServerCookie checks the value, turns Max-Age or Expires into a UTC expiry capped at 400 days,
 * and then, under FLock, replaces, deletes or appends by name, host and path. CookieHeader drops
 * expired entries and picks cookies of the exact host whose path matches. It orders them by path
 * length, then arrival. MakeRoom holds the per-host and total limits by evicting the oldest.
 */
#include "base/cookie_manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "base/http_util.h"
#include "base/strings.h"

namespace base {
namespace {

// Browsers keep no cookie longer than this, whatever the server asks.
constexpr double kLongestLifeDays = 400.0;

// Tab, space and ASCII punctuation split date tokens; digits, letters and ':' do not, so
// "07:28:00" stays one token.
bool IsDelimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading digits of Token (between Min and Max of them, followed by nothing or a non-digit) as a
// number; -1 when the token does not start that way.
int LeadingNumber(std::string_view Token, size_t Min, size_t Max) {
  // Example: "21st" with Min 1 and Max 2 reads 21; "2015" with Max 2 gives -1, having four digits.
  size_t n = 0;
  while (n < Token.size() && IsDigit(Token[n])) ++n;
  if (n < Min || n > Max) return -1;
  int value = 0;
  for (size_t i = 0; i < n; ++i) value = value * 10 + (Token[i] - '0');
  return value;
}

// "hh:mm:ss" (one or two digits each) at the start of Token.
bool ReadTime(std::string_view Token, int& H, int& M, int& S) {
  int parts[3] = {0, 0, 0};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    size_t n = 0;
    while (pos + n < Token.size() && IsDigit(Token[pos + n])) ++n;
    if (n < 1 || n > 2) return false;
    parts[i] = LeadingNumber(Token.substr(pos), 1, 2);
    pos += n;
    if (i < 2) {
      if (pos >= Token.size() || Token[pos] != ':') return false;
      ++pos;
    }
  }
  if (pos < Token.size() && IsDigit(Token[pos])) return false;
  H = parts[0];
  M = parts[1];
  S = parts[2];
  return true;
}

int MonthOfToken(std::string_view Token) {
  static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  // Only the first three letters count, without case: "October" and "OCT" both give 10; 0 means no
  // month.
  if (Token.size() < 3) return 0;
  const std::string start = LowerCase(Token.substr(0, 3));
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (start == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool IsIpLiteral(std::string_view Host) {
  // Any colon marks an IPv6 literal; otherwise a host of only digits and dots counts as IPv4.
  if (Host.find(':') != std::string_view::npos) return true;
  return !Host.empty() && std::all_of(Host.begin(), Host.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

// The path a cookie without a usable Path attribute belongs to: the request's folder.
std::string DefaultPath(std::string_view PathQuery) {
  // Example: "/a/b/c?x=1" gives "/a/b"; "/a" gives "/", and a path not starting with "/" falls
  // back to "/".
  std::string_view path = PathQuery.substr(0, PathQuery.find('?'));
  if (path.empty() || path.front() != '/') return "/";
  const size_t slash = path.rfind('/');
  return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

bool PathMatches(std::string_view RequestPath, std::string_view CookiePath) {
  if (RequestPath == CookiePath) return true;
  // A prefix matches only at a segment boundary: cookie path "/docs" matches "/docs/a" but not
  // "/docsa".
  if (RequestPath.size() <= CookiePath.size() || RequestPath.substr(0, CookiePath.size()) != CookiePath) return false;
  return CookiePath.back() == '/' || RequestPath[CookiePath.size()] == '/';
}

// Max-Age: an optional "-" and digits; a number too large for its type lives as long as allowed.
std::optional<int64_t> ReadMaxAge(std::string_view Text) {
  if (Text.empty()) return std::nullopt;
  const bool negative = Text.front() == '-';
  std::string_view digits = negative ? Text.substr(1) : Text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  // Any negative Max-Age, even "-0", expires the cookie at once; digits past the int64 range clamp
  // to INT64_MAX, capped later at the longest life.
  if (negative) return 0;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) return INT64_MAX;
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool SameCookie(const TCookie& A, const TCookie& B) { return A.Name == B.Name && A.Host == B.Host && A.Path == B.Path; }

}  // namespace

// Each token fills the first still-empty slot it fits, tried as time, day, month, year. "Wed, 21
// Oct 2015 07:28:00 GMT" gives day 21, month 10, year 2015 and time 07:28:00; "Wed" and "GMT" fit
// no slot.
std::optional<TDateTime> ParseCookieDate(std::string_view Text) {
  bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
  int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
  size_t pos = 0;
  while (pos < Text.size()) {
    while (pos < Text.size() && IsDelimiter(static_cast<unsigned char>(Text[pos]))) ++pos;
    size_t end = pos;
    while (end < Text.size() && !IsDelimiter(static_cast<unsigned char>(Text[end]))) ++end;
    const std::string_view token = Text.substr(pos, end - pos);
    pos = end;
    if (token.empty()) continue;
    int value = 0;
    if (!haveTime && ReadTime(token, hour, minute, second)) {
      haveTime = true;
    } else if (!haveDay && (value = LeadingNumber(token, 1, 2)) >= 0) {
      day = value;
      haveDay = true;
    } else if (!haveMonth && (value = MonthOfToken(token)) > 0) {
      month = value;
      haveMonth = true;
    } else if (!haveYear && (value = LeadingNumber(token, 2, 4)) >= 0) {
      year = value;
      haveYear = true;
    }
  }
  if (!haveTime || !haveDay || !haveMonth || !haveYear) return std::nullopt;
  // Two-digit years: 70 to 99 become 1970 to 1999, and 0 to 69 become 2000 to 2069, so "15" gives
  // 2015.
  if (year >= 70 && year <= 99) year += 1900;
  if (year >= 0 && year <= 69) year += 2000;
  if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, 0, time)) return std::nullopt;
  return date + time;
}

bool TCookieManager::AddServerCookie(std::string_view SetCookie, std::string_view Url) {
  UrlParts url;
  if (!SplitUrl(Url, url) || (url.scheme != "http" && url.scheme != "https")) return false;
  // A control character could end the header it is sent back in; such a cookie is refused whole.
  for (unsigned char c : SetCookie)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  // An over-long header is refused before any parsing.
  if (SetCookie.size() > 2 * kMaxCookieBytes) return false;

  const size_t semi = SetCookie.find(';');
  const std::string_view pair = SetCookie.substr(0, semi);
  const size_t eq = pair.find('=');
  if (eq == std::string_view::npos) return false;
  TCookie cookie;
  cookie.Name = Trim(pair.substr(0, eq));
  cookie.Value = Trim(pair.substr(eq + 1));
  // An empty name is refused; trimmed name and value together may hold at most kMaxCookieBytes.
  if (cookie.Name.empty() || cookie.Name.size() + cookie.Value.size() > kMaxCookieBytes) return false;
  cookie.Host = LowerCase(url.host);
  // The request's folder stands until a Path attribute starting with '/' replaces it.
  cookie.Path = DefaultPath(url.pathQuery);

  std::optional<TDateTime> expires;
  std::optional<int64_t> maxAge;
  std::string domain;
  // `at` is the ';' before each attribute and `next` the one after it (npos for the last). A later
  // valid repeat overrides an earlier one; an invalid value leaves the earlier one.
  for (size_t at = semi; at != std::string_view::npos;) {
    const size_t next = SetCookie.find(';', at + 1);
    const std::string_view attribute = SetCookie.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    at = next;
    const size_t ae = attribute.find('=');
    const std::string name = LowerCase(Trim(attribute.substr(0, ae)));
    const std::string value = ae == std::string_view::npos ? std::string() : Trim(attribute.substr(ae + 1));
    if (name == "expires") {
      if (auto date = ParseCookieDate(value)) expires = date;
    } else if (name == "max-age") {
      if (auto age = ReadMaxAge(value)) maxAge = age;
    } else if (name == "domain") {
      std::string d = LowerCase(value);
      // A leading dot is dropped, so ".a.b" and "a.b" name one domain.
      if (!d.empty() && d.front() == '.') d.erase(0, 1);
      if (!d.empty()) domain = d;
    } else if (name == "path") {
      if (!value.empty() && value.front() == '/') cookie.Path = value;
    } else if (name == "secure") {
      cookie.Secure = true;
    }
  }
  // A server may name its own host or a domain it belongs to, never another host; either way the
  // cookie stays with the host that set it.
  if (!domain.empty() && domain != cookie.Host) {
    if (IsIpLiteral(cookie.Host) || domain.find('.') == std::string::npos) return false;
    if (cookie.Host.size() <= domain.size() + 1 || !cookie.Host.ends_with("." + domain)) return false;
  }
  // A plain answer cannot set what is meant for secure connections only.
  if (cookie.Secure && url.scheme != "https") return false;

  const TDateTime now = Clock().NowUtc();
  // Max-Age wins over Expires: 3600 becomes 3600 / kSecondsPerDay days, a huge value 400 days, and
  // zero or below one day in the past.
  if (maxAge) {
    const double days = static_cast<double>(*maxAge) / kSecondsPerDay;
    expires = *maxAge <= 0 ? now - 1 : now + std::min(days, kLongestLifeDays);
  } else if (expires) {
    expires = std::min(*expires, now + kLongestLifeDays);
  }
  // An expiry at or before now is a deletion: it removes a stored match and is never stored
  // itself.
  const bool deletes = expires && *expires <= now;
  cookie.Expires = expires;

  std::lock_guard lock(FLock);
  auto old = std::find_if(FCookies.begin(), FCookies.end(), [&](const TCookie& c) { return SameCookie(c, cookie); });
  if (old != FCookies.end()) {
    if (deletes) {
      FCookies.erase(old);
      return false;
    }
    // Replacing keeps the old Created, so header order stays that of first arrival; FNext only
    // rises.
    cookie.Created = old->Created;
    *old = std::move(cookie);
    return true;
  }
  if (deletes) return false;
  MakeRoom(cookie.Host, now);
  cookie.Created = FNext++;
  FCookies.push_back(std::move(cookie));
  return true;
}

std::string TCookieManager::CookieHeader(std::string_view Url) {
  UrlParts url;
  if (!SplitUrl(Url, url) || (url.scheme != "http" && url.scheme != "https")) return {};
  const std::string host = LowerCase(url.host);
  const std::string_view path = std::string_view(url.pathQuery).substr(0, url.pathQuery.find('?'));
  const bool secure = url.scheme == "https";
  std::lock_guard lock(FLock);
  // Expired cookies are erased here, not only skipped.
  DropExpired(Clock().NowUtc());
  std::vector<const TCookie*> chosen;
  for (const TCookie& c : FCookies)
    if (c.Host == host && PathMatches(path, c.Path) && (secure || !c.Secure)) chosen.push_back(&c);
  // Example: cookies with paths "/a/b" and "/" go out "/a/b" first; equal path lengths keep the
  // order of Created.
  std::stable_sort(chosen.begin(), chosen.end(), [](const TCookie* a, const TCookie* b) {
    if (a->Path.size() != b->Path.size()) return a->Path.size() > b->Path.size();
    return a->Created < b->Created;
  });
  std::string header;
  for (const TCookie* c : chosen) {
    if (!header.empty()) header += "; ";
    header += c->Name + "=" + c->Value;
  }
  return header;
}

std::vector<TCookie> TCookieManager::Cookies() const {
  std::lock_guard lock(FLock);
  return FCookies;
}

size_t TCookieManager::Count() const {
  std::lock_guard lock(FLock);
  return FCookies.size();
}

void TCookieManager::Clear() {
  std::lock_guard lock(FLock);
  FCookies.clear();
}

// Runs with FLock held; a cookie without Expires is never dropped.
void TCookieManager::DropExpired(TDateTime Now) {
  std::erase_if(FCookies, [Now](const TCookie& c) { return c.Expires && *c.Expires <= Now; });
}

// Called with the lock held, before a new cookie of Host is added.
void TCookieManager::MakeRoom(const std::string& Host, TDateTime Now) {
  DropExpired(Now);
  // Removes the single cookie with the smallest Created among those pick accepts; nothing when
  // none does.
  auto oldest = [this](auto pick) {
    auto it = FCookies.end();
    for (auto c = FCookies.begin(); c != FCookies.end(); ++c)
      if (pick(*c) && (it == FCookies.end() || c->Created < it->Created)) it = c;
    if (it != FCookies.end()) FCookies.erase(it);
  };
  const auto perHost =
      std::count_if(FCookies.begin(), FCookies.end(), [&](const TCookie& c) { return c.Host == Host; });
  // One eviction per limit: with 50 cookies of Host its oldest goes, so 49 remain before the push;
  // the total limit works the same across hosts.
  if (static_cast<size_t>(perHost) >= kMaxPerHost) oldest([&](const TCookie& c) { return c.Host == Host; });
  if (FCookies.size() >= kMaxCookies) oldest([](const TCookie&) { return true; });
}

}  // namespace base
