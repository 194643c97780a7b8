/*
 * Tests of TCookieManager, which stores the cookies from Set-Cookie lines checked against the
 * address that sent them and builds the Cookie header for an address. Each test gets a fresh jar
 * and a fixed clock put in place through ScopedClock, so cookies expire only when a test calls
 * AdvanceSeconds. The tests cover host and path matching, Domain checks, refusal of malformed
 * lines, expiry, cookie dates, size bounds and sharing one jar between threads.
 */
#include "base/cookie_manager.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using base::TCookieManager;

// Every test sets its cookies from this address, so a cookie without a Path gets the directory
// /brisa as its path.
constexpr const char* kSite = "http://update.example.com/brisa/Version.txt";

struct CookieTest : ::testing::Test {
  base::FixedClock clock{base::EncodeDateTime(2026, 12, 16, 12, 0, 0, 0), 0};
  // Declared after clock because it holds that clock and must be built after it and destroyed
  // before it; members are built in declaration order.
  base::ScopedClock scoped{clock};
  TCookieManager jar;

  // The clock counts in days, so seconds are divided by kSecondsPerDay: 45 seconds adds 45 /
  // kSecondsPerDay of a day.
  void AdvanceSeconds(double s) { clock.SetNowUtc(clock.NowUtc() + s / base::kSecondsPerDay); }
};

TEST_F(CookieTest, ACookieGoesBackOnlyToItsHostAndPath) {
  ASSERT_TRUE(jar.AddServerCookie("sid=abc", kSite));                  // default path /brisa
  ASSERT_TRUE(jar.AddServerCookie("root=1; Path=/", kSite));           // the whole host
  ASSERT_TRUE(jar.AddServerCookie("deep=2; Path=/brisa/new", kSite));  // a deeper path only
  struct Case {
    const char* url;
    const char* header;
  } cases[] = {
      {"http://update.example.com/brisa/Message.txt", "sid=abc; root=1"},
      {"http://UPDATE.example.com/brisa", "sid=abc; root=1"},
      {"http://update.example.com/brisa/new/Update.exe?x=1", "deep=2; sid=abc; root=1"},
      {"http://update.example.com/brisaX/file", "root=1"},  // a path that only starts alike
      {"http://update.example.com/", "root=1"},
      {"https://update.example.com:8443/brisa/a", "sid=abc; root=1"},  // ports are not hosts
      {"http://example.com/brisa/a", ""},                              // the parent domain
      {"http://other.example.com/brisa/a", ""},                        // a sibling host
      {"http://evil.com/?u=http://update.example.com/brisa/", ""},
      {"ftp://update.example.com/brisa/a", ""},
      {"not an address", ""},
  };
  // The header lists longer paths first and then cookies in the order they were set, so deep=2
  // comes before sid=abc.
  for (const Case& c : cases) EXPECT_EQ(jar.CookieHeader(c.url), c.header) << c.url;
}

TEST_F(CookieTest, DomainIsCheckedButNeverWidensTheCookie) {
  struct Case {
    const char* setCookie;
    bool kept;
  } cases[] = {
      {"a=1; Domain=example.com", true},          // a parent domain of the host: accepted
      {"b=2; Domain=.update.example.com", true},  // its own host, with the old leading dot
      {"c=3; Domain=other.com", false},           // another domain
      {"d=4; Domain=ample.com", false},           // a suffix that is not a domain boundary
      {"e=5; Domain=com", false},                 // a bare top-level name
      {"f=6; Domain=sub.update.example.com", false},
  };
  // Each accepted line must also leave its cookie in the jar, as the next header shows.
  for (const Case& c : cases) EXPECT_EQ(jar.AddServerCookie(c.setCookie, kSite), c.kept) << c.setCookie;
  EXPECT_EQ(jar.CookieHeader("http://update.example.com/brisa/x"), "a=1; b=2");
  EXPECT_EQ(jar.CookieHeader("http://www.example.com/brisa/x"), "") << "a Domain never sends it to another host";
  EXPECT_EQ(jar.CookieHeader("http://example.com/brisa/x"), "");

  // An address host accepts a Domain only when it equals the whole address, and a cookie set on
  // one port is sent on another.
  TCookieManager ip;
  EXPECT_FALSE(ip.AddServerCookie("a=1; Domain=0.0.1", "http://127.0.0.1/x"));
  EXPECT_TRUE(ip.AddServerCookie("a=1; Domain=127.0.0.1", "http://127.0.0.1/x"));
  EXPECT_TRUE(ip.AddServerCookie("b=2", "http://127.0.0.1:8080/x"));
  EXPECT_EQ(ip.CookieHeader("http://127.0.0.1:8080/y"), "a=1; b=2");
  EXPECT_EQ(ip.CookieHeader("http://localhost:8080/y"), "");
}

