#pragma once
// The cookies of the program's own requests: what a server sets with Set-Cookie comes back to it
// as Cookie on the later requests (and on the later hops of a redirect) to the same host and path.
//
// Kept in memory only, for the owner's life: nothing is written to disk, so no cookie lies around
// in the clear between runs. A cookie goes back only to the very host that set it: a Domain
// attribute is checked (a server cannot set a cookie for a host it is not) but never widens the
// cookie to other hosts of that domain. A request's thread and the caller's thread may both use
// one manager (a transfer runs on a worker while the caller pumps messages), so every member locks.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"

namespace base {

struct TCookie {
  std::string Name;
  std::string Value;
  std::string Host;  // lower case: the host that set it, the only one it goes back to
  std::string Path;  // starts with "/"
  bool Secure = false;
  // UTC; empty for a cookie that lives as long as its manager.
  std::optional<TDateTime> Expires;
  uint64_t Created = 0;  // order of arrival, for the order of the Cookie header
};

class TCookieManager {
public:
  // Bounds against a server that sets cookies without end.
  static constexpr size_t kMaxCookieBytes = 4096;  // name and value together
  static constexpr size_t kMaxPerHost = 50;
  static constexpr size_t kMaxCookies = 300;

  // Takes one Set-Cookie header value of the answer that came from Url. False when the cookie was
  // refused (malformed, for another host, a secure cookie from a plain answer, too large) or when
  // it only deleted a stored one (an expiry in the past).
  bool AddServerCookie(std::string_view SetCookie, std::string_view Url);
  // The Cookie header value for a request to Url ("" when no cookie applies): "name=value" pairs
  // joined by "; ", longer paths first, then in order of arrival. Expired cookies are dropped.
  std::string CookieHeader(std::string_view Url);

  std::vector<TCookie> Cookies() const;
  size_t Count() const;
  void Clear();

private:
  void DropExpired(TDateTime Now);
  void MakeRoom(const std::string& Host, TDateTime Now);

  mutable std::mutex FLock;
  std::vector<TCookie> FCookies;
  uint64_t FNext = 0;
};

// A cookie date ("Wed, 21 Oct 2015 07:28:00 GMT" and its older forms), read the lenient way
// browsers read them; UTC. Empty when the text holds no valid date.
std::optional<TDateTime> ParseCookieDate(std::string_view Text);

}  // namespace base
