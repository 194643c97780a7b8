// The feed request, the current update with the getters its handler reads, the throttle, the
// units, error answers and the guard against updates started from inside an update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/files.h"
#include "providers/accuweather/acu_service.h"
#include "tests/providers/accuweather/acu_fixture.h"
#include "tests/support/msg_recorder.h"

namespace acu {
namespace {

using acutest::kData;
using acutest::kFeedUrl;
using acutest::TAcuFixture;

// Each case sets the location, coordinates, language and units, then compares the address that
// BuildQuery makes. A null query means no address is made and one location-required event fires.
TEST(AcuRequests, FeedAddresses) {
  const struct {
    const char *location, *lat, *lon, *language;
    uint8_t metric;
    const char* query;  // after the data address and "weather-data.asp?"; nullptr: no request
  } cases[] = {
      {"12345", "", "", "ENU", 1, "location=12345&metric=1&lang=en"},
      {"12345", "40.26", "-77.86", "DEU", 0, "location=12345&metric=0&lang=de"},
      {"cityId:53286|1", "", "", "ESN", 0, "location=cityId%3A53286%7C1&metric=0&lang=es"},
      {"a b&c=d", "", "", " fra", 0, "location=a+b%26c%3Dd&metric=0&lang=fr"},
      {"", "40.26", "-77.86", "ENU", 0, "slat=40.26&slon=-77.86&metric=0&lang=en"},
      {"", "1&x=2", "3#", "ENU", 0, "slat=1%26x%3D2&slon=3%23&metric=0&lang=en"},
      {"", "40.26", "", "ENU", 0, "&lang=en"},
      {"", "", "-77.86", "ENU", 0, nullptr},
  };
  // A location code wins over coordinates; without one, the coordinates become slat and slon. lang
  // is the language setting's first two letters in lower case, once leading spaces are dropped:
  // "ENU" gives "en" and " fra" gives "fr". Reserved characters are percent-encoded and a space
  // becomes "+".
  for (const auto& c : cases) {
    TAcuFixture f;
    f.ini.WriteString("Service0", "Location", c.location);
    f.ini.WriteString("Service0", "Latitude", c.lat);
    f.ini.WriteString("Service0", "Longitude", c.lon);
    f.ini.WriteString("Service0", "Language", c.language);
    // Scale 1 writes metric=1 into the query and scale 0 writes metric=0.
    f.wx->SetScale(c.metric);
    const std::string url = f.wx->BuildQuery();
    if (c.query) {
      EXPECT_EQ(url, std::string(kData) + "weather-data.asp?" + c.query);
      // Building an address fires no location-required event; only the case with neither location
      // nor latitude fires one.
      EXPECT_EQ(f.locationRequired, 0);
    } else {
      EXPECT_EQ(url, "");
      EXPECT_EQ(f.locationRequired, 1);
    }
  }
}

// DataURL and IconHost read the XML and IconHost keys on each call. Once the keys are deleted,
// they fall back to AcuDataURL and AcuIconHost.
TEST(AcuRequests, HostsAreSettingsWithTheServicesAsDefaults) {
  TAcuFixture f;
  EXPECT_EQ(f.wx->DataURL(), kData);
  EXPECT_EQ(f.wx->IconHost(), "http://icons.test/");
  f.ini.DeleteKey("Service0", "XML");
  f.ini.DeleteKey("Service0", "IconHost");
  EXPECT_EQ(f.wx->DataURL(), AcuDataURL);
  EXPECT_EQ(f.wx->IconHost(), AcuIconHost);
}

// Scale and speed are one setting read two ways, so setting either one changes the other.
TEST(AcuUnits, ScaleAndSpeedStayEqualAndAChangeFetchesAtOnce) {
  TAcuFixture f;
  f.wx->UpdateCurrent();
  EXPECT_FALSE(f.wx->LastObservation().empty());
  f.wx->SetScale(1);
  EXPECT_EQ(f.wx->GetSpeed(), 1);
  // A change of units clears the last observation, which lets the next update fetch again within
  // the same minute.
  EXPECT_TRUE(f.wx->LastObservation().empty());
  f.wx->SetSpeed(0);
  EXPECT_EQ(f.wx->GetScale(), 0);
  f.wx->UpdateCurrent();  // the same minute: fetched all the same
  // Two requests in all: the first update and the one after the change of units.
  EXPECT_EQ(f.net->Count("weather-data.asp"), 2);
}

// The getters read the feed only while its document exists, which is inside the current-update
// handler. So the handler records them, and the test checks the defaults after the update.
TEST(AcuUpdateCurrent, TheHandlerReadsTheFeedAndTheDefaultsComeBackAfterIt) {
  TAcuFixture f;
  std::map<std::string, std::string> seen;
  f.wx->OnCurrentUpdate = [&](base::TObject*) {
    TAcuService& w = *f.wx;
    // Numeric getters are turned into text so that every reading fits one map of strings.
    seen["temperature"] = std::to_string(w.GetTemperature());
    seen["feels"] = std::to_string(w.GetFeelsLike());
    seen["humidity"] = std::to_string(w.GetHumidity());
    seen["dew"] = w.GetDewPoint();
    seen["pressure"] = w.GetPressure();
    seen["precip"] = w.GetPrecipitation();
    seen["speed"] = w.GetWindSpeed();
    seen["direction"] = std::to_string(w.GetWindDirection());
    seen["gust"] = w.GetWindGust();
    seen["sunrise"] = w.GetSunrise();
    seen["sunset"] = w.GetSunset();
    seen["moon"] = w.GetMoonPhase();
    seen["conditions"] = w.GetConditions();
    seen["visibility"] = w.GetVisibility();
    seen["apparent"] = w.GetApparentText();
    seen["wind"] = w.GetWindText();
    seen["observed"] = w.GetObservationTime();
    seen["caption"] = w.GetLocationCaption();
    seen["page"] = w.GetWebPageURL();
    seen["forecastPage"] = w.GetForecastPageURL();
    // GetConditionIcon fills IconFile and IconURL, so it is called before they are read.
    w.GetConditionIcon();
    seen["iconFile"] = w.IconFile();
    seen["iconUrl"] = w.IconURL();
  };
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.net->Count("weather-data.asp"), 1);
  // The current update also filled the forecast, so one forecast event fired without
  // UpdateForecast.
  EXPECT_EQ(f.forecastEvents, 1);
  const std::map<std::string, std::string> expected = {
      {"temperature", "26"},
      {"feels", "26"},
      {"humidity", "44"},
      {"dew", "7\xC2\xB0"},
      {"pressure", "30.12 and Steady"},
      {"precip", "0.00"},
      {"speed", "8"},
      {"direction", "135"},
      {"gust", "0"},
      {"sunrise", "6:57 AM"},
      {"sunset", "4:42 PM"},
      {"moon", "Waxing Gibbous"},
      {"conditions", "Partly cloudy"},
      {"visibility", "8"},
      {"apparent", "26"},
      {"wind", "Wind from the SE at 8 mph"},
      {"observed", "11/23/2015 9:14 PM"},
      {"caption", "Winter Park, Colorado - 347805"},
      {"page", "http://www.accuweather.com/m/en-us/US/CO/Winter Park/current.aspx?p=samsungmobile&cityId=347805"},
      {"forecastPage",
       "http://www.accuweather.com/m/en-us/US/CO/Winter Park/forecast.aspx?p=samsungmobile&cityId=347805"},
      {"iconFile", "PNG\\35.png"},
      {"iconUrl", "http://icons.test/adc2004/common/images/wxicons/PNG/"},
  };
  // A single map comparison reports every getter that differs at once.
  EXPECT_EQ(seen, expected);

