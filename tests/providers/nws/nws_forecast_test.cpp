// Forecast assembly: the by-day documents in both period formats, the worded enrichment, and the
// documents whose series are shorter than the periods they announce.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "base/datetime.h"
#include "base/files.h"
#include "providers/nws/nws_forecast.h"
#include "tests/providers/nws/bound_reference.h"
#include "tests/support/test_paths.h"

using namespace nws;
using base::EncodeDateTime;

namespace {

TDwmlValues Read(const std::string& file) {
  base::TXMLDocument doc;
  doc.LoadFromFile(testsupport::TestDataPath("nws/" + file));
  return ReadDwmlValues(GetDwml(doc));
}

// The documents' own zone (US Central daylight time), so local times read as written.
class ForecastTest : public ::testing::Test {
protected:
  base::FixedClock clock_{EncodeDateTime(2013, 8, 12, 12, 0, 0, 0), -300};
  base::ScopedClock scope_{clock_};
  service::TForecasts forecasts_{nullptr};

  const service::TForecastItem& Item(int i) const { return *forecasts_.Items(i); }
  void Assemble(const TDwmlValues& byDay, const TDwmlValues* worded, bool periods12, uint8_t scale = 0) {
    AssembleForecasts(byDay, worded, {periods12, scale}, forecasts_);
  }
};

const char* const kFcIcons = "http://www.nws.noaa.gov/weather/images/fcicons/";

}  // namespace

TEST_F(ForecastTest, DaysOfTheRealByDayDocumentsReadAsThePersonSeesThem) {
  const TDwmlValues d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  EXPECT_EQ(d.CreationDate, "2013-08-12T03:47:26Z");
  Assemble(d, nullptr, false);
  ASSERT_EQ(forecasts_.Count(), 7);

  struct Row {
    const char* name;
    std::optional<int32_t> high, low;
    const char* summary;
    const char* icon;
    const char* precip;
  } rows[] = {
      // The day's larger 12-hour chance: 46/46, 54/32, 12/4 ... and 5 beside a nil value.
      {"Today", 86, 69, "Chance Thunderstorms", "tsra50.jpg", "Precip. : 46%"},
      {"Tomorrow", 81, 65, "Chance Thunderstorms", "tsra50.jpg", "Precip. : 54%"},
      {"Monday", 78, 57, "Partly Sunny", "sct.jpg", "Precip. : 12%"},
      {"Tuesday", 77, 57, "Partly Sunny", "sct.jpg", "Precip. : 6%"},
      {"Wednesday", 78, 59, "Mostly Sunny", "few.jpg", "Precip. : 7%"},
      {"Thursday", 81, 61, "Mostly Sunny", "few.jpg", "Precip. : 5%"},
      // The nil minimum is no figure (never a 0).
      {"Friday", 83, std::nullopt, "Mostly Sunny", "few.jpg", "Precip. : 5%"},
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Item(i).DisplayName(), rows[i].name);
    EXPECT_EQ(Item(i).High, rows[i].high);
    EXPECT_EQ(Item(i).Low, rows[i].low);
    EXPECT_EQ(Item(i).Summary, rows[i].summary);
    EXPECT_EQ(Item(i).IconURL, kFcIcons);
    EXPECT_EQ(Item(i).IconFile, rows[i].icon);
    EXPECT_EQ(Item(i).Precip, rows[i].precip);
    EXPECT_EQ(Item(i).Detail, "");
    EXPECT_DOUBLE_EQ(Item(i).Time, EncodeDateTime(2013, 8, 12 + i, 6, 0, 0, 0));
  }
}

