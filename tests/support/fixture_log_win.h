#pragma once
// The fixture server's log of every request it has answered so far, read through WinHTTP. Other
// tests write to it at the same time and it is never cleared: callers look only past a mark.
#include <algorithm>
#include <string>
#include <string_view>

#include "base/http_transport.h"
#include "tests/support/test_paths.h"
#include "win/http_client.h"

namespace testsupport {

inline std::string FixtureServerLog() {
  base::HttpRequest request;
  request.url = FixtureUrl("/__log");
  std::string text;
  win::HttpSend(
      request,
      [&](std::string_view chunk) {
        text += chunk;
        return true;
      },
      nullptr);
  return text;
}

// How often the fixture server answered a request whose line holds Part since Mark.
inline int Served(size_t Mark, const std::string& Part) {
  const std::string log = FixtureServerLog();
  int count = 0;
  for (size_t at = log.find(Part, std::min(Mark, log.size())); at != std::string::npos; at = log.find(Part, at + 1))
    ++count;
  return count;
}

}  // namespace testsupport