  // After the update: no document, the getters' defaults, the kept texts.
  EXPECT_FALSE(f.wx->Root());
  // Once the document is gone, each reading getter returns its default: zero, "not available",
  // "0%", "0", "0:00 am", "0.00 mi" or an empty text.
  EXPECT_EQ(f.wx->GetTemperature(), 0);
  EXPECT_EQ(f.wx->GetConditions(), "not available");
  EXPECT_EQ(f.wx->GetDewPoint(), "0%");
  EXPECT_EQ(f.wx->GetPressure(), "0");
  EXPECT_EQ(f.wx->GetSunrise(), "0:00 am");
  EXPECT_EQ(f.wx->GetVisibility(), "0.00 mi");
  EXPECT_EQ(f.wx->GetWindText(), "");
  // The converted observation time, with seconds added, outlives the document, and
  // GetObservationTime returns it.
  EXPECT_EQ(f.wx->LastObservation(), "11/23/2015 9:14:00 PM");
  EXPECT_EQ(f.wx->GetObservationTime(), f.wx->LastObservation());
  EXPECT_EQ(f.wx->GetWebPageURL(), expected.at("page"));
  // The current web page address is kept after the update, and the history page is that same
  // address. The forecast page address is not kept.
  EXPECT_EQ(f.wx->GetHistoryURL(), expected.at("page"));
  EXPECT_EQ(f.wx->GetForecastPageURL(), "");
  // The latitude taken from the feed is kept in normalized form.
  EXPECT_EQ(f.wx->GetLatitude(), service::TCustomWxService::NormalizeCoordinate("39.89166"));
  // Without KeepFiles, the fetched feed is not left in the cache folder.
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/AcuCurrent.xml")));
  // Without a feed the caption comes from the settings.
  EXPECT_EQ(f.wx->GetLocationCaption(), "State College - 347805");

