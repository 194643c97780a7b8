// The WinHTTP client against the test bed's fixture server.
#include "win/http_client.h"

#include <windows.h>
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace {

using base::HttpRequest;
using base::HttpResponse;
using base::THttpMethod;
using base::TWorkMode;
using testsupport::FixtureUrl;

const char kAgent[] = "Mozilla/4.0 (compatible, Orvik Driftel:2.0)";

struct Fetched {
  HttpResponse response;
  std::string body;
};

Fetched Fetch(HttpRequest request, const base::HttpWorkEvents* work = nullptr) {
  Fetched f;
  f.response = win::HttpSend(
      request,
      [&](std::string_view chunk) {
        f.body += chunk;
        return true;
      },
      work);
  return f;
}

HttpRequest Get(const std::string& path, int maxRedirects = 8) {
  HttpRequest r;
  r.url = FixtureUrl(path);
  r.maxRedirects = maxRedirects;
  r.connectTimeoutMs = 9000;
  return r;
}

class HttpClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (testsupport::FixturePort() == 0) GTEST_SKIP() << "the fixture server is not running";
  }
};

TEST_F(HttpClientTest, SendsTheUserAgentAndBasicAuthenticationExactly) {
  HttpRequest r = Get("headers");
  r.userAgent = kAgent;
  r.userName = "State College, PA";
  r.password = "pw";
  Fetched f = Fetch(r);
  ASSERT_TRUE(f.response.Succeeded()) << f.response.error;
  EXPECT_NE(f.body.find(std::string("User-Agent: ") + kAgent + "\n"), std::string::npos) << f.body;
  // base64("State College, PA:pw")
  EXPECT_NE(f.body.find("Authorization: Basic U3RhdGUgQ29sbGVnZSwgUEE6cHc=\n"), std::string::npos) << f.body;

  Fetched plain = Fetch(Get("headers"));
  EXPECT_EQ(plain.body.find("User-Agent:"), std::string::npos) << plain.body;
  EXPECT_EQ(plain.body.find("Authorization:"), std::string::npos) << plain.body;
}

// Each request has a session of its own and ends it: a connection kept open after the answer
// would serve nothing, and under Wine it holds a pool thread that watches it for half a minute.
TEST_F(HttpClientTest, ARequestAsksForNoConnectionToBeKeptAfterItsAnswer) {
  Fetched f = Fetch(Get("headers"));
  ASSERT_TRUE(f.response.Succeeded()) << f.response.error;
  std::string headers = f.body;
  for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_NE(headers.find("host: "), std::string::npos) << f.body;
  EXPECT_EQ(headers.find("keep-alive"), std::string::npos) << f.body;
}