TEST_F(ForecastTest, EveryRealByDayDocumentGivesOneItemPerDay) {
  const struct {
    const char* file;
    int days;
    const char* firstName;
    int firstHigh;
  } cases[] = {
      {"nws-dwml-byday-24hourly-nyc-2008.xml", 4, "Forecast", 32},  // no period names
      {"nws-dwml-byday-24hourly-90210-2011.xml", 7, "Forecast", 75},
      {"nws-dwml-byday-24hourly-dc-2012.xml", 7, "Forecast", 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Assemble(Read(c.file), nullptr, false);
    ASSERT_EQ(forecasts_.Count(), c.days);
    EXPECT_EQ(Item(0).DisplayName(), c.firstName);
    EXPECT_EQ(Item(0).High, c.firstHigh);
  }
  // nyc: 5/77, 94/84, 22/19, 50/50.
  Assemble(Read("nws-dwml-byday-24hourly-nyc-2008.xml"), nullptr, false);
  EXPECT_EQ(Item(0).Precip, "Precip. : 77%");
  EXPECT_EQ(Item(3).Precip, "Precip. : 50%");
}

TEST_F(ForecastTest, MetricScaleConvertsFahrenheitOnly) {
  const struct { int f, c; } cases[] = {{50, 10}, {33, 1}, {122, 50}, {32, 0}, {-40, -40}, {0, -18}, {-76, -60}};
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertTemperature(c.f, 1), c.c) << c.f;
    EXPECT_EQ(ConvertTemperature(c.f, 0), c.f) << c.f;
  }
  TDwmlValues d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  Assemble(d, nullptr, false, 1);
  EXPECT_EQ(Item(0).High, 30);  // 86 F
  EXPECT_EQ(Item(0).Low, 21);   // 69 F
  // A nil figure stays none in metric too (not the -18 a 0 F would convert to).
  EXPECT_FALSE(Item(6).Low.has_value());
  // A document asked for in metric units already gives Celsius: it is not converted twice.
  d.MaximaUnits = d.MinimaUnits = "Celsius";
  Assemble(d, nullptr, false, 1);
  EXPECT_EQ(Item(0).High, 86);
}

TEST_F(ForecastTest, ImpossibleTemperaturesReadAsMissingInEitherScale) {
  // The by-day document with its first values replaced; its last minimum is nil (missing).
  std::string xml;
  ASSERT_TRUE(
      base::ReadFileBytes(testsupport::TestDataPath("nws/nws-dwml-byday-24hourly-springfield-mo-2013.xml"), xml));
  const auto replace = [&xml](const std::string& from, const std::string& to) {
    const size_t at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    xml.replace(at, from.size(), to);
  };
  replace("<value>86</value>", "<value>-2147483648</value>");
  replace("<value>81</value>", "<value>2147483647</value>");
  replace("<value>78</value>", "<value>201</value>");
  replace("<value>77</value>", "<value>200</value>");
  replace("<value>69</value>", "<value>-201</value>");
  replace("<value>65</value>", "<value>-200</value>");
  base::TXMLDocument doc;
  doc.LoadFromBytes(xml);
  const TDwmlValues d = ReadDwmlValues(GetDwml(doc));
  for (uint8_t scale : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(scale);
    Assemble(d, nullptr, false, scale);
    ASSERT_EQ(forecasts_.Count(), 7);
    EXPECT_FALSE(Item(6).Low.has_value());  // nil
    EXPECT_FALSE(Item(0).High.has_value());
    EXPECT_FALSE(Item(1).High.has_value());
    EXPECT_FALSE(Item(2).High.has_value());
    EXPECT_FALSE(Item(0).Low.has_value());
    // The limits themselves are readings.
    EXPECT_EQ(Item(3).High, scale ? 93 : 200);
    EXPECT_EQ(Item(1).Low, scale ? -129 : -200);
  }
  for (int32_t f : {INT32_MIN, INT32_MIN + 1, INT32_MAX, -201, 201}) EXPECT_EQ(ConvertTemperature(f, 1), -18) << f;
}

TEST_F(ForecastTest, TwelveHourDocumentStartingWithTheDay) {
  Assemble(Read("handmade-dwml-byday-12hourly-day-first.xml"), nullptr, true);
  ASSERT_EQ(forecasts_.Count(), 14);
  EXPECT_EQ(Item(0).DisplayName(), "Today");
  EXPECT_EQ(Item(0).High, 86);
  EXPECT_FALSE(Item(0).Low.has_value());  // a day period has no low
  EXPECT_EQ(Item(0).Precip, "Precip. :46%");
  EXPECT_EQ(Item(1).DisplayName(), "Tonight");
  EXPECT_EQ(Item(1).Low, 69);
  EXPECT_FALSE(Item(1).High.has_value());
  EXPECT_EQ(Item(1).IconFile, "ntsra40.jpg");
  EXPECT_EQ(Item(2).DisplayName(), "Tuesday");
  EXPECT_EQ(Item(2).High, 81);
  // A night keeps its name from the blank on.
  EXPECT_EQ(Item(3).DisplayName(), " Night");
  EXPECT_EQ(Item(3).Low, 65);
  EXPECT_DOUBLE_EQ(Item(3).Time, EncodeDateTime(2013, 8, 13, 18, 0, 0, 0));
  // The last chance is nil: not available, never 0.
  EXPECT_EQ(Item(13).Precip, "Precip. :N/A");
  EXPECT_EQ(Item(13).Low, 62);
}

