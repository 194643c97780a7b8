// The Wine test bed works end to end: a Windows program under Wine reaches the fixture server on
// 127.0.0.1 through WinHTTP, and the server logs what it was sent.
#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/test_paths.h"

namespace {

// This deleter lets unique_ptr close each WinHTTP handle. Locals are destroyed in reverse order,
// so the request handle closes before the connection and the connection before the session.
struct InternetHandle {
  void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, InternetHandle>;

struct Answer {
  DWORD status = 0;
  std::string body;
};

Answer Get(const std::wstring& path, const std::wstring& agent) {
  Answer answer;
  Handle session(
      WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return answer;
  Handle connection(
      WinHttpConnect(session.get(), L"127.0.0.1", static_cast<INTERNET_PORT>(testsupport::FixturePort()), 0));
  if (!connection) return answer;
  Handle request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request ||
      !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr))
    return answer;
  // size goes in as the byte count of the DWORD; WINHTTP_QUERY_FLAG_NUMBER has the status written
  // as a number rather than as text.
  DWORD size = sizeof answer.status;
  WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &answer.status, &size, WINHTTP_NO_HEADER_INDEX);
  char buffer[4096];
  DWORD read = 0;
  while (WinHttpReadData(request.get(), buffer, sizeof buffer, &read) && read > 0) answer.body.append(buffer, read);
  return answer;
}

}  // namespace

TEST(TestBed, WinHttpFetchesAFileFromTheFixtureServer) {
  // ASSERT ends the test here when the port is 0, because every request below would fail anyway.
  ASSERT_GT(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  Answer hello = Get(L"/testbed/hello.txt", L"BrisaTestBed/1.0");
  EXPECT_EQ(hello.status, 200u);
  EXPECT_EQ(hello.body, "Hello from the fixture server.\n");
  EXPECT_EQ(Get(L"/testbed/missing.txt", L"BrisaTestBed/1.0").status, 404u);

  // The test expects /__log to list the earlier request, including its request line and the
  // User-Agent header that Get sent.
  Answer log = Get(L"/__log", L"BrisaTestBed/1.0");
  EXPECT_NE(log.body.find("GET /testbed/hello.txt HTTP/1.1"), std::string::npos);
  EXPECT_NE(log.body.find("User-Agent: BrisaTestBed/1.0"), std::string::npos);
}

TEST(TestBed, ProgramsSeeTheBuildTreeThroughDriveZ) {
  // Reads the same file straight from the source tree, through TestDataPath's drive-Z path.
  EXPECT_EQ(testsupport::ReadFileBytes(testsupport::TestDataPath("testbed/hello.txt")),
            "Hello from the fixture server.\n");
}
