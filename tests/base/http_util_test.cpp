/*
 * Tests of the address and encoding helpers: splitting an address into its parts, resolving a
 * redirect's location against the address it came from, Base64, form and address-part percent
 * encoding, turning a local path into a file address, and the default transport refusing every
 * request. Table cases are traced by their input so a failure names the case.
 */
#include "base/http_util.h"

#include <gtest/gtest.h>

#include "base/http_transport.h"

namespace {

// The cases show the scheme lower-cased but the host kept as written, ports 80 and 443 filled in
// with explicitPort false, the fragment and user info dropped, IPv6 brackets removed and an empty
// path becoming "/"; port 0 or 99999, an empty host or no scheme are refused.
TEST(HttpUtil, SplitsUrls) {
  struct Case {
    const char* url;
    bool ok;
    const char *scheme, *host;
    int port;
    bool explicitPort;
    const char* pathQuery;
  } cases[] = {
      {"http://w1.weather.gov/xml/current_obs/KUNV.xml", true, "http", "w1.weather.gov", 80, false,
       "/xml/current_obs/KUNV.xml"},
      {"HTTPS://Example.org", true, "https", "Example.org", 443, false, "/"},
      {"http://127.0.0.1:8080?a=1#frag", true, "http", "127.0.0.1", 8080, true, "/?a=1"},
      {"http://user:pw@host:81/p", true, "http", "host", 81, true, "/p"},
      {"http://[::1]:90/x", true, "http", "::1", 90, true, "/x"},
      {"http://host:0/", false, "", "", 0, false, ""},
      {"http://host:99999/", false, "", "", 0, false, ""},
      {"http:///path", false, "", "", 0, false, ""},
      {"www.example.org/x", false, "", "", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    base::UrlParts p;
    ASSERT_EQ(base::SplitUrl(c.url, p), c.ok);
    // For a refused address only the result is compared, not the parts left in p.
    if (!c.ok) continue;
    EXPECT_EQ(p.scheme, c.scheme);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.explicitPort, c.explicitPort);
    EXPECT_EQ(p.pathQuery, c.pathQuery);
  }
}

// From /a/b/c.xml, "d.xml" replaces the last segment, each ".." climbs one more level and stops at
// the root, "?z=3" keeps the path, and "//" keeps only the scheme.
TEST(HttpUtil, ResolvesRedirectLocations) {
  const char* base = "http://h:81/a/b/c.xml?q=1";
  struct Case {
    const char *location, *expected;
  } cases[] = {
      {"https://other/x", "https://other/x"},      {"//cdn.example/y", "http://cdn.example/y"},
      {"/redirect/0", "http://h:81/redirect/0"},   {"d.xml", "http://h:81/a/b/d.xml"},
      {"../d.xml?z=2", "http://h:81/a/d.xml?z=2"}, {"./../../../../d", "http://h:81/d"},
      {"?z=3", "http://h:81/a/b/c.xml?z=3"},
  };
  for (const Case& c : cases) EXPECT_EQ(base::ResolveUrl(base, c.location), c.expected) << c.location;
  EXPECT_EQ(base::ResolveUrl("http://h", "x"), "http://h/x");
}

TEST(HttpUtil, Base64) {
  EXPECT_EQ(base::Base64Encode(""), "");
  // One byte is 8 bits: two characters of 6 bits each, then two '=' to pad to four.
  EXPECT_EQ(base::Base64Encode("f"), "Zg==");
  EXPECT_EQ(base::Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(base::Base64Encode("foo"), "Zm9v");
  EXPECT_EQ(base::Base64Encode("State College, PA:pw"), "U3RhdGUgQ29sbGVnZSwgUEE6cHc=");
  // Built with its length so the zero byte is encoded instead of ending the string.
  EXPECT_EQ(base::Base64Encode(std::string("\xff\x00\x80", 3)), "/wCA");
}

TEST(HttpUtil, EncodesFormFields) {
  // A field without '=' gets an empty value; a space becomes '+', and '&', '=' and '/' in a value
  // are escaped so they cannot split a field.
  EXPECT_EQ(base::EncodeFormFields({"city=State College", "zip=16801", "flag", "x=a&b=c/d"}),
            "city=State+College&zip=16801&flag=&x=a%26b%3Dc%2Fd");
  EXPECT_EQ(base::EncodeFormFields({}), "");
  EXPECT_EQ(base::EncodeFormFields({"k=\xc3\xa9"}), "k=%C3%A9");
}

TEST(HttpUtil, EncodesOnePartOfAnAddress) {
  const struct {
    std::string_view text, encoded;
  } cases[] = {
      {"KVAY", "KVAY"},
      {"a-b.c_d~e", "a-b.c_d~e"},
      {"40.26,-77.86", "40.26%2C-77.86"},
      {"State College", "State%20College"},
      {"../x?y=1&z#f", "..%2Fx%3Fy%3D1%26z%23f"},
      {"cityId:53286|1", "cityId%3A53286%7C1"},
      {"\xc3\xa9", "%C3%A9"},
      {std::string_view("a\0b", 3), "a%00b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(base::EncodeUrlPart(c.text), c.encoded) << c.text;
}

TEST(FileUrl, PathsBecomeFileAddressesWithTheirSyntaxCharactersEncoded) {
  struct Case {
    std::string_view path;
    const char* url;
  } cases[] = {
      {"C:\\Program Files\\Brisa\\License.html", "file:///C:/Program%20Files/Brisa/License.html"},
      {"C:\\a#b\\50%?.html", "file:///C:/a%23b/50%25%3F.html"},
      {"\\\\server\\share\\x.html", "file://server/share/x.html"},
      {"C:\\Caf\xc3\xa9\\x.html", "file:///C:/Caf%C3%A9/x.html"},
      {"", "file:///"},
  };
  for (const auto& c : cases) EXPECT_EQ(base::FileUrl(c.path), c.url) << c.path;
}

TEST(HttpTransport, DefaultFailsUntilOneIsInstalled) {
  base::HttpRequest r;
  r.url = "http://example.org/";
  base::HttpResponse resp = base::DefaultHttpTransport()->Send(r, nullptr, nullptr);
  EXPECT_TRUE(resp.Failed());
  EXPECT_EQ(resp.error, "No network transport");
  std::string error;
  EXPECT_FALSE(base::DefaultHttpTransport()->Probe("example.org", 80, 100, &error));
}

}  // namespace
