/*
 * Tests TUSCityZip, which takes a lookup function and a row-callback setter, registers CityZipRow
 * and fills its Data dataset from comma-separated answer lines, and also tests AddRow parsing and
 * locarune::CityZipTable search over a ZIP code file. The replacement entry points share globals:
 * FakeSetEnum keeps whatever callback it is given, and FakeLookUpWithCallback hands each line of
 * g_answer to that callback, so rows reach the module through CityZipRow. The tests also check
 * that constructing a TUSCityZip makes it the current USCityZip and that destroying it clears that
 * pointer and unregisters the callback.
 */
#include "service/us_cityzip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/strings.h"
#include "service/locarune/cityzip_table.h"
#include "tests/support/test_paths.h"

namespace {

// Stand-ins for the library's entry points.
TCityZipEnum g_registered = nullptr;
// Counts calls to FakeSetEnum with a null callback; a test compares it before and after a module's
// lifetime to see exactly one unregistration.
int g_unregistered = 0;
// The answer lines both lookups return, in order; each has six comma fields: zip, city, state,
// latitude, longitude, distance.
std::vector<std::string> g_answer;

// A null callback counts as unregistering, and the last callback given replaces any earlier one.
void LOCARUNE_CALL FakeSetEnum(TCityZipEnum callback) {
  if (!callback) ++g_unregistered;
  g_registered = callback;
}

// Answers only mode 4 and returns 0 for any other mode; otherwise it hands each line to the
// registered callback and returns the line count. Each line is copied into a local string because
// the callback takes a non-const char*.
int LOCARUNE_CALL FakeLookUpWithCallback(char* query, int mode) {
  if (mode != 4) return 0;
  for (std::string line : g_answer) g_registered(line.data());
  return static_cast<int>(g_answer.size());
}

// Answers the other way, by writing the lines joined with '&' over the query buffer itself, as the
// library does when no row callback is set.
int LOCARUNE_CALL FakeLookUpIntoBuffer(char* query, int mode) {
  std::string joined;
  for (const std::string& line : g_answer) joined += (joined.empty() ? "" : "&") + line;
  std::strcpy(query, joined.c_str());
  return static_cast<int>(g_answer.size());
}

// Walks Data from first row to Eof and formats each row as "CITY CODE", so a test can compare both
// content and row order as one vector.
std::vector<std::string> Cities(base::TClientDataSet& data) {
  std::vector<std::string> out;
  for (data.First(); !data.Eof(); data.Next()) {
    out.push_back(data.FieldByName("CITY").AsString() + " " + data.FieldByName("CODE").AsString());
  }
  return out;
}

}  // namespace

TEST(USCityZip, AnswersThroughTheRowCallbackArriveInCityOrder) {
  g_answer = {"16801,State College,PA,40.7934,-77.8600,0.00", "15201,Pittsburgh,PA,40.4406,-79.9959,114.65",
              "17101,Harrisburg,PA,40.2737,-76.8844,78.30"};
  // Snapshot taken so the later check counts only the unregistration caused by this block's
  // module.
  int unregisteredBefore = g_unregistered;
  {
    TUSCityZip zip;
    // Constructing the module makes it the current USCityZip, the one that CityZipRow feeds.
    EXPECT_EQ(USCityZip, &zip);
    ASSERT_TRUE(zip.BindLookupLibrary(&FakeLookUpWithCallback, &FakeSetEnum, nullptr));
    // Binding registers CityZipRow as the row callback through the setter.
    EXPECT_EQ(g_registered, &CityZipRow);
    char query[] = "pa";
    int count = 0;
    EXPECT_EQ(zip.Lookup(query, count), 3);
    EXPECT_EQ(count, 3);
    // The rows arrive as State College, Pittsburgh, Harrisburg, but Data holds them ordered by
    // city name.
    EXPECT_EQ(Cities(zip.Data),
              (std::vector<std::string>{"Harrisburg 17101", "Pittsburgh 15201", "State College 16801"}));
    // With three answer lines the distance column is 9 wide; the one-line answer below gives 12.
    EXPECT_EQ(zip.Data.FieldByName("DISTANCE").displayWidth, 9);
    // Last is State College after the city sort, so its latitude is 40.7934, shown with four
    // decimals.
    zip.Data.Last();
    EXPECT_DOUBLE_EQ(zip.Data.FieldByName("LATITUDE").AsFloat(), 40.7934);
    EXPECT_EQ(zip.Data.FieldByName("LATITUDE").displayFormat, "0.0000");

    // Each search replaces the rows; one answer keeps the wide distance column.
    g_answer = {"16801,State College,PA,40.7934,-77.8600,0.00"};
    EXPECT_EQ(zip.Lookup(query, count), 1);
    EXPECT_EQ(zip.Data.RecordCount(), 1);
    EXPECT_EQ(zip.Data.FieldByName("DISTANCE").displayWidth, 12);

    char empty[] = "";
    count = -1;
    // An empty query returns 0 and leaves count untouched, so the -1 set just before survives.
    EXPECT_EQ(zip.Lookup(empty, count), 0);
    EXPECT_EQ(count, -1);
  }
  // Leaving the block destroys the module, which clears USCityZip and calls the setter with null
  // exactly once.
  EXPECT_EQ(USCityZip, nullptr);
  EXPECT_EQ(g_unregistered, unregisteredBefore + 1);  // the library forgets the freed module
  std::string stray = "1,Nowhere,PA,1,1,1";
  // CityZipRow with no current module must do nothing; it takes a writable buffer, hence the
  // string copy.
  CityZipRow(stray.data());  // no module: ignored
}

