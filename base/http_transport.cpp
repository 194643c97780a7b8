#include "base/http_transport.h"

#include "base/ui_texts.h"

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

// Whole units when the amount is one, else bytes.
std::string Amount(int64_t bytes) {
  constexpr int64_t kMB = 1024 * 1024, kKB = 1024;
  if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  if (bytes >= kKB && bytes % kKB == 0) return std::to_string(bytes / kKB) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string TooLargeError(int64_t maxBodyBytes) { return "The answer is larger than " + Amount(maxBodyBytes); }

std::string ServerFailureText(const HttpResponse& Response) {
  if (Response.exceededLimit > 0) return UITextWith(TUIText::SERVER_TOO_LARGE, Amount(Response.exceededLimit));
  if (!Response.responded || Response.statusCode < 400) return {};
  // The status and the server's own reason phrase, cut to a line: the server chooses its length.
  std::string status = std::to_string(Response.statusCode);
  const std::string reason = Response.statusText.substr(0, 80);
  if (!reason.empty()) status += " " + reason;
  return UITextWith(TUIText::SERVER_ERROR_ANSWER, status);
}

std::string DeadlineError(int deadlineMs) {
  if (deadlineMs % 1000 == 0) return "The transfer did not end within " + std::to_string(deadlineMs / 1000) + " s";
  return "The transfer did not end within " + std::to_string(deadlineMs) + " ms";
}

std::shared_ptr<IHttpTransport> DefaultHttpTransport() {
  std::lock_guard lock(TransportLock());
  return TransportSlot();
}

void SetDefaultHttpTransport(std::shared_ptr<IHttpTransport> transport) {
  std::lock_guard lock(TransportLock());
  TransportSlot() = transport ? std::move(transport) : std::make_shared<NoTransport>();
}

}  // namespace base