TEST_F(CookieTest, MalformedAndUnsafeCookiesAreRefused) {
  const char* refused[] = {
      "",
      "novalue",
      "=value",
      "  =value",
      "a=b\r\nX-Injected: 1",
      "a=b\nc=d",
      "a=\x7f",
      "secret=1; Secure",  // from a plain answer
  };
  for (const char* s : refused) EXPECT_FALSE(jar.AddServerCookie(s, kSite)) << s;
  EXPECT_FALSE(jar.AddServerCookie("a=1", "file:///C:/x"));
  EXPECT_FALSE(jar.AddServerCookie("a=1", "garbage"));
  // Name and value together are three bytes over kMaxCookieBytes.
  EXPECT_FALSE(jar.AddServerCookie("big=" + std::string(TCookieManager::kMaxCookieBytes, 'x'), kSite));
  // None of the refused lines left a cookie behind.
  EXPECT_EQ(jar.Count(), 0u);

  // Oddities that are still a cookie: blanks around the parts, unknown attributes, a bad Path.
  EXPECT_TRUE(jar.AddServerCookie("  spaced = two words ; Path=relative; HttpOnly; SameSite=Lax; Bogus", kSite));
  EXPECT_TRUE(jar.AddServerCookie("empty=", kSite));
  // Blanks around the name and value are trimmed but inner ones kept, and the relative Path is
  // ignored, so the default /brisa path applies.
  EXPECT_EQ(jar.CookieHeader(kSite), "spaced=two words; empty=");
  // A secure cookie from a secure answer goes back over secure connections only.
  EXPECT_TRUE(jar.AddServerCookie("s=1; Secure; Path=/", "https://update.example.com/"));
  EXPECT_EQ(jar.CookieHeader("https://update.example.com/"), "s=1");
  EXPECT_EQ(jar.CookieHeader("http://update.example.com/"), "");
}

TEST_F(CookieTest, ExpiryMaxAgeAndReplacement) {
  EXPECT_TRUE(jar.AddServerCookie("short=1; Max-Age=60; Path=/", kSite));
  EXPECT_TRUE(jar.AddServerCookie("dated=2; Expires=Thu, 17 Dec 2026 12:00:00 GMT; Path=/", kSite));
  // Max-Age wins over Expires, whichever comes first.
  EXPECT_TRUE(jar.AddServerCookie("both=3; Expires=Thu, 01 Jan 2099 00:00:00 GMT; Max-Age=30; Path=/", kSite));
  EXPECT_TRUE(jar.AddServerCookie("session=4; Path=/", kSite));
  EXPECT_FALSE(jar.AddServerCookie("past=5; Expires=Mon, 01 Jan 2001 00:00:00 GMT", kSite));
  EXPECT_FALSE(jar.AddServerCookie("zero=6; Max-Age=0", kSite));
  // The cookies live for 60 seconds, 30 seconds, one day and the whole session.
  EXPECT_EQ(jar.CookieHeader(kSite), "short=1; dated=2; both=3; session=4");
  AdvanceSeconds(45);
  // At 45 seconds only both=3, with its 30 seconds, is gone.
  EXPECT_EQ(jar.CookieHeader(kSite), "short=1; dated=2; session=4");
  AdvanceSeconds(30);
  // At 75 seconds short=1 is gone too.
  EXPECT_EQ(jar.CookieHeader(kSite), "dated=2; session=4");
  AdvanceSeconds(86400);
  // A day later dated=2 has expired, leaving the session cookie.
  EXPECT_EQ(jar.CookieHeader(kSite), "session=4");

  // The same name, host and path replaces the value and keeps its place; an expiry deletes it.
  EXPECT_TRUE(jar.AddServerCookie("later=5; Path=/", kSite));
  EXPECT_TRUE(jar.AddServerCookie("session=new; Path=/", kSite));
  // session=new stays before later=5 because a replacement keeps the old cookie's place.
  EXPECT_EQ(jar.CookieHeader(kSite), "session=new; later=5");
  EXPECT_TRUE(jar.AddServerCookie("session=other-path; Path=/brisa", kSite));
  // A different path makes a second cookie of the same name, listed first as its path is longer.
  EXPECT_EQ(jar.CookieHeader(kSite), "session=other-path; session=new; later=5");
  // The call returns false even though it deletes the stored cookie.
  EXPECT_FALSE(jar.AddServerCookie("session=; Max-Age=-1; Path=/", kSite));
  EXPECT_EQ(jar.CookieHeader(kSite), "session=other-path; later=5");
  // A huge Max-Age lives long, not for ever and not as an overflow into the past.
  EXPECT_TRUE(jar.AddServerCookie("long=1; Max-Age=99999999999999999999999", kSite));
  AdvanceSeconds(399 * 86400.0);
  // The huge Max-Age is capped: still alive after 399 days, gone by 401.
  EXPECT_NE(jar.CookieHeader(kSite).find("long=1"), std::string::npos);
  AdvanceSeconds(2 * 86400.0);
  EXPECT_EQ(jar.CookieHeader(kSite).find("long=1"), std::string::npos);
}

