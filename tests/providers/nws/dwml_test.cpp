// The forecast document binding on the real by-day and worded forecasts and on the edge cases of
// its value getters and lists.
#include <gtest/gtest.h>

#include <vector>

#include "providers/nws/dwml.h"
#include "tests/support/test_paths.h"

using namespace nws;

namespace {

// Loads a recorded forecast by file name from the test data folder and binds its root, leaving the
// document with the caller.
IXMLDwml Load(base::TXMLDocument& doc, const std::string& file) {
  doc.LoadFromFile(testsupport::TestDataPath("nws/" + file));
  return GetDwml(doc);
}

// Builds a minimal dwml document around one parameters body and returns its first parameters
// element. Each call replaces doc's whole text.
IXMLParameters FirstParameters(base::TXMLDocument& doc, const std::string& body) {
  doc.SetXml("<dwml version=\"1.0\"><data><parameters>" + body + "</parameters></data></dwml>");
  return GetDwml(doc)->data()->parameters()->Items(0);
}

// Collects a temperature series in order so that a whole series compares in one expectation; an
// empty value list gives an empty vector.
std::vector<int> Values(const IXMLTemperature& t) {
  std::vector<int> out;
  for (int i = 0; i < t->value()->Count(); ++i) out.push_back(t->value()->Items(i)->value());
  return out;
}

}  // namespace

TEST(Dwml, RealForecastsReadWhatTheFileSays) {
  // One recorded document per row reads better than one field per line.
  // clang-format off
  struct Case {
    const char* file;
    const char* created;
    // Layout keys in document order; their count is also the expected number of time layouts.
    std::vector<std::string> keys;
    int periods;  // start times of the first layout
    const char* firstStart;
    const char* firstPeriodName;
    // Both series are compared in full, so their length and order both matter.
    std::vector<int> temp0, temp1;
    // Compared as text: the worded file's first precipitation value is empty, so it reads "".
    const char* pop0;
    int popCount;
    const char* summary0;
    int icons;
    const char* icon0;
    // Number of worded forecast texts. The by-day files have 0, which also makes 0 the expected
    // end-time count and skips the text check.
    int worded;
  } cases[] = {
      {"nws-dwml-byday-24hourly-nyc-2008.xml", "2008-12-23T21:46:52Z",
       {"k-p24h-n4-1", "k-p12h-n8-2", "k-p4d-n1-3"}, 4, "2008-12-23T06:00:00-05:00", "",
       {32, 49, 43, 41}, {31, 41, 33, 39}, "5", 8, "Rain", 4,
       "http://www.nws.noaa.gov/weather/images/fcicons/ra80.jpg", 0},
      {"nws-dwml-byday-24hourly-90210-2011.xml", "2011-06-02T17:24:02Z",
       {"k-p24h-n7-1", "k-p12h-n14-2", "k-p7d-n1-3"}, 7, "2011-06-02T06:00:00-07:00", "",
       {75, 77, 75, 72, 72, 76, 76}, {52, 57, 57, 54, 55, 55, 0}, "2", 14, "Mostly Sunny", 7,
       "http://www.nws.noaa.gov/weather/images/fcicons/few.jpg", 0},
      {"nws-dwml-byday-24hourly-dc-2012.xml", "2012-11-26T04:06:32Z",
       {"k-p24h-n7-1", "k-p12h-n14-2", "k-p7d-n1-3"}, 7, "2012-11-26T06:00:00-05:00", "",
       {51, 43, 44, 43, 49, 50, 55}, {37, 31, 31, 30, 32, 34, 0}, "12", 14,
       "Chance Rain Showers", 7,
       "http://www.nws.noaa.gov/weather/images/fcicons/hi_shwrs70.jpg", 0},
      {"nws-dwml-byday-24hourly-springfield-mo-2013.xml", "2013-08-12T03:47:26Z",
       {"k-p24h-n7-1", "k-p12h-n14-2", "k-p7d-n1-3"}, 7, "2013-08-12T06:00:00-05:00", "Today",
       {86, 81, 78, 77, 78, 81, 83}, {69, 65, 57, 57, 59, 61, 0}, "46", 14,
       "Chance Thunderstorms", 7,
       "http://www.nws.noaa.gov/weather/images/fcicons/tsra50.jpg", 0},
      {"nws-mapclick-dwml-worded-ann-arbor-2025.xml", "2025-11-22T16:13:22-05:00",
       {"k-p12h-n14-1", "k-p24h-n7-1", "k-p24h-n7-2"}, 14, "2025-11-22T18:00:00-05:00",
       "Tonight", {34, 27, 39, 38, 26, 22, 19}, {50, 51, 54, 48, 34, 34, 35}, "", 14,
       "Mostly Cloudy", 14, "https://forecast.weather.gov/newimages/medium/nbkn.png", 14},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Tags each failure with the file name, because one failing file does not stop the EXPECT
    // checks for the others.
    SCOPED_TRACE(c.file);
    base::TXMLDocument doc;
    IXMLDwml dwml = Load(doc, c.file);
    EXPECT_EQ(dwml->version(), "1.0");
    EXPECT_EQ(dwml->head()->product()->creation_date()->Text(), c.created);
    EXPECT_EQ(dwml->head()->product()->concise_name(), "dwmlByDay");
    IXMLData data = dwml->data();
    // ASSERT returns from the whole test and skips later files, because the Items(k) calls below
    // would throw on a shorter list.
    ASSERT_EQ(data->time_layout()->Count(), static_cast<int>(c.keys.size()));
    for (size_t k = 0; k < c.keys.size(); ++k)
      EXPECT_EQ(data->time_layout()->Items(static_cast<int>(k))->layout_key(), c.keys[k]);
    IXMLStartValidTimeList starts = data->time_layout()->Items(0)->start_valid_time();
    EXPECT_EQ(starts->Count(), c.periods);
    EXPECT_EQ(starts->Items(0)->Text(), c.firstStart);
    // Reads empty where the start time carries no period name, as in the first three files.
    EXPECT_EQ(starts->Items(0)->period_name(), c.firstPeriodName);
    // Worded layouts carry no end times and by-day layouts carry one per start time, so the
    // expectation is 0 or the period count.
    EXPECT_EQ(data->time_layout()->Items(0)->end_valid_time()->Count(), c.worded ? 0 : c.periods);

    IXMLParameters p = data->parameters()->Items(0);
    EXPECT_EQ(p->applicable_location(), "point1");
    EXPECT_EQ(Values(p->temperature()->Items(0)), c.temp0);
    EXPECT_EQ(Values(p->temperature()->Items(1)), c.temp1);
    // Precipitation values are compared as text rather than as numbers, so an empty element simply
    // reads "".
    IXMLLongWordList pop = p->probability_of_precipitation()->Items(0)->value();
    EXPECT_EQ(pop->Count(), c.popCount);
    EXPECT_EQ(pop->Items(0)->Text(), c.pop0);
    EXPECT_EQ(p->weather()->Items(0)->weather_conditions()->Items(0)->weather_summary(), c.summary0);
    IXMLAnyURIList icons = p->conditions_icon()->Items(0)->icon_link();
    EXPECT_EQ(icons->Count(), c.icons);
    // Icon links come back as plain strings, not as element interfaces.
    EXPECT_EQ(icons->Items(0), c.icon0);
    if (c.worded) {
      IXMLStringList texts = p->wordedForecast()->text();
      EXPECT_EQ(texts->Count(), c.worded);
      // Only the first 34 characters are compared, which is the length of the expected text, so
      // the rest of the worded forecast may differ.
      EXPECT_EQ(texts->Items(0).substr(0, 34), "Mostly cloudy, with a low around 3");
    }
    EXPECT_EQ(data->location()->Items(0)->location_key()->Items(0), "point1");
  }
}

