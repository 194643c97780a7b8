#include "win/http_client.h"

#include <winsock2.h>

#include "win/win32.h"

#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/cookie_manager.h"
#include "base/http_util.h"
#include "base/strings.h"
#include "win/pump_wait.h"
#include "win/wide.h"

namespace win {
namespace {

using base::HttpRequest;
using base::HttpResponse;
using base::THttpMethod;
using base::TWorkMode;

constexpr size_t kChunk = 16 * 1024;
// Bytes the worker may read ahead of the caller's sink before it waits.
constexpr size_t kMaxQueued = 4 * 1024 * 1024;
constexpr int kDefaultConnectMs = 60000;
constexpr int kDefaultReceiveMs = 30000;

class Internet {
public:
  explicit Internet(HINTERNET h = nullptr) : h_(h) {}
  ~Internet() {
    if (h_) WinHttpCloseHandle(h_);
  }
  Internet(const Internet&) = delete;
  Internet& operator=(const Internet&) = delete;
  operator HINTERNET() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

private:
  HINTERNET h_;
};

// The system's own words for a code it did not name above (a socket or a system error), with the
// code for whoever looks further: never a bare number.
std::string SystemErrorText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
  // WinHTTP's own codes are in its module's message table, the others in the system's.
  HMODULE winhttp = GetModuleHandleW(L"winhttp.dll");
  DWORD n = 0;
  if (winhttp && code >= WINHTTP_ERROR_BASE && code <= WINHTTP_ERROR_LAST)
    n = FormatMessageW(flags | FORMAT_MESSAGE_FROM_HMODULE, winhttp, code, 0, reinterpret_cast<LPWSTR>(&text), 0,
                       nullptr);
  if (!n)
    n = FormatMessageW(flags | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0,
                       nullptr);
  std::string words;
  if (n && text) words = Utf8(std::wstring_view(text, n));
  if (text) LocalFree(text);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.'))
    words.pop_back();
  if (words.empty()) words = "The network call failed";
  return words + " (" + std::to_string(code) + ")";
}

std::string ErrorText(DWORD code) {
  switch (code) {
    // Wine passes some socket errors through unchanged.
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT: return "The operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "The server name could not be resolved";
    case WSAECONNREFUSED:
    case ERROR_WINHTTP_CANNOT_CONNECT: return "A connection with the server could not be established";
    case WSAECONNRESET:
    case ERROR_WINHTTP_CONNECTION_ERROR: return "The connection with the server was reset";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "The server returned an invalid response";
    case ERROR_WINHTTP_INVALID_URL: return "The address is not valid";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return "The address's scheme is not supported";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID: return "The server's certificate could not be verified";
    // Wine reports a refused certificate this way too.
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR: return "A secure connection could not be established";
    case ERROR_WINHTTP_OPERATION_CANCELLED: return "The operation was cancelled";
    default: return SystemErrorText(code);
  }
}

// What the worker hands over to the calling thread, in order.
struct Note {
  enum Kind { kBegin, kWork, kEnd, kData } kind;
  TWorkMode mode = TWorkMode::wmRead;
  int64_t value = 0;
  std::string data;
};

class Channel {
public:
  void Attach(const PumpContext& context) {
    std::lock_guard lock(mutex_);
    wake_ = context.wake;
    cancelled_ = context.cancelled;
  }
  bool Cancelled() const { return cancelled_ && cancelled_->load(); }

  void Push(Note note) {
    {
      std::unique_lock lock(mutex_);
      while (queued_ >= kMaxQueued && !Cancelled()) room_.wait_for(lock, std::chrono::milliseconds(50));
      queued_ += note.data.size();
      notes_.push_back(std::move(note));
    }
    wake_();
  }

  std::deque<Note> Take() {
    std::deque<Note> out;
    {
      std::lock_guard lock(mutex_);
      out.swap(notes_);
      queued_ = 0;
    }
    room_.notify_all();
    return out;
  }

private:
  std::mutex mutex_;
  std::condition_variable room_;
  std::deque<Note> notes_;
  size_t queued_ = 0;
  std::function<void()> wake_;
  std::atomic<bool>* cancelled_ = nullptr;
};

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One value of a header: the first (index null) or the one at *index, which then moves on to the
// next; nothing when there is none.
std::optional<std::wstring> QueryHeaderAt(HINTERNET request, DWORD info, DWORD* index) {
  const DWORD asked = index ? *index : 0;
  DWORD size = 0;
  WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, index);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  if (index) *index = asked;
  if (!WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size, index))
    return std::nullopt;
  value.resize(size / sizeof(wchar_t));
  return value;
}

