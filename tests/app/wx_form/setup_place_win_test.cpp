// The setup dialog keeps a place whole: a city, ZIP code or provider place picked with the mouse
// gives the station, coordinates, state, county, forecast office and image set of that one place,
// and OK waits while a picked city has no station yet. The national service runs on the shipped
// station, zone and city/ZIP tables; AccuWeather's answers come through the transport seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/setup/wx_setup_dlg_win.h"
#include "base/ini_file.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/utf8_path.h"
#include "controls/g_label.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "service/wx_folders.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"
#include "win/combo_box.h"
#include "win/edit.h"
#include "win/page_control.h"
#include "win/std_controls.h"

namespace {

using testsupport::PumpUntil;

// Clicks entry Row of Box's dropped list as the user does (scrolled into view first).
bool ClickDroppedRow(TComboBox* Box, int Row) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (!Box->DroppedDown() || !GetComboBoxInfo(Box->Handle(), &info)) return false;
  SendMessageW(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(Row), 0);
  // Past the double-click time: a click where the last one landed is a click, not a double click.
  showcase::Pump(static_cast<int>(GetDoubleClickTime()) + 50);
  RECT row{};
  if (SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&row)) == LB_ERR)
    return false;
  MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&row), 2);
  // The list follows the pointer: it comes from elsewhere, as a hand moves it.
  SetCursorPos(row.left + 4, row.top - 60);
  showcase::Pump(100);
  return testsupport::RealClickAt((row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

int IndexStartingWith(TComboBox* Box, const std::string& Prefix) {
  for (int i = 0; i < Box->Items().Count(); ++i)
    if (Box->Items()[i].rfind(Prefix, 0) == 0) return i;
  return -1;
}

// The national service at Springfield, Missouri, with the shipped tables in its program folder.
struct NationalPlace : ::testing::Test {
  void SetUp() override {
    for (const char* file : {"Station.dat", "Zone.dat", "Locarune.dll"}) {
      std::error_code ec;
      std::filesystem::copy_file(base::Utf8Path(testsupport::BuildPath(std::string("program/") + file)),
                                 base::Utf8Path(program.File(file)), ec);
      ASSERT_FALSE(ec) << file << ": " << ec.message();
    }
    service::SetProgramFolder(program.Path());
    service::SetDataFolder(profile.Path());
    ini.SetFileName(profile.File("Brisa.ini"));
    ini.WriteString("Services", "Service0", "The US National Weather Service");
    ini.WriteString("Service0", "Name", "NWS");
    data = std::make_unique<TData>(profile.Path());
    DataModule = data.get();
  }
  void TearDown() override {
    dialog.reset();
    wx.reset();
    DataModule = nullptr;
    service::SetProgramFolder({});
    service::SetDataFolder({});
  }
  void AtSpringfield() {
    for (const auto& [key, value] : {std::pair{"Location", "KSGF"},
                                     {"Latitude", "37.23"},
                                     {"Longitude", "-93.38"},
                                     {"StateCode", "MO"},
                                     {"CountyCode", "Greene"},
                                     {"Site", "sgf"},
                                     {"Radar", "71"}})
      ini.WriteString("Service0", key, value);
  }
  void Open() {
    wx = service::TCustomWxService::CreateUnownedService<nws::TNWxService>(0, &ini);
    dialog = base::MakeUnowned<TWxSetupDlg>();
    dialog->SetService(wx.get());
    dialog->PageChange();
    ASSERT_NE(dialog->CityZip(), nullptr);
    dialog->Show();
    SetForegroundWindow(dialog->Handle());
    showcase::Pump(100);
  }
  // Types Query into the search box and clicks "Search".
  void SearchFor(const std::string& Query) {
    dialog->Search->SetText(Query);
    // The search button as a click (or Enter in the box) reports it.
    PostMessageW(dialog->btnSearch->Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return dialog->Search->Items().Count() > 0 && dialog->Search->Text() != Query; }));
  }
  // Picks the first station of the dropped list of stations with the mouse.
  std::string PickStation(const std::string& Before) {
    // One station is taken at once; several drop their list.
    if (!PumpUntil([&] { return dialog->cbLocations->DroppedDown() || wx->GetLocation() != Before; }))
      return "(no station)";
    if (!dialog->cbLocations->DroppedDown()) return wx->GetLocation();
    base::TStringList* ids = wx->LocationIDs();
    if (!ids || ids->Count() < 2) return "(no list of stations)";
    const std::string before = wx->GetLocation();
    const std::string station = ids->Strings(0);
    if (!ClickDroppedRow(dialog->cbLocations, 0)) return "(no click)";
    PumpUntil([&] { return wx->GetLocation() != before; });
    return station;
  }
  std::string Site() { return ini.ReadString("Service0", "Site", "(none)"); }

  testsupport::ScratchDir program, profile;
  base::TMemIniFile ini;
  std::unique_ptr<TData> data;
  std::unique_ptr<service::TCustomWxService> wx;
  std::unique_ptr<TWxSetupDlg> dialog;
};

