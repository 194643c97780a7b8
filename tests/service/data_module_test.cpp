/*
 * Tests the distance and bounding-box helpers, the USPS state table and the TData data module. The
 * TData tests check the built-in rows of its region, image, option, filter, condition and resource
 * tables, and how filter and condition rows follow the current option row. They also cover
 * replacing built-in rows from .wxd files in a profile directory, and station and zone searches
 * around a centre and radius. The Text and FindStored helpers read stored rows directly, so master
 * ranges and filters do not affect what they see. An empty path gives TData only its built-in
 * rows.
 */
#include "service/data_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "base/dataset_filter.h"
#include "service/geo.h"
#include "service/us_states.h"
#include "tests/support/test_paths.h"

using base::TClientDataSet;
using base::TFieldValue;

// One degree of latitude, or of longitude on the equator, is about 69.1 miles or 111.19 km. The
// first flag selects kilometres, and the tolerance is 0.05.
TEST(Geo, DistanceAndBounds) {
  struct Case {
    bool km;
    double lat1, lon1, lat2, lon2, expect;
  };
  const Case cases[] = {
      {false, 40, -77, 40, -77, 0},
      {false, 40, -77, 41, -77, 69.1},
      {true, 40, -77, 41, -77, 111.19},
      {true, 0, 0, 0, 1, 111.19},
      {false, 40.7934, -77.86, 40.4406, -79.9959, 114.65},  // State College to Pittsburgh
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GeoDistance(c.km, c.lat1, c.lon1, c.lat2, c.lon2), c.expect, 0.05) << c.lat2 << "," << c.lon2;
  }
  // Always rounded to the hundredth.
  double d = GeoDistance(false, 40, -77, 40.123, -77.456);
  // d must equal itself rounded to two decimals, so any third decimal would fail.
  EXPECT_DOUBLE_EQ(d, std::nearbyint(d * 100) / 100);

  double lat = 40, lon = -77, latMin = 0, lonMin = 0;
  // lat and lon go in as the centre and come back as the upper corner; latMin and lonMin receive
  // the lower one. For 32 miles, the latitude span is 32 / 69.1 ≈ 0.463. The longitude span is
  // 0.463 / cos 40° ≈ 0.604, because meridians converge.
  GeoBounds(lat, lon, latMin, lonMin, 32, false);
  EXPECT_NEAR(lat - 40, 0.463, 0.001);
  EXPECT_NEAR(40 - latMin, 0.463, 0.001);
  EXPECT_NEAR(lon + 77, 0.604, 0.001);
  EXPECT_NEAR(-77 - lonMin, 0.604, 0.001);
}

TEST(StatesUSPS, OrderAndLookupByCode) {
  // Codes 50 and 51 are Guam, spelled out, and PR. Lookup by code ignores case, and an unknown or
  // empty code tests false.
  EXPECT_EQ(kStatesUSPSCount, 52);
  EXPECT_EQ(StateCodeText(TStatesUSPS::AL), "AL");
  EXPECT_EQ(static_cast<int>(TStatesUSPS::IN), 13);
  EXPECT_EQ(StateCodeText(static_cast<TStatesUSPS>(50)), "Guam");
  EXPECT_EQ(StateCodeText(static_cast<TStatesUSPS>(51)), "PR");
  EXPECT_EQ(StateFromCode("in"), TStatesUSPS::IN);
  EXPECT_EQ(StateFromCode("Or"), TStatesUSPS::OR);
  EXPECT_EQ(StateFromCode("GUAM"), TStatesUSPS::Guam);
  EXPECT_EQ(StateFromCode("pr"), TStatesUSPS::PR);
  EXPECT_FALSE(StateFromCode("DC"));
  EXPECT_FALSE(StateFromCode(""));
}

namespace {

std::string Text(const TClientDataSet& ds, int row, std::string_view field) {
  // Looks the field up by index in the raw stored row, so the cursor, filter and master range play
  // no part.
  return base::FieldValueText(ds.StoredRow(row)[static_cast<size_t>(ds.FieldByName(field).Index())]);
}

// Rows of the whole table (master range and filter ignored) whose field has the value.
int FindStored(const TClientDataSet& ds, std::string_view field, std::string_view value) {
  // Returns the first matching stored index, or -1 when none matches.
  for (int i = 0; i < ds.StoredRowCount(); ++i) {
    if (Text(ds, i, field) == value) return i;
  }
  return -1;
}

}  // namespace

