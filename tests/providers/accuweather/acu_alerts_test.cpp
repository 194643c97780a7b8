// The provider's alert list: started by a feed whose watch area is active, refreshed by the alert
// update, kept through failed fetches, removed when the watch area ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "providers/accuweather/acu_alerts.h"
#include "providers/accuweather/acu_service.h"
#include "tests/providers/accuweather/acu_fixture.h"

namespace acu {
namespace {

using acutest::kFeedUrl;

constexpr const char* kPageUrl = "http://acu.test/alias/m/storm.aspx?file=accuweather/handmade-alert-page.htm";

struct TAlertFixture : acutest::TAcuFixture {
  TAlertFixture() {
    net->answers[kFeedUrl] =
        base::ReplaceAll(acutest::Sample("handmade-weather-data-watch.fixture.xml"), "{{fixture}}", "http://acu.test");
    net->answers[kPageUrl] = acutest::Sample("handmade-alert-page.htm");
  }
  int Count() const { return wx->Alerts() ? wx->Alerts()->Count() : -1; }
  // A later feed, two minutes on.
  void NextFeed(const std::string& feed) {
    net->answers[kFeedUrl] = feed;
    SetNow(21, 30);
  }
};

TEST(AcuAlerts, AnActiveWatchAreaLoadsTheAlertsWithTheFeed) {
  TAlertFixture f;
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.wx->GetAlertsURL(), kPageUrl);
  EXPECT_EQ(f.net->Count("storm.aspx"), 1);
  EXPECT_EQ(f.alertEvents, 1);
  ASSERT_EQ(f.Count(), 2);
  const service::TCustomAlertItem& warning = *f.wx->Alerts()->Items(0);
  EXPECT_EQ(warning.GetEvent(), "Winter Storm Warning");
  EXPECT_EQ(warning.GetHeadline(), "Winter Storm Warning 11/23/2015 3:12:00 PM");
  // The page's time is when the warning was issued; it names no expiry ("until 6 PM Tuesday"
  // stands in the text): none is made up.
  EXPECT_DOUBLE_EQ(warning.GetEffective(), base::EncodeDateTime(2015, 11, 23, 15, 12, 0, 0));
  EXPECT_DOUBLE_EQ(warning.GetExpires(), 0);
  EXPECT_NE(warning.GetDescription().find("HEAVY SNOW"), std::string::npos);
  EXPECT_EQ(warning.GetWeb(), "");
  EXPECT_EQ(f.wx->Alerts()->Items(1)->GetEvent(), "Hazardous Weather Outlook");

  const service::TAlerts& alerts = *f.wx->Alerts();
  EXPECT_EQ(alerts.GetStatus(), "There are no active watches, warnings or advisories.");
  EXPECT_EQ(alerts.GetSender(), "");
  EXPECT_DOUBLE_EQ(alerts.GetSent(), base::Now());
  // Dated, so that the window's alert refresh right after this update fetches the page no second time.
  EXPECT_DOUBLE_EQ(alerts.LoadTime, base::Now());
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/AcuAlerts.htm")));

  // With a list the next feed leaves the alerts to the alert timer.
  f.NextFeed(f.net->answers[kFeedUrl]);
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.net->Count("storm.aspx"), 1);
  f.wx->UpdateAlerts();
  EXPECT_EQ(f.net->Count("storm.aspx"), 2);
  EXPECT_EQ(f.alertEvents, 2);
  EXPECT_EQ(f.Count(), 2);
}

TEST(AcuAlerts, AFailedFetchOrAnAnswerThatIsNoWholePageKeepsTheLastGoodList) {
  const std::string page = acutest::Sample("handmade-alert-page.htm");
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
  const struct {
    std::optional<std::string> answer;  // none: not found
    const char* logged;                 // what the failure says after the address
  } failures[] = {
      {std::nullopt, " : Not Found"},
      {"", " : Empty answer"},
      {page.substr(0, page.size() / 2), " : the page is cut short"},
      {png + "</html>", " : not a page (binary content)"},
      {"<html>" + std::string(300000, 'x') + "</html>", " : not a page (a line of"},
      // 100 KB of line breaks: each line costs the lists far more than its byte.
      {"<html>" + std::string(100000, '\n') + "</html>", " : more than 50000 lines"},
  };
  for (const auto& c : failures) {
    TAlertFixture f;
    std::vector<std::string> logged;
    f.wx->OnConnectFailure = [&](const std::string&, const std::string& Text) { logged.push_back(Text); };
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.Count(), 2);
    if (c.answer)
      f.net->answers[kPageUrl] = *c.answer;
    else
      f.net->answers.erase(kPageUrl);
    f.wx->UpdateAlerts();
    EXPECT_EQ(f.net->Count("storm.aspx"), 2);
    EXPECT_EQ(f.Count(), 2) << c.logged;
    EXPECT_EQ(f.alertEvents, 1) << c.logged;
    ASSERT_EQ(logged.size(), 1u) << c.logged;
    EXPECT_EQ(logged[0].rfind(std::string(kPageUrl) + c.logged, 0), 0u) << logged[0];
    // The next whole page is no news: the same alerts, no second list.
    f.net->answers[kPageUrl] = page;
    f.wx->UpdateAlerts();
    EXPECT_EQ(f.alertEvents, 2);
    EXPECT_EQ(f.Count(), 2);
  }
}

