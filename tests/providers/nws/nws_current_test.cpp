// The current-observation binding on the real station documents and on the edge cases of its
// number and speed getters.
#include <gtest/gtest.h>

#include "providers/nws/nws_current.h"
#include "tests/support/test_paths.h"

using namespace nws;

namespace {

// The document belongs to the caller, so each test keeps it in scope while it reads through the
// returned binding.
INWSCurrent Load(base::TXMLDocument& doc, const std::string& file) {
  doc.LoadFromFile(testsupport::TestDataPath("nws/" + file));
  return GetCurrentObservation(doc);
}

// Wraps Body in a current_observation root with version 1.0, so a test supplies only the elements
// under test. An empty body gives a root with no children.
INWSCurrent FromText(base::TXMLDocument& doc, const std::string& body) {
  doc.SetXml("<current_observation version=\"1.0\">" + body + "</current_observation>");
  return GetCurrentObservation(doc);
}

}  // namespace

// One row per recorded station document. heat_index_f, credit and suggested_pickup_period are
// checked against the same values for every file.
TEST(NwsCurrent, RealStationDocumentsReadWhatTheFileSays) {
  struct Case {
    const char* file;
    const char* station;
    const char* location;
    const char* weather;
    int temp_f, temp_c, humidity, degrees, dewpoint_f, windchill_f;
    const char *wind, *gust, *icon, *observation;
  } cases[] = {
      {"nws-current-obs-KVAY-2008.xml", "KVAY", "Mount Holly, South Jersey Regional Airport, NJ", "Fair", 24, -4, 52,
       330, 9, 0, "3.45", "0", "skc.jpg", "Last Updated on Dec 23, 10:54 am EST"},
      {"nws-current-obs-KSMO-2011.xml", "KSMO", "Santa Monica Muni, CA", "Fair", 63, 17, 58, 230, 48, 63, "6.9", "0",
       "skc.jpg", "Last Updated on Jun 2 2011, 10:51 am PDT"},
      {"nws-current-obs-KSMO-2013-fog.xml", "KSMO", "Santa Monica Muni, CA", "Fog", 57, 14, 96, 0, 56, 0, "0.0", "0",
       "nfg.png", "Last Updated on Oct 26 2013, 6:51 am PDT"},
      {"nws-current-obs-KSGF-2013.xml", "KSGF", "Springfield-Branson National Airport, MO", "Fair", 74, 23, 85, 0, 69,
       0, "0.0", "0", "nskc.png", "Last Updated on Aug 12 2013, 8:52 pm CDT"},
  };
  // SCOPED_TRACE tags every failure in this iteration with the file name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    base::TXMLDocument doc;
    INWSCurrent cur = Load(doc, c.file);
    EXPECT_EQ(cur->version(), "1.0");
    EXPECT_EQ(cur->station_id(), c.station);
    EXPECT_EQ(cur->location(), c.location);
    EXPECT_EQ(cur->weather(), c.weather);
    EXPECT_EQ(cur->temp_f(), c.temp_f);
    EXPECT_EQ(cur->temp_c(), c.temp_c);
    EXPECT_EQ(cur->relative_humidity(), c.humidity);
    EXPECT_EQ(cur->wind_degrees(), c.degrees);
    EXPECT_EQ(cur->dewpoint_f(), c.dewpoint_f);
    EXPECT_EQ(cur->windchill_f(), c.windchill_f);
    EXPECT_EQ(cur->heat_index_f(), 0);
    EXPECT_EQ(cur->wind_mph(), c.wind);
    EXPECT_EQ(cur->wind_gust_mph(), c.gust);
    EXPECT_EQ(cur->icon_url_name(), c.icon);
    EXPECT_EQ(cur->observation_time(), c.observation);
    EXPECT_EQ(cur->credit(), "NOAA's National Weather Service");
    EXPECT_EQ(cur->suggested_pickup_period(), 60);
    // Only the scheme of the image URL is fixed. The history URL only has to contain the station
    // id.
    EXPECT_EQ(cur->image()->url().substr(0, 7), "http://");
    EXPECT_NE(cur->two_day_history_url().find(c.station), std::string::npos);
  }
}