TEST(DataModule, BuiltInRows) {
  // No profile path, so only the built-in rows are loaded.
  TData data("");
  EXPECT_EQ(data.RegionSet.RecordCount(), 6);
  data.RegionSet.First();
  EXPECT_EQ(data.RegionSet.FieldByName("ID").AsString(), "erh");
  data.RegionSet.Last();
  EXPECT_EQ(data.RegionSet.FieldByName("Key").AsInteger(), 5);
  EXPECT_EQ(data.RegionSet.FieldByName("Name").AsString(), "Alaska Region");

  // Image sets: 507 rows, keys 0 to 506, each key range with its service.
  ASSERT_EQ(data.ImageSet.RecordCount(), 507);
  int key = 0;
  // Keys must run consecutively from 0 in cursor order. Services follow the key ranges: 0–163 is
  // 0, 164–390 is 2 and 391–506 is 1.
  for (data.ImageSet.First(); !data.ImageSet.Eof(); data.ImageSet.Next(), ++key) {
    ASSERT_EQ(data.ImageSet.FieldByName("Key").AsInteger(), key);
    int service = data.ImageSet.FieldByName("Service").AsInteger();
    EXPECT_EQ(service, key <= 163 ? 0 : key <= 390 ? 2 : 1) << key;
    // Key 0 is the "Not Assigned" row, so it is left out of the region check.
    if (key >= 1 && key <= 163) {
      std::string region = data.ImageSet.FieldByName("Region").AsString();
      EXPECT_TRUE(region == "Local" || region == "Regional") << key;
    }
  }
  data.ImageSet.First();
  EXPECT_EQ(data.ImageSet.FieldByName("Name").AsString(), "Not Assigned");

  // Options: one row per service with its filter and image set.
  ASSERT_EQ(data.OptionSet.RecordCount(), 3);
  struct Option {
    const char* key;
    int service, filter, image;
  };
  // Each option's image key lies in its own service's range: 24 is in 0–163, 183 in 164–390 and
  // 391 in 391–506. The option and image rows must also share an ID.
  for (const Option& o : {Option{"0", 0, 0, 24}, Option{"1", 1, 3, 391}, Option{"2", 2, 3, 183}}) {
    ASSERT_TRUE(data.OptionSet.Locate("Key", std::string(o.key)));
    EXPECT_EQ(data.OptionSet.FieldByName("Service").AsInteger(), o.service);
    EXPECT_EQ(data.OptionSet.FieldByName("Filter").AsInteger(), o.filter);
    EXPECT_EQ(data.OptionSetImage().AsInteger(), o.image);
    ASSERT_TRUE(data.ImageSet.Locate("Key", o.image));
    EXPECT_EQ(data.ImageSet.FieldByName("Service").AsInteger(), o.service);
    EXPECT_EQ(data.OptionSet.FieldByName("ID").AsString(), data.ImageSet.FieldByName("ID").AsString());
  }
  ASSERT_TRUE(data.ImageSet.Locate("Key", 24));
  EXPECT_EQ(data.ImageSet.FieldByName("ID").AsString(), "FTG");

  // 36 filters; the National Weather Service's three; every filter text parses and selects rows
  // of its own service.
  EXPECT_EQ(data.FilterSet.StoredRowCount(), 36);
  EXPECT_EQ(Text(data.FilterSet, FindStored(data.FilterSet, "Key", "0"), "Filter"), "Service=0 and Region='Local'");
  EXPECT_EQ(Text(data.FilterSet, FindStored(data.FilterSet, "Key", "1"), "Name"), "Regional");
  EXPECT_EQ(Text(data.FilterSet, FindStored(data.FilterSet, "Key", "2"), "Name"), "National");
  // Every stored filter is applied to ImageSet. Each must select at least one row, and every
  // selected row must have the filter's service, compared as text.
  for (int i = 0; i < data.FilterSet.StoredRowCount(); ++i) {
    std::string filter = Text(data.FilterSet, i, "Filter");
    SCOPED_TRACE(filter);
    data.ImageSet.SetFilter(filter);
    EXPECT_GT(data.ImageSet.RecordCount(), 0);
    for (data.ImageSet.First(); !data.ImageSet.Eof(); data.ImageSet.Next()) {
      EXPECT_EQ(data.ImageSet.FieldByName("Service").AsString(), Text(data.FilterSet, i, "Service"));
    }
  }
  // Clears the filter so ImageSet is whole again for anything that follows.
  data.ImageSet.SetFilter("");

  // Conditions: 466 rows grouped by service, the mapping spot values, no alternates.
  const TClientDataSet& cond = data.ConditionSet;
  // StoredRowCount counts the whole table; RecordCount would give only the current option's range,
  // 317 for service 0. The per-service counts sum to 317 + 45 + 49 + 55 = 466.
  ASSERT_EQ(cond.StoredRowCount(), 466);
  std::map<std::string, int> perService;
  for (int i = 0; i < cond.StoredRowCount(); ++i) {
    ++perService[Text(cond, i, "Service")];
    EXPECT_EQ(Text(cond, i, "Alternate"), "");
  }
  EXPECT_EQ(perService, (std::map<std::string, int>{{"0", 317}, {"1", 45}, {"2", 49}, {"255", 55}}));
  struct Icon {
    const char* icon;
    const char* service;
    const char* userIcon;
  };
  const Icon icons[] = {{"bkn", "0", "8"},          {"fzra70", "0", "24"},      {"snowshowers", "0", "30A"},
                        {"blizzard100", "0", "51"}, {"hi_nshwrs40", "0", "17"}, {"na", "0", "54"},
                        {"01", "1", "0"},           {"20", "1", "30A"},         {"44", "1", "33"},
                        {"43", "1", "31A"}};
  for (const Icon& ic : icons) {
    int row = -1;
    // The same icon name can appear under several services, so the service must match too; the
    // last match wins.
    for (int i = 0; i < cond.StoredRowCount(); ++i) {
      if (Text(cond, i, "Icon") == ic.icon && Text(cond, i, "Service") == ic.service) row = i;
    }
    ASSERT_GE(row, 0) << ic.icon;
    EXPECT_EQ(Text(cond, row, "UserIcon"), ic.userIcon) << ic.icon;
  }
  // FindStored takes the first "bkn" in stored order, regardless of service.
  int bkn = FindStored(cond, "Icon", "bkn");
  EXPECT_EQ(Text(cond, bkn, "Description"), "Gradual Clearing");
  EXPECT_EQ(Text(cond, bkn, "Period"), "d");
  int sunshine = FindStored(cond, "Icon", "01");
  EXPECT_EQ(Text(cond, sunshine, "Description"), "Sunshine");

  // Translation identifiers.
  struct Res {
    const char* name;
    const char* id;
  };
  for (const Res& r : {Res{"WxForm", "1024"}, Res{"UseGoogle", "1226"}, Res{"BTN_YES", "2181"},
                       Res{"SETUP_SITE_QUERY", "2220"}, Res{"Main Hint Class", "3141"}, Res{"FWxImage", "3157"}}) {
    int row = FindStored(data.ResourceSet, "Name", r.name);
    ASSERT_GE(row, 0) << r.name;
    EXPECT_EQ(Text(data.ResourceSet, row, "ID"), r.id);
  }

  // Station and Zone stay inactive until a table is loaded or created.
  EXPECT_FALSE(data.Station.Active());
  EXPECT_FALSE(data.Zone.Active());
}

