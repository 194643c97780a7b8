// The provider against the fixture server, through the WinHTTP client, pointed there by its
// settings alone: the real answers under the service's fixed paths.
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "service/wx_folders.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/test_paths.h"
#include "win/http_client.h"

namespace acu {
namespace {

using service::TCustomWxService;

// A provider whose data address is the fixture server's, below Prefix.
struct TServer {
  // A scratch folder, set as the service data folder while the provider lives and cleared again in
  // the destructor.
  testsupport::ScratchDir data;
  base::TMemIniFile ini;
  std::unique_ptr<TAcuService> wx;

  // Prefix selects one of the fixture server's answer sets. Only the XML address carries it, so
  // the site and icon addresses stay at the server root.
  explicit TServer(std::string_view Prefix) {
    service::SetDataFolder(data.Path());
    // On an empty ini the section lands at number 0, and the writes below then override its
    // defaults.
    EXPECT_TRUE(EnsureServiceSection(&ini));
    // The host probe goes to the site address.
    ini.WriteString("Service0", "httpBase", testsupport::FixtureUrl(""));
    ini.WriteString("Service0", "XML", testsupport::FixtureUrl(std::string(Prefix) + "/widget/aplus/"));
    ini.WriteString("Service0", "IconHost", testsupport::FixtureUrl("/"));
    ini.WriteString("Service0", "Location", "347805");
    // The provider is built from section 0 of this ini, so these settings alone point it at the
    // fixture server.
    wx = TCustomWxService::CreateUnownedService<TAcuService>(0, &ini);
    // Requests go through the WinHTTP client rather than a test double.
    wx->SetTransport(std::make_shared<win::WinHttpTransport>());
    EXPECT_TRUE(wx->CheckOnline());
  }
  ~TServer() {
    // The provider is released first, while the data folder it was created under is still set.
    wx.reset();
    service::SetDataFolder({});
  }
};

TEST(AcuEndToEnd, CurrentAndForecastFromOneFeed) {
  // Without a running fixture server, the test fails here instead of timing out on requests.
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  TServer s("");
  int current = 0, forecast = 0;
  int temperature = 0, direction = 0;
  std::string conditions, wind, caption, sunrise, iconFile;
  // Readings are copied inside the handler, at the moment the current-update event fires.
  s.wx->OnCurrentUpdate = [&](base::TObject*) {
    ++current;
    temperature = s.wx->GetTemperature();
    direction = s.wx->GetWindDirection();
    conditions = s.wx->GetConditions();
    wind = s.wx->GetWindText();
    caption = s.wx->GetLocationCaption();
    sunrise = s.wx->GetSunrise();
    // Called for its effect: IconFile is read right after it.
    s.wx->GetConditionIcon();
    iconFile = s.wx->IconFile();
  };
  s.wx->OnForecastUpdate = [&](base::TObject*) { ++forecast; };
  s.wx->UpdateCurrent();

  ASSERT_EQ(current, 1);
  EXPECT_EQ(forecast, 1);
  EXPECT_EQ(temperature, 26);
  // The feed's direction "SE" comes back as 135 degrees.
  EXPECT_EQ(direction, 135);
  EXPECT_EQ(conditions, "Partly cloudy");
  EXPECT_EQ(wind, "Wind from the SE at 8 mph");
  // The caption joins the city, the state and the location id from the settings.
  EXPECT_EQ(caption, "Winter Park, Colorado - 347805");
  EXPECT_EQ(sunrise, "6:57 AM");
  // Icon number 35 from the feed becomes a relative path under the PNG folder.
  EXPECT_EQ(iconFile, "PNG\\35.png");
  EXPECT_GE(s.wx->Forecasts()->Count(), 7);
  EXPECT_EQ(s.wx->Forecasts()->Items(0)->Summary, "Partly sunny");
  EXPECT_EQ(s.wx->Alerts(), nullptr);  // the watch area is not active
  // The server log shows the location from the settings, and the query also sends metric=0 and
  // lang=en.
  EXPECT_NE(testsupport::FixtureServerLog().find("GET /widget/aplus/weather-data.asp?location=347805&metric=0&lang=en"),
            std::string::npos);
}

TEST(AcuEndToEnd, TheServicesFailureIsShown) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  // The failure answer set: the service's error text appears in one message box, and no
  // current-update event fires.
  TServer s("/failure");
  int current = 0;
  s.wx->OnCurrentUpdate = [&](base::TObject*) { ++current; };
  testsupport::TMsgRecorder boxes;
  s.wx->UpdateCurrent();
  EXPECT_EQ(current, 0);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "Location does not exist");
}

TEST(AcuEndToEnd, CitySearch) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  TServer s("");
  std::vector<int> done;
  s.wx->OnSearchDone = [&](base::TObject*, int count) { done.push_back(count); };
  s.wx->SearchLocations("vancouver");
  // The done event reports the number of results, 2 for this answer.
  ASSERT_EQ(done, std::vector<int>{2});
  EXPECT_EQ(s.wx->LocationNames()->Strings(1), "Vancouver, Washington");
  EXPECT_EQ(s.wx->LocationIDs()->Strings(1), "cityId:331419");
  EXPECT_NE(testsupport::FixtureServerLog().find("GET /widget/aplus/city-find.asp?Location=vancouver"),
            std::string::npos);

  // A second provider whose answer set has no match, so the search reports 0.
  TServer none("/nomatch");
  none.wx->OnSearchDone = [&](base::TObject*, int count) { done.push_back(count); };
  none.wx->SearchLocations("nowhere");
  EXPECT_EQ(done, (std::vector<int>{2, 0}));
}

TEST(AcuEndToEnd, AnActiveWatchAreaBringsItsAlerts) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  // The watch answer set has an active watch area, so the feed update also loads the alert page
  // and raises one alerts event.
  TServer s("/watch");
  int alerts = 0;
  s.wx->OnAlertsUpdate = [&](base::TObject*) { ++alerts; };
  s.wx->UpdateCurrent();
  EXPECT_EQ(alerts, 1);
  ASSERT_NE(s.wx->Alerts(), nullptr);
  ASSERT_EQ(s.wx->Alerts()->Count(), 2);
  EXPECT_EQ(s.wx->Alerts()->Items(0)->GetEvent(), "Winter Storm Warning");
  EXPECT_EQ(s.wx->Alerts()->Items(1)->GetEvent(), "Hazardous Weather Outlook");
  // The alert page is requested under its alias path on the fixture server.
  EXPECT_NE(testsupport::FixtureServerLog().find("GET /alias/m/storm.aspx?file=accuweather/handmade-alert-page.htm"),
            std::string::npos);
}

}  // namespace
}  // namespace acu