  // Kept files stay in the cache.
  f.wx->SetKeepFiles(true);
  f.wx->SetScale(0);
  f.wx->UpdateCurrent();
  // With KeepFiles on, the feed fetched by this update stays in the cache as AcuCurrent.xml.
  EXPECT_TRUE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/AcuCurrent.xml")));
}

// Without a feed, the caption is built from the settings. The state, or else the country, follows
// the city after a comma, and " - " plus the location follows that. A location holding "|", as in
// the third case, is left out. With no keys set, only the default city shows.
TEST(AcuUpdateCurrent, CaptionFromTheSettingsWithoutAFeed) {
  const struct {
    const char *city, *state, *country, *location, *caption;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "State College"},
      {nullptr, "PA", nullptr, "12345", "State College, PA - 12345"},
      {"Paris", nullptr, "France", "12345|1", "Paris, France"},
  };
  for (const auto& c : cases) {
    TAcuFixture f;
    // The fixture's Location key is removed, so each case starts from the section's defaults.
    f.ini.DeleteKey("Service0", "Location");
    if (c.city) f.ini.WriteString("Service0", "CityName", c.city);
    if (c.state) f.ini.WriteString("Service0", "StateCode", c.state);
    if (c.country) f.ini.WriteString("Service0", "CountryCode", c.country);
    if (c.location) f.ini.WriteString("Service0", "Location", c.location);
    EXPECT_EQ(f.wx->GetLocationCaption(), c.caption);
  }
  TAcuFixture f;
  EXPECT_EQ(f.wx->GetObservationTime(), "");  // before the first update
}

// The feed is observed at 10:15 and first fetched at 10:15. A second update at 10:15 or 10:16 is
// held back. 10:17, a later hour, an earlier time and a time after midnight all fetch.
TEST(AcuUpdateCurrent, TheFeedIsNotFetchedAgainWithinTwoMinutesOfItsObservation) {
  const struct {
    int hour, minute;
    bool fetches;
  } cases[] = {
      {10, 15, false}, {10, 16, false}, {10, 17, true},
      {11, 16, true},  {9, 59, true},  // an earlier hour always fetches
      {0, 5, true},                    // after midnight
  };
  for (const auto& c : cases) {
    TAcuFixture f;
    // The observation time is swapped into the answer before the first update reads it.
    f.ObservedAt("10:15 AM");
    f.SetNow(10, 15);
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.currentEvents, 1);
    f.SetNow(c.hour, c.minute);
    f.wx->UpdateCurrent();
    // A held-back update makes no request and fires no current or forecast event.
    EXPECT_EQ(f.net->Count("weather-data.asp"), c.fetches ? 2 : 1) << c.hour << ":" << c.minute;
    EXPECT_EQ(f.currentEvents, c.fetches ? 2 : 1) << c.hour << ":" << c.minute;
    EXPECT_EQ(f.forecastEvents, c.fetches ? 2 : 1) << c.hour << ":" << c.minute;
  }
}

// The two minutes after an observation hold back only that feed: another place's feed is fetched
// at once, and an update that asked for nothing says its readings are current.
TEST(AcuUpdateCurrent, AnotherPlaceIsFetchedWithinTheTwoMinutesOfTheLastObservation) {
  TAcuFixture f;
  f.ObservedAt("10:15 AM");
  f.SetNow(10, 15);
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.currentEvents, 1);
  // After a fetch CurrentUpToDate is false. It turns true only when an update is held back and
  // asks for nothing.
  EXPECT_FALSE(f.wx->CurrentUpToDate());
  f.SetNow(10, 16);
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.net->Count("weather-data.asp"), 1);
  EXPECT_TRUE(f.wx->CurrentUpToDate());

  // The other place's address differs only in its location parameter, and it is answered with the
  // same feed text.
  const std::string other = base::ReplaceAll(kFeedUrl, "location=347805", "location=349727");
  f.net->answers[other] = f.net->answers[kFeedUrl];
  // SetLocation reports the change. The new place's feed is then fetched even though the two
  // minutes have not passed.
  ASSERT_TRUE(f.wx->SetLocation("349727"));
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.net->Count("location=349727"), 1);
  EXPECT_EQ(f.currentEvents, 2);
  // The fetch for the new place turns CurrentUpToDate false again.
  EXPECT_FALSE(f.wx->CurrentUpToDate());
}

// The window refreshes the forecast and the current conditions one after the other; the feed holds
// both, so the second finds it fetched a moment ago (its observation long past) and fetches nothing.
TEST(AcuUpdateCurrent, AForecastRightAfterTheCurrentUpdateSharesItsFeed) {
  TAcuFixture f;
  f.ObservedAt("8:00 AM");
  f.SetNow(10, 15);
  // UpdateForecast fetches the feed that holds both parts. The UpdateCurrent right after it
  // therefore finds the feed fresh, even though the 8:00 observation is over two hours old.
  f.wx->UpdateForecast();
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.net->Count("weather-data.asp"), 1);
  EXPECT_EQ(f.currentEvents, 1);
  // Two minutes on, or in other units, the feed comes again.
  f.SetNow(10, 17);
  f.wx->UpdateCurrent();
  // At 10:17, two minutes after the fetch, the same feed is requested again.
  EXPECT_EQ(f.net->Count("weather-data.asp"), 2);
  f.wx->SetScale(1);
  // A change of units fetches at once, without waiting.
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.net->Count("weather-data.asp"), 3);
}

