// The forecast and alert updates against the fixture server through the WinHTTP client: the real
// documents under the services' fixed paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/datetime.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/wx_folders.h"
#include "tests/providers/nws/nws_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/http_client.h"

namespace nws {
namespace {

using service::TCustomWxService;

// The fixture server's address without the trailing "/", as a host setting wants it.
std::string FixtureHost() {
  std::string host = testsupport::FixtureUrl("");
  host.pop_back();
  return host;
}

// A provider whose every host is the fixture server (below Prefix for the www host).
struct Served : TNWxFixture<> {
  explicit Served(const std::string& Prefix = "")
      : TNWxFixture({{"httpBase", FixtureHost() + Prefix},
                     {"ForecastHost", FixtureHost()},
                     {"AlertsHost", FixtureHost()},
                     {"SunMoonHost", FixtureHost()},
                     {"Location", "KSGF"},
                     {"Latitude", "37.20"},
                     {"Longitude", "-93.29"},
                     {"StateCode", "AK"}}) {
    UseTransport(std::make_shared<win::WinHttpTransport>());
  }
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
    high = s.wx->Forecasts()->Items(1)->High.value_or(-1);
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
    low = s.wx->Forecasts()->Items(0)->Low.value_or(-1);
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

// The main window refreshes one provider object with the three updates in a row: each fires its
// event with its own document's values, and none leaves a document or a cached file behind.
TEST(NWxEndToEnd, CurrentForecastAndAlertsOnOneService) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  Served s;
  s.ini.WriteInteger("Wx", "Periods", 24);
  std::vector<std::string> seen;
  s.wx->OnCurrentUpdate = [&](base::TObject*) {
    seen.push_back("current " + std::to_string(s.wx->GetTemperature()) + " " + s.wx->GetConditions());
  };
  s.wx->OnForecastUpdate = [&](base::TObject*) {
    seen.push_back("forecast " + std::to_string(s.wx->Forecasts()->Count()) + " " +
                   s.wx->Forecasts()->Items(1)->DisplayName() + " " + s.wx->GetConditions());
  };
  s.wx->OnAlertsUpdate = [&](base::TObject*) {
    seen.push_back("alerts " + std::to_string(s.wx->Alerts() ? s.wx->Alerts()->Count() : -1) + " " +
                   std::to_string(s.wx->GetTemperature()));
  };
  s.wx->UpdateCurrent();
  const std::string sunrise = s.wx->GetSunrise();
  s.wx->UpdateForecast();
  s.wx->UpdateAlerts();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "current 74 Fair");
  EXPECT_EQ(seen[1], "forecast 7 Sunday ");
  EXPECT_EQ(seen[2], "alerts 2 0");
  EXPECT_NE(sunrise, "0:00 am");
  EXPECT_EQ(s.wx->GetSunrise(), sunrise);
  EXPECT_EQ(s.wx->GetForecastTime(), "2013-08-12T03:47:26Z");

  // Every document was read and dropped: the cache holds no answer (there may be no cache
  // folder at all).
  std::vector<std::string> left;
  std::error_code none;
  for (const auto& e : std::filesystem::directory_iterator(base::Utf8Path(s.data.Path() + "Cache"), none))
    left.push_back(base::PathToUtf8(e.path().filename()));
  EXPECT_EQ(left, std::vector<std::string>{});
}

// The run command's place: the fixture server's live set, one place's documents re-dated to the
// present. The documents must agree with each other and with the clock: the observation is from
// the last hour, the forecast starts today with weekday names that follow the dates, every worded
// text speaks of its own day's figures, and the county has an alert in force.
struct Live : TNWxFixture<> {
  Live()
      : TNWxFixture({{"httpBase", FixtureHost() + "/live"},
                     {"ForecastHost", FixtureHost() + "/live"},
                     {"AlertsHost", FixtureHost() + "/live"},
                     {"SunMoonHost", FixtureHost() + "/live"},
                     {"Location", "KSGF"},
                     {"Latitude", "37.23"},
                     {"Longitude", "-93.38"},
                     {"StateCode", "MO"},
                     {"CountyCode", "Greene"}}) {
    UseTransport(std::make_shared<win::WinHttpTransport>());
  }
};

TEST(NWxLiveSet, OnePlaceAtThePresentTime) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  Live s;
  s.ini.WriteInteger("Wx", "Periods", 24);
  const base::TDateTime now = base::Now();

  int temperature = 0;
  std::string observed;
  s.wx->OnCurrentUpdate = [&](base::TObject*) {
    temperature = s.wx->GetTemperature();
    observed = s.wx->GetObservationTime();
  };
  s.wx->UpdateCurrent();
  EXPECT_EQ(temperature, 74);
  // The station writes its own local time (five hours behind UTC in the recording): the day it
  // names is the day of the last hour there.
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto dayText = [&](base::TDateTime t) {
    return std::string(kMonths[base::MonthOf(t) - 1]) + " " + std::to_string(base::DayOf(t)) + " " +
           std::to_string(base::YearOf(t)) + ",";
  };
  const base::TDateTime there = base::LocalToUtc(now) - 5.0 / 24;
  EXPECT_TRUE(observed.find(dayText(there)) != std::string::npos ||
              observed.find(dayText(there - 1.0 / 24)) != std::string::npos)
      << observed;

  s.wx->UpdateForecast();
  const service::TForecasts& days = *s.wx->Forecasts();
  ASSERT_EQ(days.Count(), 7);
  EXPECT_EQ(static_cast<int>(days.Items(0)->Time), static_cast<int>(now)) << "the forecast starts today";
  static const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int i = 0; i < days.Count(); ++i) {
    const service::TForecastItem& day = *days.Items(i);
    SCOPED_TRACE(day.Detail);
    EXPECT_EQ(static_cast<int>(day.Time), static_cast<int>(now) + i);
    const std::string name = i == 0 ? "Today" : kWeekdays[base::DayOfWeek(day.Time) - 1];
    EXPECT_EQ(day.Detail.rfind(name + ": ", 0), 0u);
    ASSERT_TRUE(day.High.has_value());
    EXPECT_NE(day.Detail.find("high near " + std::to_string(*day.High) + "."), std::string::npos);
    // A day's worded text ends with its evening's low; the first day's evening is "Tonight", a
    // period of its own, and the last day's low was not received.
    if (i > 0 && i + 1 < days.Count()) {
      ASSERT_TRUE(day.Low.has_value());
      EXPECT_NE(day.Detail.find("low around " + std::to_string(*day.Low) + "."), std::string::npos);
    }
  }
  // The last day's low is nil in the document: no figure, not a 0.
  EXPECT_FALSE(days.Items(6)->Low.has_value());

  std::vector<std::string> events;
  s.wx->OnAlertsUpdate = [&](base::TObject*) {
    for (int i = 0; s.wx->Alerts() && i < s.wx->Alerts()->Count(); ++i) {
      const auto* alert = s.wx->Alerts()->Items(i);
      events.push_back(alert->GetEvent());
      EXPECT_GT(alert->GetExpires(), now) << "an alert in force";
    }
  };
  s.wx->UpdateAlerts();
  EXPECT_EQ(events, std::vector<std::string>{"Flood Warning"});
}

}  // namespace
}  // namespace nws
