// The current update through a transport that answers from the sample documents: what the
// handler of the update event reads, what stays afterwards, and what a bad answer does.
#include <gtest/gtest.h>

#include <map>

#include "base/datetime.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/wx_folders.h"
#include "tests/providers/nws/nws_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace nws {
namespace {

using service::TCustomWxService;

constexpr const char* kCurrentUrl = "http://wx.test/data/current_obs/KVAY.xml";
// The SunMoonHost setting followed by "/cgi-bin/aa_pap.pl"; the transport answers this key with
// the observatory page sample.
constexpr const char* kSunMoonUrl = "http://usno.test/cgi-bin/aa_pap.pl";

std::string Sample(const char* name) { return testsupport::ReadFileBytes(testsupport::TestDataPath(name)); }

// What the current-update handler saw.
struct Seen {
  // events counts the calls of OnCurrentUpdate. temperature starts at -99 so that a handler that
  // never ran differs from a reading of 0, which is what an unreported temperature gives.
  int events = 0;
  int temperature = -99;
  std::string conditions, sunrise, sunset, moon, caption, iconFile, iconUrl;
};

// The handler copies every value while the event runs because, once UpdateCurrent returns, the
// getters give their defaults again; the tests then compare the copies in seen.
struct Fixture : TNWxFixture<> {
  Seen seen;
  // 09:00 local time in a zone five hours behind UTC.
  base::FixedClock clock{base::EncodeDateTime(2014, 12, 5, 14, 0, 0, 0), -300};
  // Declared after clock, so it is built once clock exists and is destroyed before it; from then
  // on base::Now reads the fixed clock for the fixture's whole life.
  base::ScopedClock scoped{clock};

  Fixture()
      : TNWxFixture({{"httpBase", "http://wx.test"},
                     {"SunMoonHost", "http://usno.test"},
                     {"Location", "KVAY"},
                     {"Latitude", "39.95"},
                     {"Longitude", "-74.84"}}) {
    // The answers are keyed by full address. Tests replace, edit or erase an entry after
    // construction and before calling UpdateCurrent to change what comes back.
    net->answers[kCurrentUrl] = Sample("nws/nws-current-obs-KVAY-2008.xml");
    net->answers[kSunMoonUrl] = Sample("usno/usno-aa_pap-sun-moon-one-day-avondale-pa-2014.html");
    wx->OnCurrentUpdate = [this](base::TObject*) {
      ++seen.events;
      seen.temperature = wx->GetTemperature();
      seen.conditions = wx->GetConditions();
      seen.sunrise = wx->GetSunrise();
      seen.sunset = wx->GetSunset();
      seen.moon = wx->GetMoonPhase();
      seen.caption = wx->GetLocationCaption();
      // The icon is asked for, and its result dropped, before IconFile and IconURL are read, so
      // those two are read after the icon has been asked for.
      wx->GetConditionIcon();
      seen.iconFile = wx->IconFile();
      seen.iconUrl = wx->IconURL();
    };
    // Done last, once the answers and the handler are in place.
    UseTransport();
  }
};

TEST(NWxUpdateCurrent, TheHandlerReadsTheObservationAndTheSky) {
  Fixture f;
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.seen.events, 1);
  // 24 is the <temp_f> figure of the KVAY sample.
  EXPECT_EQ(f.seen.temperature, 24);
  EXPECT_EQ(f.seen.conditions, "Fair");
  EXPECT_EQ(f.seen.caption, "Mount Holly, South Jersey Regional Airport, NJ - KVAY");
  EXPECT_EQ(f.seen.sunrise, "7:09 AM");
  EXPECT_EQ(f.seen.sunset, "4:38 PM");
  // The trailing space is part of the phase as the page gives it and is expected as is.
  EXPECT_EQ(f.seen.moon, "waxing gibbous ");
  EXPECT_EQ(f.seen.iconFile, "skc.jpg");
  // The URL is the icon folder only; the file name is kept apart in IconFile.
  EXPECT_EQ(f.seen.iconUrl, "http://weather.gov/weather/images/fcicons/");