// The inch sign in the pressure text comes back as a plain double quote. heat_index_string returns
// "NA" as text and does not turn it into a number.
TEST(NwsCurrent, EscapedQuotesAndLatin1Texts) {
  base::TXMLDocument doc;
  INWSCurrent cur = Load(doc, "nws-current-obs-KVAY-2008.xml");
  EXPECT_EQ(cur->pressure_string(), "30.70\" (1039.5 mb)");
  EXPECT_EQ(cur->pressure_in(), "30.70");
  EXPECT_EQ(cur->latitude(), "39.95");
  EXPECT_EQ(cur->heat_index_string(), "NA");
}

TEST(NwsCurrent, NumberAndSpeedGetters) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } numbers[] = {{"NA", true, 0},    {"", true, 0},    {"72.0", true, 72}, {"3.9", true, 4},
                 {"-13", true, -13}, {"na", false, 0}, {"72F", false, 0}};
  // The integer getter reads "NA" and empty text as 0 and rounds decimals: "72.0" gives 72 and
  // "3.9" gives 4. Lower-case "na" and a unit suffix such as "72F" throw EConvertError.
  for (const Case& c : numbers) {
    base::TXMLDocument doc;
    INWSCurrent cur = FromText(doc, std::string("<temp_f>") + c.text + "</temp_f>");
    if (c.ok)
      EXPECT_EQ(cur->temp_f(), c.value) << c.text;
    else
      EXPECT_THROW(cur->temp_f(), base::EConvertError) << c.text;
  }
  struct Speed {
    const char* body;
    const char* read;
  } speeds[] = {{"<wind_mph>NA</wind_mph>", "0"},
                {"<wind_mph></wind_mph>", "0"},
                {"", "0"},
                {"<wind_mph>12.65</wind_mph>", "12.65"},
                {"<wind_mph>na</wind_mph>", "na"}};
  // wind_mph returns text. "NA", an empty element or a missing one all read as "0", but "na"
  // passes through unchanged, so the NA check is case-sensitive.
  for (const Speed& s : speeds) {
    base::TXMLDocument doc;
    EXPECT_EQ(FromText(doc, s.body)->wind_mph(), s.read) << s.body;
  }
}

// Reading an absent element adds it empty, which shows as <heat_index_f/> in the saved XML.
TEST(NwsCurrent, AbsentElementReadsZeroAndIsAdded) {
  base::TXMLDocument doc;
  INWSCurrent cur = FromText(doc, "<temp_f>50</temp_f>");
  EXPECT_EQ(cur->heat_index_f(), 0);
  EXPECT_NE(doc.SaveToXml().find("<heat_index_f/>"), std::string::npos);
  // The generated integer getter has no such guard.
  EXPECT_THROW(cur->suggested_pickup_period(), base::EConvertError);
}

// Starting from a childless root, each setter creates its element, the nested image one included,
// and the matching getter reads the value back.
TEST(NwsCurrent, SettersWriteWhatGettersRead) {
  base::TXMLDocument doc;
  INWSCurrent cur = FromText(doc, "");
  cur->set_temp_f(-7);
  cur->set_wind_gust_mph("21.5");
  cur->set_version("1.1");
  cur->image()->set_url("u");
  EXPECT_EQ(cur->temp_f(), -7);
  EXPECT_EQ(cur->wind_gust_mph(), "21.5");
  EXPECT_EQ(cur->version(), "1.1");
  EXPECT_EQ(cur->image()->url(), "u");
}

// Any root other than current_observation throws EIntfCastError naming both roots. ADD_FAILURE
// catches the case where nothing is thrown.
TEST(NwsCurrent, AnotherRootIsNotSupported) {
  base::TXMLDocument doc("<html><body>Service unavailable</body></html>");
  try {
    GetCurrentObservation(doc);
    ADD_FAILURE();
  } catch (const base::EIntfCastError& e) {
    EXPECT_STREQ(e.what(), "not a <current_observation> document but <html>");
  }
}