TEST(AcuUpdateCurrent, ObservationTimesOnTodaysDateAndAnHourLaterOnSummerTime) {
  TAcuFixture f;
  const struct {
    const char *text, *standard, *summer;
  } cases[] = {
      {"12:05 AM", "11/23/2015 12:05:00 AM", "11/23/2015 1:05:00 AM"},
      {"9:14 PM", "11/23/2015 9:14:00 PM", "11/23/2015 10:14:00 PM"},
      {"", "11/23/2015 00:00:00", "11/23/2015 00:00:00"},
      {"noon", "11/23/2015 00:00:00", "11/23/2015 00:00:00"},
  };
  // A time of day is placed on the clock's local date. Empty or unreadable text gives that date's
  // midnight, written in 24-hour form as "00:00:00".
  for (const auto& c : cases) EXPECT_EQ(f.wx->ConvertObservationTime(c.text), c.standard) << c.text;
  // The zone turned to summer time an hour ago.
  f.clock.SetSwitch(f.clock.NowUtc() - 1 / 24.0, -360);
  // After the zone moved to six hours behind UTC an hour ago, each readable time comes out one
  // hour later, so 9:14 PM becomes 10:14:00 PM. The midnight given for unreadable text does not
  // move.
  for (const auto& c : cases) EXPECT_EQ(f.wx->ConvertObservationTime(c.text), c.summer) << c.text;
}

TEST(AcuUpdateCurrent, AGermanFormatRecordWritesAndReadsItsOwnTexts) {
  TAcuFixture f;
  // The format record is changed for this test only; the fixture's format scope restores it when
  // the fixture goes.
  base::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
  base::FormatSettings().DateSeparator = '.';
  base::FormatSettings().LongTimeFormat = "hh:nn:ss";
  base::FormatSettings().TimeAMString = "";
  base::FormatSettings().TimePMString = "";
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.currentEvents, 1);
  // The date follows the changed record's order and separator, while the time keeps its 12-hour
  // form with "PM".
  EXPECT_EQ(f.wx->LastObservation(), "23.11.2015 9:14:00 PM");
  // ForecastTime is an ISO-style text with the UTC offset and does not follow the format record.
  EXPECT_EQ(f.wx->ForecastTime(), "2015-11-23T21:14:00-07:00");
  // The throttle reads the same moment: 21:15 is within two minutes.
  f.SetNow(21, 15);
  // The held-back update fires no second current event.
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.currentEvents, 1);

  f.clock.SetSwitch(f.clock.NowUtc() - 1 / 24.0, -360);
  // With summer time on and the record's empty AM and PM strings, the same time comes out in
  // 24-hour form as 22:14:00.
  EXPECT_EQ(f.wx->ConvertObservationTime("9:14 PM"), "23.11.2015 22:14:00");
}

TEST(AcuUpdateCurrent, UpdatesStartedFromInsideAnUpdateReturnAtOnce) {
  TAcuFixture f;
  int changes = 0;
  // Calls every entry point that starts work: the three updates, the search and both location
  // lookups. Inside an update, each must return without making a request.
  auto nested = [&] {
    f.wx->UpdateCurrent();
    f.wx->UpdateForecast();
    f.wx->UpdateAlerts();
    f.wx->SearchLocations("vancouver");
    service::TWxLocationRec rec;
    f.wx->GetLocationItem(0, rec);
    f.wx->GetLocationInfo("vancouver", rec);
  };
  // The coordinates' change event is where the main window refreshes the forecast.
  f.wx->OnChange = [&](base::TObject*) {
    ++changes;
    // Runs the nested calls from the change event, which the outer update raises while it is still
    // running.
    nested();
  };
  f.wx->OnCurrentUpdate = [&](base::TObject*) {
    ++f.currentEvents;
    nested();
    EXPECT_EQ(f.wx->GetTemperature(), 26);  // the document is still there
  };
  f.wx->UpdateCurrent();
  EXPECT_GE(changes, 1);
  EXPECT_EQ(f.currentEvents, 1);
  EXPECT_EQ(f.forecastEvents, 1);
  // Only the outer update's feed request was made.
  EXPECT_EQ(f.net->requests.size(), 1u);
  // Busy is cleared once the outer update returns.
  EXPECT_FALSE(f.wx->Busy());
  // Outside an update the same calls run.
  f.wx->OnChange = nullptr;
  f.wx->SetScale(0);
  f.wx->UpdateForecast();
  // Outside an update, UpdateForecast fetches and also fires the current event, which brings the
  // count to two.
  EXPECT_EQ(f.currentEvents, 2);
}

