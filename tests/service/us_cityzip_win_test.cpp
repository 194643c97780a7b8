// The city/ZIP search against the real Locarune.dll, loaded from the test's own folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/strings.h"
#include "service/us_cityzip.h"
#include "win/win32.h"

TEST(LocaruneLibrary, AnswersRealPlacesByNameAndByZip) {
  TUSCityZip zip;
  // LoadLookupLibrary loads the library from the test's folder and binds it; a repeated call must
  // succeed too.
  ASSERT_TRUE(zip.LoadLookupLibrary());
  ASSERT_TRUE(zip.LoadLookupLibrary());  // a second call reuses the loaded library

  char byName[] = "State College";
  int count = 0;
  // A city name gives one row, with the expected zip, state and coordinates within 0.01 degrees.
  EXPECT_EQ(zip.Lookup(byName, count), 1);
  EXPECT_EQ(count, 1);
  zip.Data.First();
  EXPECT_EQ(zip.Data.FieldByName("CODE").AsString(), "16801");
  EXPECT_EQ(zip.Data.FieldByName("STATE").AsString(), "PA");
  EXPECT_NEAR(zip.Data.FieldByName("LATITUDE").AsFloat(), 40.79, 0.01);
  EXPECT_NEAR(zip.Data.FieldByName("LONGITUDE").AsFloat(), -77.85, 0.01);

  char byZip[] = "90210";
  // A ZIP query finds its city, reusing count from the previous search.
  EXPECT_EQ(zip.Lookup(byZip, count), 1);
  zip.Data.First();
  EXPECT_EQ(zip.Data.FieldByName("CITY").AsString(), "Beverly Hills");
  EXPECT_EQ(zip.Data.FieldByName("STATE").AsString(), "CA");

  char many[] = "Springfield";
  int n = zip.Lookup(many, count);
  EXPECT_GT(n, 10);
  EXPECT_EQ(count, n);
  EXPECT_EQ(zip.Data.RecordCount(), n);
  // Many rows give the 9-wide distance column, as with the three-row answer in the other test.
  EXPECT_EQ(zip.Data.FieldByName("DISTANCE").displayWidth, 9);

  char withState[] = "Springfield, IL";
  // A state after a comma narrows Springfield to a single row.
  EXPECT_EQ(zip.Lookup(withState, count), 1);
  zip.Data.First();
  EXPECT_EQ(zip.Data.FieldByName("STATE").AsString(), "IL");

  char nothing[] = "Atlantis Under The Sea";
  EXPECT_EQ(zip.Lookup(nothing, count), 0);
  EXPECT_EQ(zip.Data.RecordCount(), 0);
}

TEST(LocaruneLibrary, BufferAnswersNeverPassTheQuery) {
  TUSCityZip zip;
  ASSERT_TRUE(zip.LoadLookupLibrary());
  // The module is already loaded by LoadLookupLibrary, so its entry points can be fetched to call
  // the lookup directly, without the row callback.
  HMODULE module = GetModuleHandleW(L"Locarune.dll");
  ASSERT_NE(module, nullptr);
  auto lookUp = reinterpret_cast<TCityZipLookUp>(reinterpret_cast<void*>(GetProcAddress(module, "CityZipLookUp")));
  auto setEnum = reinterpret_cast<TSetCityZipEnum>(reinterpret_cast<void*>(GetProcAddress(module, "SetCityZipEnum")));
  auto getData = reinterpret_cast<int(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(module, "GetData")));
  ASSERT_TRUE(lookUp && setEnum && getData);
  // GetData reports more than 42000 places, the same scale as the table parsed in the other test.
  EXPECT_GT(getData(), 42000);

  // A null callback makes the lookup answer into the query buffer.
  setEnum(nullptr);  // buffer mode
  // The guard array follows the query directly, so any write past the query's 64 bytes would
  // change a 'G' byte there.
  struct {
    char query[64];
    char guard[32];
  } buffer;
  std::memset(&buffer, 'G', sizeof buffer);
  const char* queries[] = {"Springfield", "16801", "1", "Portland, OR", "Atlantis"};
  for (const char* q : queries) {
    SCOPED_TRACE(q);
    std::memset(&buffer, 'G', sizeof buffer);
    std::strcpy(buffer.query, q);
    size_t room = std::strlen(q) + 1;
    int n = lookUp(buffer.query, 4);
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(sizeof buffer.guard, 'G'));
    EXPECT_EQ(buffer.query[sizeof buffer.query - 1], 'G');
    EXPECT_LT(std::strlen(buffer.query), room);
    for (size_t i = room; i < sizeof buffer.query; ++i) ASSERT_EQ(buffer.query[i], 'G') << i;
    // When anything fits, each '&'-separated line must still have all six comma fields.
    if (n > 0 && buffer.query[0]) {
      for (const std::string& line : base::Split(buffer.query, '&')) EXPECT_EQ(base::Split(line, ',').size(), 6u);
    }
  }
  EXPECT_EQ(lookUp(buffer.query, 3), 0);  // only mode 4 is answered
}
