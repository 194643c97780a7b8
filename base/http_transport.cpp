#include "base/http_transport.h"

#include <mutex>

namespace base {
namespace {

class NoTransport final : public IHttpTransport {
public:
  HttpResponse Send(const HttpRequest& request, const HttpBodySink&, const HttpWorkEvents*) override {
    HttpResponse r;
    r.error = "No network transport";
    r.finalUrl = request.url;
    return r;
  }
  bool Probe(std::string_view, int, int, std::string* error) override {
    if (error) *error = "No network transport";
    return false;
  }
};

std::mutex& TransportLock() {
  static std::mutex m;
  return m;
}

std::shared_ptr<IHttpTransport>& TransportSlot() {
  static std::shared_ptr<IHttpTransport> slot = std::make_shared<NoTransport>();
  return slot;
}

}  // namespace

std::shared_ptr<IHttpTransport> DefaultHttpTransport() {
  std::lock_guard lock(TransportLock());
  return TransportSlot();
}

void SetDefaultHttpTransport(std::shared_ptr<IHttpTransport> transport) {
  std::lock_guard lock(TransportLock());
  TransportSlot() = transport ? std::move(transport) : std::make_shared<NoTransport>();
}

}  // namespace base