// Without the row callback the library answers into the query's own buffer, which holds no more
// than the query: a count with hardly a line. Such a library is refused instead.
TEST(USCityZip, ALibraryWithoutTheRowCallbackIsNotUsed) {
  g_answer = {"16801,State College,PA,40.7934,-77.8600,0.00", "16802,University Park,PA,40.8,-77.86,1.0",
              "16803,State College,PA,40.8,-77.89,2.0"};
  TUSCityZip zip;
  // Without a row-callback setter the binding is refused, so Lookup returns 0, leaves count, Data
  // and the query text untouched.
  EXPECT_FALSE(zip.BindLookupLibrary(&FakeLookUpIntoBuffer, nullptr, nullptr));
  char query[] = "16";
  int count = -1;
  EXPECT_EQ(zip.Lookup(query, count), 0);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(zip.Data.RecordCount(), 0);
  EXPECT_STREQ(query, "16");

  TUSCityZip unbound;
  // Binding needs a lookup function: a setter alone is refused as well.
  EXPECT_FALSE(unbound.BindLookupLibrary(nullptr, nullptr, nullptr));
  EXPECT_FALSE(unbound.BindLookupLibrary(nullptr, &FakeSetEnum, nullptr));
  EXPECT_EQ(unbound.Lookup(query, count), 0);
}

TEST(USCityZip, AddRow) {
  struct Case {
    const char* line;
    bool added;
  };
  // A line needs six fields: extra fields are ignored and a leading quote is stripped from the
  // zip, while five fields, a non-numeric latitude or an empty line add no row.
  const Case cases[] = {
      {"16801,State College,PA,40.7934,-77.8600,0.00", true},
      {"\"16801,State College,PA,40.7934,-77.8600,0.00,extra", true},
      {"16801,State College,PA,40.7934,-77.8600", false},
      {"16801,State College,PA,north,-77.8600,0.00", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TUSCityZip zip;
    zip.AddRow(c.line);
    ASSERT_EQ(zip.Data.RecordCount(), c.added ? 1 : 0);
    if (c.added) {
      zip.Data.First();
      EXPECT_EQ(zip.Data.FieldByName("CODE").AsString(), "16801");
      EXPECT_EQ(zip.Data.FieldByName("STATE").AsString(), "PA");
      EXPECT_DOUBLE_EQ(zip.Data.FieldByName("LONGITUDE").AsFloat(), -77.86);
    }
  }
}

TEST(CityZipTable, RealPlacesByNameAndByZip) {
  locarune::CityZipTable table;
  // Parse returns how many places it read from the source tree's zipcodes.tsv; more than 42000 are
  // expected.
  ASSERT_GT(table.Parse(testsupport::ReadFileBytes(testsupport::SourcePath("service/locarune/zipcodes.tsv"))), 42000u);

  auto zips = [](const std::vector<const locarune::Place*>& places) {
    std::vector<std::string> out;
    for (const auto* p : places) out.push_back(p->zip + " " + p->city + " " + p->state);
    return out;
  };
  // A full zip matches exactly, while a shorter digit string such as "1680" matches as a prefix.
  EXPECT_EQ(zips(table.Find("16801")), (std::vector<std::string>{"16801 State College PA"}));
  auto prefix = table.Find("1680");
  EXPECT_GT(prefix.size(), 2u);
  for (const auto* p : prefix) EXPECT_TRUE(p->zip.starts_with("1680"));
  // Names match ignoring letter case and surrounding spaces, and "City, ST" or "city st" narrows
  // the match to one state.
  EXPECT_EQ(zips(table.Find(" state college ")), (std::vector<std::string>{"16801 State College PA"}));
  EXPECT_EQ(zips(table.Find("Springfield, MO")).size(), 1u);
  EXPECT_EQ(table.Find("springfield mo").front()->state, "MO");

  auto springfields = table.Find("Springfield");
  EXPECT_GT(springfields.size(), 10u);
  // Matches for one city name come ordered by state, strictly, so no state repeats among the
  // Springfields.
  for (size_t i = 1; i < springfields.size(); ++i) EXPECT_LT(springfields[i - 1]->state, springfields[i]->state);

  auto partial = table.Find("Statesbo");  // no city of that name: cities that start with it
  ASSERT_FALSE(partial.empty());
  EXPECT_EQ(partial.front()->city, "Statesboro");
  // The second argument caps the number of places returned.
  EXPECT_EQ(table.Find("Springfield", 5).size(), 5u);
  EXPECT_TRUE(table.Find("Atlantis Under The Sea").empty());
  EXPECT_TRUE(table.Find("").empty());

  const locarune::Place origin{"16801", "State College", "PA", 40.7925, -77.8523};
  // PlaceLine writes six fields, the last being the distance from origin with two decimals, 0.00
  // for the origin itself.
  EXPECT_EQ(locarune::PlaceLine(origin, origin), "16801,State College,PA,40.7925,-77.8523,0.00");
  const locarune::Place odd{"57079", "Gurneys Seed & Nursery, Co", "SD", 42.87, -97.39};
  std::string line = locarune::PlaceLine(odd, origin);
  // A city holding a comma and '&' is written so the line still splits into six fields and has no
  // '&', the separator between lines in buffer answers.
  EXPECT_EQ(base::Split(line, ',').size(), 6u);
  EXPECT_EQ(line.find('&'), std::string::npos);
}