// Each case first fetches the good feed and then gets a bad answer at 21:40. The update fails with
// no events, keeps the seven forecasts and their time, and drops the document. Only answers with
// an error or failure text show a box; the rest fail silently.
TEST(AcuUpdateCurrent, ErrorAnswersAreShownAndKeepTheForecasts) {
  const struct {
    const char* answer;   // nullptr: no answer (404)
    const char* message;  // nullptr: no box
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<error>No such location</error>", "No such location"},
      {nullptr, nullptr},
      {"Service Unavailable", nullptr},
      {"<html><body>Sign in to the network</body></html>", nullptr},
      {"<adc_database xmlns=\"urn:other\"/>", nullptr},
      {"<failure>", ""},
      // Tags in any case; a failure counts before an error wherever the two stand.
      {"<?xml version=\"1.0\"?>\n<ERROR>No such location</ERROR>", "No such location"},
      {"<Error>first</Error><FaIlUrE>Quota used up</failure>", "Quota used up"},
  };
  for (const auto& c : cases) {
    TAcuFixture f;
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.wx->Forecasts()->Count(), 7);
    const std::string forecastTime = f.wx->ForecastTime();
    // 21:40 is well past two minutes after both the observation and the first fetch, so the second
    // update asks again.
    f.SetNow(21, 40);
    if (c.answer)
      f.net->answers[kFeedUrl] = c.answer;
    else
      f.net->answers.erase(kFeedUrl);
    // The recorder captures only the message boxes shown from this point on.
    testsupport::TMsgRecorder boxes;
    f.wx->UpdateCurrent();
    EXPECT_EQ(f.net->Count("weather-data.asp"), 2);
    EXPECT_EQ(f.currentEvents, 1) << (c.answer ? c.answer : "404");
    EXPECT_EQ(f.forecastEvents, 1);
    EXPECT_EQ(f.wx->Forecasts()->Count(), 7);
    EXPECT_EQ(f.wx->ForecastTime(), forecastTime);
    EXPECT_FALSE(f.wx->Root());
    if (c.message) {
      ASSERT_EQ(boxes.Shown.size(), 1u);
      EXPECT_EQ(boxes.Shown[0].Message, c.message);
      // The box uses the service description as its caption, hides the second button and shows the
      // error icon.
      EXPECT_EQ(boxes.Shown[0].Caption, AcuDescription);
      EXPECT_EQ(boxes.Shown[0].Button2, base::MsgButtonHidden);
      EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconError);
    } else {
      EXPECT_TRUE(boxes.Shown.empty());
    }
  }
}

TEST(AcuUpdateCurrent, TheServicesFailureFeedShowsItsMessage) {
  TAcuFixture f;
  f.net->answers[kFeedUrl] = acutest::Sample("accuweather-weather-data-failure-no-location-2015.xml");
  testsupport::TMsgRecorder boxes;
  f.wx->UpdateCurrent();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "Location does not exist");
  // A failure feed on the very first update fires no current event and leaves LastObservation
  // empty.
  EXPECT_EQ(f.currentEvents, 0);
  EXPECT_EQ(f.wx->LastObservation(), "");
}

// What the current handler saw of the feed.
std::map<std::string, std::string> ReadCurrent(TAcuService& w) {
  // Collects the readings as text so a whole set can be compared against one expected map.
  std::map<std::string, std::string> seen;
  seen["temperature"] = std::to_string(w.GetTemperature());
  seen["feelsLike"] = std::to_string(w.GetFeelsLike());
  seen["humidity"] = std::to_string(w.GetHumidity());
  seen["speed"] = w.GetWindSpeed();
  seen["direction"] = std::to_string(w.GetWindDirection());
  seen["wind"] = w.GetWindText();
  seen["visibility"] = w.GetVisibility();
  seen["caption"] = w.GetLocationCaption();
  seen["dewpoint"] = w.GetDewPoint();
  seen["pressure"] = w.GetPressure();
  seen["precipitation"] = w.GetPrecipitation();
  // Called before IconFile is read, since IconFile is filled by this call.
  w.GetConditionIcon();
  seen["iconFile"] = w.IconFile();
  return seen;
}