  // The form went to the observatory with today's date, the place and the zone.
  ASSERT_EQ(f.net->Count(kSunMoonUrl), 1);
  // The observatory form is the last request of the update, sent after the observation was read.
  const base::HttpRequest& post = f.net->requests.back();
  EXPECT_EQ(post.method, base::THttpMethod::Post);
  // The local date from the fixed clock: 5 December 2014.
  EXPECT_NE(post.body.find("xxy=2014&xxm=12&xxd=5"), std::string::npos) << post.body;
  // Longitude -74.84 is 74 degrees and 0.84*60 = 50.4, so 50 minutes, with xx0=-1 for west.
  // Latitude 39.95 is 39 degrees and 0.95*60 = 57 minutes, with yy0=1 for north. zz1=5 with zz0=-1
  // is the zone five hours behind UTC.
  EXPECT_NE(post.body.find("xx0=-1&xx1=74&xx2=50&yy0=1&yy1=39&yy2=57&zz1=5&zz0=-1"), std::string::npos) << post.body;

  // Afterwards the getters give their defaults; the kept texts stay.
  EXPECT_EQ(f.wx->GetTemperature(), 0);
  EXPECT_EQ(f.wx->GetConditions(), "");
  EXPECT_EQ(f.wx->GetObservationTime(), " Dec 23, 10:54 am EST");
  EXPECT_EQ(f.wx->GetHistoryURL(), "http://www.weather.gov/data/obhistory/KVAY.html");
  EXPECT_EQ(f.wx->GetSunrise(), "7:09 AM");
  EXPECT_FALSE(f.wx->Current());
  // Without SetKeepFiles the observation is not left in the cache, unlike in
  // KeptFilesStayInTheCache.
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/NWSCurrent.xml")));
}

TEST(NWxUpdateCurrent, SunAndMoonAreFetchedOnceADayAfterMidnight) {
  Fixture f;
  f.wx->UpdateCurrent();
  f.wx->UpdateCurrent();
  // The second update is at the same 09:00, and the day's times are already known, so no new form
  // is sent.
  EXPECT_EQ(f.net->Count(kSunMoonUrl), 1);                            // 09:00: the times are known
  // 05:30 UTC at -300 minutes is 00:30 local on the 6th, a new day, so the next update asks again.
  f.clock.SetNowUtc(base::EncodeDateTime(2014, 12, 6, 5, 30, 0, 0));  // 00:30 local
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.net->Count(kSunMoonUrl), 2);
  // The handler fires on every update, whether or not the sky was asked for.
  EXPECT_EQ(f.seen.events, 3);
}

// The sun and moon of a day are asked at its first refresh whatever its hour: a computer asleep
// through the night, or a clock set to another day, showed another day's all day.
TEST(NWxUpdateCurrent, TheFirstRefreshOfAnotherDayAsksForItsSunAndMoonWhateverTheHour) {
  // Each case moves the clock after a first update at 09:00 on the 5th. 13:00 UTC on the 6th is
  // 08:00 local, a new day, so two requests. 14:00 UTC on the 4th is 09:00 a day earlier, which
  // also counts as another day. 23:00 UTC on the 5th is 18:00 the same day, so one request only.
  const struct {
    const char* when;
    base::TDateTime utc;
    int asked;
    const char* date;
  } cases[] = {
      {"the next morning at 08:00", base::EncodeDateTime(2014, 12, 6, 13, 0, 0, 0), 2, "xxy=2014&xxm=12&xxd=6"},
      {"a week later at noon", base::EncodeDateTime(2014, 12, 12, 17, 0, 0, 0), 2, "xxy=2014&xxm=12&xxd=12"},
      {"the clock set back a day", base::EncodeDateTime(2014, 12, 4, 14, 0, 0, 0), 2, "xxy=2014&xxm=12&xxd=4"},
      {"the same evening", base::EncodeDateTime(2014, 12, 5, 23, 0, 0, 0), 1, "xxy=2014&xxm=12&xxd=5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Fixture f;
    f.wx->UpdateCurrent();  // 09:00 on the 5th
    f.clock.SetNowUtc(c.utc);
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.net->Count(kSunMoonUrl), c.asked);
    std::string last;
    // The form's body is found by scanning every request for the observatory address, taking the
    // last one that matches.
    for (const base::HttpRequest& r : f.net->requests)
      if (r.url == kSunMoonUrl) last = r.body;
    EXPECT_NE(last.find(c.date), std::string::npos) << last;
  }
}