// A city search with several results, then a ZIP code of a third state: OK waits for the
// station, and the station, state, county, office and image set all come with the picked place.
TEST_F(NationalPlace, ACityOrZipPickedInAnotherStateBringsItsWholePlace) {
  AtSpringfield();
  Open();
  struct Move {
    const char* query;
    const char* entry;  // the search list's entry the user clicks
    const char *state, *county, *site;
    int radar;  // the image set nearest the new place (the office's own radar, else its state's first)
  } moves[] = {
      {"Denver", "Denver, CO - ", "CO", "Adams", "bou", 24},
      {"98660", "Vancouver, WA - 98660", "WA", "Clark", "pqr", 137},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.query);
    SearchFor(m.query);
    if (dialog->Search->Items().Count() > 1) {
      const int row = IndexStartingWith(dialog->Search, m.entry);
      ASSERT_GE(row, 0);
      // The first result's coordinates are in the fields, but no station of it yet: no OK.
      EXPECT_FALSE(dialog->btnOK->Enabled());
      ASSERT_TRUE(ClickDroppedRow(dialog->Search, row));
      ASSERT_TRUE(PumpUntil([&] { return dialog->Search->Text().rfind(m.entry, 0) == 0; }));
    }
    const std::string before = wx->GetLocation();
    // While the stations around the new place wait for a pick, the old station is no part of it.
    if (PumpUntil([&] { return dialog->cbLocations->DroppedDown(); }, 3000)) {
      EXPECT_FALSE(dialog->btnOK->Enabled()) << "the station is still the last place's: " << before;
    }
    const std::string station = PickStation(before);
    EXPECT_EQ(wx->GetLocation(), station);
    EXPECT_EQ(wx->GetStateCode(), m.state);
    EXPECT_EQ(wx->GetCountyCode(), m.county);
    EXPECT_EQ(Site(), m.site);
    EXPECT_EQ(wx->GetRadar(), m.radar);
    EXPECT_EQ(wx->GetCityName(), dialog->Search->Text());
    EXPECT_TRUE(dialog->btnOK->Enabled());
  }
}

// A profile without a place: the place found by a ZIP code keeps its office, so "No" to the image
// question takes that office's radar (Springfield's), not the state's first (Kansas City's).
TEST_F(NationalPlace, NoToTheImageQuestionOnAFreshProfileTakesTheRadarOfThePlacesOffice) {
  Open();
  SearchFor("65802");
  const std::string station = PickStation("");
  ASSERT_EQ(wx->GetLocation(), station);
  EXPECT_EQ(Site(), "sgf");
  EXPECT_EQ(wx->GetStateCode(), "MO");
  ASSERT_TRUE(dialog->btnOK->Enabled());
  dialog->Hide();
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgCancel);  // "No"
  PostMessageW(dialog->btnOK->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(wx->GetRadar(), 71);  // SGF Springfield
}