TEST(DataModule, DetailTablesFollowTheOptionRow) {
  TData data("");
  // ConditionSet's 317 rows equal the service-0 count in the whole table, showing the detail range
  // follows the option row.
  data.OptionSet.First();  // Key "0": National Weather Service
  EXPECT_EQ(data.FilterSet.RecordCount(), 3);
  EXPECT_EQ(data.ConditionSet.RecordCount(), 317);
  data.FilterSet.First();
  EXPECT_EQ(data.FilterSet.FieldByName("Name").AsString(), "Local");
  ASSERT_TRUE(data.OptionSet.Locate("Key", std::string("1")));
  // Locating option "1" narrows the details to service 1: 45 conditions, with filters starting at
  // key 3.
  EXPECT_EQ(data.ConditionSet.RecordCount(), 45);
  data.FilterSet.First();
  EXPECT_EQ(data.FilterSet.FieldByName("Key").AsInteger(), 3);
  for (; !data.FilterSet.Eof(); data.FilterSet.Next()) EXPECT_EQ(data.FilterSet.FieldByName("Service").AsInteger(), 1);
  // Choosing a filter stores its key in the option row; the chosen filter stays current, also
  // once the option row is posted.
  ASSERT_TRUE(data.FilterSet.Locate("Key", 5));
  // Setting Filter in edit mode already moves FilterSet to key 5, and Post must not move it back.
  data.OptionSet.Edit();
  data.OptionSet.FieldByName("Filter").SetAsInteger(5);
  EXPECT_EQ(data.FilterSet.FieldByName("Key").AsInteger(), 5);
  data.OptionSet.Post();
  EXPECT_EQ(data.FilterSet.FieldByName("Key").AsInteger(), 5);
  // A saved location appended while AccuWeather is chosen belongs to it.
  data.LocationSet.Append();
  data.LocationSet.FieldByName("City").SetAsString("Paris");
  data.LocationSet.Post();
  EXPECT_EQ(data.LocationSet.FieldByName("Service").AsInteger(), 1);
}