// On the night clocks change, a refresh before the change asks for the day's times in the zone of
// the day's daylight, after the change.
TEST(NWxUpdateCurrent, OnTheNightClocksChangeTheSunIsAskedInTheZoneOfTheDay) {
  // Spring: 05:30 UTC at -300 is 00:30 local, and from 07:00 UTC the offset is -240, so the form
  // carries zz1=4. Autumn: 04:30 UTC at -240 is 00:30 local, then -300 from 06:00 UTC, so zz1=5.
  // Either way the zone after the change is sent.
  const struct {
    const char* night;
    base::TDateTime utc, switchUtc;
    int before, after;
    const char* zone;
  } cases[] = {
      {"spring", base::EncodeDateTime(2014, 3, 9, 5, 30, 0, 0), base::EncodeDateTime(2014, 3, 9, 7, 0, 0, 0), -300,
       -240, "zz1=4&zz0=-1"},
      {"autumn", base::EncodeDateTime(2014, 11, 2, 4, 30, 0, 0), base::EncodeDateTime(2014, 11, 2, 6, 0, 0, 0), -240,
       -300, "zz1=5&zz0=-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.night);
    Fixture f;
    // Scoped after the fixture is built, so the update below reads this clock rather than the
    // fixture's 09:00 one.
    base::FixedClock clock{c.utc, c.before};  // 00:30 local, before the change
    // From switchUtc on, the clock reports the offset given in after.
    clock.SetSwitch(c.switchUtc, c.after);
    base::ScopedClock scoped{clock};
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.net->Count(kSunMoonUrl), 1);
    const std::string& body = f.net->requests.back().body;
    EXPECT_NE(body.find(c.zone), std::string::npos) << body;
  }
}

// With no sky answer the event still fires, with the fallback texts "0:00 am" for the sunrise and
// "Waxing Gibbous" for the moon.
TEST(NWxUpdateCurrent, AMissingSkyAnswerKeepsTheUpdate) {
  Fixture f;
  f.net->answers.erase(kSunMoonUrl);
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.seen.events, 1);
  EXPECT_EQ(f.seen.sunrise, "0:00 am");
  EXPECT_EQ(f.seen.moon, "Waxing Gibbous");
}

// The observatory's page is a few dozen lines: an answer of 100 KB of line breaks (lines that cost
// a list far more than their bytes) is refused before its lines are made, and the update goes on.
TEST(NWxUpdateCurrent, ASkyAnswerOfMoreLinesThanThePageHasIsRefused) {
  // 100000 line breaks come before the real page. The answer is refused with one logged failure
  // naming the 5000-line limit, the sunrise falls back to "0:00 am", and the event still fires.
  Fixture f;
  std::vector<std::string> logged;
  // The failure callback gets a caption and a text; only the text is kept for comparison.
  f.wx->OnConnectFailure = [&](const std::string&, const std::string& Text) { logged.push_back(Text); };
  f.net->answers[kSunMoonUrl] =
      std::string(100000, '\n') + Sample("usno/usno-aa_pap-sun-moon-one-day-avondale-pa-2014.html");
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.seen.events, 1);
  EXPECT_EQ(f.seen.sunrise, "0:00 am");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], std::string(kSunMoonUrl) + " : more than 5000 lines");
}

// An empty location counts one locationRequired, fires no event and sends no request at all, not
// even the observation.
TEST(NWxUpdateCurrent, NoLocationNoRequest) {
  Fixture f;
  f.wx->SetLocation("");
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.locationRequired, 1);
  EXPECT_EQ(f.seen.events, 0);
  EXPECT_TRUE(f.net->requests.empty());
}

