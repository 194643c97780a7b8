// The provider's alert list: started by a feed whose watch area is active, refreshed by the alert
// update, kept through failed fetches, removed when the watch area ends.
#include <gtest/gtest.h>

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
  ASSERT_EQ(f.Count(), 3);
  const service::TCustomAlertItem& warning = *f.wx->Alerts()->Items(0);
  EXPECT_EQ(warning.GetEvent(), "Winter Storm Warning");
  EXPECT_EQ(warning.GetHeadline(), "Winter Storm Warning 11/23/2015 3:12:00 PM");
  EXPECT_DOUBLE_EQ(warning.GetEffective(), base::Now());
  EXPECT_DOUBLE_EQ(warning.GetExpires(), base::EncodeDateTime(2015, 11, 23, 15, 12, 0, 0));
  EXPECT_NE(warning.GetDescription().find("HEAVY SNOW"), std::string::npos);
  EXPECT_EQ(warning.GetWeb(), "");
  EXPECT_EQ(f.wx->Alerts()->Items(2)->GetEvent(), "Hazardous Weather Outlook");

  const service::TAlerts& alerts = *f.wx->Alerts();
  EXPECT_EQ(alerts.GetStatus(), "There are no active watches, warnings or advisories.");
  EXPECT_EQ(alerts.GetSender(), "");
  EXPECT_DOUBLE_EQ(alerts.GetSent(), base::Now());
  EXPECT_DOUBLE_EQ(alerts.LoadTime, 0);
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/AcuAlerts.htm")));

  // With a list the next feed leaves the alerts to the alert timer.
  f.NextFeed(f.net->answers[kFeedUrl]);
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.net->Count("storm.aspx"), 1);
  f.wx->UpdateAlerts();
  EXPECT_EQ(f.net->Count("storm.aspx"), 2);
  EXPECT_EQ(f.alertEvents, 2);
  EXPECT_EQ(f.Count(), 3);
}

TEST(AcuAlerts, AFailedFetchKeepsTheLastGoodList) {
  const char* failures[] = {nullptr, ""};  // no answer (404), an empty page
  for (const char* answer : failures) {
    TAlertFixture f;
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.Count(), 3);
    if (answer)
      f.net->answers[kPageUrl] = answer;
    else
      f.net->answers.erase(kPageUrl);
    f.wx->UpdateAlerts();
    EXPECT_EQ(f.net->Count("storm.aspx"), 2);
    EXPECT_EQ(f.Count(), 3);
    EXPECT_EQ(f.alertEvents, 1);
  }
}

TEST(AcuAlerts, APageWithoutAlertsEmptiesTheListOrMakesNone) {
  TAlertFixture f;
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.Count(), 3);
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
    ASSERT_EQ(f.Count(), 3);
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