// A close with OK's result between the city pick and its station ("Update Now") keeps the last
// whole place, not the new coordinates with the old station.
TEST_F(NationalPlace, UpdateNowBetweenACityAndItsStationKeepsTheLastWholePlace) {
  AtSpringfield();
  Open();
  // The place as the dialog shows it (its opening search takes the station's own coordinates).
  const std::string latitude = wx->GetLatitude(), longitude = wx->GetLongitude();
  SearchFor("Denver");
  ASSERT_NE(wx->GetLatitude(), latitude);
  dialog->Hide();
  dialog->Pages->SetActivePage(dialog->OptionsPage);
  PostMessageW(dialog->btnUpdate->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(wx->GetLocation(), "KSGF");
  EXPECT_EQ(wx->GetLatitude(), latitude);
  EXPECT_EQ(wx->GetLongitude(), longitude);
  EXPECT_EQ(wx->GetStateCode(), "MO");
  EXPECT_EQ(wx->GetCountyCode(), "Greene");
  EXPECT_EQ(Site(), "sgf");
  EXPECT_EQ(wx->GetRadar(), 71);
}

// Opened with nothing touched: the opening search shows the stored station among the stations it
// found, and the stored place stays as it was (coordinates, name), with OK off and a click on it
// closing nothing.
TEST_F(NationalPlace, TheOpeningSearchLeavesTheStoredPlaceAsItWas) {
  AtSpringfield();
  ini.WriteString("Service0", "CityName", "Springfield");
  Open();
  ASSERT_GT(dialog->cbLocations->Items().Count(), 0);
  ASSERT_GE(dialog->cbLocations->ItemIndex(), 0);
  EXPECT_NE(dialog->cbLocations->Text().find("Springfield"), std::string::npos) << dialog->cbLocations->Text();
  EXPECT_EQ(dialog->Latitude->Text(), "37.23");
  EXPECT_EQ(dialog->Longitude->Text(), "-93.38");
  EXPECT_EQ(dialog->CityName->Text(), "Springfield");
  EXPECT_EQ(wx->GetLocation(), "KSGF");
  EXPECT_EQ(wx->GetLongitude(), "-93.38");
  EXPECT_EQ(wx->GetCityName(), "Springfield");
  EXPECT_FALSE(dialog->Flags().Any());
  EXPECT_FALSE(dialog->btnOK->Enabled());
  RECT ok{};
  GetWindowRect(dialog->btnOK->Handle(), &ok);
  ASSERT_TRUE(testsupport::RealClickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
  showcase::Pump(500);
  EXPECT_EQ(dialog->ModalResult(), mrNone);
  wx->SaveSettings();
  EXPECT_EQ(ini.ReadString("Service0", "Longitude", ""), "-93.38");
  EXPECT_EQ(ini.ReadString("Service0", "CityName", ""), "Springfield");
}

// AccuWeather at Winter Park, Colorado, with the state's radar; the user picks Vancouver,
// Washington from the search's list: the state, county and image set follow the pick.
TEST(ProviderPlace, AnAccuWeatherPlaceInAnotherStateTakesItsStateAndItsStatesImages) {
  testsupport::ScratchDir profile;
  service::SetDataFolder(profile.Path());
  TData data(profile.Path());
  DataModule = &data;
  base::TMemIniFile ini;
  ASSERT_TRUE(acu::EnsureServiceSection(&ini));
  ini.WriteString("Services", "Service0", "AccuWeather");
  ini.WriteString("Service0", "XML", "http://acu.test/widget/aplus/");
  for (const auto& [key, value] : {std::pair{"Location", "347805"},
                                   {"CityName", "Winter Park"},
                                   {"Latitude", "39.89"},
                                   {"Longitude", "-105.76"},
                                   {"StateCode", "CO"},
                                   {"CountyCode", "Grand"},
                                   {"Radar", "405"}})
    ini.WriteString("Service0", key, value);
  auto net = std::make_shared<testsupport::TUrlTransport>();
  const std::string feed = testsupport::ReadFileBytes(
      testsupport::TestDataPath("accuweather/accuweather-weather-data-winter-park-co-2015.xml"));
  const std::string found =
      testsupport::ReadFileBytes(testsupport::TestDataPath("accuweather/accuweather-city-find-vancouver-2015.xml"));
  net->rule = [&](const std::string& url) -> std::optional<std::string> {
    // The search for a place's code finds that place alone.
    if (url.find("city-find") != std::string::npos) {
      for (const char* code : {"53286", "331419"}) {
        if (url.find(code) == std::string::npos) continue;
        std::string one = found;
        const size_t line = one.find(std::string("location=\"cityId:") + (code[0] == '5' ? "331419" : "53286"));
        const size_t from = one.rfind("<location", line), to = one.find("/>", line) + 2;
        return one.erase(from, to - from);
      }
      return found;
    }
    // The lookup of the picked place: the feed of Vancouver, Washington.
    if (url.find("weather-data") != std::string::npos && url.find("331419") != std::string::npos)
      return base::ReplaceAll(
          base::ReplaceAll(base::ReplaceAll(feed, "<state>Colorado</state>", "<state>Washington</state>"),
                           "<lat>39.89166</lat>", "<lat>45.63873</lat>"),
          "<lon>-105.7631</lon>", "<lon>-122.6615</lon>");
    return std::nullopt;
  };
  auto wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
  wx->SetTransport(net);
  wx->CheckOnline();
  {
    testsupport::TMsgRecorder boxes;
    auto dialog = base::MakeUnowned<TWxSetupDlg>();
    dialog->SetService(wx.get());
    dialog->Show();
    SetForegroundWindow(dialog->Handle());
    showcase::Pump(100);
    dialog->Search->SetText("vancouver");
    PostMessageW(dialog->btnSearch->Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return dialog->cbLocations->DroppedDown(); }));
    // The place in Canada, whose feed does not come: nothing of it is taken, no coordinates of 0.
    const int canada = IndexStartingWith(dialog->cbLocations, "Vancouver, Canada");
    ASSERT_GE(canada, 0);
    ASSERT_TRUE(ClickDroppedRow(dialog->cbLocations, canada));
    ASSERT_TRUE(PumpUntil([&] { return net->Count("53286") >= 2; }));
    showcase::Pump(100);
    EXPECT_EQ(wx->GetLocation(), "347805");
    EXPECT_EQ(wx->GetLatitude(), "39.89");
    EXPECT_EQ(wx->GetStateCode(), "CO");
    // Then Vancouver, Washington from the same list, although the failed lookup searched again.
    dialog->cbLocations->SetDroppedDown(true);
    const int row = IndexStartingWith(dialog->cbLocations, "Vancouver, Washington");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ClickDroppedRow(dialog->cbLocations, row));
    ASSERT_TRUE(PumpUntil([&] { return wx->GetLocation() != "347805"; }));
    EXPECT_EQ(wx->GetLocation(), "cityId:331419");
    EXPECT_EQ(wx->GetLatitude(), "45.63873");
    EXPECT_EQ(wx->GetCityName(), "Vancouver, Washington");
    EXPECT_EQ(wx->GetStateCode(), "WA");
    EXPECT_EQ(wx->GetCountyCode(), "");  // the service names no county: Grand County's is gone
    EXPECT_EQ(wx->GetRadar(), 446);      // Washington
    EXPECT_TRUE(dialog->btnOK->Enabled());
    dialog->Hide();
  }
  wx.reset();
  DataModule = nullptr;
  service::SetDataFolder({});
}

}  // namespace