TEST_F(CookieTest, CookieDatesInTheirUsualForms) {
  const base::TDateTime expected = base::EncodeDateTime(2015, 10, 21, 7, 28, 0, 0);
  // The two-digit year 15 must read as 2015, and one-digit hours and seconds are accepted.
  for (const char* text : {"Wed, 21 Oct 2015 07:28:00 GMT", "Wednesday, 21-Oct-15 07:28:00 GMT",
                           "Wed Oct 21 07:28:00 2015", "21 oct 2015 7:28:0"}) {
    auto d = base::ParseCookieDate(text);
    ASSERT_TRUE(d) << text;
    EXPECT_NEAR(*d, expected, 1e-9) << text;
  }
  for (const char* text : {"", "tomorrow", "Wed, 31 Feb 2015 07:28:00 GMT", "Wed, 21 Oct 2015 25:00:00 GMT",
                           "Wed, 21 Oct 1600 07:28:00 GMT", "Wed, 21 Foo 2015 07:28:00", "21 Oct 2015"})
    EXPECT_FALSE(base::ParseCookieDate(text)) << text;
}

TEST_F(CookieTest, AServerCannotGrowTheJarWithoutEnd) {
  // One host sets 200 names; only the newest kMaxPerHost stay, and the oldest go first.
  for (int i = 0; i < 200; ++i) jar.AddServerCookie("c" + std::to_string(i) + "=1", kSite);
  EXPECT_EQ(jar.Count(), TCookieManager::kMaxPerHost);
  EXPECT_NE(jar.CookieHeader(kSite).find("c199=1"), std::string::npos) << "the newest stay";
  EXPECT_EQ(jar.CookieHeader(kSite).find("c0=1"), std::string::npos);
  // Twenty more hosts with 30 names each push the whole jar to its overall bound.
  for (int h = 0; h < 20; ++h)
    for (int i = 0; i < 30; ++i)
      jar.AddServerCookie("c" + std::to_string(i) + "=1", "http://host" + std::to_string(h) + ".example/");
  EXPECT_EQ(jar.Count(), TCookieManager::kMaxCookies);
}

TEST_F(CookieTest, TwoThreadsMayShareOneJar) {
  std::thread writer([this] {
    // Only 40 names repeat, so later values replace earlier ones and the count ends at 40.
    for (int i = 0; i < 500; ++i) jar.AddServerCookie("w" + std::to_string(i % 40) + "=" + std::to_string(i), kSite);
  });
  // The header is read while the writer is still adding cookies.
  for (int i = 0; i < 500; ++i) jar.CookieHeader(kSite);
  writer.join();
  EXPECT_EQ(jar.Count(), 40u);
}

}  // namespace