// Each bad feed arrives after a good one, and the update must count as failed. It fires no new
// event, keeps the forecasts, their time and the last observation, and logs one failure text: the
// address, " : " and the reason.
TEST(AcuUpdateCurrent, AFeedWithNothingUsableIsAFailedUpdateThatKeepsTheLastGoodValues) {
  const std::string good = acutest::WinterPark();
  // Our own hostile feeds: well-formed, with empty or impossible values where the readings are.
  const struct {
    const char* name;
    std::string feed;
    // The reason that must follow the address in the logged failure text.
    const char* logged;
  } cases[] = {
      {"sparse", acutest::Sample("handmade-weather-data-sparse.xml"), "no current conditions in the feed"},
      // A document of another kind, or of another namespace, says what came (not "Interface not
      // supported").
      {"another document", "<?xml version=\"1.0\"?><current_observation><temp_f>7</temp_f></current_observation>",
       "not a <adc_database> document but <current_observation>"},
      {"another namespace", base::ReplaceAll(good, "http://www.accuweather.com", "urn:elsewhere"),
       "not a <adc_database> document of its namespace"},
      {"empty elements",
       base::ReplaceAll(base::ReplaceAll(good, "<temperature>26</temperature>", "<temperature/>"),
                        "<city>Winter Park</city>", "<city/>"),
       "no current conditions in the feed"},
      {"temperature 99999", base::ReplaceAll(good, "<temperature>26</temperature>", "<temperature>99999</temperature>"),
       "no current conditions in the feed"},
      {"no days", good.substr(0, good.find("<forecast>")) + "<forecast/></adc_database>",
       "no forecast day in the feed"},
      {"empty days",
       base::ReplaceAll(base::ReplaceAll(good, "<hightemperature>", "<hightemperature>0<!--"), "</hightemperature>",
                        "--></hightemperature>"),
       "no forecast day in the feed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAcuFixture f;
    std::vector<std::string> logged;
    f.wx->OnConnectFailure = [&](const std::string&, const std::string& Text) { logged.push_back(Text); };
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.wx->Forecasts()->Count(), 7);
    ASSERT_EQ(f.currentEvents, 1);
    const std::string forecastTime = f.wx->ForecastTime();
    const std::string observed = f.wx->LastObservation();
    // The latitude is set in the settings between the two updates; the failed update leaves it at
    // "1.5".
    f.ini.WriteString("Service0", "Latitude", "1.5");
    f.net->answers[kFeedUrl] = c.feed;
    // 21:40 is past the two minutes, so the bad feed is really fetched.
    f.SetNow(21, 40);
    f.wx->UpdateCurrent();
    EXPECT_EQ(f.currentEvents, 1);
    EXPECT_EQ(f.forecastEvents, 1);
    EXPECT_EQ(f.wx->Forecasts()->Count(), 7);
    EXPECT_EQ(f.wx->ForecastTime(), forecastTime);
    EXPECT_EQ(f.wx->LastObservation(), observed);
    EXPECT_EQ(f.wx->GetLatitude(), "1.5");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], std::string(kFeedUrl) + " : " + c.logged);
  }
}

