// The provider against the fixture server, through the WinHTTP client: the real documents under
// the service's fixed paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "service/wx_folders.h"
#include "tests/providers/nws/nws_fixture.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/test_paths.h"
#include "win/http_client.h"

namespace nws {
namespace {

using service::TCustomWxService;

// The fixture server's address without the trailing "/", as a host setting wants it.
std::string FixtureHost() {
  std::string url = testsupport::FixtureUrl("");
  url.pop_back();
  return url;
}

TEST(NWxEndToEnd, CurrentUpdateWithTheSkyFromTheObservatory) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  TNWxFixture<> f({{"httpBase", FixtureHost()},
                   {"SunMoonHost", FixtureHost()},
                   {"Location", "KVAY"},
                   {"Latitude", "39.95"},
                   {"Longitude", "-74.84"}});
  f.UseTransport(std::make_shared<win::WinHttpTransport>());
  TNWxService* wx = f.wx.get();

  int events = 0;
  int temperature = 0, humidity = 0, direction = 0;
  std::string conditions, wind, sunrise, sunset, moon, observed;
  wx->OnCurrentUpdate = [&](base::TObject*) {
    ++events;
    temperature = wx->GetTemperature();
    humidity = wx->GetHumidity();
    direction = wx->GetWindDirection();
    conditions = wx->GetConditions();
    wind = wx->GetWindText();
    sunrise = wx->GetSunrise();
    sunset = wx->GetSunset();
    moon = wx->GetMoonPhase();
    observed = wx->GetObservationTime();
  };
  wx->UpdateCurrent();

  ASSERT_EQ(events, 1);
  EXPECT_EQ(temperature, 24);
  EXPECT_EQ(humidity, 52);
  EXPECT_EQ(direction, 330);
  EXPECT_EQ(conditions, "Fair");
  EXPECT_EQ(wind, "Wind From the Northwest at 3 MPH");
  EXPECT_EQ(observed, " Dec 23, 10:54 am EST");
  // The long time format of the test machine decides the form of the times; the clock is the page's.
  EXPECT_NE(sunrise.find("7:09"), std::string::npos) << sunrise;
  EXPECT_EQ(sunset.find(":00"), std::string::npos) << sunset;
  EXPECT_EQ(moon, "waxing gibbous ");
  EXPECT_EQ(wx->GetTemperature(), 0);

  const std::string log = testsupport::FixtureServerLog();
  EXPECT_NE(log.find("GET /data/current_obs/KVAY.xml"), std::string::npos);
  EXPECT_NE(log.find("POST /cgi-bin/aa_pap.pl"), std::string::npos);
}

// A server that cuts its answer without having announced a length: the transfer looks complete,
// the text does not parse. The user's log says so, and the last observation stays.
TEST(NWxEndToEnd, ACutAnswerIsLoggedAsAFailedLoad) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::ScratchDir data;
  service::SetDataFolder(data.Path());
  base::TMemIniFile ini;
  ASSERT_TRUE(EnsureNWSService(&ini));
  ini.WriteString("Service0", "httpBase", FixtureHost());
  ini.WriteString("Service0", "SunMoonHost", FixtureHost());
  ini.WriteString("Service0", "Location", "KVAY");
  auto wx = TCustomWxService::CreateUnownedService<TNWxService>(0, &ini);
  wx->SetTransport(std::make_shared<win::WinHttpTransport>());
  ASSERT_TRUE(wx->CheckOnline());
  int events = 0;
  std::vector<std::string> failures;
  wx->OnCurrentUpdate = [&](base::TObject*) { ++events; };
  wx->OnConnectFailure = [&](const std::string&, const std::string& text) { failures.push_back(text); };
  wx->UpdateCurrent();
  ASSERT_EQ(events, 1);
  const std::string observed = wx->GetObservationTime();

  ini.WriteString("Service0", "httpBase", FixtureHost() + "/cut");
  const std::string url = wx->GetCurrentURL();
  wx->UpdateCurrent();
  service::SetDataFolder({});
  EXPECT_EQ(events, 1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].rfind(url + " : XML document is not well-formed: ", 0), 0u) << failures[0];
  EXPECT_EQ(wx->GetObservationTime(), observed);
}

TEST(NWxEndToEnd, StationSearchOnTheShippedTables) {
  TData tables("");
  DataModule = &tables;
  service::TProgramFolderScope programFolder(testsupport::BuildPath("program/"));
  TNWxFixture<> f({{"Latitude", "40.85"}, {"Longitude", "-77.85"}});
  TNWxService* wx = f.wx.get();
  wx->SearchLocations("State College");
  DataModule = nullptr;

  ASSERT_NE(wx->LocationNames(), nullptr);
  ASSERT_GE(wx->LocationNames()->Count(), 1);
  EXPECT_EQ(wx->LocationIDs()->Strings(0), "KUNV");
  EXPECT_NE(wx->LocationNames()->Strings(0).find(" mi., State College"), std::string::npos);
}

}  // namespace
}  // namespace nws