TEST(NWxUpdateCurrent, AnswersThatAreNoObservationFireNothing) {
  // Whatever the answer, none of these fires the event, shows a message box, marks the service
  // current or leads to the sky being asked for.
  const char* answers[] = {
      "<!DOCTYPE html><html><body>Service Unavailable</body></html>",  // an error page
      "<?xml version=\"1.0\"?><rss><channel/></rss>",                  // another document
      "<current_observation><temp_f>",                                 // cut off
      "",                                                              // nothing at all
  };
  for (const char* answer : answers) {
    Fixture f;
    // Collects the message boxes shown while it lives, so Shown stays empty when the update shows
    // none.
    testsupport::TMsgRecorder boxes;
    f.net->answers[kCurrentUrl] = answer;
    f.wx->UpdateCurrent();
    EXPECT_EQ(f.seen.events, 0) << answer;
    EXPECT_TRUE(boxes.Shown.empty()) << answer;
    EXPECT_FALSE(f.wx->Current());
    EXPECT_EQ(f.net->Count(kSunMoonUrl), 0) << answer;
  }
  // A document of another kind is a failed load, and the log says what came.
  Fixture f;
  std::vector<std::string> logged;
  f.wx->OnConnectFailure = [&](const std::string&, const std::string& Text) { logged.push_back(Text); };
  f.net->answers[kCurrentUrl] = answers[1];
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.seen.events, 0);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], std::string(kCurrentUrl) + " : not a <current_observation> document but <rss>");
}

// A good update comes first, so an observation time is known before the bad answer arrives.
TEST(NWxUpdateCurrent, AnAnswerThatDoesNotParseIsLoggedAsAFailedLoad) {
  Fixture f;
  std::vector<std::string> log;
  f.wx->OnConnectSuccess = [&](const std::string& c, const std::string& t) { log.push_back(c + "|" + t); };
  f.wx->OnConnectFailure = [&](const std::string& c, const std::string& t) { log.push_back(c + "|" + t); };
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.seen.events, 1);
  const std::string observed = f.wx->ObservationTime();
  ASSERT_FALSE(observed.empty());

  // Cut in the middle, as a server that announced no length can do.
  const std::string whole = Sample("nws/nws-current-obs-KVAY-2008.xml");
  // Half the sample leaves the XML unclosed, so parsing fails.
  f.net->answers[kCurrentUrl] = whole.substr(0, whole.size() / 2);
  log.clear();
  testsupport::TMsgRecorder boxes;
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.seen.events, 1);
  EXPECT_TRUE(boxes.Shown.empty());
  ASSERT_EQ(log.size(), 2u);
  // The transfer itself is logged as a success, and only then is the parse logged as a failure,
  // with the parser's message after the fixed prefix.
  EXPECT_EQ(log[0], std::string("Connect Success!|") + kCurrentUrl + " : OK");
  EXPECT_EQ(log[1].rfind(std::string("Connect Failure|") + kCurrentUrl + " : XML document is not well-formed: ", 0), 0u)
      << log[1];
  // The failed parse fires no event and keeps the previous observation time.
  EXPECT_EQ(f.wx->ObservationTime(), observed);
}

// Unlike a parse failure, a SOAP fault is shown to the user: one message box starting with "Fault
// from ", no event, and the service not marked current.
TEST(NWxUpdateCurrent, AFaultAnswerIsShownOnceAndFiresNothing) {
  Fixture f;
  testsupport::TMsgRecorder boxes;
  f.net->answers[kCurrentUrl] =
      "<?xml version=\"1.0\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"s\"><SOAP-ENV:Body><SOAP-ENV:Fault>\n"
      "<faultcode>SOAP-ENV:Server</faultcode>\n<faultstring>Station unknown</faultstring>\n"
      "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  f.wx->UpdateCurrent();
  EXPECT_EQ(f.seen.events, 0);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message.rfind("Fault from ", 0), 0u);
  EXPECT_FALSE(f.wx->Current());
}

// NA for the temperature reads 0 inside the event, and the other fields of the document still
// read.
TEST(NWxUpdateCurrent, TemperaturesNotReportedReadZeroInsideTheEvent) {
  Fixture f;
  std::string doc = Sample("nws/nws-current-obs-KVAY-2008.xml");
  doc = base::ReplaceAll(doc, "<temp_f>24</temp_f>", "<temp_f>NA</temp_f>");
  f.net->answers[kCurrentUrl] = doc;
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.seen.events, 1);
  EXPECT_EQ(f.seen.temperature, 0);
  EXPECT_EQ(f.seen.conditions, "Fair");
}

