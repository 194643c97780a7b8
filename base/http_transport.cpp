/*
 * Holds the process-wide default HTTP transport behind a mutex, with a fallback that fails every
 * request, and builds the error texts for oversized, failed and late answers. THttpDeadline turns
 * a millisecond budget into a steady-clock instant. Bound caps a request's own limits by the time
 * that remains, and Late builds the response to give back once that time has passed.
 * THttpDeadlineScope puts a deadline into a slot only when it ends earlier than the one already
 * there.
 */
#include "base/http_transport.h"

#include "base/ui_texts.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace base {
namespace {

class NoTransport final : public IHttpTransport {
public:
  // Fails without sending anything, and gives back the requested URL as the final one.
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
  // Built once on first use. It starts as NoTransport, and SetDefaultHttpTransport swaps any null
  // for a new NoTransport, so the slot never holds null.
  static std::shared_ptr<IHttpTransport> slot = std::make_shared<NoTransport>();
  return slot;
}

// Whole units when the amount is one, else bytes.
std::string Amount(int64_t bytes) {
  constexpr int64_t kMB = 1024 * 1024, kKB = 1024;
  // For example, 2097152 gives "2 MB", while 1536 gives "1536 bytes" because it is not a whole
  // number of KB.
  if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  if (bytes >= kKB && bytes % kKB == 0) return std::to_string(bytes / kKB) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string TooLargeError(int64_t maxBodyBytes) { return "The answer is larger than " + Amount(maxBodyBytes); }

std::string ServerFailureText(const HttpResponse& Response) {
  if (Response.exceededLimit > 0) return UITextWith(TUIText::SERVER_TOO_LARGE, Amount(Response.exceededLimit));
  // Gives an empty text when there is nothing to report: no answer at all, or a status below 400.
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

THttpDeadline THttpDeadline::In(int32_t Milliseconds) {
  THttpDeadline d;
  // A negative budget counts as zero, which makes the deadline due at once.
  d.FMs = std::max<int32_t>(Milliseconds, 0);
  d.FAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(d.FMs);
  return d;
}

int32_t THttpDeadline::LeftMs() const {
  // With no deadline set, the time left is unlimited.
  if (!FAt) return INT32_MAX;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*FAt - std::chrono::steady_clock::now()).count();
  return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

void THttpDeadline::Bound(HttpRequest& Request) const {
  if (!FAt) return;
  // The floor of 1 ms keeps a passed deadline from giving 0, which the lambda below would read as
  // no limit.
  const int32_t left = std::max<int32_t>(LeftMs(), 1);
  // A limit of 0 is none (or the system's own), which would outlast the deadline.
  auto bound = [left](int& limit) { limit = limit <= 0 ? left : std::min(limit, left); };
  bound(Request.deadlineMs);
  bound(Request.connectTimeoutMs);
  bound(Request.receiveTimeoutMs);
}

HttpResponse THttpDeadline::Late(const HttpRequest& Request) const {
  HttpResponse late;
  late.finalUrl = Request.url;
  late.error = DeadlineError(FMs);
  return late;
}

THttpDeadlineScope::THttpDeadlineScope(THttpDeadline& Slot, int32_t Milliseconds) : slot_(Slot), previous_(Slot) {
  const THttpDeadline deadline = THttpDeadline::In(Milliseconds);
  // This only tightens the deadline: a later one leaves the slot's earlier deadline in force, and
  // previous_ keeps that earlier value.
  if (deadline.Before(previous_)) slot_ = deadline;
}

std::shared_ptr<IHttpTransport> DefaultHttpTransport() {
  std::lock_guard lock(TransportLock());
  // Returns a copy of the pointer taken under the lock, so the caller keeps the transport alive
  // even if another thread replaces it.
  return TransportSlot();
}

void SetDefaultHttpTransport(std::shared_ptr<IHttpTransport> transport) {
  std::lock_guard lock(TransportLock());
  TransportSlot() = transport ? std::move(transport) : std::make_shared<NoTransport>();
}

}  // namespace base
