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
  // The warning, a spurious match inside its body (a keyword line followed by "...Tuesday"),
  // and the outlook.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Lines().Count(), 0);

  const TAcuAlertItemRec& warning = *list.GetItem(0);
  EXPECT_EQ(warning.Caption, "Winter Storm Warning");
  EXPECT_EQ(warning.Title, "Winter Storm Warning 11/23/2015 3:12:00 PM");
  EXPECT_DOUBLE_EQ(warning.Date, base::EncodeDateTime(2015, 11, 23, 15, 12, 0, 0));
  EXPECT_EQ(warning.Web, "");
  EXPECT_EQ(warning.GetBodyText(),
            "\r\n...HEAVY SNOW EXPECTED ABOVE 9000 FEET...\r\n\r\nA winter storm watch remains in effect\r\n"
            "\r\nuntil 6 PM Tuesday.\r\n");

  // The spurious match reads its date as now instead of failing the whole page.
  const TAcuAlertItemRec& spurious = *list.GetItem(1);
  EXPECT_EQ(spurious.Caption, "A Winter Storm Watch Remains In Effect\n\r");
  EXPECT_DOUBLE_EQ(spurious.Date, base::Now());

  const TAcuAlertItemRec& outlook = *list.GetItem(2);
  EXPECT_EQ(outlook.Caption, "Hazardous Weather Outlook");
  EXPECT_DOUBLE_EQ(outlook.Date, base::EncodeDateTime(2015, 11, 23, 4, 40, 0, 0));
  EXPECT_EQ(outlook.GetBodyText(), "\r\nGusty winds on Wednesday.\r\n");

  EXPECT_EQ(list.GetItem(3), nullptr);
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
  ASSERT_EQ(list.Count(), 100);
  EXPECT_EQ(list.GetItem(99)->Body->Count(), 500);
  EXPECT_EQ(list.GetItem(0)->Caption, "Flood Warning Monday");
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
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseAlertDate(c.text), c.date) << c.text;
}

}  // namespace
}  // namespace acu
