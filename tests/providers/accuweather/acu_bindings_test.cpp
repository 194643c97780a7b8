// The weather feed and city search bindings over the real answers and hand-written variants.
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/xml_document.h"
#include "providers/accuweather/acu_search.h"
#include "providers/accuweather/acu_weather.h"
#include "tests/support/test_paths.h"

namespace acu {
namespace {

// Reads one answer file from the accuweather test-data folder as raw bytes.
std::string Sample(const char* name) {
  return testsupport::ReadFileBytes(testsupport::TestDataPath(std::string("accuweather/") + name));
}

// Loads the bytes into a new document and activates it. Any parse error comes out of SetActive, so
// every test's XML must be well-formed.
std::unique_ptr<base::TXMLDocument> Parse(std::string_view bytes) {
  auto doc = std::make_unique<base::TXMLDocument>();
  doc->LoadFromBytes(bytes);
  doc->SetActive(true);
  return doc;
}

TEST(AcuWeatherFeed, ReadsTheWinterParkFeed) {
  auto doc = Parse(Sample("accuweather-weather-data-winter-park-co-2015.xml"));
  IAcuWeather feed = GetAcuWeather(*doc);
  EXPECT_EQ(feed->units()->temp(), "F");
  EXPECT_EQ(feed->local()->city(), "Winter Park");
  EXPECT_EQ(feed->local()->lat(), "39.89166");
  EXPECT_EQ(feed->watchwarnareas()->zone(), "COZ034");
  // The feed's watch area has a url, yet isactive still reads false.
  EXPECT_FALSE(feed->watchwarnareas()->isactive());  // "0" with a url

  IAcuCurrent now = feed->currentconditions();
  EXPECT_EQ(now->observationtime(), "9:14 PM");
  EXPECT_EQ(now->temperature(), 26);
  EXPECT_EQ(now->humidity(), "44%");
  EXPECT_EQ(now->weathericon(), 35);
  EXPECT_EQ(now->winddirection(), "SE");
  EXPECT_EQ(now->pressure()->Text(), "30.12");
  EXPECT_EQ(now->pressure()->state(), "Steady");
  EXPECT_EQ(now->uvindex()->index(), 0);

  EXPECT_EQ(feed->planets()->sun()->rise(), "6:57 AM");
  EXPECT_EQ(feed->planets()->moon()->set(), "11/24/2015 5:15:00 AM");
  // Every phase element of the moon section is counted: 32 in this feed.
  EXPECT_EQ(feed->moon()->phase()->Count(), 32);
  EXPECT_EQ(feed->moon()->phase()->Items(2)->text(), "Full");

  IAcuDays days = feed->forecast()->day();
  ASSERT_EQ(days->Count(), 7);
  EXPECT_EQ(days->Items(0)->number(), 1);
  EXPECT_DOUBLE_EQ(days->Items(0)->obsdate(), base::EncodeDate(2015, 11, 23));
  EXPECT_EQ(days->Items(0)->daycode(), "Monday");
  EXPECT_EQ(days->Items(0)->daytime()->weathericon(), 3);
  EXPECT_EQ(days->Items(0)->nighttime()->winddirection(), "W");
  EXPECT_EQ(days->Items(0)->nighttime()->maxuv(), "3");
  EXPECT_EQ(feed->airandpollen()->tree(), "");  // absent: created empty
  // Past the last day, Items throws EListError rather than returning empty, unlike the city list's
  // Items.
  EXPECT_THROW(days->Items(7), base::EListError);
}

// isactive is true only for a true spelling ("TRUE", "1") together with a non-empty url. With an
// empty or absent url, any attribute reads false without a throw. With a url, an unknown value or
// a missing attribute throws EVariantError.
TEST(AcuWeatherFeed, WatchAreaIsActiveOnlyWithAUrl) {
  const struct {
    const char* element;
    bool active;
    bool fails;
  } cases[] = {
      {R"(<watchwarnareas isactive="true"><url/></watchwarnareas>)", false, false},
      {R"(<watchwarnareas isactive="garbage"></watchwarnareas>)", false, false},
      {R"(<watchwarnareas isactive="false"><url>http://x/</url></watchwarnareas>)", false, false},
      {R"(<watchwarnareas isactive="TRUE"><url>http://x/</url></watchwarnareas>)", true, false},
      {R"(<watchwarnareas isactive="1"><url>http://x/</url></watchwarnareas>)", true, false},
      {R"(<watchwarnareas isactive="maybe"><url>http://x/</url></watchwarnareas>)", false, true},
      {R"(<watchwarnareas><url>http://x/</url></watchwarnareas>)", false, true},
  };
  for (const auto& c : cases) {
    // Each element is wrapped in a bare root, so only the watch area varies between cases.
    auto doc = Parse(std::string("<adc_database>") + c.element + "</adc_database>");
    IAcuAlerts area = GetAcuWeather(*doc)->watchwarnareas();
    if (c.fails) {
      EXPECT_THROW(area->isactive(), base::EVariantError) << c.element;
    } else {
      EXPECT_EQ(area->isactive(), c.active) << c.element;
    }
  }
}

TEST(AcuWeatherFeed, ObservationTimeAndDayDates) {
  auto doc = Parse(
      "<adc_database><currentconditions><observationtime>\t3:45 PM\n</observationtime>"
      "</currentconditions></adc_database>");
  // The tab and newline around the text are trimmed off.
  EXPECT_EQ(GetAcuWeather(*doc)->currentconditions()->observationtime(), "3:45 PM");

  // The feed writes month first whatever the user's locale; other texts follow the locale.
  base::TFormatSettings german;
  // A day-first format with dot separators. It is applied only inside the scope below.
  german.ShortDateFormat = "dd/mm/yyyy";
  german.DateSeparator = '.';
  // english is the value under the default settings and germanValue the value under the German
  // ones. The slash text parses under both, the dotted text only under German, and 2/30, empty
  // text and a word give 0 under both.
  const struct {
    const char* text;
    base::TDateTime english, germanValue;
  } cases[] = {
      {"10/16/2006", base::EncodeDate(2006, 10, 16), base::EncodeDate(2006, 10, 16)},
      {"\t1/2/2015\n", base::EncodeDate(2015, 1, 2), base::EncodeDate(2015, 1, 2)},
      {"16.10.2006", 0, base::EncodeDate(2006, 10, 16)},
      {"2/30/2015", 0, 0},
      {"", 0, 0},
      {"tomorrow", 0, 0},
  };
  for (const auto& c : cases) {
    auto day = Parse(std::string("<adc_database><forecast><day><obsdate>") + c.text +
                     "</obsdate></day></forecast></adc_database>");
    Ref<TAcuDay> d = GetAcuWeather(*day)->forecast()->day()->Items(0);
    EXPECT_DOUBLE_EQ(d->obsdate(), c.english) << c.text;
    // The scope restores the settings when the iteration ends, so the next case's first read is
    // done under the defaults again.
    base::TFormatSettingsScope scope;
    base::FormatSettings() = german;
    EXPECT_DOUBLE_EQ(d->obsdate(), c.germanValue) << c.text;
  }
}

// Only the adc_database root is accepted, in no namespace or in the accuweather.com namespace,
// whether that namespace is the default or comes through a prefix. Other roots, such as an error
// element or an HTML page, are refused.
TEST(AcuWeatherFeed, RootsAreTheFeedsOwnInNoNamespaceOrTheServices) {
  const struct {
    const char* xml;
    bool accepted;
  } cases[] = {
      {"<adc_database/>", true},
      {R"(<adc_database xmlns="http://www.accuweather.com"/>)", true},
      {R"(<adc_database xmlns="http://example.com/other"/>)", false},
      {R"(<a:adc_database xmlns:a="http://www.accuweather.com"/>)", true},
      {R"(<a:adc_database xmlns:a="http://example.com/other"/>)", false},
      {"<error>No location entered</error>", false},
      {"<html><body>captive portal</body></html>", false},
  };
  // The XML is parsed twice so the feed and the search entry functions each get a fresh document.
  for (const auto& c : cases) {
    auto feed = Parse(c.xml);
    auto search = Parse(c.xml);
    if (c.accepted) {
      EXPECT_NO_THROW(GetAcuWeather(*feed)) << c.xml;
      EXPECT_NO_THROW(GetAcuSearch(*search)) << c.xml;
    } else {
      // A refused root makes the entry function itself throw EIntfCastError, before any accessor
      // runs.
      EXPECT_THROW(GetAcuWeather(*feed), base::EIntfCastError) << c.xml;
      EXPECT_THROW(GetAcuSearch(*search), base::EIntfCastError) << c.xml;
    }
  }
}

// Nesting four ten-X entities would give 40 X's. The test only requires that no run of ten appears
// in the city text.
TEST(AcuWeatherFeed, DocumentTypeEntitiesAreNeverExpanded) {
  auto doc = Parse(R"(<?xml version="1.0"?>
<!DOCTYPE adc_database [<!ENTITY big "XXXXXXXXXX"><!ENTITY bigger "&big;&big;&big;&big;">]>
<adc_database><local><city>&bigger;</city></local></adc_database>)");
  const std::string city = GetAcuWeather(*doc)->local()->city();
  EXPECT_EQ(city.find("XXXXXXXXXX"), std::string::npos) << city;
}

TEST(AcuCitySearch, CountsWhatTheServiceFoundAndListsWhatItListed) {
  auto doc = Parse(Sample("accuweather-city-find-vancouver-2015.xml"));
  IAcuCities list = GetAcuSearch(*doc)->citylist();
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Items(0)->city(), "Vancouver");
  EXPECT_EQ(list->Items(0)->state(), "Canada (British Columbia)");
  EXPECT_EQ(list->Items(1)->location(), "cityId:331419");
  EXPECT_EQ(list->Items(1)->cnt(), 2);
  // Out-of-range indexes on the city list return an empty reference instead of throwing.
  EXPECT_FALSE(list->Items(2));
  EXPECT_FALSE(list->Items(-1));

  auto more = Parse(R"(<adc_database><citylist us="2" intl="1" extra_cities="0">
      <location city="A" location="1"/><location location=""/></citylist></adc_database>)");
  IAcuCities counted = GetAcuSearch(*more)->citylist();
  // Count is the sum of the attributes, 2 + 1 + 0 = 3, while Listed counts the location elements
  // present, here 2. So Items(2) is empty although Count is 3.
  EXPECT_EQ(counted->Count(), 3);
  EXPECT_EQ(counted->Listed(), 2);
  EXPECT_FALSE(counted->Items(2));
  EXPECT_EQ(counted->Items(1)->city(), "");
  // A missing city reads as an empty string, but an empty location attribute makes location()
  // throw EVariantError.
  EXPECT_THROW(counted->Items(1)->location(), base::EVariantError);

  auto partial = Parse(R"(<adc_database><citylist us="2" intl="1"/></adc_database>)");
  // With extra_cities missing, Count throws instead of summing the two counts that are present.
  EXPECT_THROW(GetAcuSearch(*partial)->citylist()->Count(), base::EVariantError);
}

}  // namespace
}  // namespace acu