std::wstring QueryHeader(HINTERNET request, DWORD info) {
  return QueryHeaderAt(request, info, WINHTTP_NO_HEADER_INDEX).value_or(std::wstring());
}

// Every value of a header that may come more than once (Set-Cookie), in order.
std::vector<std::wstring> QueryHeaderValues(HINTERNET request, DWORD info) {
  std::vector<std::wstring> values;
  for (DWORD index = 0;;) {
    const DWORD asked = index;
    std::optional<std::wstring> value = QueryHeaderAt(request, info, &index);
    if (!value) break;
    values.push_back(std::move(*value));
    if (index <= asked) break;  // the index did not move on: never loop for ever
  }
  return values;
}

// Runs on the worker thread: every WinHTTP call of one request, its redirects included.
class Transfer {
public:
  Transfer(const HttpRequest& request, Channel& channel, bool reportWork)
      : request_(request), channel_(channel), reportWork_(reportWork) {}

  HttpResponse Run() {
    HttpResponse r;
    r.finalUrl = request_.url;
    if (request_.deadlineMs > 0)
      deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(request_.deadlineMs);
    if (!base::SplitUrl(request_.url, origin_)) return Fail(r, "The address is not valid");
    std::wstring agent = Wide(request_.userAgent);
    Internet session(WinHttpOpen(agent.empty() ? nullptr : agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return Fail(r, ErrorText(GetLastError()));
    WinHttpSetTimeouts(session, ConnectMs(), ConnectMs(), ReceiveMs(), ReceiveMs());

    THttpMethod method = request_.method;
    std::string body = request_.body;
    for (int redirects = 0;; ++redirects) {
      std::string location;
      if (!Hop(session, r, method, body, &location)) return r;
      if (location.empty()) return r;
      if (redirects >= request_.maxRedirects) return Fail(r, "Too many redirects");
      r.finalUrl = base::ResolveUrl(r.finalUrl, location);
      if (r.statusCode == 303 || ((r.statusCode == 301 || r.statusCode == 302) && method == THttpMethod::Post)) {
        method = THttpMethod::Get;
        body.clear();
      }
    }
  }

private:
  static HttpResponse& Fail(HttpResponse& r, std::string error) {
    r.error = std::move(error);
    return r;
  }
  static bool Stop(HttpResponse& r, std::string error) {
    r.error = std::move(error);
    return false;
  }

  int ReceiveMs() const { return request_.receiveTimeoutMs > 0 ? request_.receiveTimeoutMs : kDefaultReceiveMs; }
  int ConnectMs() const { return request_.connectTimeoutMs > 0 ? request_.connectTimeoutMs : kDefaultConnectMs; }

  // Milliseconds left before the whole-transfer deadline (INT_MAX without one, 0 once passed).
  int LeftMs() const {
    if (!deadline_) return std::numeric_limits<int>::max();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, std::numeric_limits<int>::max()));
  }
  bool PastDeadline() const { return deadline_ && LeftMs() == 0; }

  // Every wait of the next call ends by the deadline at the latest, so a slow server cannot keep
  // one read going past it.
  void BoundWaits(HINTERNET req) const {
    const int left = std::max(LeftMs(), 1);
    const int connect = std::min(ConnectMs(), left), receive = std::min(ReceiveMs(), left);
    WinHttpSetTimeouts(req, connect, connect, receive, receive);
    DWORD responseMs = static_cast<DWORD>(receive);
    WinHttpSetOption(req, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseMs, sizeof responseMs);
  }

  // The failure of a WinHTTP call: the deadline's when the call was cut by it (a wait bound to
  // the deadline can end a little before it), else the call's own error.
  std::string CallError(DWORD code) const {
    constexpr int kSlackMs = 250;
    return deadline_ && LeftMs() < kSlackMs ? base::DeadlineError(request_.deadlineMs) : ErrorText(code);
  }

  // Credentials go only to the origin they were given for: a redirect to another host, port or
  // scheme must not carry them there.
  bool SameOrigin(const base::UrlParts& url) const {
    return base::SameText(url.scheme, origin_.scheme) && base::SameText(url.host, origin_.host) &&
           url.port == origin_.port;
  }