// Credentials are for the host they were given for: a redirect to another host (the same server
// under another name) must not carry them there; one back to the same host keeps them.
TEST_F(HttpClientTest, AuthorizationStaysWithItsOwnHostAcrossRedirects) {
  const std::string port = std::to_string(testsupport::FixturePort());
  struct Case {
    std::string to;
    bool authorized;
  } cases[] = {
      {"/headers", true},
      {"http://127.0.0.1:" + port + "/headers", true},
      {"http://localhost:" + port + "/headers", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    HttpRequest r = Get("goto?to=" + c.to);
    r.userName = "State College, PA";
    r.password = "pw";
    Fetched f = Fetch(r);
    ASSERT_TRUE(f.response.Succeeded()) << f.response.error;
    ASSERT_NE(f.body.find("Host: "), std::string::npos) << f.body;
    EXPECT_EQ(f.body.find("Authorization:") != std::string::npos, c.authorized) << f.body;
  }
}

TEST_F(HttpClientTest, AnAnswerBeyondTheSizeLimitFails) {
  struct Case {
    const char* path;
    int64_t limit;
    const char* error;
  } cases[] = {
      {"big/65536", 65536, ""},
      {"big/65536?unsized", 65536, ""},
      // Announced: refused before any of it is read.
      {"big/65537", 65536, "The answer is larger than 64 KB"},
      // Not announced: refused once the bytes pass the limit.
      {"big/200000?unsized", 65536, "The answer is larger than 64 KB"},
      {"big/3000000?unsized", 2 * 1024 * 1024, "The answer is larger than 2 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpRequest r = Get(c.path);
    r.maxBodyBytes = c.limit;
    Fetched f = Fetch(r);
    EXPECT_EQ(f.response.error, c.error);
    // The limit gone over is reported apart, for the words the user reads.
    EXPECT_EQ(f.response.exceededLimit, *c.error ? c.limit : 0);
    EXPECT_LE(static_cast<int64_t>(f.body.size()), c.limit);
    if (!*c.error) {
      EXPECT_EQ(static_cast<int64_t>(f.body.size()), c.limit);
    }
  }
}

// A server that sends a byte now and then never trips the receive time-out of each read; the
// deadline of the whole transfer ends it.
TEST_F(HttpClientTest, ATransferThatOutlastsTheDeadlineFails) {
  HttpRequest r = Get("drip/100?every=0.4");
  r.deadlineMs = 2000;
  Fetched f = Fetch(r);
  EXPECT_TRUE(f.response.responded);
  EXPECT_EQ(f.response.error, "The transfer did not end within 2 s");
  EXPECT_TRUE(f.response.Failed());
  EXPECT_LT(f.body.size(), 100u);

  // A server that never answers at all ends at the deadline too, before its read time-out.
  r = Get("hang");
  r.deadlineMs = 1500;
  r.receiveTimeoutMs = 30000;
  f = Fetch(r);
  EXPECT_FALSE(f.response.responded);
  EXPECT_EQ(f.response.error, "The transfer did not end within 1500 ms");
}

TEST_F(HttpClientTest, FollowsUpToTheRedirectLimit) {
  Fetched eight = Fetch(Get("redirect/8"));
  EXPECT_TRUE(eight.response.Succeeded()) << eight.response.error;
  EXPECT_EQ(eight.body, "redirects done");
  EXPECT_EQ(eight.response.finalUrl, FixtureUrl("redirect/0"));

  Fetched nine = Fetch(Get("redirect/9"));
  EXPECT_EQ(nine.response.error, "Too many redirects");
  EXPECT_TRUE(nine.response.Failed());
  EXPECT_EQ(nine.response.statusText, "Found");

  // Without redirects the answer itself comes back.
  Fetched none = Fetch(Get("redirect/1", 0));
  EXPECT_TRUE(none.response.error.empty()) << none.response.error;
  EXPECT_EQ(none.response.statusCode, 302);
  EXPECT_FALSE(none.response.Failed());
  EXPECT_FALSE(none.response.Succeeded());
}

TEST_F(HttpClientTest, ReportsStatusCodeAndReasonPhrase) {
  struct Case {
    int code;
    const char* text;
    bool succeeded, failed;
  } cases[] = {{200, "OK", true, false},
               {204, "No Content", false, false},
               {404, "Not Found", false, true},
               {500, "Internal Server Error", false, true}};
  for (const Case& c : cases) {
    Fetched f = Fetch(Get("status/" + std::to_string(c.code)));
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(f.response.responded);
    EXPECT_EQ(f.response.statusCode, c.code);
    EXPECT_EQ(f.response.statusText, c.text);
    EXPECT_EQ(f.response.Succeeded(), c.succeeded);
    EXPECT_EQ(f.response.Failed(), c.failed);
  }
}

TEST_F(HttpClientTest, HeadReportsTheLengthWithoutABody) {
  std::string file = testsupport::ReadFileBytes(testsupport::TestDataPath("net/sample.txt"));
  HttpRequest r = Get("net/sample.txt", 0);
  r.method = THttpMethod::Head;
  Fetched f = Fetch(r);
  EXPECT_TRUE(f.response.Succeeded()) << f.response.error;
  EXPECT_EQ(f.response.contentLength, static_cast<int64_t>(file.size()));
  EXPECT_TRUE(f.body.empty());
}

TEST_F(HttpClientTest, PostsAFormAndReportsWriteAndReadProgress) {
  HttpRequest r = Get("echo", 0);
  r.method = THttpMethod::Post;
  r.contentType = "application/x-www-form-urlencoded";
  r.body = "city=State+College&zip=16801";
  std::vector<std::string> seen;
  base::HttpWorkEvents work;
  work.onWorkBegin = [&](TWorkMode m, int64_t n) {
    seen.push_back((m == TWorkMode::wmWrite ? "W+" : "R+") + std::to_string(n));
  };
  work.onWorkEnd = [&](TWorkMode m) { seen.push_back(m == TWorkMode::wmWrite ? "W-" : "R-"); };
  Fetched f = Fetch(r, &work);
  EXPECT_TRUE(f.response.Succeeded()) << f.response.error;
  EXPECT_EQ(f.body, r.body);
  std::vector<std::string> expected{"W+28", "W-", "R+28", "R-"};
  EXPECT_EQ(seen, expected);
}

TEST_F(HttpClientTest, ProgressArrivesOnTheCallingThreadWhileMessagesArePumped) {
  std::string file = testsupport::ReadFileBytes(testsupport::TestDataPath("net/sample.txt"));
  DWORD caller = GetCurrentThreadId();
  int64_t expected = -2, last = 0;
  int works = 0, ends = 0;
  bool otherThread = false, backwards = false;
  base::HttpWorkEvents work;
  work.onWorkBegin = [&](TWorkMode, int64_t n) {
    expected = n;
    otherThread |= GetCurrentThreadId() != caller;
  };
  work.onWork = [&](TWorkMode, int64_t n) {
    ++works;
    backwards |= n < last;
    last = n;
    otherThread |= GetCurrentThreadId() != caller;
  };
  work.onWorkEnd = [&](TWorkMode) { ++ends; };

  // A thread timer only fires while this thread dispatches messages.
  static int ticks;
  ticks = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  Fetched f = Fetch(Get("slow/net/sample.txt"), &work);
  KillTimer(nullptr, timer);

  EXPECT_TRUE(f.response.Succeeded()) << f.response.error;
  EXPECT_EQ(f.body, file);
  EXPECT_EQ(expected, static_cast<int64_t>(file.size()));
  EXPECT_GT(works, 1);
  EXPECT_EQ(last, static_cast<int64_t>(file.size()));
  EXPECT_FALSE(backwards);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(otherThread);
  EXPECT_GT(ticks, 0);
}

// A handler run while a download waits may start another request; it nests and both complete.
TEST_F(HttpClientTest, ARequestStartedDuringAnotherNests) {
  static Fetched inner;
  static bool started;
  inner = Fetched{};
  started = false;
  UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (started) return;
    started = true;
    inner = Fetch(Get("status/200"));
  });
  Fetched outer = Fetch(Get("slow/net/sample.txt"));
  KillTimer(nullptr, timer);
  ASSERT_TRUE(started);
  EXPECT_TRUE(inner.response.Succeeded()) << inner.response.error;
  EXPECT_EQ(inner.body, "status 200");
  EXPECT_TRUE(outer.response.Succeeded()) << outer.response.error;
  EXPECT_EQ(outer.body, testsupport::ReadFileBytes(testsupport::TestDataPath("net/sample.txt")));
}