TEST_F(ForecastTest, TwelveHourEveningDocumentHasOnePeriodFewer) {
  Assemble(Read("handmade-dwml-byday-12hourly-night-first.xml"), nullptr, true);
  // Seven days promise 14 periods; the document has 13 and they all show.
  ASSERT_EQ(forecasts_.Count(), 13);
  EXPECT_EQ(Item(0).DisplayName(), "Tonight");
  EXPECT_EQ(Item(0).Low, 69);
  EXPECT_FALSE(Item(0).High.has_value());
  EXPECT_EQ(Item(1).DisplayName(), "Tuesday");
  EXPECT_EQ(Item(1).High, 81);
  EXPECT_FALSE(Item(1).Low.has_value());
  EXPECT_EQ(Item(2).Low, 65);
  EXPECT_EQ(Item(12).DisplayName(), " Night");
  EXPECT_EQ(Item(12).Low, 62);
}

TEST_F(ForecastTest, EarlyDayPeriodNamedForTheNightTakesItsWeekday) {
  TDwmlValues d;
  d.Layouts = {
      {"k-p24h-n1-1", {{"Overnight", "2013-08-13T00:00:00-05:00"}}},
      {"k-p24h-n1-2", {}},
      {"k-p12h-n2-3", {{"Overnight", "2013-08-13T00:00:00-05:00"}, {"Tuesday Night", "2013-08-13T18:00:00-05:00"}}}};
  d.IconLinks = {"na.jpg", "http://host/a/b/nfew.png"};
  d.Summaries = {"Clear", "Fair"};
  d.Maxima = {70};
  d.Minima = {50};
  d.Precip = {"", "3"};
  Assemble(d, nullptr, true);
  ASSERT_EQ(forecasts_.Count(), 2);
  EXPECT_EQ(Item(0).DisplayName(), "Tuesday");  // 13 August 2013 is a Tuesday
  EXPECT_EQ(Item(0).High, 70);
  // A link without "/" is all file name.
  EXPECT_EQ(Item(0).IconURL, "");
  EXPECT_EQ(Item(0).IconFile, "na.jpg");
  EXPECT_EQ(Item(1).IconURL, "http://host/a/b/");
  EXPECT_EQ(Item(1).IconFile, "nfew.png");
}

TEST_F(ForecastTest, ShortSeriesEndTheForecastInsteadOfLosingIt) {
  TDwmlValues d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  d.IconLinks.resize(5);
  Assemble(d, nullptr, false);
  EXPECT_EQ(forecasts_.Count(), 5);
  d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  d.Layouts[0].Starts[3].Text = "not a time";
  Assemble(d, nullptr, false);
  EXPECT_EQ(forecasts_.Count(), 3);
  // No precipitation at all is not available.
  d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  d.Precip.clear();
  Assemble(d, nullptr, false);
  ASSERT_EQ(forecasts_.Count(), 7);
  EXPECT_EQ(Item(0).Precip, "Precip. : N/A");
}

// Each period of a forecast becomes a tile of the window and a picture to fetch: a document that
// announces a hundred times the days (every series repeated) keeps two weeks of periods, the same
// first ones as the document read once.
TEST_F(ForecastTest, ADocumentOfHundredsOfDaysKeepsTwoWeeksOfPeriods) {
  auto repeated = [](TDwmlValues d, int times) {
    auto grow = [times](auto& series) {
      const auto once = series;
      for (int k = 1; k < times; ++k) series.insert(series.end(), once.begin(), once.end());
    };
    for (TDwmlLayout& layout : d.Layouts) grow(layout.Starts);
    grow(d.IconLinks);
    grow(d.Summaries);
    grow(d.Maxima);
    grow(d.Minima);
    grow(d.Precip);
    grow(d.WordedTexts);
    return d;
  };
  const struct {
    const char* file;
    bool periods12;
  } cases[] = {{"nws-dwml-byday-24hourly-springfield-mo-2013.xml", false},
               {"handmade-dwml-byday-12hourly-day-first.xml", true}};
  const TDwmlValues worded = Read("nws-mapclick-dwml-worded-ann-arbor-2025.xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TDwmlValues once = Read(c.file);
    Assemble(once, &worded, c.periods12);
    std::vector<std::string> names;
    for (int i = 0; i < forecasts_.Count(); ++i) names.push_back(Item(i).DisplayName());
    Assemble(repeated(once, 100), &worded, c.periods12);
    ASSERT_EQ(forecasts_.Count(), service::kMaxForecastItems);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Item(static_cast<int>(i)).DisplayName(), names[i]) << i;
  }
}

