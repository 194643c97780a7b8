// The alert page scraper: headlines, captions, bodies and issue dates, and odd pages.
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "providers/accuweather/acu_alert_page.h"
#include "tests/providers/accuweather/acu_fixture.h"

namespace acu {
namespace {

base::TStringList Page(std::string_view text) {
  base::TStringList lines;
  lines.SetText(text);
  return lines;
}

TEST(AcuAlertPage, ScrapesTheAlertsOfAPage) {
  acutest::TAcuFixture f;  // for its clock: 23 Nov 2015, 21:20
  base::TStringList page = Page(acutest::Sample("handmade-alert-page.htm"));
  TAcuAlertList list(&page);
  // The warning and the outlook. The warning's body holds a keyword line followed by a weekday
  // ("...watch remains in effect / until 6 PM Tuesday."): text of the alert, no third one.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Lines().Count(), 0);

  const TAcuAlertItemRec& warning = *list.GetItem(0);
  EXPECT_EQ(warning.Caption, "Winter Storm Warning");
  EXPECT_EQ(warning.Title, "Winter Storm Warning 11/23/2015 3:12:00 PM");
  EXPECT_DOUBLE_EQ(warning.Date, base::EncodeDateTime(2015, 11, 23, 15, 12, 0, 0));
  EXPECT_EQ(warning.Web, "");
  EXPECT_EQ(warning.GetBodyText(),
            "\r\n...HEAVY SNOW EXPECTED ABOVE 9000 FEET...\r\n\r\nA winter storm watch remains in effect\r\n"
            "\r\nuntil 6 PM Tuesday.\r\n");

  EXPECT_TRUE(warning.DateRead);
  EXPECT_EQ(warning.Headline, "Winter Storm Warning");

  const TAcuAlertItemRec& outlook = *list.GetItem(1);
  EXPECT_EQ(outlook.Caption, "Hazardous Weather Outlook");
  EXPECT_DOUBLE_EQ(outlook.Date, base::EncodeDateTime(2015, 11, 23, 4, 40, 0, 0));
  EXPECT_EQ(outlook.GetBodyText(), "\r\nGusty winds on Wednesday.\r\n");

  EXPECT_EQ(list.GetItem(2), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);
}

TEST(AcuAlertPage, HeadlinesNeedAWeekdayOnTheNextLine) {
  acutest::TAcuFixture f;
  const struct {
    const char* page;
    int alerts;
  } cases[] = {
      {"<b>Winter Storm Warning</b>\nIssued Monday\n", 1},
      {"<b>Winter Storm Warning</b>\nIssued today\n", 0},
      {"<b>Winter Storm Warning</b>\nISSUED MONDAY\n", 0},  // weekdays are matched as written
      {"Hazardous Weather Outlook\nSunday\n", 1},
      {"Flood Watch\nSunday", 1},
      {"Nothing\nFlood Watch\n", 0},  // the last line is never a headline
      {"Flood Watch", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    base::TStringList page = Page(c.page);
    TAcuAlertList list(&page);
    EXPECT_EQ(list.Count(), c.alerts) << c.page;
  }
}

TEST(AcuAlertPage, OddPagesNeverReadPastTheirLastLine) {
  acutest::TAcuFixture f;
  // A body that never ends, a headline made only of tags, no "content awx" within 12 lines.
  base::TStringList page =
      Page("<a title=\"warning\"></a>\n<i>Tuesday</i>\n<div class=\"content awx\">\n<p>one</p>\n<p>two</p>");
  TAcuAlertList list(&page);
  ASSERT_EQ(list.Count(), 1);
  const TAcuAlertItemRec& tags = *list.GetItem(0);
  EXPECT_EQ(tags.Caption, "");
  EXPECT_EQ(tags.Title, " 11/23/2015 9:20:00 PM");  // a blank and the date (now)
  EXPECT_FALSE(tags.DateRead);
  EXPECT_EQ(tags.GetBodyText(), "");

  base::TStringList endless = Page("Flood Warning\nMonday - Mon Nov 23, 1:05am</div>\n<p>one</p>\n<p>two");
  TAcuAlertList body(&endless);
  ASSERT_EQ(body.Count(), 1);
  // No "content awx" line: the body starts 12 lines on, past the end, and is empty.
  EXPECT_EQ(body.GetItem(0)->GetBodyText(), "");
  EXPECT_DOUBLE_EQ(body.GetItem(0)->Date, base::EncodeDateTime(2015, 11, 23, 1, 5, 0, 0));

  base::TStringList open = Page("Flood Warning\nMonday\ncontent awx\n<p>one</p>\n<p>two");
  TAcuAlertList unterminated(&open);
  ASSERT_EQ(unterminated.Count(), 1);
  EXPECT_EQ(unterminated.GetItem(0)->GetBodyText(), "\r\none\r\n\r\ntwo\r\n");
}

TEST(AcuAlertPage, APageOfHeadlinesAloneStaysBounded) {
  acutest::TAcuFixture f;
  // Every line a headline and no "/div": each body would run to the end of the page.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Flood Warning Monday\n";
  base::TStringList page = Page(text);
  TAcuAlertList list(&page);
  // Each body takes 500 lines (after the 12 searched for its start) and the walk goes on after
  // it: an alert every 512 lines, the last one's body cut by the page's end.
  ASSERT_EQ(list.Count(), 40);
  EXPECT_EQ(list.GetItem(39)->Body->Count(), 20);
  EXPECT_EQ(list.GetItem(38)->Body->Count(), 500);
  EXPECT_EQ(list.GetItem(0)->Caption, "Flood Warning Monday");

  // Headlines with short bodies: the walk stops at 100 alerts.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "Flood Warning\nMonday\ncontent awx\n<p>text</p>\n</div>\n";
  base::TStringList manyPage = Page(many);
  TAcuAlertList bounded(&manyPage);
  EXPECT_EQ(bounded.Count(), 100);
}

TEST(AcuAlertPage, AnAlertsOwnTextIsNeverAnotherAlert) {
  acutest::TAcuFixture f;
  // Keyword lines followed by weekdays inside the body; the next alert straight after a body,
  // its headline on the line that closes the body.
  base::TStringList page = Page(
      "<h2>Flood Warning</h2>\n<div>Issued - Monday Nov 23, 3:12pm</div>\n<div class=\"content awx\">\n"
      "<p>A flood watch remains in effect</p>\n<p>until Tuesday.</p>\n<p>The warning continues</p>\n"
      "<p>through Wednesday.</p>\n</div><h2>Wind Advisory</h2>\n<div>Issued - Monday Nov 23, 4:00pm</div>\n"
      "<div class=\"content awx\">\n<p>Gusts to 60 mph.</p>\n</div>\n</html>");
  TAcuAlertList list(&page);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0)->Caption, "Flood Warning");
  EXPECT_EQ(list.GetItem(1)->Caption, "\n\rwind Advisory");  // the closing tag stripped to a break
  EXPECT_DOUBLE_EQ(list.GetItem(1)->Date, base::EncodeDateTime(2015, 11, 23, 16, 0, 0, 0));
}

TEST(AcuAlertPage, ScriptsAndCommentsMakeNoAlerts) {
  acutest::TAcuFixture f;
  const struct {
    const char* page;
    int alerts;
  } cases[] = {
      {"<script>\nvar a = 'Flood Warning';\n// Monday\n</script>\n<p>x</p>", 0},
      {"<SCRIPT type=\"text/javascript\">\nshow('Flood Warning')\n('Monday')</Script>\n<p>x</p>", 0},
      {"<!-- old alerts:\nFlood Warning\nMonday\n-->\n<p>x</p>", 0},
      {"<!-- Flood Warning -->\nMonday\n", 0},
      {"<script>x</script><b>Flood Warning</b>\nMonday\n", 1},    // the page's text after a script
      {"<b>Flood Warning</b><!-- note -->\n<i>Monday</i>\n", 1},  // and around a comment
      {"<scripts>Flood Warning</scripts>\nMonday\n", 1},          // not a script element
      {"<script>\nFlood Warning\nMonday\n", 0},                   // a script that never ends
  };
  for (const auto& c : cases) {
    base::TStringList page = Page(c.page);
    TAcuAlertList list(&page);
    EXPECT_EQ(list.Count(), c.alerts) << c.page;
    // The page itself is left as it was.
    EXPECT_EQ(page.Text(), Page(c.page).Text());
  }
  base::TStringList lines = Page("a<!-- b\nc\nd -->e<script src=x>f</script>g\n<script>h");
  BlankScriptsAndComments(lines);
  EXPECT_EQ(lines.Text(), "a\r\n\r\neg\r\n\r\n");
}

TEST(AcuAlertPage, OnlyAWholePageIsReadAsTheAlerts) {
  const std::string good = acutest::Sample("handmade-alert-page.htm");
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  png += "</html>";
  const struct {
    std::string page;
    bool whole;
  } cases[] = {
      {good, true},
      {"<html><body>No watches or warnings.</body></html>", true},
      {good.substr(0, good.size() / 2), false},  // cut short
      {png, false},                              // a picture served as the page
      {"<html>" + std::string(200000, 'a') + "</html>", false},
      {"<html>\n<script>" + std::string(200000, 'a') + "</script>\n</html>", true},  // a long script is no text
      {"", false},
  };
  for (const auto& c : cases) {
    base::TStringList lines = Page(c.page);
    std::string reason;
    EXPECT_EQ(IsWholeAlertPage(lines, reason), c.whole) << c.page.substr(0, 60);
    EXPECT_EQ(reason.empty(), c.whole) << reason;
  }
}

TEST(AcuAlertPage, TextHelpers) {
  EXPECT_EQ(StripTags("<b>Flood</b> <p>Watch</p>"), "Flood Watch\n\r");
  EXPECT_EQ(StripTags("  a </div> b\t"), "a \n\r b");
  EXPECT_EQ(StripTags("a > b <c"), "a > b <c");
  EXPECT_EQ(StripTags("<x"), "<x");
  EXPECT_EQ(CapitalizeWords("WINTER storm  warning"), "Winter Storm  Warning");
  EXPECT_EQ(CapitalizeWords("x y"), "X y");
  EXPECT_TRUE(ContainsWeekday("Issued Wednesday"));
  EXPECT_FALSE(ContainsWeekday("issued wednesday"));
  std::string kind;
  EXPECT_TRUE(TAcuAlertList::MatchAlertKeyword("Special Weather STATEMENT and warning", kind));
  EXPECT_EQ(kind, "statement");
  EXPECT_FALSE(TAcuAlertList::MatchAlertKeyword("Sunny", kind));
}

TEST(AcuAlertPage, IssueDatesAreBuiltFromNumbers) {
  acutest::TAcuFixture f;
  base::FormatSettings().ShortDateFormat = "dd/mm/yyyy";  // the user's format plays no part
  base::FormatSettings().DateSeparator = '.';
  const base::TDateTime now = base::Now();
  const struct {
    const char* text;
    base::TDateTime date;
  } cases[] = {
      {"Tue Jan 9, 10:39pm", base::EncodeDateTime(2015, 1, 9, 22, 39, 0, 0)},
      {"Mon Dec 28, 12:00 am", base::EncodeDateTime(2015, 12, 28, 0, 0, 0, 0)},
      {"Sat Feb 30, 1:00pm", now},  // no such day
      {"Jan 9, 10:39", now},        // no am or pm
      {"Tuesday, 6 PM", now},       // no month
      {"Nov 23, 13:00pm", now},
      {"pm", now},
      {"", now},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ParseAlertDate(c.text), c.date) << c.text;
    // Now stands for a date that was not read, and the scraper can tell.
    EXPECT_EQ(TryParseAlertDate(c.text).has_value(), c.date != now) << c.text;
  }
}

}  // namespace
}  // namespace acu
