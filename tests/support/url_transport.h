#pragma once
// A transport that answers requests from memory, for tests and benchmarks of the services:
// a fixed answer per address, else a rule's answer, else "404 Not Found". It records every
// request (unless told not to) and answers every host probe.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/http_transport.h"

namespace testsupport {

class TUrlTransport : public base::IHttpTransport {
public:
  std::map<std::string, std::string> answers;
  std::function<std::optional<std::string>(const std::string& url)> rule;
  std::vector<base::HttpRequest> requests;
  // Off: no request is recorded. A benchmark that has no use for the log turns it off, so that
  // its figures hold the product's cost and not a copy of every request kept for the tests.
  bool logRequests = true;

  base::HttpResponse Send(const base::HttpRequest& request, const base::HttpBodySink& sink,
                          const base::HttpWorkEvents*) override {
    if (logRequests) requests.push_back(request);
    // A fixed answer is handed out where it lies, as a real transport hands out its read buffer:
    // a copy per request would be the benchmarks' largest cost on big documents.
    std::optional<std::string> made;
    const std::string* body = nullptr;
    if (const auto it = answers.find(request.url); it != answers.end()) {
      body = &it->second;
    } else if (rule) {
      made = rule(request.url);
      if (made) body = &*made;
    }
    base::HttpResponse response;
    response.responded = true;
    response.finalUrl = request.url;
    // A real transport stops an answer over the request's limit before handing it on.
    if (body && request.maxBodyBytes > 0 && static_cast<int64_t>(body->size()) > request.maxBodyBytes) {
      response.statusCode = 200;
      response.statusText = "OK";
      response.contentLength = static_cast<int64_t>(body->size());
      response.error = base::TooLargeError(request.maxBodyBytes);
      response.exceededLimit = request.maxBodyBytes;
      return response;
    }
    response.statusCode = body ? 200 : 404;
    response.statusText = body ? "OK" : "Not Found";
    response.contentLength = body ? static_cast<int64_t>(body->size()) : 9;
    if (sink) sink(body ? std::string_view(*body) : std::string_view("not found"));
    return response;
  }
  bool Probe(std::string_view, int, int, std::string*) override { return true; }

  // How many requests went to an address that contains Part.
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& r : requests) n += r.url.find(part) != std::string::npos;
    return n;
  }
};

}  // namespace testsupport
