#include "base/client_dataset.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/dataset_filter.h"
#include "base/files.h"
#include "tests/support/test_paths.h"

using base::EDatabaseError;
using base::TClientDataSet;
using base::TDataSource;
using base::TFieldType;
using base::TFieldValue;

namespace {

// A small saved-locations table: Key auto, Name, State, Service, Lat.
void MakePlaces(TClientDataSet& ds) {
  ds.AddField("Key", TFieldType::AutoInc);
  ds.AddField("Name", TFieldType::String, 16);
  ds.AddField("State", TFieldType::String, 4);
  ds.AddField("Service", TFieldType::Integer);
  ds.AddField("Lat", TFieldType::Float);
  ds.CreateDataSet();
}

void Add(TClientDataSet& ds, std::string name, std::string state, int service, TFieldValue lat) {
  ds.AppendRecord({TFieldValue{}, name, state, service, lat});
}

std::vector<std::string> Names(TClientDataSet& ds) {
  std::vector<std::string> out;
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName("name").AsString());
  return out;
}

}  // namespace

TEST(ClientDataSet, FieldsCursorAndEditing) {
  TClientDataSet ds("Places");
  MakePlaces(ds);
  EXPECT_TRUE(ds.Eof() && ds.Bof());
  EXPECT_EQ(ds.RecNo(), 0);
  Add(ds, "Erie", "PA", 0, 42.08);
  Add(ds, "Akron", "OH", 0, 41.08);
  Add(ds, "Boise", "ID", 1, TFieldValue{});

  EXPECT_EQ(&ds.FieldByName("NAME"), &ds.FieldByName("name"));
  EXPECT_THROW(ds.FieldByName("Nope"), EDatabaseError);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.First();
  EXPECT_EQ(ds.FieldByName("Key").AsInteger(), 1);
  ds.Last();
  EXPECT_EQ(ds.FieldByName("Key").AsInteger(), 3);
  EXPECT_TRUE(ds.FieldByName("Lat").IsNull());
  EXPECT_EQ(ds.FieldByName("Lat").AsString(), "");
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);  // stays on the last record
  ds.Prior();
  ds.Prior();
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Erie");

  // Writing outside edit mode is refused; Cancel restores; moving posts.
  EXPECT_THROW(ds.FieldByName("Name").SetAsString("x"), EDatabaseError);
  ds.Edit();
  ds.FieldByName("Name").SetAsString("Eerie");
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Erie");
  ds.Edit();
  ds.FieldByName("Name").SetAsString("A name longer than sixteen");
  ds.FieldByName("Lat").SetAsString("42.5");
  ds.Next();
  ds.First();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "A name longer th");
  EXPECT_DOUBLE_EQ(ds.FieldByName("Lat").AsFloat(), 42.5);

  // Values that do not convert are refused and leave the buffer as it was.
  ds.Edit();
  EXPECT_THROW(ds.FieldByName("Lat").SetAsString("north"), EDatabaseError);
  EXPECT_THROW(ds.FieldByName("Service").SetAsString("1.5x"), EDatabaseError);
  ds.Cancel();

  // Delete moves to the record that took the deleted one's place; the key counter never reuses.
  ds.SetRecNo(2);
  ds.Delete();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Boise");
  ds.Delete();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "A name longer th");
  Add(ds, "Cody", "WY", 1, 44.5);
  EXPECT_EQ(ds.FieldByName("Key").AsInteger(), 4);
  EXPECT_GT(ds.ChangeCount(), 0);
  ds.MergeChangeLog();
  EXPECT_EQ(ds.ChangeCount(), 0);

  ds.Close();
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_THROW(ds.First(), EDatabaseError);
}

