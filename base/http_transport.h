#pragma once
// The seam through which window-free code reaches the network. The Windows build plugs in the
// WinHTTP client (win/http_client.h); native tests plug in a fake. A request never throws for a
// network failure: the result says what happened.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class TCookieManager;

enum class THttpMethod { Get, Head, Post };

// Bounds of every transfer unless a request sets its own: well above the largest real answer of
// the services, and long enough for a slow line.
inline constexpr int64_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;
inline constexpr int kDefaultDeadlineMs = 120000;

// The failure texts of those bounds ("The answer is larger than 16 MB", "The transfer did not end
// within 120 s").
std::string TooLargeError(int64_t maxBodyBytes);
std::string DeadlineError(int deadlineMs);

struct HttpResponse;
// What the user reads when the server did answer but the answer is of no use, in the user's
// language: an error answer ("The server answered with an error: 404 Not Found") or one over its
// size limit. "" when no answer came (no connection, a time-out): the caller words that itself.
std::string ServerFailureText(const HttpResponse& Response);

// Direction of a transfer, as the progress events report it.
enum class TWorkMode { wmRead, wmWrite };

struct HttpRequest {
  THttpMethod method = THttpMethod::Get;
  std::string url;
  // Empty: no User-Agent header at all.
  std::string userAgent;
  // Basic authentication, sent with the first request when the user name is not empty.
  std::string userName;
  std::string password;
  // Redirects followed automatically; 0 hands a redirect answer back to the caller as it is.
  int maxRedirects = 0;
  // 0 leaves the system's default.
  int connectTimeoutMs = 0;
  // A stalled server must not block the caller for ever.
  int receiveTimeoutMs = 60000;
  // The most body bytes accepted: a larger answer ends the transfer as failed (TooLargeError)
  // before more is read. 0: no limit.
  int64_t maxBodyBytes = kDefaultMaxBodyBytes;
  // The whole transfer, redirects included, fails (DeadlineError) when it has not ended after
  // this time; the receive time-out above only bounds each read, and a server that sends a byte
  // now and then would otherwise hold the caller for ever. 0: no deadline.
  int deadlineMs = kDefaultDeadlineMs;
  // The cookies of the request: sent with every hop the manager has cookies for, and given what
  // each answer sets (redirects included). None: the request carries no cookies of earlier ones.
  std::shared_ptr<TCookieManager> cookies;
  // For Post.
  std::string contentType;
  std::string body;
};

struct HttpResponse {
  // A status line arrived (the fields below it are meaningful).
  bool responded = false;
  int statusCode = 0;
  // The reason phrase ("OK", "Not Found").
  std::string statusText;
  // From the Content-Length header; -1 when the server sent none.
  int64_t contentLength = -1;
  // Empty when the transfer completed; otherwise why it did not (no connection, a time-out, a
  // truncated answer, too many redirects, the body could not be stored).
  std::string error;
  // Where the answer finally came from, after redirects.
  std::string finalUrl;
  // The limit an answer went over (the transfer then failed with TooLargeError); 0 otherwise.
  int64_t exceededLimit = 0;

  bool Failed() const { return !error.empty() || !responded || statusCode >= 400; }
  bool Succeeded() const { return !Failed() && statusCode >= 200 && statusCode <= 202; }
};

// Where the answer's body goes. Returning false stops the transfer.
using HttpBodySink = std::function<bool(std::string_view chunk)>;

// Progress notifications; the transport calls them on the thread that made the request.
struct HttpWorkEvents {
  std::function<void(TWorkMode mode, int64_t expected)> onWorkBegin;
  std::function<void(TWorkMode mode, int64_t done)> onWork;
  std::function<void(TWorkMode mode)> onWorkEnd;
};

class IHttpTransport {
public:
  virtual ~IHttpTransport() = default;
  // Performs one request (following redirects as asked). The body, when there is one and a sink
  // is given, is handed over piece by piece. Returns when the transfer has ended.
  virtual HttpResponse Send(const HttpRequest& request, const HttpBodySink& body, const HttpWorkEvents* work) = 0;
  // Opens and closes a TCP connection to host:port. False (with a reason in *error when given)
  // when the host is unknown, refuses, or does not answer within timeoutMs.
  virtual bool Probe(std::string_view host, int port, int timeoutMs, std::string* error) = 0;
};

// One deadline for a sequence of requests that the user waits for as one action (a location search
// and the lookup of the place it settles on, the forecast tiles' pictures, a set of radar frames):
// each request's own deadline and time-outs end by it, and no request starts once it has passed,
// so the whole sequence ends within one transfer's limit, not within one per request.
class THttpDeadline {
public:
  // None: every request keeps its own limits.
  THttpDeadline() = default;
  // Milliseconds (0 or more) from now.
  static THttpDeadline In(int32_t Milliseconds);

  bool Set() const { return FAt.has_value(); }
  // Milliseconds left: INT32_MAX without a deadline, 0 once it has passed.
  int32_t LeftMs() const;
  bool Passed() const { return Set() && LeftMs() == 0; }
  // Whether this one ends before Other (any deadline ends before none).
  bool Before(const THttpDeadline& Other) const { return FAt && (!Other.FAt || *FAt < *Other.FAt); }
  // Request's deadline and time-outs, none ending later than this deadline (at least 1 ms).
  void Bound(HttpRequest& Request) const;
  // The answer of a request not sent because the deadline had passed (DeadlineError).
  HttpResponse Late(const HttpRequest& Request) const;

private:
  std::optional<std::chrono::steady_clock::time_point> FAt;
  int32_t FMs = 0;  // as it was set
};

// Sets Slot to a deadline Milliseconds from now for the scope's life, unless it holds an earlier
// one already (a sequence inside another keeps the outer one's end), and puts it back at its end.
class THttpDeadlineScope {
public:
  THttpDeadlineScope(THttpDeadline& Slot, int32_t Milliseconds);
  ~THttpDeadlineScope() { slot_ = previous_; }
  THttpDeadlineScope(const THttpDeadlineScope&) = delete;
  THttpDeadlineScope& operator=(const THttpDeadlineScope&) = delete;

private:
  THttpDeadline& slot_;
  THttpDeadline previous_;
};

// The transport that services use unless they are given one. Until a program installs its own,
// every request fails with "No network transport".
std::shared_ptr<IHttpTransport> DefaultHttpTransport();
void SetDefaultHttpTransport(std::shared_ptr<IHttpTransport> transport);

}  // namespace base
