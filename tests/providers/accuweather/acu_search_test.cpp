// The city search and the lookup of a chosen place.
#include <gtest/gtest.h>

#include "providers/accuweather/acu_service.h"
#include "tests/providers/accuweather/acu_fixture.h"
#include "tests/support/msg_recorder.h"

namespace acu {
namespace {

using acutest::TAcuFixture;

constexpr const char* kFindUrl = "http://acu.test/widget/aplus/city-find.asp?Location=";

struct TSearch : TAcuFixture {
  std::vector<int> done;
  TSearch() {
    wx->OnSearchDone = [this](base::TObject*, int count) { done.push_back(count); };
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& item : *wx->LocationNames()) out.push_back(item.S);
    return out;
  }
  std::vector<std::string> Codes() {
    std::vector<std::string> out;
    for (const auto& item : *wx->LocationIDs()) out.push_back(item.S);
    return out;
  }
};

TEST(AcuSearch, ListsTheFoundPlaces) {
  TSearch f;
  f.net->answers[std::string(kFindUrl) + "vancouver"] = acutest::Sample("accuweather-city-find-vancouver-2015.xml");
  f.wx->SearchLocations("vancouver");
  EXPECT_EQ(f.done, std::vector<int>{2});
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Vancouver, Canada (British Columbia)", "Vancouver, Washington"}));
  EXPECT_EQ(f.Codes(), (std::vector<std::string>{"cityId:53286", "cityId:331419"}));
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/AcuSearch.xml")));
}

TEST(AcuSearch, EncodesTheTextAndDecodesTheCodes) {
  TSearch f;
  f.net->rule = [](const std::string& url) -> std::optional<std::string> {
    if (url.find("city-find.asp") != std::string::npos) return acutest::Sample("handmade-city-find-zurich.xml");
    return std::nullopt;
  };
  f.wx->SearchLocations("Z\xC3\xBCrich & co");
  EXPECT_EQ(f.net->requests.back().url, std::string(kFindUrl) + "Z%C3%BCrich+%26+co");
  // A count larger than the places listed, a place without a code, control characters gone, a
  // "%" that starts no escape kept.
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Z\xC3\xBCrich, Switzerland", "Bad%, LineBreak"}));
  EXPECT_EQ(f.Codes(), (std::vector<std::string>{"cityId:316622|1", "x%4y%%2"}));
  EXPECT_EQ(f.done, std::vector<int>{2});
}

TEST(AcuSearch, NoMatchesErrorsAndFailuresEndWithNoPlaces) {
  const struct {
    const char* file;  // nullptr: no answer
    bool box;
    const char* text = nullptr;  // an answer written here instead of a file
  } cases[] = {
      {"accuweather-city-find-no-matches-2015.xml", false},
      {"accuweather-city-find-error-no-location-2015.xml", true},
      {nullptr, false},
      // A list without its counting attributes, and a feed in place of a search answer.
      {nullptr, false, R"(<adc_database><citylist us="1"><location city="A" location="1"/></citylist></adc_database>)"},
      {"accuweather-weather-data-winter-park-co-2015.xml", false},
  };
  for (const auto& c : cases) {
    TSearch f;
    if (c.file) f.net->answers[std::string(kFindUrl) + "nowhere"] = acutest::Sample(c.file);
    if (c.text) f.net->answers[std::string(kFindUrl) + "nowhere"] = c.text;
    testsupport::TMsgRecorder boxes;
    f.wx->SearchLocations("nowhere");
    EXPECT_EQ(f.done, std::vector<int>{0}) << (c.file ? c.file : "404");
    EXPECT_TRUE(f.Names().empty());
    ASSERT_EQ(boxes.Shown.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes.Shown[0].Message, "No location entered");
    }
  }
}

TEST(AcuSearch, ThePlaceGetsItsStateAndCoordinatesFromItsFeed) {
  TSearch f;
  f.net->answers[std::string(kFindUrl) + "winter+park"] = R"(<adc_database><citylist us="1" intl="0" extra_cities="0">
      <location city="Winter Park" state="Colorado" location="347805"/></citylist></adc_database>)";
  f.net->answers["http://acu.test/widget/aplus/weather-data.asp?location=347805&metric=0"] = acutest::WinterPark();
  service::TWxLocationRec rec;
  rec.City = "kept";
  f.wx->GetLocationInfo("winter park", rec);
  EXPECT_EQ(rec.Name, "Winter Park, Colorado");
  EXPECT_EQ(rec.Code, "347805");
  EXPECT_EQ(rec.State, "Colorado");
  EXPECT_EQ(rec.Latitude, "39.89166");
  EXPECT_EQ(rec.Longitude, "-105.7631");
  EXPECT_EQ(rec.City, "kept");  // fields the lookup does not set keep what the caller put there
  EXPECT_FALSE(f.wx->Root());

  // An index outside the results, and a search that finds nothing, leave the record alone.
  for (int index : {-1, 1, 7}) {
    service::TWxLocationRec untouched;
    f.wx->GetLocationItem(index, untouched);
    EXPECT_EQ(untouched.Name, "") << index;
    EXPECT_EQ(untouched.State, "N/A") << index;
  }
  service::TWxLocationRec none;
  f.wx->GetLocationInfo("atlantis", none);
  EXPECT_EQ(none.Name, "");
  EXPECT_EQ(none.Latitude, "0");
}

}  // namespace
}  // namespace acu