// Each case swaps one value of the good feed for an impossible one. Only the getters named in
// changed may differ from the normal map.
TEST(AcuConditions, ImpossibleValuesReadAsNotAvailable) {
  const std::string good = acutest::WinterPark();
  auto with = [&](std::string_view from, std::string_view to) { return base::ReplaceAll(good, from, to); };
  const std::map<std::string, std::string> normal = {
      {"temperature", "26"},
      {"feelsLike", "26"},
      {"humidity", "44"},
      {"speed", "8"},
      {"direction", "135"},
      {"wind", "Wind from the SE at 8 mph"},
      {"visibility", "8"},
      {"caption", "Winter Park, Colorado - 347805"},
      {"iconFile", "PNG\\35.png"},
      {"dewpoint", "7\xC2\xB0"},
      {"pressure", "30.12 and Steady"},
      {"precipitation", "0.00"},
  };
  const struct {
    std::string feed;
    std::map<std::string, std::string> changed;
  } cases[] = {
      {good, {}},
      {with("<realfeel>26</realfeel>", "<realfeel>-2147483648</realfeel>"), {{"feelsLike", "0"}}},
      {with("<realfeel>26</realfeel>", "<realfeel>NaN</realfeel>"), {{"feelsLike", "0"}}},
      {with("<humidity>44%</humidity>", "<humidity>450%</humidity>"), {{"humidity", "0"}}},
      {with("<windspeed>8</windspeed>", "<windspeed>99999</windspeed>"), {{"speed", "0"}, {"wind", ""}}},
      {with("<winddirection>SE</winddirection>", "<winddirection>NaN</winddirection>"),
       {{"direction", "0"}, {"wind", ""}}},
      {with("<visibility>8</visibility>", "<visibility>inf</visibility>"), {{"visibility", "0.00 mi"}}},
      {with("<visibility>8</visibility>", "<visibility>2000000</visibility>"), {{"visibility", "0.00 mi"}}},
      {with("<weathericon>35</weathericon>", "<weathericon>99999</weathericon>"), {{"iconFile", ""}}},
      {with("<weathericon>35</weathericon>", "<weathericon>-3</weathericon>"), {{"iconFile", ""}}},
      {with("<city>Winter Park</city>", "<city/>"), {{"caption", "State College - 347805"}}},
      {with("<dewpoint>7</dewpoint>", "<dewpoint>99999</dewpoint>"), {{"dewpoint", "0%"}}},
      {with("<dewpoint>7</dewpoint>", "<dewpoint>1e999</dewpoint>"), {{"dewpoint", "0%"}}},
      {with("<dewpoint>7</dewpoint>", "<dewpoint>7,5</dewpoint>"), {{"dewpoint", "0%"}}},
      {with("<pressure state=\"Steady\">30.12</pressure>", "<pressure state=\"Steady\">99999</pressure>"),
       {{"pressure", "0"}}},
      {with("<precip>0.00</precip>", "<precip>-5</precip>"), {{"precipitation", ""}}},
  };
  for (const auto& c : cases) {
    TAcuFixture f;
    f.net->answers[kFeedUrl] = c.feed;
    std::map<std::string, std::string> seen;
    f.wx->OnCurrentUpdate = [&](base::TObject*) { seen = ReadCurrent(*f.wx); };
    f.wx->UpdateCurrent();
    std::map<std::string, std::string> expected = normal;
    // Only the listed keys are overridden; every other reading must match the good feed's value.
    for (const auto& [key, value] : c.changed) expected[key] = value;
    EXPECT_EQ(seen, expected) << (c.changed.empty() ? "good" : c.changed.begin()->first);
  }

  // A forecast part with an impossible temperature is left out; an impossible icon leaves its
  // period without a picture.
  TAcuFixture f;
  std::string feed = good;
  // Finds the high of day one's daytime part. Replacing it with 99999 leaves that part out, so day
  // one drops from the 24-hour list and six days remain.
  const size_t first = feed.find("<hightemperature>", feed.find("<daytime>"));
  // The text between the start tag and "</hightemperature>" is replaced, so the element reads
  // 99999.
  feed.replace(first, feed.find("</hightemperature>", first) - first, "<hightemperature>99999");
  // The second daytime belongs to day two. Its icon becomes 99999, so that day stays in the list,
  // now as item 0, but without a picture.
  const size_t second = feed.find("<daytime>", feed.find("<daytime>") + 1);
  const size_t icon = feed.find("<weathericon>", second);
  feed.replace(icon, feed.find("</weathericon>", icon) - icon, "<weathericon>99999");
  f.net->answers[kFeedUrl] = feed;
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.forecastEvents, 1);
  ASSERT_EQ(f.wx->Forecasts()->Count(), 6);
  EXPECT_EQ(f.wx->Forecasts()->Items(0)->DisplayName(), "Tomorrow");
  EXPECT_EQ(f.wx->Forecasts()->Items(0)->IconFile, "");
  EXPECT_NE(f.wx->Forecasts()->Items(1)->IconFile, "");
  // Every kept item's high is under 200 in size. An item with no high counts as 999 here and would
  // fail the check.
  for (int i = 0; i < f.wx->Forecasts()->Count(); ++i)
    EXPECT_LT(std::abs(f.wx->Forecasts()->Items(i)->High.value_or(999)), 200);
}

// The wind text's unit comes from the feed's speed element, in lower case, so "KM/H" gives "km/h".
// An empty element falls back to the unit the scale asks for.
TEST(AcuConditions, TheWindTextSaysTheFeedsOwnSpeedUnit) {
  const struct {
    uint8_t metric;
    const char* unit;  // the feed's <speed>; nullptr: as the sample
    const char* wind;
  } cases[] = {
      {0, nullptr, "Wind from the SE at 8 mph"},
      {1, "KM/H", "Wind from the SE at 8 km/h"},
      {1, "", "Wind from the SE at 8 km/h"},  // no unit in the feed: the one asked for
      {0, "", "Wind from the SE at 8 mph"},
  };
  for (const auto& c : cases) {
    TAcuFixture f;
    f.wx->SetScale(c.metric);
    std::string feed = acutest::WinterPark();
    if (c.unit) feed = base::ReplaceAll(feed, "<speed>MPH</speed>", std::string("<speed>") + c.unit + "</speed>");
    // The answer is keyed by BuildQuery's address, which depends on the units, so it is stored
    // after SetScale.
    f.net->answers[f.wx->BuildQuery()] = feed;
    std::string wind;
    f.wx->OnCurrentUpdate = [&](base::TObject*) { wind = f.wx->GetWindText(); };
    f.wx->UpdateCurrent();
    EXPECT_EQ(wind, c.wind) << (c.unit ? c.unit : "sample");
  }
}

