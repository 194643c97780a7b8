#pragma once
// HTTP(S) on WinHTTP behind the window-free transport seam. A request is synchronous for its
// caller: the transfer runs on a worker thread while the caller's thread keeps dispatching window
// messages, and the body and the progress events are delivered on the caller's thread.
#include <string>
#include <string_view>

#include "base/http_transport.h"

namespace win {

// One request under the request's own settings (user agent, basic authentication, redirect limit,
// time-outs). Never throws for a network failure; an exception thrown by the body sink or a
// progress handler stops the transfer and reaches the caller.
base::HttpResponse HttpSend(const base::HttpRequest& request, const base::HttpBodySink& body,
                            const base::HttpWorkEvents* work);

// The words a failed transfer reports for a WinHTTP, socket or system error code: the system's
// own text with the code, never a bare number.
std::string HttpErrorText(unsigned long Code);

// A TCP connection to host:port within timeoutMs (name resolution included), closed at once.
bool ProbeHost(std::string_view host, int port, int timeoutMs, std::string* error);

class WinHttpTransport final : public base::IHttpTransport {
public:
  base::HttpResponse Send(const base::HttpRequest& request, const base::HttpBodySink& body,
                          const base::HttpWorkEvents* work) override {
    return HttpSend(request, body, work);
  }
  bool Probe(std::string_view host, int port, int timeoutMs, std::string* error) override {
    return ProbeHost(host, port, timeoutMs, error);
  }
};

}  // namespace win