// Each case edits one text of the sample and names the getter compared. Rows whose from and to
// match check that the sample's own value reads. The limits seen here: direction 360 reads but -1
// and 99999 do not, and humidity 520 does not.
TEST(NWxUpdateCurrent, ImpossibleValuesReadAsNotAvailable) {
  const struct {
    const char *from, *to;
    const char* value;  // the getter that reads it
    std::string expected;
  } cases[] = {
      {"<temp_f>24</temp_f>", "<temp_f>99999</temp_f>", "temperature", "0"},
      {"<temp_f>24</temp_f>", "<temp_f>-2147483648</temp_f>", "temperature", "0"},
      {"<temp_f>24</temp_f>", "<temp_f>24</temp_f>", "temperature", "24"},
      {"<windchill_f>NA</windchill_f>", "<windchill_f>-2147483648</windchill_f>", "feelsLike", "0"},
      {"<windchill_f>NA</windchill_f>", "<windchill_f>17</windchill_f>", "feelsLike", "17"},
      {"<heat_index_f>NA</heat_index_f>", "<heat_index_f>99999</heat_index_f>", "feelsLike", "0"},
      {"<relative_humidity>52</relative_humidity>", "<relative_humidity>520</relative_humidity>", "humidity", "0"},
      {"<wind_degrees>330</wind_degrees>", "<wind_degrees>99999</wind_degrees>", "direction", "0"},
      {"<wind_degrees>330</wind_degrees>", "<wind_degrees>-1</wind_degrees>", "direction", "0"},
      {"<wind_degrees>330</wind_degrees>", "<wind_degrees>360</wind_degrees>", "direction", "360"},
      {"<wind_mph>3.45</wind_mph>", "<wind_mph>99999</wind_mph>", "speed", "0"},
      {"<wind_mph>3.45</wind_mph>", "<wind_mph>NaN</wind_mph>", "speed", "0"},
      {"<wind_mph>3.45</wind_mph>", "<wind_mph>3.45</wind_mph>", "speed", "3.45"},
      {"<wind_gust_mph>NA</wind_gust_mph>", "<wind_gust_mph>-inf</wind_gust_mph>", "gust", "0"},
      {"<visibility_mi>10.00</visibility_mi>", "<visibility_mi>inf</visibility_mi>", "visibility", "0"},
      {"<visibility_mi>10.00</visibility_mi>", "<visibility_mi>1e300</visibility_mi>", "visibility", "0"},
      {"<visibility_mi>10.00</visibility_mi>", "<visibility_mi>10.00</visibility_mi>", "visibility", "10.00"},
      // Beyond a double's range is a number too, and no reading.
      {"<wind_mph>3.45</wind_mph>", "<wind_mph>1e999</wind_mph>", "speed", "0"},
      {"<wind_gust_mph>NA</wind_gust_mph>", "<wind_gust_mph>1e999</wind_gust_mph>", "gust", "0"},
      {"<visibility_mi>10.00</visibility_mi>", "<visibility_mi>-1e999</visibility_mi>", "visibility", "0"},
      // A decimal comma is no document number, whatever the user's locale (the speed is read in
      // a German one below).
      {"<wind_mph>3.45</wind_mph>", "<wind_mph>99999,0</wind_mph>", "speed", "0"},
      {"<wind_mph>3.45</wind_mph>", "<wind_mph>3,45</wind_mph>", "speed", "0"},
      // The dew point and the pressure are shown as the document words them, when they read.
      {"<dewpoint_string>9 F (-13 C)</dewpoint_string>", "<dewpoint_string>9 F (-13 C)</dewpoint_string>", "dewpoint",
       "9 F (-13 C)"},
      {"<dewpoint_string>9 F (-13 C)</dewpoint_string>", "<dewpoint_string>99999 F (-13 C)</dewpoint_string>",
       "dewpoint", ""},
      {"<dewpoint_string>9 F (-13 C)</dewpoint_string>", "<dewpoint_string>1e999 F</dewpoint_string>", "dewpoint", ""},
      {"<dewpoint_string>9 F (-13 C)</dewpoint_string>", "<dewpoint_string>NaN F</dewpoint_string>", "dewpoint", ""},
      {"<pressure_string>30.70&quot; (1039.5 mb)</pressure_string>",
       "<pressure_string>30.70&quot; (1039.5 mb)</pressure_string>", "pressure", "30.70\" (1039.5 mb)"},
      {"<pressure_string>30.70&quot; (1039.5 mb)</pressure_string>",
       "<pressure_string>99999&quot; (1039.5 mb)</pressure_string>", "pressure", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    Fixture f;
    // A decimal comma for the user; the document's "3.45" still reads as 3.45, while "3,45" is no
    // reading.
    base::TFormatSettingsScope locale;
    base::FormatSettings().DecimalSeparator = ',';
    f.net->answers[kCurrentUrl] = base::ReplaceAll(Sample("nws/nws-current-obs-KVAY-2008.xml"), c.from, c.to);
    std::map<std::string, std::string> read;
    // Integer getters go through std::to_string and string getters are kept as given, so every
    // expected value is a string.
    f.wx->OnCurrentUpdate = [&](base::TObject*) {
      read["temperature"] = std::to_string(f.wx->GetTemperature());
      read["feelsLike"] = std::to_string(f.wx->GetFeelsLike());
      read["humidity"] = std::to_string(f.wx->GetHumidity());
      read["direction"] = std::to_string(f.wx->GetWindDirection());
      read["speed"] = f.wx->GetWindSpeed();
      read["gust"] = f.wx->GetWindGust();
      read["visibility"] = f.wx->GetVisibility();
      read["dewpoint"] = f.wx->GetDewPoint();
      read["pressure"] = f.wx->GetPressure();
    };
    f.wx->UpdateCurrent();
    EXPECT_EQ(read[c.value], c.expected) << c.to;
  }
}

// The check and the conversion read a figure one way: with the user's decimal comma and speeds
// in kilometres, "99999,0" was checked as 99999 mph (no wind) yet converted as 99999.0.
TEST(NWxUpdateCurrent, SpeedsInKilometresAreCheckedAsTheyAreConverted) {
  // In kilometres 3.45 mph gives 5.55, shown as "6", and 200.0 gives 321.9, shown as "322". The
  // comma forms and 1e999 give "0".
  const struct {
    const char* mph;
    std::string speed;
  } cases[] = {{"3.45", "6"}, {"99999,0", "0"}, {"99,0", "0"}, {"200.0", "322"}, {"1e999", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mph);
    Fixture f;
    base::TFormatSettingsScope locale;
    base::FormatSettings().DecimalSeparator = ',';
    // Speed unit 1, the kilometre unit these cases expect.
    f.wx->SetSpeed(1);
    f.net->answers[kCurrentUrl] =
        base::ReplaceAll(Sample("nws/nws-current-obs-KVAY-2008.xml"), "<wind_mph>3.45</wind_mph>",
                         std::string("<wind_mph>") + c.mph + "</wind_mph>");
    // Starts as "unread" so that a handler which never ran cannot match any expected speed.
    std::string speed = "unread";
    f.wx->OnCurrentUpdate = [&](base::TObject*) { speed = f.wx->GetWindSpeed(); };
    f.wx->UpdateCurrent();
    EXPECT_EQ(speed, c.speed);
  }
}

TEST(NWxUpdateCurrent, NamesAndAddressesFromTheDocumentAreChecked) {
  Fixture f;
  std::string doc = Sample("nws/nws-current-obs-KVAY-2008.xml");
  doc = base::ReplaceAll(doc, "<icon_url_name>skc.jpg", "<icon_url_name>..\\..\\startup\\evil.exe");
  doc = base::ReplaceAll(doc, "http://www.weather.gov/data/obhistory/KVAY.html", "javascript:alert(1)");
  f.net->answers[kCurrentUrl] = doc;
  f.wx->UpdateCurrent();
  ASSERT_EQ(f.seen.events, 1);
  EXPECT_EQ(f.seen.iconFile, "evil.exe");
  EXPECT_EQ(f.wx->GetHistoryURL(), "http://wx.test");
}

TEST(NWxUpdateCurrent, AnIconNameThatReducesToNothingClearsTheLastOne) {
  // Each name leaves no file name once reduced, and a fresh fixture first loads skc.jpg so that
  // clearing can be seen.
  for (const char* name : {"", "...", "..\\", "icons/.."}) {
    Fixture f;
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.seen.iconFile, "skc.jpg");
    f.net->answers[kCurrentUrl] = base::ReplaceAll(Sample("nws/nws-current-obs-KVAY-2008.xml"),
                                                   "<icon_url_name>skc.jpg", std::string("<icon_url_name>") + name);
    f.wx->UpdateCurrent();
    ASSERT_EQ(f.seen.events, 2) << name;
    EXPECT_EQ(f.seen.iconFile, "") << name;
    EXPECT_EQ(f.seen.iconUrl, "") << name;
  }
}