// Quitting the program during a download stops the download, and the quit is not lost.
TEST_F(HttpClientTest, AQuitDuringARequestCancelsItAndIsPostedAgain) {
  UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostQuitMessage(7);
  });
  Fetched f = Fetch(Get("slow/net/sample.txt"));
  KillTimer(nullptr, timer);
  EXPECT_EQ(f.response.error, "The operation was cancelled");
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(HttpClientTest, ATruncatedAnswerIsAFailure) {
  Fetched f = Fetch(Get("truncate/net/sample.txt"));
  EXPECT_TRUE(f.response.responded);
  EXPECT_EQ(f.response.statusCode, 200);
  EXPECT_FALSE(f.response.error.empty());
  EXPECT_TRUE(f.response.Failed());
}

TEST_F(HttpClientTest, AStalledServerTimesOut) {
  HttpRequest r = Get("hang");
  r.receiveTimeoutMs = 1500;
  Fetched f = Fetch(r);
  EXPECT_FALSE(f.response.responded);
  EXPECT_EQ(f.response.error, "The operation timed out");
}

TEST_F(HttpClientTest, NoServerIsAFailureWithAMessage) {
  HttpRequest r;
  r.url = "http://127.0.0.1:1/x";
  Fetched f = Fetch(r);
  EXPECT_FALSE(f.response.responded);
  EXPECT_FALSE(f.response.error.empty());
  r.url = "ftp://127.0.0.1/x";
  EXPECT_EQ(Fetch(r).response.error, "The address's scheme is not supported");
}