// One worded and one by-day document are bound through the same classes, each kept in its own
// TXMLDocument.
TEST(Dwml, WordedAndByDayDocumentsShareTheClasses) {
  base::TXMLDocument worded, byday;
  IXMLDwml w = Load(worded, "nws-mapclick-dwml-worded-ann-arbor-2025.xml");
  IXMLDwml b = Load(byday, "nws-dwml-byday-24hourly-nyc-2008.xml");
  EXPECT_EQ(w->head()->product()->operational_mode(), "developmental");
  EXPECT_EQ(b->head()->product()->operational_mode(), "official");
  EXPECT_EQ(b->data()->location()->Items(0)->point()->latitude(), "40.72");
  EXPECT_EQ(b->head()->source()->production_center()->sub_center(), "Product Generation Branch");
  // The element carries text and a child: reading it as text fails.
  EXPECT_THROW(b->head()->source()->production_center()->Text(), base::EXMLDocError);
  // The weather-conditions element is itself a list, and here it counts two entries.
  EXPECT_EQ(b->data()->parameters()->Items(0)->weather()->Items(0)->weather_conditions()->Items(0)->Count(), 2);
}

TEST(Dwml, AbsentHeadReadsAnEmptyCreationDate) {
  base::TXMLDocument doc("<dwml version=\"1.0\"><data/></dwml>");
  IXMLDwml dwml = GetDwml(doc);
  // Reading through an absent head does not fail; the chain ends at an empty creation date.
  EXPECT_EQ(dwml->head()->product()->creation_date()->Text(), "");
  // The getters write to the document: after the read, the saved text holds an empty creation-date
  // element.
  EXPECT_NE(doc.SaveToXml().find("<creation-date/>"), std::string::npos);
  // A layout without start times counts none.
  doc.SetXml("<dwml><data><time-layout><layout-key>k</layout-key></time-layout></data></dwml>");
  // Missing start times count 0 instead of throwing.
  EXPECT_EQ(GetDwml(doc)->data()->time_layout()->Items(0)->start_valid_time()->Count(), 0);
}