// With SetKeepFiles both answers stay in the data folder's Cache: the observation as
// NWSCurrent.xml and the observatory page as NWSSunMoon.html.
TEST(NWxUpdateCurrent, KeptFilesStayInTheCache) {
  Fixture f;
  f.wx->SetKeepFiles(true);
  f.wx->UpdateCurrent();
  EXPECT_TRUE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/NWSCurrent.xml")));
  EXPECT_TRUE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/NWSSunMoon.html")));
}

// A picture that only remembers which file it loaded.
class TFilePicture : public service::TWxPicture {
public:
  void LoadFromFile(const std::string& FileName) override {
    // The throw mirrors a load that fails, so a getter only gets a picture when the file it named
    // exists on disk.
    if (!base::FileExists(FileName)) throw base::Exception("cannot open " + FileName);
    Loaded = FileName;
  }
  void Assign(const TWxPicture*) override {}
  std::string Loaded;
};

// While it lives, each picture the service makes is a TFilePicture, so the tests can see which
// file a getter loaded.
struct PictureFactoryScope : service::TWxPictureFactoryScope {
  PictureFactoryScope() : TWxPictureFactoryScope([] { return std::make_unique<TFilePicture>(); }) {}
};

// Gives the bare file name, or "(none)" when the picture is null or not a TFilePicture.
std::string LoadedFile(service::TWxPicture* picture) {
  auto* file = dynamic_cast<TFilePicture*>(picture);
  return file ? base::ExtractFileName(file->Loaded) : std::string("(none)");
}

