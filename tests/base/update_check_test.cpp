/*
 * Tests how the update server's version text is read and acted on. VersionCode takes a number from
 * the first word of a line, and OfferedVersion accepts that word only when it looks like a version
 * number. ReadVersionText and ReadVersionFile fill one TVersionInfo across reads, so the extra
 * lines outlive some later reads. DispatchUpdateCode turns a code and a silent flag into a
 * TUpdateAction, and ServerMessageFromText splits a message into caption, message and detail.
 * TDailyCheck, read against a fixed clock, allows one check after more than a day has passed.
 */
#include "base/update_check.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "tests/support/test_paths.h"

namespace {

TEST(UpdateCheck, VersionCodeOfTheFirstLine) {
  struct Case {
    const char* line;
    int code;
  } cases[] = {
      {"1.0.0.21 text", 21},
      {"2.0.0.1 x", 1},
      {"1.0.0.55 two words", 55},
      {"1.0 x.5", 0},    // the last "." after the first blank
      {" 1.0.0.21", 0},  // a blank first
      {"1.0.0.21", 0},   // no blank at all
      {"1.0.0.x2 a", 0},
      {"1.0.0. a", 0},
      {"21 text", 21},
      {"1.0.0.99999999999999 a", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(base::VersionCode(c.line), c.code) << c.line;
}

// What the offer names as its version comes from the server: only a version number is shown.
TEST(UpdateCheck, TheOfferedVersionIsTheFirstWordWhenItIsAVersionNumber) {
  struct Case {
    const char* line;
    const char* offered;
  } cases[] =
      {
          {"2.0.0.1 New version", "2.0.0.1"}, {"2.0.0.1", "2.0.0.1"},
          {"3.1.0.1 x y", "3.1.0.1"},         {" 2.0.0.1", ""},
          {"2.0.0.1\x1b[2J x", ""},           {"<b>2</b>.1 x", ""},
          {"123456789012.345678901.1 x", ""},  // longer than a version number
      };
  for (const Case& c : cases) EXPECT_EQ(base::OfferedVersion(c.line), c.offered) << c.line;
  base::TVersionInfo info;
  base::ReadVersionText("2.0.0.1 New version\r\n", true, info);
  EXPECT_EQ(info.Offered, "2.0.0.1");
  base::ReadVersionText("1.0.0.21 message\r\n", true, info);
  EXPECT_EQ(info.Offered, "") << "only an offer names a version";
}

TEST(UpdateCheck, ReadingKeepsLinesOnlyAboveOne) {
  base::TVersionInfo info;
  // Code 10 sets both extra lines, with their CRLF endings stripped.
  base::ReadVersionText("1.0.0.10 promo\r\nhttp://promo.example/\r\nSee this=http://x/\r\n", true, info);
  EXPECT_EQ(info.Code, 10);
  EXPECT_EQ(info.Line2, "http://promo.example/");
  EXPECT_EQ(info.Line3, "See this=http://x/");

  // Code 1 and lower keep the lines; a short file replaces only the lines it has.
  base::ReadVersionText("1.0.0.1 update\nother\nlines\n", true, info);
  EXPECT_EQ(info.Code, 1);
  EXPECT_EQ(info.Line2, "http://promo.example/");
  // With updates switched off by the false flag, the offer code 1 is read as 0.
  base::ReadVersionText("1.0.0.1 update\n", false, info);
  EXPECT_EQ(info.Code, 0) << "an offer while updates are off";
  // Code 21 with only two lines replaces Line2 and leaves Line3 from the code-10 read.
  base::ReadVersionText("1.0.0.21 msg\nnew two\n", true, info);
  EXPECT_EQ(info.Code, 21);
  EXPECT_EQ(info.Line2, "new two");
  EXPECT_EQ(info.Line3, "See this=http://x/");

  testsupport::ScratchDir dir;
  // A file that does not exist gives code 0 and leaves the lines from earlier reads in place.
  base::ReadVersionFile(dir.File("Version.txt"), true, info);
  EXPECT_EQ(info.Code, 0) << "a missing file";
  EXPECT_EQ(info.Line2, "new two");
  testsupport::WriteFileBytes(dir.File("Version.txt"), "1.0.0.15 x\n");
  base::ReadVersionFile(dir.File("Version.txt"), true, info);
  EXPECT_EQ(info.Code, 15);
}

// Codes 1, 10 and 21 map to their own actions, and 15, 30 and 50 do nothing. For 70, zero and
// negative codes, the no-update box appears only when the check is not silent.
TEST(UpdateCheck, DispatchOfCodes) {
  using A = base::TUpdateAction;
  struct Case {
    int code;
    bool silent;
    A action;
  } cases[] = {
      {1, true, A::OfferUpdate},   {10, false, A::ShowPromotion},
      {15, false, A::None},        {21, true, A::ShowServerMessage},
      {30, false, A::None},        {50, false, A::None},
      {70, false, A::NoUpdateBox}, {70, true, A::None},
      {0, false, A::NoUpdateBox},  {0, true, A::None},
      {-3, false, A::NoUpdateBox},
  };
  for (const Case& c : cases) EXPECT_EQ(base::DispatchUpdateCode(c.code, c.silent), c.action) << c.code;
}

// A single line is shown under the default caption "Server Message". With two or more lines, the
// first is the caption, the second the message and the third the detail, and anything after that
// is dropped. Lines may end in CRLF or LF.
TEST(UpdateCheck, ServerMessageRules) {
  struct Case {
    const char* text;
    bool show;
    const char* caption;
    const char* message;
    const char* detail;
  } cases[] = {
      {"0123456789", false, "", "", ""},  // 10 bytes are not enough
      {"Maintenance tonight", true, "Server Message", "Maintenance tonight", ""},
      {"Notice\r\nServers move on Friday", true, "Notice", "Servers move on Friday", ""},
      {"Notice\nServers move\nExpect a short outage\nmore", true, "Notice", "Servers move", "Expect a short outage"},
  };
  for (const Case& c : cases) {
    const base::TServerMessage m = base::ServerMessageFromText(c.text);
    EXPECT_EQ(m.Show, c.show) << c.text;
    EXPECT_EQ(m.Caption, c.caption) << c.text;
    EXPECT_EQ(m.Message, c.message) << c.text;
    EXPECT_EQ(m.Detail, c.detail) << c.text;
  }
}

TEST(UpdateCheck, IdentityTexts) {
  EXPECT_EQ(base::UpdateUserAgent(base::VersionText(2, 1, 0, 44) + "C" + "en"),
            "Mozilla/3.0 (compatible; Brisa:2.1.0.44Cen)");
  EXPECT_EQ(base::UpdateUserAgent("0.0.0.0"), "Mozilla/3.0 (compatible; Brisa:0.0.0.0)");
  EXPECT_EQ(base::UpdateUserName("Springfield, MO"), "&Springfield, MO");
  EXPECT_EQ(base::UpdateUserName(""), "&Location not Assigned");
}

TEST(UpdateCheck, OnceADay) {
  // Adding 0.5 to the encoded day puts the clock at noon, since a TDateTime counts days.
  // ScopedClock puts this clock in place for Due to read.
  base::FixedClock clock(base::EncodeDate(2024, 3, 1) + 0.5, 0);
  base::ScopedClock scoped(clock);
  base::TDailyCheck daily;
  EXPECT_TRUE(daily.Due()) << "the first refresh after the start checks";
  EXPECT_FALSE(daily.Due());
  clock.SetNowUtc(base::EncodeDate(2024, 3, 2) + 0.5);
  // A new check needs more than a whole day since the last one that returned true. One day exactly
  // is refused, 1.01 days is allowed, and that success starts the wait again.
  EXPECT_FALSE(daily.Due()) << "exactly one day is not more than one";
  clock.SetNowUtc(base::EncodeDate(2024, 3, 2) + 0.51);
  EXPECT_TRUE(daily.Due());
  EXPECT_FALSE(daily.Due());
}

}  // namespace