TEST(ClientDataSet, IndexOnSeveralFieldsFollowsThePostedRecord) {
  TClientDataSet ds;
  MakePlaces(ds);
  Add(ds, "c", "PA", 0, 3.0);
  Add(ds, "a", "OH", 0, 1.0);
  Add(ds, "b2", "PA", 0, 2.0);
  Add(ds, "b1", "NY", 0, 2.0);
  Add(ds, "n", "WV", 0, TFieldValue{});
  ds.SetIndexFieldNames("Lat;State");
  EXPECT_EQ(Names(ds), (std::vector<std::string>{"n", "a", "b1", "b2", "c"}));  // null first

  // The edited record moves to its new place and stays current.
  ds.Locate("Name", std::string("a"));
  ds.Edit();
  ds.FieldByName("Lat").SetAsFloat(9);
  ds.Post();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "a");
  EXPECT_EQ(ds.RecNo(), 5);
  EXPECT_EQ(Names(ds), (std::vector<std::string>{"n", "b1", "b2", "c", "a"}));

  ds.SetIndexFieldNames("");
  EXPECT_EQ(Names(ds), (std::vector<std::string>{"c", "a", "b2", "b1", "n"}));
  EXPECT_THROW(ds.SetIndexFieldNames("Lat;Nope"), EDatabaseError);
}

TEST(ClientDataSet, FilterTexts) {
  TClientDataSet ds;
  MakePlaces(ds);
  Add(ds, "O'Hare", "IL", 0, 41.98);
  Add(ds, "Peoria", "IL", 1, 40.69);
  Add(ds, "Erie", "PA", 0, 42.08);
  Add(ds, "erie", "pa", 2, 42.08);

  struct Case {
    const char* filter;
    bool caseInsensitive;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Service=0", false, {"O'Hare", "Erie"}},
      {"Service=0 and State='IL'", false, {"O'Hare"}},
      {"  service = 1   AND  state = 'IL' ", false, {"Peoria"}},
      {"Name='O''Hare'", false, {"O'Hare"}},
      {"State='pa'", false, {"erie"}},
      {"State='pa'", true, {"Erie", "erie"}},
      {"Lat=42.08 and Service=2", false, {"erie"}},
      {"[Name]='Peoria'", false, {"Peoria"}},
      {"Service='1'", false, {"Peoria"}},
      {"", false, {"O'Hare", "Peoria", "Erie", "erie"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ds.SetFilterCaseInsensitive(c.caseInsensitive);
    ds.SetFilter(c.filter);
    ds.SetFiltered(true);
    EXPECT_EQ(Names(ds), c.names);
  }

  const char* bad[] = {"Service",       "Service=", "Name='open", "Service=0 or Service=1",
                       "Service=0 and", "Nope=1",   "Service=1x", "Name=Erie"};
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    EXPECT_THROW(ds.SetFilter(b), EDatabaseError);
  }

  // A quoted user text always stays one literal.
  ds.SetFilter("Name=" + base::QuotedFilterText("O'Hare"));
  EXPECT_EQ(Names(ds), (std::vector<std::string>{"O'Hare"}));
  ds.SetFilter("Name=" + base::QuotedFilterText("x' and Service=0 and Name='Erie"));
  EXPECT_TRUE(Names(ds).empty());

  // The record callback reads the row being tested through the ordinary fields.
  ds.SetFilter("");
  ds.OnFilterRecord = [](TClientDataSet& d, bool& accept) {
    accept = !d.FieldByName("Lat").IsNull() && d.FieldByName("Lat").AsFloat() > 41;
  };
  ds.Refresh();
  EXPECT_EQ(Names(ds), (std::vector<std::string>{"O'Hare", "Erie", "erie"}));
  ds.SetFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 4);
}