// Pressure shows the figure plus " and " and its state, unless the state is "Unavailable". A
// reading of -999 shows the state alone. A millibar units element adds " mb", and 30000 mb reads
// as "0". Humidity reads with or without "%", and "n/a" or a missing value gives 0.
TEST(AcuConditions, TextRulesOfTheGetters) {
  const struct {
    const char* units;    // the feed's units element, or none
    const char* current;  // children of currentconditions
    const char *pressure, *humidity;
  } cases[] = {
      {"", R"(<pressure state="Falling">30.12</pressure><humidity>65%</humidity>)", "30.12 and Falling", "65"},
      {"", R"(<pressure state="Unavailable">30.12</pressure><humidity>65</humidity>)", "30.12", "65"},
      {"", R"(<pressure state="Steady">-999</pressure><humidity>n/a</humidity>)", "Steady", "0"},
      // A feed in millibars names its unit, which a figure in inches never needs.
      {"<units><pres>IN</pres></units>", R"(<pressure state="Steady">30.12</pressure>)", "30.12 and Steady", "0"},
      {"<units><pres>MB</pres></units>", R"(<pressure state="Rising">1020</pressure>)", "1020 mb and Rising", "0"},
      {"<units><pres> mb </pres></units>", R"(<pressure state="Unavailable">1020</pressure>)", "1020 mb", "0"},
      {"<units><pres>MB</pres></units>", R"(<pressure state="Steady">-999</pressure>)", "Steady", "0"},
      {"<units><pres>MB</pres></units>", R"(<pressure state="Steady">30000</pressure>)", "0", "0"},
  };
  // Only the elements a test needs beside a temperature and one forecast day, which make a feed
  // worth reading at all.
  const std::string day =
      "<forecast><day number=\"1\"><url>http://acu.test/d1</url><obsdate>11/23/2015</obsdate><daytime>"
      "<txtshort>Sunny</txtshort><txtlong>Sunny</txtlong><weathericon>1</weathericon><hightemperature>30"
      "</hightemperature><lowtemperature>10</lowtemperature><tstormprob>0</tstormprob></daytime></day></forecast>";
  for (const auto& c : cases) {
    TAcuFixture f;
    // Each feed carries only a temperature, the case's elements and one forecast day, which is the
    // least a feed needs to be read at all.
    f.net->answers[kFeedUrl] = std::string("<adc_database>") + c.units +
                               "<currentconditions><temperature>20</temperature>" + c.current + "</currentconditions>" +
                               day + "</adc_database>";
    std::string pressure, humidity;
    f.wx->OnCurrentUpdate = [&](base::TObject*) {
      pressure = f.wx->GetPressure();
      humidity = std::to_string(f.wx->GetHumidity());
    };
    f.wx->UpdateCurrent();
    EXPECT_EQ(pressure, c.pressure) << c.current;
    EXPECT_EQ(humidity, c.humidity) << c.current;
  }
  const struct {
    const char* name;
    int32_t degrees;
  } compass[] = {{"N", 360}, {"nne", 22}, {"ENE", 67}, {"SSW", 202}, {"NNW", 337}, {"CLM", 0}, {"XYZ", 0}, {"", 0}};
  // Compass names are read in any case, on steps of 22.5 degrees with the fraction dropped: "ENE"
  // gives 67. "N" gives 360 rather than 0; "CLM", unknown names and an empty name give 0.
  for (const auto& c : compass) EXPECT_EQ(CompassToDegrees(c.name), c.degrees) << c.name;
  EXPECT_EQ(IconNumberFile(12, "PNG"), "PNG\\12.png");
  EXPECT_EQ(IconNumberFile(3, "PNG"), "PNG\\03.png");
  // The icon number is padded to two digits. The PNG folder takes ".png" and the "120x90" folder
  // takes ".gif".
  EXPECT_EQ(IconNumberFile(3, "120x90"), "120x90\\03.gif");
}

TEST(AcuUrlCoding, EncodesAndDecodesTheServicesWay) {
  // A space becomes "+". The punctuation in the next case passes through unchanged, and every
  // other byte is percent-encoded in upper-case hex, one UTF-8 byte at a time.
  EXPECT_EQ(AcuUrlEncode("state college"), "state+college");
  EXPECT_EQ(AcuUrlEncode("a*b@c.d_e-f$g!h'i(j)k"), "a*b@c.d_e-f$g!h'i(j)k");
  EXPECT_EQ(AcuUrlEncode("Z\xC3\xBCrich/&=%"), "Z%C3%BCrich%2F%26%3D%25");
  const struct {
    const char *in, *out;
  } decode[] = {
      {"12345%7C1", "12345|1"}, {"state+college", "state college"}, {"%4a%4A", "JJ"}, {"100%", "100%"}, {"x%4", "x%4"},
      {"%zz%", "%zz%"},         {"cityId:53286", "cityId:53286"},
  };
  // "+" decodes to a space and hex digits are read in either case. A "%" not followed by two hex
  // digits is kept as it is.
  for (const auto& c : decode) EXPECT_EQ(AcuUrlDecode(c.in), c.out) << c.in;
  // Tab, newline and DEL are all removed.
  EXPECT_EQ(WithoutControls("a\tb\nc\x7f"
                            "d"),
            "abcd");
  EXPECT_EQ(WebAddressOnly(" https://x/y "), "https://x/y");
  EXPECT_EQ(WebAddressOnly("file:///C:/x"), "");
  // Surrounding spaces are trimmed and web addresses are kept; file and javascript addresses give
  // an empty text.
  EXPECT_EQ(WebAddressOnly("javascript:alert(1)"), "");
}

}  // namespace
}  // namespace acu
