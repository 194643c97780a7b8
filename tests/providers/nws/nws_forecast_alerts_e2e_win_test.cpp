// The forecast and alert updates against the fixture server through the WinHTTP client: the real
// documents under the services' fixed paths.
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/wx_folders.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/http_client.h"

namespace nws {
namespace {

using service::TCustomWxService;

// A provider whose every host is the fixture server (below Prefix for the www host).
struct Served {
  testsupport::ScratchDir data;
  base::TMemIniFile ini;
  std::unique_ptr<TNWxService> wx;

  explicit Served(const std::string& Prefix = "") {
    service::SetDataFolder(data.Path());
    std::string host = testsupport::FixtureUrl("");
    host.pop_back();
    EXPECT_TRUE(EnsureNWSService(&ini));
    ini.WriteString("Service0", "httpBase", host + Prefix);
    ini.WriteString("Service0", "ForecastHost", host);
    ini.WriteString("Service0", "AlertsHost", host);
    ini.WriteString("Service0", "Location", "KSGF");
    ini.WriteString("Service0", "Latitude", "37.20");
    ini.WriteString("Service0", "Longitude", "-93.29");
    ini.WriteString("Service0", "StateCode", "AK");
    wx = TCustomWxService::CreateUnownedService<TNWxService>(0, &ini);
    wx->SetTransport(std::make_shared<win::WinHttpTransport>());
    EXPECT_TRUE(wx->CheckOnline());
  }
  ~Served() { service::SetDataFolder({}); }
};

TEST(NWxForecastEndToEnd, DaysWithTheirWordedTexts) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  Served s;
  s.ini.WriteInteger("Wx", "Periods", 24);
  int events = 0, count = 0, high = 0;
  std::string name, detail, time;
  s.wx->OnForecastUpdate = [&](base::TObject*) {
    ++events;
    count = s.wx->Forecasts()->Count();
    name = s.wx->Forecasts()->Items(1)->DisplayName();
    detail = s.wx->Forecasts()->Items(1)->Detail;
    high = s.wx->Forecasts()->Items(1)->High;
    time = s.wx->GetForecastTime();
  };
  s.wx->UpdateForecast();
  ASSERT_EQ(events, 1);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(name, "Sunday");
  EXPECT_EQ(detail.rfind("Sunday: Mostly cloudy, then gradually becoming sunny", 0), 0u);
  EXPECT_NE(detail.find("\n\nEvening: Mostly clear, with a low around 27."), std::string::npos);
  EXPECT_EQ(high, 81);
  EXPECT_EQ(time, "2013-08-12T03:47:26Z");
}

TEST(NWxForecastEndToEnd, TwelveHourEveningForecast) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  Served s("/h12");
  s.ini.WriteInteger("Wx", "Periods", 12);
  int count = 0, low = 0;
  std::string detail;
  s.wx->OnForecastUpdate = [&](base::TObject*) {
    count = s.wx->Forecasts()->Count();
    low = s.wx->Forecasts()->Items(0)->Low;
    detail = s.wx->Forecasts()->Items(0)->Detail;
  };
  s.wx->UpdateForecast();
  EXPECT_EQ(count, 13);
  EXPECT_EQ(low, 69);
  EXPECT_EQ(detail.rfind("Tonight: Mostly cloudy, with a low around 34.", 0), 0u);
}

TEST(NWxAlertsEndToEnd, TheLinkedAlertsOfTheStateIndex) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  Served s;
  std::vector<std::string> events;
  s.wx->OnAlertsUpdate = [&](base::TObject*) {
    for (int i = 0; s.wx->Alerts() && i < s.wx->Alerts()->Count(); ++i)
      events.push_back(s.wx->Alerts()->Items(i)->GetEvent() + " / " + s.wx->Alerts()->Items(i)->GetSeverity());
  };
  s.wx->UpdateAlerts();
  EXPECT_EQ(events, (std::vector<std::string>{"Red Flag Warning / Severe", "Special Weather Statement / Minor"}));

  // The national index: no entry names the county, so nothing more is fetched and no list stays.
  events.clear();
  s.wx->SetStateCode("US");
  s.wx->SetCountyCode("Nowhere County");
  int fired = 0;
  s.wx->OnAlertsUpdate = [&](base::TObject*) { ++fired; };
  s.wx->UpdateAlerts();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(s.wx->Alerts(), nullptr);
}

}  // namespace
}  // namespace nws