  void Report(Note::Kind kind, TWorkMode mode, int64_t value) {
    if (reportWork_) channel_.Push(Note{kind, mode, value, {}});
  }

  // One request on one connection. False when it failed (r.error says why). A redirect the
  // request may follow leaves its Location in *location and its body unread.
  bool Hop(HINTERNET session, HttpResponse& r, THttpMethod method, const std::string& body, std::string* location) {
    r.responded = false;
    r.statusCode = 0;
    r.statusText.clear();
    r.contentLength = -1;
    if (PastDeadline()) return Stop(r, base::DeadlineError(request_.deadlineMs));
    base::UrlParts url;
    if (!base::SplitUrl(r.finalUrl, url)) return Stop(r, "The address is not valid");
    bool secure = url.scheme == "https";
    if (!secure && url.scheme != "http") return Stop(r, "The address's scheme is not supported");

    Internet connection(WinHttpConnect(session, Wide(url.host).c_str(), static_cast<INTERNET_PORT>(url.port), 0));
    if (!connection) return Stop(r, CallError(GetLastError()));
    const wchar_t* verb = method == THttpMethod::Head ? L"HEAD" : method == THttpMethod::Post ? L"POST" : L"GET";
    Internet req(WinHttpOpenRequest(connection, verb, Wide(url.pathQuery).c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
    if (!req) return Stop(r, CallError(GetLastError()));
    // Redirects are followed here, not by WinHTTP, to count them and to see every hop; with a
    // cookie manager of the caller's, it alone decides which cookies go where. Every request has a
    // session of its own, and a connection is kept for the session that opened it: kept open after
    // the answer, it would serve nothing. Under Wine a kept connection also holds a pool thread (a
    // megabyte of the working set) that watches it for half a minute.
    DWORD disable =
        WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_KEEP_ALIVE | (request_.cookies ? WINHTTP_DISABLE_COOKIES : 0);
    WinHttpSetOption(req, WINHTTP_OPTION_DISABLE_FEATURE, &disable, sizeof disable);
    // Waiting for the status line is a separate time-out (set here too); a server that accepts
    // and never answers must end as a time-out too.
    BoundWaits(req);

    std::wstring headers;
    if (!request_.userName.empty() && SameOrigin(url))
      headers +=
          L"Authorization: Basic " + Wide(base::Base64Encode(request_.userName + ":" + request_.password)) + L"\r\n";
    if (request_.cookies) {
      const std::string cookies = request_.cookies->CookieHeader(r.finalUrl);
      if (!cookies.empty()) headers += L"Cookie: " + Wide(cookies) + L"\r\n";
    }
    bool sendsBody = method == THttpMethod::Post;
    if (sendsBody && !request_.contentType.empty()) headers += L"Content-Type: " + Wide(request_.contentType) + L"\r\n";

    DWORD total = sendsBody ? static_cast<DWORD>(body.size()) : 0;
    if (!WinHttpSendRequest(req, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            headers.empty() ? 0 : static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA, 0, total, 0))
      return Stop(r, CallError(GetLastError()));
    if (sendsBody && !WriteBody(req, r, body)) return false;
    BoundWaits(req);
    if (!WinHttpReceiveResponse(req, nullptr)) return Stop(r, CallError(GetLastError()));

    r.responded = true;
    r.statusCode = std::atoi(Utf8(QueryHeader(req, WINHTTP_QUERY_STATUS_CODE)).c_str());
    r.statusText = Utf8(QueryHeader(req, WINHTTP_QUERY_STATUS_TEXT));
    std::string length = Utf8(QueryHeader(req, WINHTTP_QUERY_CONTENT_LENGTH));
    if (!length.empty()) r.contentLength = std::strtoll(length.c_str(), nullptr, 10);
    if (request_.cookies)
      for (const std::wstring& value : QueryHeaderValues(req, WINHTTP_QUERY_SET_COOKIE))
        request_.cookies->AddServerCookie(Utf8(value), r.finalUrl);

    if (IsRedirect(r.statusCode) && request_.maxRedirects > 0) {
      *location = Utf8(QueryHeader(req, WINHTTP_QUERY_LOCATION));
      if (!location->empty()) return true;
    }
    if (method == THttpMethod::Head) return true;
    // An announced answer beyond the limit is refused before any of it is read.
    if (request_.maxBodyBytes > 0 && r.contentLength > request_.maxBodyBytes) {
      r.exceededLimit = request_.maxBodyBytes;
      return Stop(r, base::TooLargeError(request_.maxBodyBytes));
    }
    return ReadBody(req, r);
  }

  bool WriteBody(HINTERNET req, HttpResponse& r, const std::string& body) {
    Report(Note::kBegin, TWorkMode::wmWrite, static_cast<int64_t>(body.size()));
    size_t done = 0;
    while (done < body.size()) {
      if (channel_.Cancelled()) return Stop(r, "The operation was cancelled");
      if (PastDeadline()) return Stop(r, base::DeadlineError(request_.deadlineMs));
      BoundWaits(req);
      DWORD n = static_cast<DWORD>(std::min(kChunk, body.size() - done));
      DWORD written = 0;
      if (!WinHttpWriteData(req, body.data() + done, n, &written)) return Stop(r, CallError(GetLastError()));
      done += written;
      Report(Note::kWork, TWorkMode::wmWrite, static_cast<int64_t>(done));
    }
    Report(Note::kEnd, TWorkMode::wmWrite, 0);
    return true;
  }

  bool ReadBody(HINTERNET req, HttpResponse& r) {
    Report(Note::kBegin, TWorkMode::wmRead, r.contentLength < 0 ? 0 : r.contentLength);
    int64_t done = 0;
    std::string buffer(kChunk, '\0');
    bool ok = true;
    for (;;) {
      if (channel_.Cancelled()) {
        ok = false;
        Fail(r, "The operation was cancelled");
        break;
      }
      if (PastDeadline()) {
        ok = false;
        Fail(r, base::DeadlineError(request_.deadlineMs));
        break;
      }
      BoundWaits(req);
      // Only what has arrived is read: a read of a whole buffer waits (under Wine) until the
      // buffer is full, so a server that sends a byte at a time would hold it past any deadline.
      DWORD available = 0;
      if (!WinHttpQueryDataAvailable(req, &available)) {
        ok = false;
        Fail(r, CallError(GetLastError()));
        break;
      }
      if (available == 0) break;
      DWORD read = 0;
      if (!WinHttpReadData(req, buffer.data(), std::min(available, static_cast<DWORD>(buffer.size())), &read)) {
        ok = false;
        Fail(r, CallError(GetLastError()));
        break;
      }
      if (read == 0) break;
      done += read;
      if (request_.maxBodyBytes > 0 && done > request_.maxBodyBytes) {
        ok = false;
        r.exceededLimit = request_.maxBodyBytes;
        Fail(r, base::TooLargeError(request_.maxBodyBytes));
        break;
      }
      channel_.Push(Note{Note::kData, TWorkMode::wmRead, 0, buffer.substr(0, read)});
      Report(Note::kWork, TWorkMode::wmRead, done);
    }
    if (ok && r.contentLength >= 0 && done < r.contentLength) {
      ok = false;
      Fail(r, "The connection closed before the whole answer arrived");
    }
    Report(Note::kEnd, TWorkMode::wmRead, 0);
    return ok;
  }

  const HttpRequest& request_;
  Channel& channel_;
  bool reportWork_;
  base::UrlParts origin_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace

std::string HttpErrorText(unsigned long Code) { return ErrorText(static_cast<DWORD>(Code)); }

HttpResponse HttpSend(const HttpRequest& request, const base::HttpBodySink& body, const base::HttpWorkEvents* work) {
  Channel channel;
  HttpResponse response;
  bool sinkRefused = false;
  auto deliver = [&] {
    for (Note& note : channel.Take()) {
      switch (note.kind) {
        case Note::kData:
          if (body && !sinkRefused && !body(note.data)) {
            sinkRefused = true;
            throw std::runtime_error("The answer could not be stored");
          }
          break;
        case Note::kBegin:
          if (work->onWorkBegin) work->onWorkBegin(note.mode, note.value);
          break;
        case Note::kWork:
          if (work->onWork) work->onWork(note.mode, note.value);
          break;
        case Note::kEnd:
          if (work->onWorkEnd) work->onWorkEnd(note.mode);
          break;
      }
    }
  };
  try {
    RunWhilePumping(
        [&](const PumpContext& context) {
          channel.Attach(context);
          response = Transfer(request, channel, work != nullptr).Run();
        },
        deliver);
  } catch (const std::runtime_error& e) {
    if (!sinkRefused) throw;
    response.error = e.what();
  }
  return response;
}

}  // namespace win