TEST(DataModule, WxdFilesReplaceBuiltInRows) {
  // The inner scope destroys the first TData, which writes the files, before the second TData
  // loads from the same directory.
  testsupport::ScratchDir profile;
  {
    TData data(profile.Path());
    TClientDataSet& loc = data.LocationSet;
    loc.Append();
    // Quotes, apostrophe, ampersand, angle brackets and non-ASCII letters check that the saved
    // text round-trips unchanged.
    loc.FieldByName("Name").SetAsString("Zoë's \"place\" & <more>");
    loc.FieldByName("City").SetAsString("Köln");
    loc.FieldByName("Code").SetAsString("KUNV");
    loc.FieldByName("Lat").SetAsString("40.8500");
    loc.Post();  // County, State, Lon stay null
    loc.MergeChangeLog();
    ASSERT_TRUE(loc.SaveToFile(profile.File("LocationSet.wxd")));
    testsupport::WriteFileBytes(profile.File("RegionSet.wxd"), "<DATAPACKET><broken");
    // Six raw bytes that are not an XML packet, to check a non-XML file is rejected too.
    testsupport::WriteFileBytes(profile.File("ImageSet.wxd"), std::string("\x96\x19\xE0\xBD\x02\x00", 6));
  }
  TData data(profile.Path());
  data.LoadAllDataSets();
  EXPECT_EQ(data.RegionSet.RecordCount(), 6);   // damaged file: built-in rows kept
  EXPECT_EQ(data.ImageSet.RecordCount(), 507);  // binary packet: built-in rows kept
  const TClientDataSet& loc = data.LocationSet;
  // The saved file replaces the built-in location rows: three stored rows, the appended one with
  // key 3.
  ASSERT_EQ(loc.StoredRowCount(), 3);
  int row = FindStored(loc, "City", "Köln");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Text(loc, row, "Key"), "3");
  EXPECT_EQ(Text(loc, row, "Name"), "Zoë's \"place\" & <more>");
  // Lon was never set, so it must come back as a null value rather than an empty string or zero.
  EXPECT_TRUE(
      std::holds_alternative<std::monostate>(loc.StoredRow(row)[static_cast<size_t>(loc.FieldByName("Lon").Index())]));

  // A key positions the dataset, without case; a key that is not there is ignored.
  data.LoadDataSet(data.ResourceSet, "Name", std::string("btn_no"));
  EXPECT_EQ(data.ResourceSet.FieldByName("ID").AsInteger(), 2182);
  data.LoadDataSet(data.ResourceSet, "Nope", std::string("x"));
  EXPECT_EQ(data.ResourceSet.FieldByName("ID").AsInteger(), 2182);
}

namespace {

// A few stations around central Pennsylvania, one without coordinates.
void LoadStations(TData& data) {
  // KNUL has a null latitude, so it must never pass the distance box.
  TClientDataSet& st = data.Station;
  st.CreateDataSet();
  struct S {
    const char* id;
    TFieldValue lat, lon;
  };
  const S rows[] = {{"KUNV", 40.85, -77.85}, {"KAOO", 40.30, -78.32}, {"KIPT", 41.24, -76.92},
                    {"KPIT", 40.49, -80.23}, {"KMDT", 40.19, -76.76}, {"KNUL", TFieldValue{}, -77.8}};
  for (const S& s : rows) {
    st.Append();
    st.FieldByName("ID").SetAsString(s.id);
    st.FieldByName("State").SetAsString("PA");
    st.FieldByName("Latitude").SetValue(s.lat);
    st.FieldByName("Longitude").SetValue(s.lon);
    st.Post();
  }
}

// Walks the visible records and leaves the cursor at Eof.
std::vector<std::string> Ids(TClientDataSet& st) {
  std::vector<std::string> out;
  for (st.First(); !st.Eof(); st.Next()) out.push_back(st.FieldByName("ID").AsString());
  return out;
}

}  // namespace

