// The forecast list from the feed's days: day and night items, their names, texts and icons.
#include <gtest/gtest.h>

#include "providers/accuweather/acu_service.h"
#include "tests/providers/accuweather/acu_fixture.h"

namespace acu {
namespace {

using acutest::kFeedUrl;
using acutest::TAcuFixture;

// Gathers each item's display name in list order, so that a test can check the whole sequence of
// labels with one vector comparison.
std::vector<std::string> Names(const service::TForecasts& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Items(i)->GetDisplayName());
  return names;
}

// With 24-hour periods each feed day becomes one item. The sample feed gives seven: "Today", then
// "Tomorrow", then the following days named by weekday.
TEST(AcuForecast, DaysOfTheFeedWithTwentyFourHourPeriods) {
  TAcuFixture f;
  // The period length is read from the shared settings when the update runs, so writing it after
  // the fixture's constructor still takes effect.
  f.ini.WriteInteger("Wx", "Periods", 24);
  f.wx->UpdateCurrent();
  // A single current update also fills the forecast list, so one forecast event is expected
  // without any call to UpdateForecast.
  ASSERT_EQ(f.forecastEvents, 1);
  const service::TForecasts& list = *f.wx->Forecasts();
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"Today", "Tomorrow", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
  const service::TForecastItem& today = *list.Items(0);
  EXPECT_DOUBLE_EQ(today.Time, base::EncodeDate(2015, 11, 23));
  EXPECT_EQ(today.Summary, "Partly sunny");
  EXPECT_EQ(today.Detail, "Today: Partly sunny");
  EXPECT_EQ(today.High, 44);
  EXPECT_EQ(today.Low, 11);
  EXPECT_EQ(today.Precip, "Precip.: 0%");
  // The icon number is padded to two digits and placed under the PNG folder. IconURL is that
  // folder's address under the configured icon host.
  EXPECT_EQ(today.IconFile, "PNG\\03.png");
  EXPECT_EQ(today.IconURL, "http://icons.test/adc2004/common/images/wxicons/PNG/");
  EXPECT_EQ(list.Items(3)->Precip, "Precip.: 5%");
  EXPECT_EQ(list.Items(3)->Detail,
            "Thursday: Colder with snow at times, accumulating 1-3 inches; storm total snowfall 3-6 inches");
  // ForecastTime is the feed's observation, 9:14 PM on the fixture's date, written with the zone's
  // offset of seven hours behind UTC.
  EXPECT_EQ(f.wx->ForecastTime(), "2015-11-23T21:14:00-07:00");
}

// With 12-hour periods each day adds a night item after its day item, so seven days make fourteen
// items. Every night after the first is labelled just "Night".
TEST(AcuForecast, TwelveHourPeriodsAddTheNights) {
  TAcuFixture f;
  f.ini.WriteInteger("Wx", "Periods", 12);
  f.wx->UpdateCurrent();
  const service::TForecasts& list = *f.wx->Forecasts();
  ASSERT_EQ(list.Count(), 14);
  const std::vector<std::string> names = Names(list);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
            (std::vector<std::string>{"Today", "Tonight", "Tomorrow", "Night", "Wednesday", "Night"}));
  const service::TForecastItem& tonight = *list.Items(1);
  // A night item starts at 18:00 of its own day.
  EXPECT_DOUBLE_EQ(tonight.Time, base::EncodeDateTime(2015, 11, 23, 18, 0, 0, 0));
  EXPECT_EQ(tonight.Summary, "Mainly clear");
  EXPECT_EQ(tonight.Detail, "Tonight: Mainly clear");
  EXPECT_EQ(tonight.IconFile, "PNG\\34.png");
  EXPECT_EQ(list.Items(5)->Precip, "Precip.: 5%");
}