TEST(Dwml, TemperatureValueGetter) {
  struct Case {
    const char* value;
    bool ok;
    int read;
  } cases[] = {{"", true, 0}, {"71", true, 71}, {"-5", true, -5}, {"71.5", false, 0}, {"warm", false, 0}};
  for (const Case& c : cases) {
    base::TXMLDocument doc;
    // Each case gets a fresh document, so no case sees another case's text.
    IXMLParameters p = FirstParameters(doc, std::string("<temperature><value>") + c.value + "</value></temperature>");
    IXMLInteger v = p->temperature()->Items(0)->value()->Items(0);
    if (c.ok)
      EXPECT_EQ(v->value(), c.read) << c.value;
    else
      EXPECT_THROW(v->value(), base::EConvertError) << c.value;
  }
}

TEST(Dwml, EmptyIconLinkReadsNaJpgAndIsWrittenOnce) {
  base::TXMLDocument doc;
  IXMLParameters p =
      FirstParameters(doc, "<conditions-icon><icon-link/><icon-link>x.png</icon-link></conditions-icon>");
  IXMLAnyURIList icons = p->conditions_icon()->Items(0)->icon_link();
  // An empty icon link reads as the fallback name na.jpg.
  EXPECT_EQ(icons->Items(0), "na.jpg");
  // The fallback is written into the document on the first read, and the repeated read below
  // returns the same value.
  EXPECT_NE(doc.SaveToXml().find("<icon-link>na.jpg</icon-link>"), std::string::npos);
  EXPECT_EQ(icons->Items(0), "na.jpg");
  // The second, non-empty link is not affected by the fallback.
  EXPECT_EQ(icons->Items(1), "x.png");
}

TEST(Dwml, ListsAndAttributesFailWhereTheyMust) {
  base::TXMLDocument doc;
  IXMLParameters p = FirstParameters(doc,
                                     "<weather><weather-conditions/></weather>"
                                     "<probability-of-precipitation><value>5</value></probability-of-precipitation>"
                                     "<water-state><seas><value/></seas><ice-coverage>7</ice-coverage></water-state>");
  // An absent list counts 0, and indexing into it throws the list error instead of creating an
  // element.
  EXPECT_EQ(p->conditions_icon()->Count(), 0);
  EXPECT_THROW(p->conditions_icon()->Items(0), base::EListError);
  // An empty weather-conditions element reads an empty summary.
  EXPECT_EQ(p->weather()->Items(0)->weather_conditions()->Items(0)->weather_summary(), "");
  IXMLLongWord v = p->probability_of_precipitation()->Items(0)->value()->Items(0);
  // The value carries no upper range, and reading it throws a conversion error instead of
  // defaulting to 0.
  EXPECT_THROW(v->upper_range(), base::EConvertError);
  // 4000000000 is above 2147483647, the largest signed 32-bit value, but below 4294967295, so the
  // round trip shows the attribute is kept unsigned.
  v->set_upper_range(4000000000u);
  EXPECT_EQ(v->upper_range(), 4000000000u);
  IXMLWaterState water = p->water_state()->Items(0);
  // Ice coverage items read directly as unsigned numbers.
  EXPECT_EQ(water->ice_coverage()->Items(0), 7u);
  // The empty seas value throws when the item is fetched, unlike an empty temperature value, which
  // reads 0.
  EXPECT_THROW(water->seas()->Items(0)->value()->Items(0), base::EConvertError);
  // Add appends after the existing 7, so the new number reads at index 1.
  water->ice_coverage()->Add(9);
  EXPECT_EQ(water->ice_coverage()->Items(1), 9u);
}

TEST(Dwml, AnotherRootIsNotSupported) {
  base::TXMLDocument doc("<html><head><title>Error</title></head></html>");
  // An HTML error page has no dwml root, so binding it throws the cast error.
  EXPECT_THROW(GetDwml(doc), base::EIntfCastError);
}