TEST_F(ForecastTest, DayPrecipitationFollowsTheTimesWhenTheEveningDropsAPeriod) {
  TDwmlValues d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  // An evening answer: the 12-hour chances begin with the night of the first day.
  auto& periods = d.Layouts[1].Starts;
  periods.erase(periods.begin());
  d.Precip = {"90", "10", "20", "30", "40"};
  Assemble(d, nullptr, false);
  EXPECT_EQ(Item(0).Precip, "Precip. : 90%");
  EXPECT_EQ(Item(1).Precip, "Precip. : 20%");
  EXPECT_EQ(Item(2).Precip, "Precip. : 40%");
  EXPECT_EQ(Item(3).Precip, "Precip. : N/A");
  // Without a layout of that key the values pair up by position.
  d.PrecipLayout = "k-none";
  d.Precip = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"};
  Assemble(d, nullptr, false);
  EXPECT_EQ(Item(0).Precip, "Precip. : 2%");
  EXPECT_EQ(Item(6).Precip, "Precip. : 14%");
  d.Precip.resize(7);
  Assemble(d, nullptr, false);
  EXPECT_EQ(Item(6).Precip, "Precip. : 7%");
}

TEST_F(ForecastTest, WordedDocumentNamesTheDaysAndAddsTheirTexts) {
  const TDwmlValues d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  const TDwmlValues w = Read("nws-mapclick-dwml-worded-ann-arbor-2025.xml");
  ASSERT_EQ(w.WordedTexts.size(), 14u);
  Assemble(d, &w, false);
  ASSERT_EQ(forecasts_.Count(), 7);
  // The worded day layout is the "-1" one: Tonight, Sunday Night, ... named by their first word.
  EXPECT_EQ(Item(0).DisplayName(), "Tonight");
  EXPECT_EQ(Item(0).Detail, "Tonight: " + w.WordedTexts[0]);
  EXPECT_EQ(Item(0).Summary, "Mostly Cloudy");
  EXPECT_EQ(Item(1).DisplayName(), "Sunday");
  EXPECT_EQ(Item(1).Detail, "Sunday: " + w.WordedTexts[1] + "\n\nEvening: " + w.WordedTexts[2]);
  // The summary of the worded period that was matched, not of the period with the day's index.
  EXPECT_EQ(Item(1).Summary, "Decreasing Clouds");
  EXPECT_EQ(Item(2).Summary, "Mostly Sunny");
  // "Thursday Night" is the first period that names Thursday ("Thanksgiving Day" does not).
  EXPECT_EQ(Item(5).DisplayName(), "Thursday");
  EXPECT_EQ(Item(5).Detail, "Thursday: " + w.WordedTexts[10]);
  EXPECT_EQ(Item(6).Detail, "Friday: " + w.WordedTexts[11] + "\n\nEvening: " + w.WordedTexts[12]);
  // Values come from the by-day document.
  EXPECT_EQ(Item(1).High, 81);
  EXPECT_EQ(Item(1).IconFile, "tsra50.jpg");
}