// Each period becomes a tile of the window and a picture to fetch: a feed whose days are repeated
// fifty times keeps two weeks of periods, the feed's own first.
TEST(AcuForecast, AFeedOfHundredsOfDaysKeepsTwoWeeksOfPeriods) {
  // Each period length runs twice. The plain feed gives its own list of names, and a feed with the
  // day block repeated must keep those names first.
  for (int periods : {24, 12}) {
    SCOPED_TRACE(periods);
    TAcuFixture once;
    once.ini.WriteInteger("Wx", "Periods", periods);
    once.wx->UpdateCurrent();
    const std::vector<std::string> names = Names(*once.wx->Forecasts());
    ASSERT_FALSE(names.empty());

    TAcuFixture f;
    f.ini.WriteInteger("Wx", "Periods", periods);
    std::string feed = acutest::WinterPark();
    // end points just past the last "</day>", which is six characters long. So days spans from the
    // first day element through the last, and each insert adds a copy right after the feed's own
    // days.
    const size_t first = feed.find("<day "), end = feed.rfind("</day>") + 6;
    ASSERT_NE(first, std::string::npos);
    const std::string days = feed.substr(first, end - first);
    // Forty-nine inserts plus the feed's own days make fifty copies of the day block.
    for (int k = 1; k < 50; ++k) feed.insert(end, days);
    f.net->answers[kFeedUrl] = feed;
    f.wx->UpdateCurrent();
    const service::TForecasts& list = *f.wx->Forecasts();
    // However many days the feed offers, the list stops at kMaxForecastItems.
    ASSERT_EQ(list.Count(), service::kMaxForecastItems);
    const std::vector<std::string> kept = Names(list);
    // The kept list must begin with the plain feed's names, which shows that the feed's own days
    // come before any copy.
    EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.begin() + static_cast<long>(names.size())), names);
  }
}

TEST(AcuForecast, PartsWithoutAHighOrAUrlAreLeftOutAndAroundIsDropped) {
  TAcuFixture f;
  f.ini.WriteInteger("Wx", "Periods", 12);
  // Builds one daytime or nighttime element. It holds the given text as the short text and, with "
  // all day" added, as the long text, plus an icon, the given high, a fixed low of -3 and a storm
  // probability of 40.
  const auto part = [](const char* tag, const char* text, const char* high, const char* icon = "7") {
    return std::string("<") + tag + "><txtshort>" + text + "</txtshort><txtlong>" + text +
           " all day</txtlong><weathericon>" + icon + "</weathericon><hightemperature>" + high +
           "</hightemperature><lowtemperature>-3</lowtemperature><tstormprob>40</tstormprob></" + tag + ">";
  };
  const auto day = [](int n, const char* url, const std::string& parts) {
    return "<day number=\"" + std::to_string(n) + "\"><url>" + url + "</url><obsdate>12/30/2015</obsdate>" +
           "<daycode>Wednesday</daycode>" + parts + "</day>";
  };
  // Only day 1's daytime and both parts of day 4 are complete. A high written as "0" counts as no
  // high here, and every day shares the weekday "Wednesday".
  f.net->answers[kFeedUrl] =
      "<adc_database><currentconditions><observationtime>9:14 PM</observationtime><temperature>20</temperature>"
      "</currentconditions>"
      "<forecast>" +
      day(1, "http://d/1", part("daytime", "Low around 45", "50") + part("nighttime", "Clear", "0")) +
      day(2, "", part("daytime", "Sunny", "51") + part("nighttime", "Clear", "51")) +
      day(3, "http://d/3", part("daytime", "", "52") + part("nighttime", "Snow", "52", "x")) +
      day(4, "http://d/4", part("daytime", "Wind", "53") + part("nighttime", "Calm", "53")) +
      "</forecast></adc_database>";
  f.wx->UpdateCurrent();
  const service::TForecasts& list = *f.wx->Forecasts();
  // Day 1's night has no high; day 2 has no url; day 3's day has no text and its night's icon
  // does not read.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Today", "Wednesday", "Night"}));
  ASSERT_EQ(list.Count(), 3);
  // "around" is taken out of the short text and its spaces are kept, which leaves two spaces
  // between the words. The long text keeps the full wording, prefixed by the period's name.
  EXPECT_EQ(list.Items(0)->Summary, "Low  45");
  EXPECT_EQ(list.Items(0)->Detail, "Today: Low around 45 all day");
  EXPECT_EQ(list.Items(0)->Low, -3);
  EXPECT_EQ(list.Items(0)->IconFile, "PNG\\07.png");
  // The precipitation text is built from the part's storm probability.
  EXPECT_EQ(list.Items(0)->Precip, "Precip.: 40%");
}

}  // namespace
}  // namespace acu
