// The station search over the shipped station and zone tables.
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "service/wx_folders.h"
#include "tests/providers/nws/nws_fixture.h"
#include "tests/support/test_paths.h"

namespace nws {
namespace {

using service::TCustomWxService;
using service::TWxLocationRec;

struct Fixture : TNWxFixture<> {
  TData tables{""};
  service::TProgramFolderScope programFolder;
  std::vector<int> done;

  explicit Fixture(bool withTables = true)
      : TNWxFixture({{"Latitude", "39.95"}, {"Longitude", "-74.84"}}),
        programFolder(withTables ? testsupport::BuildPath("program/") : testsupport::TestDataPath("usno/")) {
    DataModule = &tables;
    wx->OnSearchDone = [this](base::TObject*, int count) { done.push_back(count); };
  }
  ~Fixture() { DataModule = nullptr; }
  const base::TStringList& Names() const { return *wx->LocationNames(); }
  const base::TStringList& Ids() { return *wx->LocationIDs(); }
};

TEST(NWxSearch, StationsAroundTheStoredPlaceNearestFirst) {
  Fixture f;
  f.wx->SearchLocations("Mount Holly");
  ASSERT_EQ(f.done.size(), 1u);
  ASSERT_GT(f.done[0], 3);
  EXPECT_EQ(f.Ids()[0], "KVAY");
  EXPECT_EQ(f.Names()[0], "0 mi., Mount Holly, South Jersey Regional Airport");
  for (int i = 1; i < f.Names().Count(); ++i) {
    const double prev = std::stod(f.Names()[i - 1]), here = std::stod(f.Names()[i]);
    EXPECT_LE(prev, here) << f.Names()[i];
    EXPECT_LE(here, 60) << f.Names()[i];  // inside the 32-mile box (its corners reach 45 miles)
  }
  EXPECT_NE(f.Ids().IndexOf("KPHL"), -1);

  // The record of a result: the nearest zone gives the county.
  TWxLocationRec rec;
  f.wx->GetLocationItem(0, rec);
  EXPECT_EQ(rec.Name, "Mount Holly, South Jersey Regional Airport");
  EXPECT_EQ(rec.Code, "KVAY");
  EXPECT_EQ(rec.Latitude, "39.95");
  EXPECT_EQ(rec.Longitude, "-74.84");
  EXPECT_EQ(rec.City, "Lumberton, NJ");
  EXPECT_EQ(rec.State, "NJ");
  EXPECT_EQ(rec.ZipCode, "08048");
  EXPECT_EQ(rec.County, "Burlington");

  // Past the end the record stays as it was.
  TWxLocationRec untouched;
  untouched.Name = "mine";
  f.wx->GetLocationItem(f.Names().Count(), untouched);
  EXPECT_EQ(untouched.Name, "mine");
}

TEST(NWxSearch, AStationIdentifierListsOneEntry) {
  Fixture f;
  f.wx->SearchLocations("kunv");
  ASSERT_EQ(f.Names().Count(), 1);
  EXPECT_EQ(f.Names()[0], "State College");
  EXPECT_EQ(f.Ids()[0], "kunv");

  f.wx->SearchLocations("XXXX");
  ASSERT_EQ(f.Names().Count(), 1);
  EXPECT_EQ(f.Names()[0], "Invalid Station");
  EXPECT_EQ(f.done, (std::vector<int>{1, 1}));
}

TEST(NWxSearch, AStationFarFromTheLastSearchIsStillFound) {
  Fixture f;
  f.wx->SearchLocations("Mount Holly");
  TWxLocationRec rec;
  f.wx->GetLocationInfo("KUNV", rec);
  EXPECT_EQ(rec.Name, "State College");
  EXPECT_EQ(rec.State, "PA");
  // Its county is its own, not the one nearest the last search (Burlington, NJ).
  EXPECT_EQ(rec.County, "Centre");
  // The box of the last search stays on.
  EXPECT_TRUE(f.tables.Station.Filtered());

  // Without a county of its own, the zone nearest the station gives it.
  f.tables.Station.SetFiltered(false);
  ASSERT_TRUE(f.tables.Station.Locate("ID", std::string("KUNV")));
  f.tables.Station.Edit();
  f.tables.Station.FieldByName("County").SetAsString("");
  f.tables.Station.Post();
  f.tables.Station.SetFiltered(true);
  TWxLocationRec again;
  f.wx->GetLocationInfo("KUNV", again);
  EXPECT_EQ(again.State, "PA");
  EXPECT_EQ(again.County, "Centre");
}

TEST(NWxSearch, StationsInsideTheBoxTakeTheNearestZoneOnlyInItsState) {
  Fixture f;
  f.wx->SearchLocations("Mount Holly");
  struct Case {
    const char *id, *state, *county;
  } cases[] = {
      {"KVAY", "NJ", "Burlington"},  // the zone nearest the search centre
      {"KNEL", "NJ", "Burlington"},  // the same rule, although the station lies in Ocean County
      {"KPHL", "PA", "Delaware"},    // another state: the station's own county
  };
  for (const Case& c : cases) {
    TWxLocationRec rec;
    f.wx->GetLocationInfo(c.id, rec);
    EXPECT_EQ(rec.State, c.state) << c.id;
    EXPECT_EQ(rec.County, c.county) << c.id;
  }
}

TEST(NWxSearch, QueriesThatCannotBeAStation) {
  Fixture f;
  TWxLocationRec rec;
  rec.City = "kept";
  f.wx->GetLocationInfo("KUNVXYZ", rec);
  EXPECT_EQ(rec.Name, "Invalid Station");
  EXPECT_EQ(rec.City, "kept");
  EXPECT_FALSE(f.tables.Station.Active());  // not touched
  f.wx->GetLocationInfo("", rec);
  EXPECT_EQ(rec.Name, "Invalid Station");
}

TEST(NWxSearch, MissingTablesEndTheSearchQuietly) {
  Fixture f(false);
  f.wx->SearchLocations("Mount Holly");
  EXPECT_EQ(f.done, (std::vector<int>{0}));
  f.wx->SearchLocations("KVAY");
  EXPECT_EQ(f.done.back(), 1);  // listed as "Invalid Station"

  DataModule = nullptr;
  f.wx->SearchLocations("Mount Holly");
  EXPECT_EQ(f.done.back(), 0);
}

}  // namespace
}  // namespace nws
