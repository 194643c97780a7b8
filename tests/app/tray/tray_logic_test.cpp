// The tray's window-free rules: the icon's text and colours, the weather notice, the hover
// counter, the provider cycle, the shell-open policy and what the cache keeps.
#include <gtest/gtest.h>

#include <string>

#include "app/tray/tray_logic.h"

namespace {

using app::TTrayTextStyle;

// Each case runs a caption through TrayTemperatureText. A three-digit reading such as "105" keeps
// its last two digits, "05", and is Hot. "-7" is Cold. An empty caption falls back to the provider
// temperature, so -12 gives "-12" and is Cold. With no provider the text is "W+". Text that isn't
// a plain integer, such as "N/A", "72.5" or an overlong run of digits, passes through unchanged as
// Plain.
TEST(TrayLogic, TemperatureTextAndColours) {
  struct Case {
    const char* caption;
    bool provider;
    int providerTemp;
    const char* text;
    TTrayTextStyle style;
  } cases[] = {
      {"105\xC2\xB0", true, 0, "05", TTrayTextStyle::Hot},
      {"100\xC2\xB0"
       "F",
       true, 0, "00", TTrayTextStyle::Hot},
      {"-7\xC2\xB0", true, 0, "-7", TTrayTextStyle::Cold},
      {"72\xC2\xB0", true, 0, "72", TTrayTextStyle::Plain},
      {"72", true, 0, "72", TTrayTextStyle::Plain},
      {"0\xC2\xB0", true, 0, "0", TTrayTextStyle::Plain},
      {"99\xC2\xB0", true, 0, "99", TTrayTextStyle::Plain},
      {"", true, -12, "-12", TTrayTextStyle::Cold},
      {"72\xC2\xB0", false, 0, "W+", TTrayTextStyle::Plain},
      {"N/A", true, 55, "N/A", TTrayTextStyle::Plain},
      {"72.5\xC2\xB0", true, 0, "72.5", TTrayTextStyle::Plain},
      {"99999999999999999999\xC2\xB0", true, 0, "99999999999999999999", TTrayTextStyle::Plain},
  };
  // Streaming the caption into each expectation names the failing case in the test output.
  for (const auto& c : cases) {
    const app::TTrayText t = app::TrayTemperatureText(c.caption, c.provider, c.providerTemp);
    EXPECT_EQ(t.Text, c.text) << c.caption;
    EXPECT_EQ(t.Style, c.style) << c.caption;
  }
  // Hot draws maroon on a yellow box and Cold draws navy on a white box. Plain keeps whatever text
  // colour the caller passes in, here green.
  EXPECT_EQ(app::TrayTextColor(TTrayTextStyle::Hot, clBlack), clMaroon);
  EXPECT_EQ(app::TrayBoxColor(TTrayTextStyle::Hot), clYellow);
  EXPECT_EQ(app::TrayTextColor(TTrayTextStyle::Cold, clBlack), clNavy);
  EXPECT_EQ(app::TrayBoxColor(TTrayTextStyle::Cold), clWhite);
  EXPECT_EQ(app::TrayTextColor(TTrayTextStyle::Plain, clGreen), clGreen);
}

// Builds a complete set of notice fields. The labels carry their own leading and trailing blanks,
// so the expected strings below show how the body respaces them.
app::TNoticeFields Fields() {
  app::TNoticeFields f;
  f.CurrentTab = "     Current";
  f.Weather = "Fair";
  f.HeatIndex = "Feels like 74";
  f.HumidityLabel = " Humidity ";
  f.Humidity = "60%";
  f.BarometerLabel = " Barometer";
  f.Barometer = "30.01 in";
  f.SunRise = "6:32 am";
  f.SunDown = "8:01 pm";
  f.Wind = "Wind S 5 mph";
  f.ForecastHeader = "Forecast: ";
  f.Detail = "Tonight: clear.\nTomorrow: sunny.";
  f.Location = " For Springfield";
  f.ProductName = "Brisa";
  return f;
}

// With only pressure turned off, the body opens with the current line, then the feels-like line
// and the humidity line. The barometer is dropped, and only the first line of the detail reaches
// the forecast.
TEST(TrayLogic, NoticeBodyFollowsTheOptions) {
  app::TNoticeOptions o;
  o.Pressure = false;
  const std::string body = app::WeatherNoticeBody(Fields(), o);
  // A match at position 0 proves that this text is the exact prefix of the body.
  EXPECT_EQ(body.find("     Current:    \tFair\n\t\tFeels like 74\nHumidity    \t60%\n"), 0u) << body;
  EXPECT_EQ(body.find("Barometer"), std::string::npos);
  EXPECT_NE(body.find("\n Wind S 5 mph"), std::string::npos);
  EXPECT_NE(body.find("\n\n Forecast: Tonight: clear.\n"), std::string::npos);
  EXPECT_EQ(body.find("Tomorrow"), std::string::npos);
  EXPECT_TRUE(body.ends_with("clear.\n\n For Springfield\n\nBrisa - Orvik Software.")) << body;

  // Nothing but the first line: no extra line feed before the location.
  app::TNoticeOptions none{false, false, false, false, false, false, false};
  // With every option off, only the current line is left before the location and the closing line.
  EXPECT_EQ(app::WeatherNoticeBody(Fields(), none),
            "     Current:    \tFair\n For Springfield\n\nBrisa - Orvik Software.");
  // "Not available" details are left out.
  app::TNoticeFields f = Fields();
  f.Detail = "Forecast not available";
  // Value-initialised options, with "Forecast not available" as the detail, must yield no forecast
  // header at all.
  EXPECT_EQ(app::WeatherNoticeBody(f, {}).find("Forecast:"), std::string::npos);
  // A one-paragraph detail (24-hour periods) gives its first sentence; an empty first line gives
  // no bare header line.
  struct Case {
    const char* Detail;
    const char* Line;  // null: no forecast line
  } cases[] = {{"Sunny, with a high near 80. South wind around 5 mph.", "\n\n Forecast: Sunny, with a high near 80.\n"},
               {"Sunny, with a high near 80.", "\n\n Forecast: Sunny, with a high near 80.\n"},
               {"Tonight: clear.\r\n\r\nTomorrow: sunny.", "\n\n Forecast: Tonight: clear.\n"},
               {"\nSunny.", nullptr},
               {"", nullptr}};
  // A detail with a CRLF blank line still splits into paragraphs, and its first line is used. A
  // detail that begins with a line feed, or is empty, gives no "Forecast:" line.
  for (const Case& c : cases) {
    f.Detail = c.Detail;
    const std::string body = app::WeatherNoticeBody(f, {});
    if (c.Line)
      EXPECT_NE(body.find(c.Line), std::string::npos) << c.Detail << "\n" << body;
    else
      EXPECT_EQ(body.find("Forecast:"), std::string::npos) << c.Detail;
  }
  // The header is a blank, the temperature, a blank and one letter from the unit: "Fahrenheit"
  // gives "F". A unit whose first bytes aren't a letter still yields its letter, "C", and an empty
  // unit leaves only the trailing blank.
  EXPECT_EQ(app::WeatherNoticeHeader("74", "Fahrenheit"), " 74 F");
  EXPECT_EQ(app::WeatherNoticeHeader("21",
                                     "\xC2\xB0"
                                     "C"),
            " 21 C");
  EXPECT_EQ(app::WeatherNoticeHeader("21", ""), " 21 ");
}

// Only the sunrise and sunset options are on here, so the expected lines can be matched by
// themselves.
TEST(TrayLogic, SunLabelTabThresholds) {
  app::TNoticeOptions sunOnly{false, false, false, true, true, false, false};
  app::TNoticeFields f = Fields();
  f.SunRiseText = "Sunrise";  // 8 characters with ":" -> two tabs
  f.SunsetText = "Sunset.";   // 8 characters with ":" -> one tab (threshold 8)
  std::string body = app::WeatherNoticeBody(f, sunOnly);
  // The tabs sit between the label and the time.
  EXPECT_NE(body.find("\nSunrise:\t\t6:32 am\n"), std::string::npos) << body;
  EXPECT_NE(body.find("\nSunset.:\t8:01 pm\n"), std::string::npos) << body;
  f.SunRiseText = "Lever du soleil";   // 16 with ":" -> one tab
  f.SunsetText = "Coucher du soleil";  // 18 with ":" -> no tab, a blank
  body = app::WeatherNoticeBody(f, sunOnly);
  EXPECT_NE(body.find("\nLever du soleil:\t6:32 am\n"), std::string::npos) << body;
  EXPECT_NE(body.find("\nCoucher du soleil: 8:01 pm\n"), std::string::npos) << body;
  // Clearing both labels makes the body fall back to "Sunrise" and "Sunset", which take two tabs
  // each.
  f.SunRiseText.clear();
  f.SunsetText.clear();
  body = app::WeatherNoticeBody(f, sunOnly);
  EXPECT_NE(body.find("\nSunrise:\t\t6:32 am\n"), std::string::npos) << body;
  EXPECT_NE(body.find("\nSunset:\t\t8:01 pm\n"), std::string::npos) << body;
}

// Move reports true on the 25th call of the first round. After Reset the next report comes on the
// 33rd call. The loop counts only the false returns, hence the +1.
TEST(TrayLogic, HoverCounterFirstAfter25ThenAfter33) {
  app::THoverCounter c;
  int moves = 0;
  while (!c.Move()) ++moves;
  EXPECT_EQ(moves + 1, 25);
  c.Reset();
  moves = 0;
  while (!c.Move()) ++moves;
  EXPECT_EQ(moves + 1, 33);
}

TEST(TrayLogic, ServiceCycleAndOpenPolicy) {
  // NextServiceSection(i, n) names section (i + 1) mod n. For example (2, 3) wraps to "Service0",
  // and a single provider, (0, 1), stays on "Service0".
  EXPECT_EQ(app::NextServiceSection(0, 3), "Service1");
  EXPECT_EQ(app::NextServiceSection(1, 3), "Service2");
  EXPECT_EQ(app::NextServiceSection(2, 3), "Service0");
  EXPECT_EQ(app::NextServiceSection(0, 1), "Service0");

  // A target opens only if it starts with an http or https scheme in any letter case, or if it
  // equals the help file path ignoring case. The word "http" inside a file name, a UNC path, a
  // file URL or a javascript URL does not count, and an empty target stays closed.
  struct Case {
    const char* target;
    bool open;
  } cases[] = {
      {"http://www.weather.gov/", true},
      {"HTTPS://alerts.example/cap?x=1", true},
      {"xhttp.exe", false},
      {"\\\\server\\share\\http\\run.exe", false},
      {"C:\\Temp\\http.bat", false},
      {"file:///C:/http/x.exe", false},
      {"javascript:http://x", false},
      {"", false},
      {"C:\\Program Files\\Brisa\\Brisa.chm", true},
      {"c:\\program files\\brisa\\BRISA.CHM", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::MayOpenDocument(c.target, "C:\\Program Files\\Brisa\\Brisa.chm"), c.open) << c.target;
  // The station list is matched case-insensitively, and other cache files are not kept.
  EXPECT_TRUE(app::KeepInCache("NWSStations.xml"));
  EXPECT_TRUE(app::KeepInCache("nwsstations.XML"));
  EXPECT_FALSE(app::KeepInCache("Current.xml"));
}

// Page 0 opens the provider, page 1 the imagery and page 2 the trimmed alert. An empty or blank
// page link falls back to the provider. A page outside these, such as 5, opens the base.
TEST(ServiceLink, EachPageOpensItsOwnPageAndEmptyFallsBackToTheProvider) {
  struct Case {
    int page;
    const char* imagery;
    const char* alert;
    const char* expected;
  } cases[] = {
      {0, "http://radar/", " http://alert/ ", "http://provider/"},
      {1, "http://radar/", "http://alert/", "http://radar/"},
      {1, "", "http://alert/", "http://provider/"},  // an imagery without a page of its own
      {2, "http://radar/", " http://alert/x ", "http://alert/x"},
      {2, "http://radar/", "   ", "http://provider/"},
      {5, "http://radar/", "http://alert/", "http://base/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::ServiceLinkTarget(c.page, "http://provider/", c.imagery, c.alert, "http://base/"), c.expected)
        << c.page << " " << c.imagery << " " << c.alert;
  // An out-of-range page with an empty base also falls back to the provider.
  EXPECT_EQ(app::ServiceLinkTarget(3, "http://provider/", "", "", ""), "http://provider/");
}

}  // namespace