TEST_F(HttpClientTest, ASinkThatRefusesStopsTheTransfer) {
  HttpResponse r = win::HttpSend(
      Get("slow/net/sample.txt"), [](std::string_view) { return false; }, nullptr);
  EXPECT_EQ(r.error, "The answer could not be stored");
}

TEST_F(HttpClientTest, AThrowingProgressHandlerReachesTheCaller) {
  base::HttpWorkEvents work;
  work.onWork = [](TWorkMode, int64_t) { throw std::logic_error("handler failed"); };
  EXPECT_THROW(Fetch(Get("slow/net/sample.txt"), &work), std::logic_error);
}

// HTTPS goes through the same client, with the certificate checked: the test bed's TLS port
// shows a self-signed certificate, which must be refused.
TEST_F(HttpClientTest, HttpsChecksTheServerCertificate) {
  const char* tls = std::getenv("BRISA_FIXTURE_TLS_PORT");
  if (!tls) GTEST_SKIP() << "the fixture server has no TLS port";
  HttpRequest r;
  r.url = std::string("https://127.0.0.1:") + tls + "/status/200";
  r.connectTimeoutMs = 9000;
  Fetched f = Fetch(r);
  EXPECT_FALSE(f.response.responded);
  EXPECT_TRUE(f.response.error == "The server's certificate could not be verified" ||
              f.response.error == "A secure connection could not be established")
      << f.response.error;
}

// A port nobody listens on: bind one, note it, close it.
int ClosedPort() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  closesocket(s);
  WSACleanup();
  return ntohs(a.sin_port);
}

TEST_F(HttpClientTest, ProbeFindsAnOpenPortAndNotAClosedOne) {
  std::string error;
  EXPECT_TRUE(win::ProbeHost("127.0.0.1", testsupport::FixturePort(), 9000, &error)) << error;
  EXPECT_TRUE(win::ProbeHost("localhost", testsupport::FixturePort(), 9000, &error)) << error;
  EXPECT_FALSE(win::ProbeHost("127.0.0.1", ClosedPort(), 9000, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(win::ProbeHost("no-such-host.invalid", 80, 9000, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

// A fault the client names no better than by its code still reads as the system words it, with
// the code, never as a bare "Network error 10014".
TEST(HttpErrorTextTest, CodesWithoutANameOfTheirOwnGetTheSystemsWords) {
  for (const unsigned long code : {10014ul, 122ul, 5ul}) {
    SCOPED_TRACE(code);
    const std::string text = win::HttpErrorText(code);
    EXPECT_EQ(text.find("Network error"), std::string::npos) << text;
    const std::string tail = " (" + std::to_string(code) + ")";
    ASSERT_GT(text.size(), tail.size() + 4) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  }
}