// A page whose first line is megabytes of comments or empty scripts is read in one pass: the
// line is blank once they are gone, and the alerts after it are read. A line that stays long once
// they are gone makes no page.
TEST(AcuAlerts, AServedPageOfOneLongLineOfCommentsOrScriptsIsReadInOnePass) {
  const std::string page = acutest::Sample("handmade-alert-page.htm");
  const auto longLine = [](const std::string& unit) {
    std::string line;
    while (line.size() < (size_t{2} << 20)) line += unit;
    return line;
  };
  const struct {
    const char* unit;
    int alerts;  // -1: refused, the last list stays
  } cases[] = {{"<!---->", 2}, {"<script></script>", 2}, {"<SCRIPT src=x></script>", 2}, {"<!----><scriptx>", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    TAlertFixture f;
    std::vector<std::string> logged;
    f.wx->OnConnectFailure = [&](const std::string&, const std::string& Text) { logged.push_back(Text); };
    f.net->answers[kPageUrl] = longLine(c.unit) + "\r\n" + page;
    f.wx->UpdateCurrent();
    EXPECT_EQ(f.Count(), c.alerts);
    if (c.alerts < 0) {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_NE(logged[0].find("not a page (a line of"), std::string::npos) << logged[0];
    } else {
      EXPECT_TRUE(logged.empty());
      EXPECT_EQ(f.wx->Alerts()->Items(0)->GetEvent(), "Winter Storm Warning");
    }
  }
}

TEST(AcuAlerts, AnAlertWithoutAReadableIssueDateKeepsTheDateOfItsFirstLoad) {
  TAlertFixture f;
  // The outlook's issue line gives no time of day.
  f.net->answers[kPageUrl] = base::ReplaceAll(acutest::Sample("handmade-alert-page.htm"),
                                              "Issued - Monday Nov 23, 4:40 AM", "Issued - Monday");
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.Count(), 2);
  const base::TDateTime first = base::Now();
  const service::TCustomAlertItem* outlook = f.wx->Alerts()->Items(1);
  EXPECT_DOUBLE_EQ(outlook->GetEffective(), first);
  EXPECT_DOUBLE_EQ(outlook->GetExpires(), 0);
  const std::string headline = outlook->GetHeadline();
  EXPECT_EQ(headline, "HAZARDOUS WEATHER OUTLOOK 11/23/2015 9:20:00 PM");
  for (int refresh = 1; refresh <= 10; ++refresh) {
    f.clock.SetNowUtc(base::IncMinute(f.clock.NowUtc(), 2));
    f.wx->UpdateAlerts();
    ASSERT_EQ(f.Count(), 2);
    EXPECT_DOUBLE_EQ(f.wx->Alerts()->Items(1)->GetEffective(), first) << refresh;
    EXPECT_EQ(f.wx->Alerts()->Items(1)->GetHeadline(), headline) << refresh;
    EXPECT_DOUBLE_EQ(f.wx->Alerts()->Items(0)->GetEffective(), base::EncodeDateTime(2015, 11, 23, 15, 12, 0, 0));
  }
  // Another text is another alert: it is dated when it is first seen.
  f.clock.SetNowUtc(base::IncMinute(f.clock.NowUtc(), 2));
  f.net->answers[kPageUrl] = base::ReplaceAll(f.net->answers[kPageUrl], "Gusty winds", "Calm winds");
  f.wx->UpdateAlerts();
  EXPECT_DOUBLE_EQ(f.wx->Alerts()->Items(1)->GetEffective(), base::Now());
}

TEST(AcuAlerts, APageWithoutAlertsEmptiesTheListOrMakesNone) {
  TAlertFixture f;
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.Count(), 2);
  f.net->answers[kPageUrl] = "<html>\n<body>No watches or warnings.</body>\n</html>\n";
  f.wx->UpdateAlerts();
  EXPECT_EQ(f.Count(), 0);
  EXPECT_EQ(f.alertEvents, 2);

  TAlertFixture none;
  none.net->answers[kPageUrl] = "<html>\n<body>No watches or warnings.</body>\n</html>\n";
  none.wx->UpdateCurrent();
  EXPECT_EQ(none.Count(), -1);  // no list
  EXPECT_EQ(none.alertEvents, 1);
}

TEST(AcuAlerts, AWatchAreaThatEndsRemovesTheListWithoutAnEvent) {
  const char* ended[] = {R"(isactive="false")", R"(isactive="true" data-x="file")"};
  for (const char* attribute : ended) {
    TAlertFixture f;
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.Count(), 2);
    std::string feed = base::ReplaceAll(f.net->answers[kFeedUrl], R"(isactive="true")", attribute);
    if (std::string_view(attribute).find("file") != std::string_view::npos)
      feed = base::ReplaceAll(feed, "http://acu.test/alias", "file:///C:/alias");
    f.NextFeed(feed);
    f.wx->UpdateCurrent();
    EXPECT_EQ(f.wx->GetAlertsURL(), "") << attribute;
    f.wx->UpdateAlerts();
    EXPECT_EQ(f.Count(), -1) << attribute;
    EXPECT_EQ(f.alertEvents, 1) << attribute;
    EXPECT_EQ(f.net->Count("storm.aspx"), 1) << attribute;
  }
}

}  // namespace
}  // namespace acu