TEST(NWxPictures, ConditionIconLogoAndRadarThumbnail) {
  Fixture f;
  PictureFactoryScope pictures;
  // A scratch program folder, so the logo is looked for under it and is absent until written.
  testsupport::ScratchDir program;
  service::TProgramFolderScope programFolder(program.Path());

  // The icon is named by the observation; without one the base has no picture.
  EXPECT_EQ(f.wx->GetConditionIcon(), nullptr);
  service::TWxPicture* icon = nullptr;
  f.wx->OnCurrentUpdate = [&](base::TObject*) { icon = f.wx->GetConditionIcon(); };
  f.wx->UpdateCurrent();
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(f.wx->IconFile(), "skc.jpg");

  // The logo comes from the program's own images when it is there.
  EXPECT_EQ(f.wx->GetLogo(), nullptr);
  ASSERT_TRUE(base::ForceDirectories(base::NativeSeparators(program.Path() + "Images/NWS")));
  testsupport::WriteFileBytes(base::NativeSeparators(program.Path() + "Images/NWS/xml_logo.png"), "png");
  EXPECT_EQ(LoadedFile(f.wx->GetLogo()), "xml_logo.png");

  // The thumbnail of the stored radar site goes through the cache.
  f.ini.WriteString("Service0", "RadarHost", "http://radar.test");
  // The thumbnail is null while the transport has no answer for the default site FTG.
  EXPECT_EQ(f.wx->GetRadarThumbnail(), nullptr);
  f.net->answers["http://radar.test/Thumbs/FTG_Thumb.gif"] = "GIF89a";
  EXPECT_EQ(LoadedFile(f.wx->GetRadarThumbnail()), "FTG_Thumb.gif");
  // "..\\DIX" reduces to the site DIX, whose thumbnail is then fetched and loaded.
  f.ini.WriteString("Service0", "Radar", "..\\DIX");
  f.net->answers["http://radar.test/Thumbs/DIX_Thumb.gif"] = "GIF89a";
  EXPECT_EQ(LoadedFile(f.wx->GetRadarThumbnail()), "DIX_Thumb.gif");
}

}  // namespace
}  // namespace nws
