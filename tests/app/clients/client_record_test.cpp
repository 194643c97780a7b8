/*
 * Tests the record that data clients read and the list of those clients. Display fills a
 * TClientDisplay with fixed texts and up to three tiles. The record tests pass it through
 * BuildClientRecord and read it back through ReadGadgetData or through the record's field
 * accessors. The picture-name tests look names up in a small ConditionSet table. FakeProcess
 * stands in for TProcessRef and records each ended process id in a vector the test owns, so
 * TClientList's finding, expiry, deletion and termination can be checked without real processes.
 */
#include "app/clients/client_record.h"

#include <gtest/gtest.h>

#include "app/clients/data_clients.h"
#include "base/client_dataset.h"

namespace app {
namespace {

namespace f = service::gadget_field;

// Tiles runs from 0 to 3, because the tiles array below holds only three entries.
TClientDisplay Display(size_t Tiles) {
  TClientDisplay d;
  d.ServiceCaption = "From The US National Weather Service";
  d.LocationText = " For Springfield, MO";
  d.TemperatureText = "74\xC2\xB0";
  d.HumidityText = "58%";
  d.FeelsLikeText = "Feels Like 75\xC2\xB0";
  d.VisibilityText = "Visibility: 10.00 mi.";
  d.ConditionText = "Fair";
  d.WindText = "From the South at 9 MPH";
  d.IconName = "32.PNG";
  d.AlertLevel = 3;
  const TClientTile tiles[] = {{"30.PNG", "Today", "High: 81\xC2\xB0"},
                               {"33.PNG", "Tonight", "Low: 60\xC2\xB0"},
                               {"28.PNG", "Tomorrow", "High: 85\xC2\xB0"}};
  for (size_t i = 0; i < Tiles; ++i) d.Tiles.push_back(tiles[i]);
  return d;
}

TEST(ClientRecord, EveryFieldOfTheDisplayLandsInItsPlace) {
  service::GadgetDataRecord r;
  // The wind is set before the build, so the check further down shows that BuildClientRecord keeps
  // those two fields.
  SetClientWind(r, "9", 180);
  BuildClientRecord(r, Display(2));
  const service::TGadgetData d = service::ReadGadgetData(r);
  EXPECT_EQ(r.Text(f::ServiceCaption), "From The US National Weather Service");
  EXPECT_EQ(d.LocationText, " For Springfield, MO");
  EXPECT_EQ(d.TemperatureText, "74\xC2\xB0");
  // "74\xC2\xB0" is four bytes in UTF-8, but the byte at the field's offset is expected to be 3.
  EXPECT_EQ(r.Bytes()[f::TemperatureText.Offset], 3u);  // "°" is one byte in the code page
  EXPECT_EQ(r.Text(f::HumidityText), "58%");
  EXPECT_EQ(r.Text(f::FeelsLikeText), "Feels Like 75\xC2\xB0");
  EXPECT_EQ(r.Text(f::VisibilityText), "Visibility: 10.00 mi.");
  EXPECT_EQ(d.ConditionText, "Fair");
  EXPECT_EQ(r.Text(f::WindText), "From the South at 9 MPH");
  EXPECT_EQ(d.IconName, "32.PNG");
  EXPECT_EQ(d.ImageType, 0);
  EXPECT_EQ(d.AlertLevel, 3);
  // The wind display's part stays.
  EXPECT_EQ(d.WindSpeedText, "9");
  EXPECT_EQ(d.WindDirection, 180);
  // With Display(2) the icons are joined by commas, and each forecast joins its period and
  // temperature with a dash.
  EXPECT_EQ(d.ForecastIcons, "30.PNG,33.PNG");
  EXPECT_EQ(d.Forecasts, "Today-High: 81\xC2\xB0,Tonight-Low: 60\xC2\xB0");
  EXPECT_EQ(d.ResourcePath, "");
}

// No tiles gives the 54.PNG icon and the "Forecast not Available" text. Three tiles still list
// only the first two.
TEST(ClientRecord, ForecastListsByNumberOfTiles) {
  const struct {
    size_t tiles;
    const char* icons;
    const char* forecasts;
  } cases[] = {{0, "54.PNG", "Forecast not Available"},
               {1, "30.PNG", "Today-High: 81\xC2\xB0"},
               {3, "30.PNG,33.PNG", "Today-High: 81\xC2\xB0,Tonight-Low: 60\xC2\xB0"}};
  for (const auto& c : cases) {
    service::GadgetDataRecord r;
    BuildClientRecord(r, Display(c.tiles));
    EXPECT_EQ(r.Text(f::ForecastIcons), c.icons) << c.tiles;
    EXPECT_EQ(r.Text(f::Forecasts), c.forecasts) << c.tiles;
  }
}

// A tile's temperature as the clients get it: a night period reads its low, a day period its
// high, and a tile that shows only one of them (a tile without the other figure) reads that one.
TEST(ClientRecord, TheTileTemperatureIsTheOneTheTileShowsForItsPeriod) {
  struct Case {
    bool HighShown, LowShown, Night;
    const char* Expected;
  } cases[] = {
      {true, true, false, "High: 81"}, {true, true, true, "Low: 60"},    {true, false, true, "High: 81"},
      {false, true, false, "Low: 60"}, {false, false, true, "High: 81"}, {false, false, false, "High: 81"},
  };
  // When only one figure is shown, that one is read whatever the period. When neither is shown,
  // the high is read.
  for (const Case& c : cases) {
    const TShownTile tile{"Tonight", "High: 81", "Low: 60", c.HighShown, c.LowShown};
    EXPECT_EQ(ClientTileTemperature(tile, c.Night), c.Expected)
        << "high shown " << c.HighShown << ", low shown " << c.LowShown << ", night " << c.Night;
  }
}

TEST(ClientRecord, LongTextsAreCutAndTheEmptiedFieldIsEmptied) {
  service::GadgetDataRecord r;
  // Giving the Emptied field a value first shows that the build clears it.
  r.SetText(f::Emptied, "left over");
  TClientDisplay d = Display(2);
  d.ConditionText = std::string(200, 'c');
  d.Tiles[0].Period = std::string(300, 'p');
  BuildClientRecord(r, d);
  // The 200-character condition is stored as its first 128 characters.
  EXPECT_EQ(r.Text(f::ConditionText), std::string(128, 'c'));
  // The 300-character period pushes the joined forecasts past the field's limit, so they are
  // stored at 255 bytes.
  EXPECT_EQ(r.TextLength(f::Forecasts), 255u);
  EXPECT_EQ(r.TextLength(f::Emptied), 0u);
}

TEST(ClientRecord, ConditionPictureNames) {
  base::TClientDataSet table("ConditionSet");
  table.AddField("Icon", base::TFieldType::String, 128);
  table.AddField("Alternate", base::TFieldType::String, 128);
  table.AddField("UserIcon", base::TFieldType::String, 128);
  table.CreateDataSet();
  const char* rows[][3] = {{"skc", "few", "32"}, {"ovc", "novc", "26"}, {"nsct", "", "41"}, {"sct", "", "40"}};
  for (const auto& row : rows) {
    table.Append();
    table.FieldByName("Icon").SetAsString(row[0]);
    table.FieldByName("Alternate").SetAsString(row[1]);
    table.FieldByName("UserIcon").SetAsString(row[2]);
    table.Post();
  }
  // "SKC" finds the skc row whatever its case (32). "novc" matches the Alternate column (26). An
  // unknown base gives 54. The summaries Light Rain, Snow Showers and Blustery give 36, 35 and 38
  // over the row's own icon, while Sunny and an empty summary keep sct's 40.
  const struct {
    const char* summary;
    const char* base;
    const char* icon;
  } cases[] = {{"", "SKC", "32.PNG"},
               {"", "novc", "26.PNG"},
               {"", "unknown", "54.PNG"},
               {"Light Rain", "sct", "36.PNG"},
               {"Snow Showers", "nsct", "35.PNG"},
               {"Blustery", "sct", "38.PNG"},
               {"Sunny", "sct", "40.PNG"},
               {"", "sct", "40.PNG"}};
  for (const auto& c : cases) EXPECT_EQ(GetIconName(&table, c.summary, c.base), c.icon) << c.summary << c.base;
  // Without a table the result is always 54.PNG, even when there is a summary.
  EXPECT_EQ(GetIconName(nullptr, "Rain", "skc"), "54.PNG");
  // The path is dropped after either kind of separator, along with the extension.
  EXPECT_EQ(IconBaseName("http://w1.test/images/fcicons/nsct.png"), "nsct");
  EXPECT_EQ(IconBaseName("night\\ra50.jpg"), "ra50");
}

// A process as the client list sees it, recording what is done to it.
struct FakeProcess : TProcessRef {
  explicit FakeProcess(bool Alive, std::vector<uint32_t>* Ended, uint32_t Pid) : alive(Alive), ended(Ended), pid(Pid) {}
  uint32_t Id() const override { return pid; }
  bool Running() const override { return alive; }
  // Terminate marks the process stopped and records its pid. The exit code must be the 259 passed
  // to TerminateAll.
  void Terminate(uint32_t Code) override {
    alive = false;
    ended->push_back(pid);
    EXPECT_EQ(Code, 259u);
  }
  // The duplicate writes to the same ended vector and keeps the pid. It copies the alive flag as
  // it stands now, so ending one copy leaves the other's flag unchanged.
  std::unique_ptr<TProcessRef> Duplicate() const override { return std::make_unique<FakeProcess>(alive, ended, pid); }
  bool alive;
  std::vector<uint32_t>* ended;
  uint32_t pid;
};

TEST(DataClients, ExpiryFindingAndTheEndOfTheGadgets) {
  const base::TDateTime t0 = base::EncodeDateTime(2026, 5, 1, 8, 0, 0, 0);
  std::vector<uint32_t> ended;
  TClientList list;
  list.Add(std::make_unique<TDataClient>(11, "Weather View", std::make_unique<FakeProcess>(true, &ended, 1), 1, 7, t0));
  list.Add(std::make_unique<TDataClient>(12, "Panel", nullptr, 2, 8, t0));
  list.Add(std::make_unique<TDataClient>(13, "Gadget View", std::make_unique<FakeProcess>(false, &ended, 3), 3, 9, t0));
  ASSERT_NE(list.Find(12), nullptr);
  EXPECT_EQ(list.Find(12)->WindowText(), "Panel");
  EXPECT_EQ(list.Find(99), nullptr);
  EXPECT_EQ(list[0].Expiry(), 15);
  // The earliest "View" client with a process wins.
  EXPECT_EQ(list.ViewClient()->Window(), 11u);

  // A client touched in time stays; the others expire after fifteen minutes (the pushes drop
  // them: the data service's tests).
  list.Find(12)->Touch(base::IncMinute(t0, 10));
  // At exactly fifteen minutes the client is still in time. One second later it has expired.
  EXPECT_FALSE(list[0].IsExpired(base::IncMinute(t0, 15)));
  EXPECT_TRUE(list[0].IsExpired(base::IncSecond(t0, 15 * 60 + 1)));
  // Client 12 was touched at ten minutes, so its fifteen minutes run from there.
  EXPECT_FALSE(list[1].IsExpired(base::IncSecond(t0, 15 * 60 + 1)));
  // A contact stamped after now (the clock was set back) says nothing of how long ago it was.
  EXPECT_TRUE(list[0].IsExpired(base::IncMinute(t0, -1)));
  // Index 2 is deleted before index 0. Deleting 0 first would move client 13 down to index 1, and
  // Delete(2) would then miss it.
  list.Delete(2);
  list.Delete(0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].Window(), 12u);

  list.Add(std::make_unique<TDataClient>(14, "Gadget", std::make_unique<FakeProcess>(true, &ended, 4), 4, 10, t0));
  list.Add(std::make_unique<TDataClient>(15, "Gadget", std::make_unique<FakeProcess>(false, &ended, 5), 5, 11, t0));
  list.Add(std::make_unique<TDataClient>(16, "Panel", nullptr, 6, 12, t0));
  // The gadget's entry goes wherever it stands; the client that asked after it stays.
  list.DeleteProcess(5);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[2].Window(), 16u);
  list.Delete(2);
  // Only a process that still runs is ended; a client without one is only forgotten.
  list.TerminateAll(259);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(ended, std::vector<uint32_t>{4});
}

}  // namespace
}  // namespace app