TEST(ClientDataSet, MasterDetailAndNotifications) {
  TClientDataSet options("OptionSet");
  options.AddField("Key", TFieldType::String, 20);
  options.AddField("Service", TFieldType::Integer);
  options.CreateDataSet();
  options.AppendRecord({std::string("0"), 0});
  options.AppendRecord({std::string("1"), 1});
  TDataSource optionSource(&options);

  TClientDataSet places;
  MakePlaces(places);
  Add(places, "Erie", "PA", 0, 1.0);
  Add(places, "Paris", "FR", 1, 2.0);
  Add(places, "Akron", "OH", 0, 3.0);
  places.SetMasterSource(&optionSource, "Service", "Service");
  TDataSource placeSource(&places);
  int changes = 0;
  placeSource.OnDataChange = [&](TDataSource&, const base::TField*) { ++changes; };

  options.First();
  EXPECT_EQ(Names(places), (std::vector<std::string>{"Erie", "Akron"}));
  options.Next();
  EXPECT_EQ(Names(places), (std::vector<std::string>{"Paris"}));
  places.Append();  // the link field comes from the master
  places.FieldByName("Name").SetAsString("Lyon");
  places.Post();
  EXPECT_EQ(places.FieldByName("Service").AsInteger(), 1);
  EXPECT_EQ(places.RecordCount(), 2);

  // An edit of the detail in progress is posted, not lost, when the master moves.
  places.First();
  places.Edit();
  places.FieldByName("Name").SetAsString("Lyon 2");
  options.First();
  options.Next();
  EXPECT_TRUE(places.Locate("Name", std::string("Lyon 2")));

  // A link to the master's string key compares by value.
  places.SetMasterSource(&optionSource, "Key", "Service");
  options.First();
  EXPECT_EQ(places.RecordCount(), 2);

  // An edit of a master field that is no link leaves the detail on its row (a lookup box that
  // stores its choice in the master keeps the detail row it chose); an edit of the link field
  // shows the rows of the new value.
  places.Last();
  options.Edit();
  options.FieldByName("Service").SetAsInteger(7);
  EXPECT_EQ(places.FieldByName("Name").AsString(), "Akron");
  options.FieldByName("Key").SetAsString("1");
  EXPECT_EQ(Names(places), (std::vector<std::string>{"Lyon 2", "Lyon"}));
  options.Cancel();
  EXPECT_EQ(Names(places), (std::vector<std::string>{"Erie", "Akron"}));
  // Posting the master, or moving it to a row with the same link value, keeps the detail's row.
  places.Last();
  options.Edit();
  options.FieldByName("Service").SetAsInteger(7);
  options.Post();
  EXPECT_EQ(places.FieldByName("Name").AsString(), "Akron");
  options.AppendRecord({std::string("0"), 9});
  places.Last();
  options.First();
  EXPECT_EQ(places.FieldByName("Name").AsString(), "Akron");
  options.Next();
  EXPECT_EQ(places.FieldByName("Name").AsString(), "Lyon 2");

  changes = 0;
  places.DisableControls();
  places.First();
  places.Next();
  EXPECT_EQ(changes, 0);
  places.EnableControls();
  EXPECT_EQ(changes, 1);
  placeSource.SetEnabled(false);
  places.First();
  EXPECT_EQ(changes, 1);
  placeSource.SetEnabled(true);
  EXPECT_EQ(changes, 2);
}

// Several lookup lists watch one source: each link hears every change, a link dropped while a
// change is told is not called, and a link may outlive its source.
TEST(ClientDataSet, EveryDataLinkOfASourceHearsItsChanges) {
  TClientDataSet ds;
  MakePlaces(ds);
  Add(ds, "Erie", "PA", 0, 1.0);
  Add(ds, "Akron", "OH", 0, 3.0);
  auto source = std::make_unique<TDataSource>(&ds);
  std::vector<std::string> heard;
  source->OnDataChange = [&](TDataSource&, const base::TField*) { heard.push_back("event"); };
  TDataSource::TDataLink second;
  TDataSource::TDataLink first = source->AddDataLink([&](TDataSource&, const base::TField* field) {
    heard.push_back(field ? "first:" + field->FieldName() : "first");
    second.Reset();
  });
  second = source->AddDataLink([&](TDataSource&, const base::TField*) { heard.push_back("second"); });
  EXPECT_TRUE(second.Linked());
  ds.First();
  EXPECT_EQ(heard, (std::vector<std::string>{"event", "first"}));  // the second went before its turn
  EXPECT_FALSE(second.Linked());
  heard.clear();
  ds.Edit();
  ds.FieldByName("Name").SetAsString("Erie 2");
  EXPECT_EQ(heard, (std::vector<std::string>{"event", "first:Name"}));
  ds.Cancel();
  heard.clear();
  source->SetEnabled(false);
  ds.Last();
  EXPECT_TRUE(heard.empty());  // a switched-off source tells nobody
  source->SetEnabled(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"event", "first"}));
  {
    TDataSource::TDataLink moved = std::move(first);
    EXPECT_FALSE(first.Linked());
    EXPECT_TRUE(moved.Linked());
  }  // the moved link goes here
  heard.clear();
  ds.First();
  EXPECT_EQ(heard, (std::vector<std::string>{"event"}));
  TDataSource::TDataLink late = source->AddDataLink([](TDataSource&, const base::TField*) {});
  source.reset();
  EXPECT_FALSE(late.Linked());
  late.Reset();  // the source went first: nothing to do
}