TEST_F(ForecastTest, WordedDaysThatDoNotMatchKeepTheByDayTexts) {
  const TDwmlValues d = Read("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  TDwmlValues w = Read("nws-mapclick-dwml-worded-ann-arbor-2025.xml");
  // Fewer worded days than by-day days, and a day that no 12-hour period names.
  w.Layouts[1].Starts.resize(3);
  w.Layouts[1].Starts[2].PeriodName = "Someday Night";
  // The last pair of the list gets no evening text.
  w.Layouts[1].Starts[1].PeriodName = "Friday Night";
  w.WordedTexts.resize(13);
  Assemble(d, &w, false);
  ASSERT_EQ(forecasts_.Count(), 7);
  EXPECT_EQ(Item(1).Detail, "Friday: " + w.WordedTexts[11]);
  EXPECT_EQ(Item(2).DisplayName(), "Someday");
  EXPECT_EQ(Item(2).Detail, "");
  EXPECT_EQ(Item(2).Summary, "Partly Sunny");
  EXPECT_EQ(Item(3).DisplayName(), "Tuesday");
  EXPECT_EQ(Item(3).Detail, "");
}

TEST_F(ForecastTest, TwelveHourWordedTextsPairWithThePeriodsOfTheSameKind) {
  const TDwmlValues w = Read("nws-mapclick-dwml-worded-ann-arbor-2025.xml");
  // Both begin with a night: every period takes the text of the same index.
  Assemble(Read("handmade-dwml-byday-12hourly-night-first.xml"), &w, true);
  ASSERT_EQ(forecasts_.Count(), 13);
  EXPECT_EQ(Item(0).Detail, "Tonight: " + w.WordedTexts[0]);
  EXPECT_EQ(Item(0).Summary, "Mostly Cloudy");
  EXPECT_EQ(Item(1).Detail, "Tuesday: " + w.WordedTexts[1]);
  EXPECT_EQ(Item(2).Detail, "Tuesday Night: " + w.WordedTexts[2]);
  EXPECT_EQ(Item(12).Detail, "Sunday Night: " + w.WordedTexts[12]);

  // The by-day document begins with the day, the worded one with the night: the first period
  // takes no text and the second takes the first.
  Assemble(Read("handmade-dwml-byday-12hourly-day-first.xml"), &w, true);
  ASSERT_EQ(forecasts_.Count(), 14);
  EXPECT_EQ(Item(0).Detail, "");
  EXPECT_EQ(Item(0).Summary, "Chance Thunderstorms");
  EXPECT_EQ(Item(1).Detail, "Tonight: " + w.WordedTexts[0]);
  EXPECT_EQ(Item(1).Summary, "Mostly Cloudy");
  EXPECT_EQ(Item(13).Detail, "Sunday Night: " + w.WordedTexts[12]);
}

// The series are read from the parsed nodes directly: every service document, and documents that
// do not fit (nodes of other kinds under the names the getters look for, element content where a
// value is read, lists that are short or absent), give the typed getters' values or their error.
TEST(ForecastValues, ReadFromTheParsedNodesAsTheTypedGettersReadThem) {
  const auto dwml = [](const std::string& parameters, const std::string& rest = "") {
    return "<dwml><head><product><creation-date>2013-08-12T16:00:00-05:00</creation-date></product></head><data>" +
           rest + "<parameters>" + parameters + "</parameters></data></dwml>";
  };
  const std::string temperatures =
      "<temperature units='Fahrenheit'><value>80</value><value> </value><value>-3</value></temperature>"
      "<temperature units='Celsius'><value/></temperature>";
  const std::string layout =
      "<time-layout><layout-key>k-p24h-n7-1</layout-key><start-valid-time period-name='Today'>2013-08-12T06:00:00"
      "</start-valid-time><end-valid-time>2013-08-12T18:00:00</end-valid-time><start-valid-time>2013-08-13T06:00:00"
      "</start-valid-time></time-layout>";
  // Series longer than any forecast's, with an instruction of the same name far down one of them.
  std::string longSeries = "<temperature>", longLayout = "<time-layout>";
  for (int i = 0; i < 70; ++i) {
    longSeries += i == 50 ? "<?value 7?>" : "<value>" + std::to_string(i) + "</value>";
    longLayout += "<start-valid-time>" + std::to_string(i) + "</start-valid-time><end-valid-time/>";
  }
  longSeries += "</temperature>";
  longLayout += "</time-layout>";
  struct Case {
    const char* what;
    std::string document;
  };
  const Case cases[] = {
      {"long series", dwml(longSeries.substr(0, longSeries.find("<?value")) + "</temperature>", longLayout)},
      {"an instruction far down a long series", dwml(longSeries)},
      {"a document with every series",
       dwml(temperatures + "<probability-of-precipitation time-layout='k-p12h-n14-2'><value>10"
                           "</value><value/></probability-of-precipitation>"
                           "<weather><weather-conditions weather-summary='Sunny'/>"
                           "<weather-conditions/></weather>"
                           "<conditions-icon><icon-link>a.png</icon-link><icon-link/>"
                           "<icon-link><![CDATA[]]></icon-link></conditions-icon>"
                           "<wordedForecast><text>Sunny.</text><text/></wordedForecast>",
            layout + layout)},
      {"no head, no layouts, no series", dwml("")},
      {"no parameters", "<dwml><data>" + layout + "</data></dwml>"},
      {"no data", "<dwml/>"},
      {"parameters under another name", "<dwml><data><x:parameters/></data></dwml>"},
      {"an instruction named as the parameters", dwml("", "<?parameters x?>")},
      {"an instruction named as the head", "<dwml><?head x?><data><parameters/></data></dwml>"},
      {"an instruction named as a layout", dwml("", "<?time-layout x?>")},
      {"an instruction named as a start", dwml("", "<time-layout><?start-valid-time x?></time-layout>")},
      {"an instruction named as the layout key", dwml("", "<time-layout><?layout-key k?></time-layout>")},
      {"an instruction named as a temperature value",
       dwml("<temperature><value>1</value><?value 7?><value>2</value></temperature>")},
      {"an instruction named as the second temperature", dwml("<temperature/><?temperature x?>")},
      {"an instruction named as an icon link",
       dwml("<conditions-icon><?icon-link x.png?><?icon-link?></conditions-icon>")},
      {"an instruction named as the worded texts",
       dwml("<?wordedForecast x?><wordedForecast><text>a</text></wordedForecast>")},
      {"only an instruction named as the worded texts", dwml("<?wordedForecast x?>")},
      {"an instruction named as a worded text", dwml("<wordedForecast><?text a?><text>b</text></wordedForecast>")},
      {"an instruction named as a precipitation value",
       dwml("<probability-of-precipitation><?value 5?></probability-of-precipitation>")},
      {"an instruction named as a condition", dwml("<weather><weather-conditions/><?weather-conditions x?></weather>")},
      {"an element in a temperature value", dwml("<temperature><value><b>7</b></value></temperature>")},
      {"a comment beside a start",
       dwml("", "<time-layout><start-valid-time>a<!--b--></start-valid-time></time-layout>")},
      {"a decimal temperature", dwml("<temperature><value>7.5</value></temperature>")},
      {"a temperature that is no number", dwml("<temperature><value>warm</value></temperature>")},
      {"a temperature out of range", dwml("<temperature><value>99999999999</value></temperature>")},
      {"an element in the creation date",
       "<dwml><head><product><creation-date><b/></creation-date></product></head><data><parameters/></data></dwml>"},
      {"an element in a worded text", dwml("<wordedForecast><text><b/></text></wordedForecast>")},
      {"an element in an icon link", dwml("<conditions-icon><icon-link><b/></icon-link></conditions-icon>")},
      {"an element in a precipitation value",
       dwml("<probability-of-precipitation><value><b/></value></probability-of-precipitation>")},
  };
  for (const Case& c : cases) {
    for (bool wordedOnly : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (wordedOnly ? ", worded only" : ""));
      EXPECT_EQ(nwstest::DirectDwmlOutcome(c.document, wordedOnly), nwstest::BoundDwmlOutcome(c.document, wordedOnly));
    }
  }
  for (const char* file : {"nws-dwml-byday-24hourly-nyc-2008.xml", "nws-dwml-byday-24hourly-90210-2011.xml",
                           "nws-dwml-byday-24hourly-dc-2012.xml", "nws-dwml-byday-24hourly-springfield-mo-2013.xml",
                           "handmade-dwml-byday-12hourly-day-first.xml", "handmade-dwml-byday-12hourly-night-first.xml",
                           "nws-mapclick-dwml-worded-ann-arbor-2025.xml"}) {
    const std::string bytes = testsupport::ReadFileBytes(testsupport::TestDataPath(std::string("nws/") + file));
    ASSERT_FALSE(bytes.empty()) << file;
    for (bool wordedOnly : {false, true}) {
      SCOPED_TRACE(std::string(file) + (wordedOnly ? ", worded only" : ""));
      EXPECT_EQ(nwstest::DirectDwmlOutcome(bytes, wordedOnly), nwstest::BoundDwmlOutcome(bytes, wordedOnly));
    }
  }
}