TEST(DataModule, StationSearchIsRightAfterASecondCentre) {
  TData data("");
  LoadStations(data);
  // No centre has been set yet, so only the row without a latitude is filtered out.
  data.Station.SetFiltered(true);
  // The whole globe: only the record without a latitude is left out.
  EXPECT_EQ(data.Station.RecordCount(), 5);

  data.Radius = 100;
  // KPIT, about 120 miles west, falls outside the radius. The rest come back nearest first: KUNV ≈
  // 0, KAOO ≈ 41, KIPT ≈ 58, KMDT ≈ 71.
  data.SetCenter(40.79, -77.86);  // State College
  data.UpdateStationDistances();
  EXPECT_EQ(data.Station.FieldByName("ID").AsString(), "KUNV");
  EXPECT_EQ(Ids(data.Station), (std::vector<std::string>{"KUNV", "KAOO", "KIPT", "KMDT"}));

  // The second centre must replace the box and recompute every Distance. Rows must be in
  // nondecreasing distance order, and each must match GeoDistance to the new centre.
  data.SetCenter(40.27, -76.88);  // Harrisburg: a second search with another centre
  data.UpdateStationDistances();
  EXPECT_EQ(data.Station.FieldByName("ID").AsString(), "KMDT");
  double prev = -1;
  for (data.Station.First(); !data.Station.Eof(); data.Station.Next()) {
    double d = data.Station.FieldByName("Distance").AsFloat();
    EXPECT_DOUBLE_EQ(d, GeoDistance(false, data.Station.FieldByName("Latitude").AsFloat(),
                                    data.Station.FieldByName("Longitude").AsFloat(), 40.27, -76.88));
    EXPECT_GE(d, prev);
    prev = d;
  }

  // The same centre again does not recompute the box.
  data.LatMin = 1;
  data.SetCenter(40.27, -76.88);
  EXPECT_EQ(data.LatMin, 1);

  // A filter text of the table's own takes over from the box.
  data.Station.SetFilter("ID=" + base::QuotedFilterText("KPIT"));
  EXPECT_EQ(Ids(data.Station), (std::vector<std::string>{"KPIT"}));
}

TEST(DataModule, ShippedStationAndZoneTables) {
  TData data("");
  ASSERT_TRUE(data.Station.LoadFromFile(testsupport::BuildPath("program/Station.dat")));
  ASSERT_TRUE(data.Zone.LoadFromFile(testsupport::BuildPath("program/Zone.dat")));
  EXPECT_GT(data.Station.RecordCount(), 1900);
  EXPECT_EQ(data.Zone.RecordCount(), 4763);

  ASSERT_TRUE(data.Station.Locate("ID", std::string("kunv"), {.caseInsensitive = true}));
  EXPECT_EQ(data.Station.FieldByName("Name").AsString(), "State College");
  EXPECT_EQ(data.Station.FieldByName("State").AsString(), "PA");
  EXPECT_EQ(data.Station.FieldByName("County").AsString(), "Centre");
  EXPECT_EQ(data.Station.FieldByName("FIPS").AsString(), "42027");
  EXPECT_EQ(data.Station.FieldByName("CWA").AsString(), "CTP");

  // Two searches in a row, each centred on a station: that station comes first each time.
  data.Station.SetFiltered(true);
  data.Zone.SetFiltered(true);
  // Returning to KUNV after KPIT checks that nothing from the previous search survives.
  for (const char* id : {"KUNV", "KPIT", "KUNV"}) {
    // Filtering is switched off so Locate can reach a station outside the previous box.
    data.Station.SetFiltered(false);
    ASSERT_TRUE(data.Station.Locate("ID", std::string(id)));
    double lat = data.Station.FieldByName("Latitude").AsFloat(), lon = data.Station.FieldByName("Longitude").AsFloat();
    data.SetCenter(lat, lon);
    data.Station.SetFiltered(true);
    data.UpdateStationDistances();
    EXPECT_EQ(data.Station.FieldByName("ID").AsString(), id);
    // The centre is the station's own coordinates, so its distance must be exactly zero.
    EXPECT_EQ(data.Station.FieldByName("Distance").AsFloat(), 0);
    data.UpdateZoneDistances();
    // The zone now current after the zone search must carry the centre station's CWA: CTP around
    // KUNV, PBZ around KPIT.
    EXPECT_EQ(data.Zone.FieldByName("CWA").AsString(), std::string(id) == "KUNV" ? "CTP" : "PBZ");
  }
}