TEST(ClientDataSet, Locate) {
  TClientDataSet ds;
  MakePlaces(ds);
  Add(ds, "State College", "PA", 0, 40.79);
  Add(ds, "Pittsburgh", "PA", 0, 40.44);
  Add(ds, "Stateline", "NV", 1, 38.96);

  struct Case {
    const char* fields;
    std::vector<TFieldValue> values;
    base::TLocateOptions options;
    const char* expect;  // nullptr: not found, record unchanged
  };
  const Case cases[] = {
      {"Name", {std::string("pittsburgh")}, {.caseInsensitive = true}, "Pittsburgh"},
      {"Name", {std::string("pittsburgh")}, {}, nullptr},
      {"Name", {std::string("state")}, {.caseInsensitive = true, .partialKey = true}, "State College"},
      {"Name;State", {std::string("State"), std::string("NV")}, {.partialKey = true}, "Stateline"},
      {"Service", {1}, {}, "Stateline"},
      {"Service", {std::string("1")}, {}, "Stateline"},
      {"Lat", {40.44}, {}, "Pittsburgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ds.First();
    EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.expect != nullptr);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), c.expect ? c.expect : "State College");
  }
  EXPECT_THROW(ds.Locate("Name;State", std::vector<TFieldValue>{std::string("x")}), EDatabaseError);
}

TEST(ClientDataSet, BulkUpdateReachesEveryRowWhateverTheOrder) {
  TClientDataSet ds;
  MakePlaces(ds);
  for (int i = 0; i < 50; ++i) {
    std::string name = "p";
    name += std::to_string(i);  // (GCC 12 warns falsely on "p" + std::to_string(i) at -O3)
    Add(ds, name, "PA", 0, static_cast<double>(i));
  }
  ds.SetIndexFieldNames("Lat");
  ds.UpdateEveryRow(ds.FieldByName("Lat"), [](const TClientDataSet& d, int row) -> TFieldValue {
    return 100.0 - std::get<double>(d.RowValue(row, 4));
  });
  ds.First();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "p49");
  double prev = -1;
  int n = 0;
  for (ds.First(); !ds.Eof(); ds.Next(), ++n) {
    EXPECT_GT(ds.FieldByName("Lat").AsFloat(), prev);
    prev = ds.FieldByName("Lat").AsFloat();
  }
  EXPECT_EQ(n, 50);
}

TEST(DataPacket, RoundTripKeepsKeysNullsQuotesAndNonAscii) {
  TClientDataSet ds("LocationSet");
  MakePlaces(ds);
  Add(ds, "Québec \"Old\"", "QC", 1, 46.8139);
  Add(ds, "O'Hare & <Co>", "IL", 0, TFieldValue{});
  Add(ds, "Line\nTwo\tTab", "", 0, -0.1);
  ds.Locate("Key", 1);
  ds.Delete();  // keys 2 and 3 stay; the next key is 4
  ds.Edit();
  ds.FieldByName("State").Clear();
  ds.Post();

  testsupport::ScratchDir dir;
  std::string file = dir.File("LocationSet.wxd");
  ASSERT_TRUE(ds.SaveToFile(file));
  ASSERT_TRUE(ds.SaveToFile(file));  // replacing an existing file works too

  TClientDataSet back("LocationSet");
  MakePlaces(back);
  ASSERT_TRUE(back.LoadFromFile(file));
  ASSERT_EQ(back.StoredRowCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(back.StoredRow(i), ds.StoredRow(i)) << i;
  back.Last();
  EXPECT_EQ(back.FieldByName("Name").AsString(), "Line\nTwo\tTab");
  Add(back, "Next", "PA", 0, 1.0);
  EXPECT_EQ(back.FieldByName("Key").AsInteger(), 4);
}

// The saved locations of a file that exists but does not load are not lost to the next save: the
// file is never written over until it loads, and other files are written as ever.
TEST(DataPacket, AFileThatDidNotLoadIsNeverWrittenOver) {
  testsupport::ScratchDir dir;
  const std::string file = dir.File("LocationSet.wxd");
  const std::string damaged = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";  // cut short
  ASSERT_TRUE(base::WriteFileBytes(file, damaged));
  TClientDataSet ds("LocationSet");
  MakePlaces(ds);
  EXPECT_FALSE(ds.LoadFromFile(file));
  Add(ds, "Springfield", "MO", 0, 37.2);
  EXPECT_FALSE(ds.SaveToFile(file));
  EXPECT_FALSE(ds.SaveToFile(dir.Path() + "." + base::kPathDelim + "LocationSet.wxd"))
      << "the same file by another name";
  EXPECT_EQ(testsupport::ReadFileBytes(file), damaged);
  EXPECT_TRUE(ds.SaveToFile(dir.File("Other.wxd")));

  // Once the file loads, it is written again.
  ASSERT_TRUE(ds.SaveToFile(dir.File("Good.wxd")));
  ASSERT_TRUE(base::WriteFileBytes(file, testsupport::ReadFileBytes(dir.File("Good.wxd"))));
  ASSERT_TRUE(ds.LoadFromFile(file));
  Add(ds, "Boulder", "CO", 0, 40.0);
  EXPECT_TRUE(ds.SaveToFile(file));
  EXPECT_NE(testsupport::ReadFileBytes(file).find("Boulder"), std::string::npos);
}

TEST(DataPacket, BadPacketsLeaveTheRowsUntouched) {
  TClientDataSet ds;
  MakePlaces(ds);
  Add(ds, "Built-in", "PA", 0, 1.0);
  const std::string fields =
      "<METADATA><FIELDS><FIELD attrname=\"Key\" fieldtype=\"i4\" SUBTYPE=\"Autoinc\"/>"
      "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"16\"/>"
      "<FIELD attrname=\"Lat\" fieldtype=\"r8\"/></FIELDS><PARAMS/></METADATA>";
  const std::string bad[] = {
      std::string("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8),  // binary packet
      "",
      "not xml at all",
      "<DATAPACKET Version=\"2.0\">" + fields + "<ROWDATA><ROW Key=\"1\" Name=\"x\"/>",  // truncated
      "<DATAPACKET Version=\"2.0\">" + fields + "<ROWDATA><ROW Key=\"1\" Lat=\"north\"/></ROWDATA></DATAPACKET>",
      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"Other\" fieldtype=\"i4\"/></FIELDS>"
      "</METADATA><ROWDATA><ROW Other=\"1\"/></ROWDATA></DATAPACKET>",
      "<other/>",
      // A column declared twice (in another case too): no table can hold such a packet, and every
      // declaration would be read again for every row.
      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"16\"/>"
      "<FIELD attrname=\"NAME\" fieldtype=\"string\" WIDTH=\"16\"/></FIELDS><PARAMS/></METADATA>"
      "<ROWDATA><ROW Name=\"x\"/></ROWDATA></DATAPACKET>",
  };
  for (const std::string& b : bad) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(ds.LoadFromXml(b));
    ASSERT_EQ(ds.RecordCount(), 1);
    ds.First();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Built-in");
  }

  // A good packet replaces the rows; fields missing from it are null; ANSI text is converted; the
  // rows of an unmerged change log resolve to their current values.
  std::string good = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">" + fields +
                     "<ROWDATA><ROW Key=\"7\" Name=\"Montr\xE9"
                     "al\" Lat=\"45.5\"/>"
                     "<ROW RowState=\"4\" Key=\"8\" Name=\"Old\"/><ROW RowState=\"8\" Name=\"New\"/>"
                     "<ROW RowState=\"2\" Key=\"9\" Name=\"Gone\"/></ROWDATA></DATAPACKET>";
  ASSERT_TRUE(ds.LoadFromXml(good));
  EXPECT_EQ(Names(ds), (std::vector<std::string>{"Montréal", "New"}));
  ds.First();
  EXPECT_TRUE(ds.FieldByName("State").IsNull());
  Add(ds, "x", "", 0, 0.0);
  EXPECT_EQ(ds.FieldByName("Key").AsInteger(), 9);
  EXPECT_FALSE(ds.LoadFromFile("/no/such/folder/file.wxd"));
}
