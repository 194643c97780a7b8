// The setup dialog's window over a stand-in provider: its window class, filling, a settings check
// label, the Weather page's tree and panels, a provider search and the chosen result's fields, the
// close decision, and pictures of the three pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/setup/setup_model.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "base/event_sounds.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "base/ini_file.h"
#include "base/numbers.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "service/data_module.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/check_list_box.h"
#include "win/combo_box.h"
#include "win/db_lookup_combo_box.h"
#include "win/edit.h"
#include "win/graphics/graphic.h"
#include "win/graphics/picture.h"
#include "win/image.h"
#include "win/list_box.h"
#include "win/page_control.h"
#include "win/std_controls.h"
#include "win/timer.h"
#include "win/tree_view.h"
#include "win/wide.h"

namespace {

// A provider whose location search answers two places without the network.
class TStandInService : public service::TCustomWxService {
public:
  using TCustomWxService::TCustomWxService;
  void SearchLocations(const std::string& Query) override {
    TCustomWxService::SearchLocations(Query);
    Queries.push_back(Query);
    AddLocation("Sterling, VA", "20164");
    AddLocation("Sterling, IL", "61081");
  }
  void GetLocationInfo(const std::string& Query, service::TWxLocationRec& Location) override {
    Location.Code = Query;
    Location.City = Query == "20164" ? "Sterling" : "Sterling Township";
    Location.Latitude = "39.0062";
    Location.Longitude = "-77.86";
    Location.County = "Loudoun";
    Location.State = "VA";
  }
  int32_t GetMaxDays() override { return 7; }
  std::vector<std::string> Queries;
};

struct SetupDlgTest : ::testing::Test {
  void SetUp() override {
    ini.SetFileName(dir.File("Brisa.ini"));
    ini.WriteString("Services", "Service0", "National Weather Service");
    ini.WriteString("Services", "Service1", "Stand-in Weather");
    ini.WriteString("Service1", "Name", "Acu");
    service = service::TCustomWxService::CreateUnownedService<TStandInService>(1, &ini);
    service->SetDescription("Stand-in Weather");
    data = std::make_unique<TData>(dir.Path());
    DataModule = data.get();
    dialog = base::MakeUnowned<TWxSetupDlg>();
  }
  void TearDown() override {
    dialog.reset();
    DataModule = nullptr;
  }
  template <class T>
  T* Setting(const char* key) {
    return dynamic_cast<T*>(dialog->SettingControls.at(key));
  }
  testsupport::ScratchDir dir;
  base::TMemIniFile ini;
  std::unique_ptr<TStandInService> service;
  std::unique_ptr<TStandInService> other;  // another provider the dialog may switch to
  std::unique_ptr<TData> data;
  std::unique_ptr<TWxSetupDlg> dialog;
};

TEST_F(SetupDlgTest, FillsFromTheProviderWithItsWindowClassAndNoChange) {
  dialog->SetService(service.get());
  wchar_t name[64] = {};
  GetClassNameW(dialog->Handle(), name, 64);
  EXPECT_STREQ(name, L"TWxSetupDlg");
  EXPECT_EQ(dialog->ServiceList->ItemIndex(), 1);
  EXPECT_EQ(dialog->ServiceCaption->Text(), " Stand-in Weather");
  // The values in force: the program refreshes every 15 minutes and shows five days without keys.
  EXPECT_EQ(Setting<TEdit>("ccInterval")->Text(), "15");
  EXPECT_EQ(Setting<TEdit>("NumDays")->Text(), "5");
  // The Weather page opens on its first node's panel, not on an empty one.
  EXPECT_EQ(dialog->Tree->Selected(), dialog->Tree->Find("General"));
  EXPECT_TRUE(dialog->WeatherPanels.at("General")->Visible());
  EXPECT_EQ(Setting<TEdit>("fbTransparency")->Text(), "212");
  EXPECT_TRUE(Setting<TgCheckLabel>("AlAuto")->Checked());
  EXPECT_FALSE(Setting<TgCheckLabel>("AlSoundAny")->Enabled());
  EXPECT_FALSE(Setting<TgCheckLabel>("fNotify")->Enabled());  // the "Acu" service has no forecast sound
  EXPECT_FALSE(Setting<TgCheckLabel>("WebImages")->Visible());
  EXPECT_FALSE(dialog->btnOK->Enabled());
  EXPECT_FALSE(dialog->Flags().CurrentChanged || dialog->Flags().ForecastChanged || dialog->Flags().AlertsChanged);
  // Filling wrote the shown values of the text boxes; nothing reached the disk.
  EXPECT_FALSE(base::FileExists(dir.File("Brisa.ini")));
}

TEST_F(SetupDlgTest, CheckingAlSoundWritesItEnablesAlSoundAnyAndOk) {
  dialog->SetService(service.get());
  dialog->Show();
  auto* check = Setting<TgCheckLabel>("AlSound");
  dialog->Pages->SetActivePage(dialog->WeatherPage);
  dialog->Tree->SetSelected(dialog->Tree->Find("Advisories"));
  MouseClick(check, 12, check->Height() / 2);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(ini.ReadString("Wx", "AlSound", ""), "1");
  EXPECT_TRUE(dialog->Flags().AlertsChanged);
  EXPECT_TRUE(Setting<TgCheckLabel>("AlSoundAny")->Enabled());
  EXPECT_TRUE(dialog->btnOK->Enabled());
  // The contact address belongs to the current conditions.
  Setting<TEdit>("email")->SetText("help@example.org");
  EXPECT_EQ(ini.ReadString("Wx", "email", ""), "help@example.org");
  EXPECT_TRUE(dialog->Flags().CurrentChanged);
}

// The same by the keyboard alone: Tab from the tree reaches the panel's drawn check boxes (the
// dialog keeps the focus and frames the box), and Space ticks one as the click does.
TEST_F(SetupDlgTest, TabFromTheTreeReachesAlSoundAndSpaceTicksItAsTheClickDoes) {
  testsupport::TRealKeyboard keyboard;
  auto press = [&](const char* Key) { return keyboard.Press(Key); };
  dialog->SetService(service.get());
  dialog->Show();
  auto* check = Setting<TgCheckLabel>("AlSound");
  dialog->Pages->SetActivePage(dialog->WeatherPage);
  dialog->Tree->SetSelected(dialog->Tree->Find("Advisories"));
  ASSERT_TRUE(keyboard.FocusIn(dialog->Handle(), dialog->Tree->Handle()));
  for (int i = 0; i < 12 && dialog->KeyControl() != check; ++i) ASSERT_TRUE(press("Tab"));
  ASSERT_EQ(dialog->KeyControl(), check);
  ASSERT_TRUE(press("space"));
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(ini.ReadString("Wx", "AlSound", ""), "1");
  EXPECT_TRUE(Setting<TgCheckLabel>("AlSoundAny")->Enabled());
  EXPECT_TRUE(dialog->btnOK->Enabled());
  dialog->Hide();
}

TEST_F(SetupDlgTest, TheTreeShowsOnePanelOrOneEventListAtATime) {
  dialog->SetService(service.get());
  dialog->Show();
  dialog->Pages->SetActivePage(dialog->WeatherPage);
  dialog->Tree->SetSelected(dialog->Tree->Find("Imagery"));
  EXPECT_TRUE(dialog->WeatherPanels.at("Imagery")->Visible());
  EXPECT_FALSE(dialog->WeatherPanels.at("General")->Visible());
  EXPECT_EQ(dialog->WeatherTitle->Text(), "Imagery");  // each panel under its own heading
  dialog->Tree->SetSelected(dialog->Tree->Find("Warnings"));
  EXPECT_EQ(dialog->WeatherTitle->Text(), "Warnings");
  EXPECT_FALSE(dialog->WeatherPanels.at("Imagery")->Visible());
  EXPECT_TRUE(dialog->EventLists[3]->Visible());
  EXPECT_TRUE(dialog->EventLists[3]->Checked(0));
  EXPECT_FALSE(dialog->EventLists[0]->Visible());
}

TEST_F(SetupDlgTest, AProviderSearchFillsTheResultsAndTheChosenOneFillsTheFields) {
  dialog->SetService(service.get());
  dialog->Search->SetText("Sterling");
  dialog->SearchClick();
  ASSERT_EQ(service->Queries.size(), 1u);
  EXPECT_EQ(service->Queries[0], "Sterling");
  ASSERT_EQ(dialog->cbLocations->Items().Count(), 2);
  dialog->cbLocations->SetItemIndex(0);
  SendMessageW(dialog->LocationPage->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(dialog->cbLocations->Handle()));
  EXPECT_EQ(dialog->Location->Text(), "20164");
  EXPECT_EQ(dialog->CityName->Text(), "Sterling");
  EXPECT_EQ(dialog->Longitude->Text(), "-77.8601");
  EXPECT_EQ(service->GetLocation(), "20164");
  EXPECT_EQ(service->GetLongitude(), "-77.8601");
  EXPECT_EQ(service->GetStateCode(), "VA");
  EXPECT_TRUE(dialog->Flags().LocationModified);
}

TEST_F(SetupDlgTest, OnlyOkAsksForAnImageSetAndNoTakesTheSetNearestThePlace) {
  service->SetStateCode("VA");
  dialog->SetService(service.get());
  // Cancel, the window's close and "Update Now", each after a change, as the user closes the
  // dialog: nothing is asked, and the changed file is still written.
  const struct {
    TButton* button;  // none: the window's close
    const wchar_t* interval;
  } closes[] = {{dialog->btnCancel, L"45"}, {nullptr, L"50"}, {dialog->btnUpdate, L"55"}};
  for (const auto& [button, interval] : closes) {
    testsupport::TMsgRecorder boxes;
    Setting<TEdit>("ccInterval")->SetText(win::Utf8(interval));
    if (button == dialog->btnUpdate) dialog->Pages->SetActivePage(dialog->OptionsPage);
    if (button)
      PostMessageW(button->Handle(), BM_CLICK, 0, 0);
    else
      PostMessageW(dialog->Handle(), WM_CLOSE, 0, 0);
    const TModalResult result = dialog->ShowModal();
    EXPECT_EQ(result, button == dialog->btnUpdate ? mrOk : mrCancel);
    EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;
    EXPECT_EQ(base::TMemIniFile(dir.File("Brisa.ini")).ReadString("Wx", "ccInterval", ""), win::Utf8(interval));
  }
  EXPECT_EQ(ini.ReadInteger("Service1", "Radar", 0), 0);

  // OK without an image set asks; "Yes" stays open on the image choice.
  dialog = base::MakeUnowned<TWxSetupDlg>();
  dialog->SetService(service.get());
  dialog->Show();
  Setting<TEdit>("ccInterval")->SetText("60");
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgOk);
  dialog->SetModalResult(mrOk);
  EXPECT_FALSE(dialog->CloseQuery());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, base::UIText(base::TUIText::SETUP_IMAGE));
  EXPECT_EQ(dialog->Pages->ActivePage(), dialog->WeatherPage);
  EXPECT_EQ(dialog->Tree->Selected(), dialog->Tree->Find("Imagery"));

  // "No" closes with the set nearest the place (its state's), not the list's first row.
  ini.WriteInteger("Service1", "Radar", 0);
  boxes.Answer(base::MsgCancel);
  dialog->SetModalResult(mrOk);
  EXPECT_TRUE(dialog->CloseQuery());
  EXPECT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(ini.ReadInteger("Service1", "Radar", 0), 445);  // Virginia
  base::TMemIniFile written(dir.File("Brisa.ini"));
  EXPECT_EQ(written.ReadString("Wx", "ccInterval", ""), "60");
}

TEST_F(SetupDlgTest, TheNationalServiceSearchesCitiesAndZipCodesThroughTheLookupLibraryFirst) {
  ini.WriteString("Service1", "Name", "NWS");
  dialog->SetService(service.get());
  dialog->PageChange();
  ASSERT_NE(dialog->CityZip(), nullptr);

  // Many places: sorted entries of city, state and ZIP; the fields take the first; no provider
  // search yet.
  dialog->Search->SetText("Springfield");
  dialog->SearchClick();
  const auto& items = dialog->Search->Items();
  ASSERT_GT(items.Count(), 10);
  EXPECT_EQ(dialog->Search->Text(), items[0]);
  EXPECT_EQ(dialog->CityName->Text(), items[0]);
  EXPECT_EQ(items[0].rfind("Springfield, ", 0), 0u) << items[0];
  EXPECT_NE(items[0].find(" - "), std::string::npos);
  for (int i = 1; i < items.Count(); ++i) EXPECT_LE(items[i - 1], items[i]);
  std::string lat = dialog->Latitude->Text();
  ASSERT_GT(lat.find('.'), 0u);
  EXPECT_EQ(lat.size() - lat.find('.') - 1, 4u) << lat;
  EXPECT_TRUE(service->Queries.empty());

  // One place: the provider's own search follows with the query, and the place's name replaces
  // the old one in the provider's settings too.
  service->SetCityName("Springfield, MO");
  dialog->Search->SetText("State College");
  dialog->SearchClick();
  ASSERT_EQ(dialog->Search->Items().Count(), 1);
  EXPECT_EQ(dialog->Search->Text(), "State College, PA - 16801");
  ASSERT_EQ(service->Queries.size(), 1u);
  EXPECT_EQ(service->Queries[0], "State College, PA - 16801");
  EXPECT_EQ(dialog->CityName->Text(), "State College, PA - 16801");
  EXPECT_EQ(service->GetCityName(), "State College, PA - 16801");
  EXPECT_EQ(ini.ReadString("Service1", "CityName", ""), "State College, PA - 16801");

  // No place of that name: the dialog says so instead of nothing at all.
  {
    testsupport::TMsgRecorder boxes;
    service->Queries.clear();
    dialog->Search->SetText("Xyzzyville");
    dialog->SearchClick();
    EXPECT_EQ(dialog->Search->Items().Count(), 0);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Message, "No place found for \"Xyzzyville\".");
    EXPECT_EQ(boxes.Shown[0].Caption, base::UIText(base::TUIText::SETUP_LOCATION));
    EXPECT_TRUE(service->Queries.empty());
  }

  // Another provider frees the module again.
  ini.WriteString("Service1", "Name", "Acu");
  dialog->PageChange();
  EXPECT_EQ(dialog->CityZip(), nullptr);
}

// Coordinates as a German user types them ("39,85") are read with the user's separator and stored
// with "."; what is no number stays out of the settings, and OK (or Save Location) says which field
// is wrong and keeps the dialog open on it.
TEST_F(SetupDlgTest, TypedCoordinatesFollowTheUsersSeparatorAndOnlyNumbersAreTaken) {
  base::TFormatSettingsScope formats;
  base::FormatSettings().DecimalSeparator = ',';
  service->SetLatitude("39.0062");
  service->SetLongitude("-77.8601");
  dialog->SetService(service.get());
  dialog->Show();
  dialog->Pages->SetActivePage(dialog->LocationPage);
  // Typed into the box key by key, as the keyboard sends it.
  auto type = [&](TEdit* edit, const std::wstring& text) {
    edit->SetFocus();
    SendMessageW(edit->Handle(), EM_SETSEL, 0, -1);
    SendMessageW(edit->Handle(), WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text) SendMessageW(edit->Handle(), WM_CHAR, c, 0);
  };
  type(dialog->Latitude, L"39,85");
  type(dialog->Longitude, L"-104,67");
  EXPECT_EQ(dialog->Latitude->Text(), "39,85");
  EXPECT_EQ(service->GetLatitude(), "39.85");
  EXPECT_EQ(service->GetLongitude(), "-104.67");
  EXPECT_EQ(ini.ReadString("Service1", "Latitude", ""), "39.85");

  // Not a number, and a latitude no place has: neither reaches the settings, and OK says which.
  const struct {
    TEdit* edit;
    const wchar_t* typed;
    std::string message;
  } bad[] = {{dialog->Latitude, L"39,85x", "The latitude \"39,85x\" is not a number from -90 to 90."},
             {dialog->Latitude, L"91", "The latitude \"91\" is not a number from -90 to 90."},
             {dialog->Longitude, L"abc", "The longitude \"abc\" is not a number from -180 to 180."}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.message);
    testsupport::TMsgRecorder boxes;
    type(c.edit, c.typed);
    // Key by key the box held numbers on the way ("9" before "91"); what does not read as one
    // never reaches the settings.
    const bool latitude = c.edit == dialog->Latitude;
    const std::string stored = ini.ReadString("Service1", latitude ? "Latitude" : "Longitude", "");
    EXPECT_NE(stored, win::Utf8(c.typed));
    EXPECT_TRUE(app::ReadCoordinate(stored, latitude).has_value()) << stored;
    dialog->SetModalResult(mrOk);
    EXPECT_FALSE(dialog->CloseQuery());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Message, c.message);
    EXPECT_EQ(dialog->Pages->ActivePage(), dialog->LocationPage);
    EXPECT_EQ(GetFocus(), c.edit->Handle());
    type(c.edit, c.edit == dialog->Latitude ? L"39,85" : L"-104,67");
  }
  dialog->Hide();
}

TEST_F(SetupDlgTest, ACityPickedWithTheMouseFromTheSearchListTakesItsPlaceAndSearchesItsStations) {
  ini.WriteString("Service1", "Name", "NWS");
  dialog->SetService(service.get());
  dialog->PageChange();
  ASSERT_NE(dialog->CityZip(), nullptr);
  dialog->Show();
  SetForegroundWindow(dialog->Handle());
  showcase::Pump(100);
  // Many places: the list drops down with the first one in the fields.
  dialog->Search->SetText("Springfield");
  dialog->SearchClick();
  ASSERT_TRUE(dialog->Search->DroppedDown());
  const std::string first = dialog->CityName->Text();
  const std::string firstLatitude = dialog->Latitude->Text();
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(dialog->Search->Handle(), &info));
  const int pick = static_cast<int>(SendMessageW(info.hwndList, LB_GETTOPINDEX, 0, 0)) + 4;
  const std::string picked = dialog->Search->Items()[pick];
  ASSERT_NE(picked, first);
  RECT row{};
  ASSERT_NE(SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(pick), reinterpret_cast<LPARAM>(&row)),
            LB_ERR);
  MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&row), 2);
  service->Queries.clear();

  // The user's click, with the notifications in the order the system sends them.
  ASSERT_TRUE(testsupport::RealClickAt((row.left + row.right) / 2, (row.top + row.bottom) / 2));
  const DWORD start = GetTickCount();
  while (service->Queries.empty() && GetTickCount() - start < 10000) showcase::Pump(20);
  EXPECT_FALSE(dialog->Search->DroppedDown());
  EXPECT_EQ(dialog->Search->Text(), picked);
  EXPECT_EQ(dialog->CityName->Text(), picked);
  EXPECT_EQ(service->GetCityName(), picked);
  EXPECT_NE(dialog->Latitude->Text(), firstLatitude);
  EXPECT_EQ(service->GetLatitude(), dialog->Latitude->Text());
  // The station search around the picked place, once.
  ASSERT_EQ(service->Queries.size(), 1u);
  EXPECT_EQ(service->Queries[0], dialog->Latitude->Text() + ", " + dialog->Longitude->Text());
  EXPECT_TRUE(dialog->Flags().LocationModified);
}

// Clicks row Row of Box's list with the real pointer (dropping it first) and waits for the list
// to close.
bool PickWithTheMouse(TCustomComboBox* Box, int Row) {
  if (!testsupport::RealClickListRow(Box->Handle(), Row)) return false;
  const DWORD start = GetTickCount();
  while (Box->DroppedDown() && GetTickCount() - start < 10000) showcase::Pump(20);
  showcase::Pump(100);
  return !Box->DroppedDown();
}

// Every list of the dialog, picked with a real click (under Wine the close-up comes before the
// selection change): the picked entry takes effect, not the one shown before.
TEST_F(SetupDlgTest, EveryListActsOnTheEntryPickedWithTheMouse) {
  std::string error;
  base::TClientDataSet& saved = DataModule->LocationSet;
  if (!saved.Active()) saved.CreateDataSet();
  ASSERT_TRUE(app::SaveLocation(saved, {"O'Fallon", "63366", "St. Charles", "MO", "38.8106", "-90.6998"},
                                dir.File("LocationSet.wxd"), error));
  ASSERT_TRUE(app::SaveLocation(saved, {"Sterling", "20164", "Loudoun", "VA", "39.0062", "-77.4286"},
                                dir.File("LocationSet.wxd"), error));
  dialog->ProgramFolder = dir.Path();
  dialog->SetService(service.get());
  dialog->Show();
  SetForegroundWindow(dialog->Handle());
  showcase::Pump(100);
  std::vector<std::string> played;
  base::TSoundPlayerScope player([&](const std::string& file) { played.push_back(file); });

  // The saved places: the one picked fills the fields and the provider.
  dialog->Saved->SetText("O'Fallon");
  dialog->Saved->SetDroppedDown(true);
  const int sterling = dialog->Saved->Items().IndexOf("Sterling");
  ASSERT_GE(sterling, 0);
  ASSERT_TRUE(PickWithTheMouse(dialog->Saved, sterling));
  EXPECT_EQ(dialog->Saved->Text(), "Sterling");
  EXPECT_EQ(dialog->Location->Text(), "20164");
  EXPECT_EQ(dialog->Latitude->Text(), "39.0062");
  EXPECT_EQ(service->GetStateCode(), "VA");
  EXPECT_EQ(service->GetCountyCode(), "Loudoun");

  // The places a provider search found: the second one's lookup.
  dialog->Search->SetText("Sterling");
  dialog->SearchClick();
  ASSERT_EQ(dialog->cbLocations->Items().Count(), 2);
  ASSERT_TRUE(PickWithTheMouse(dialog->cbLocations, 1));
  EXPECT_EQ(dialog->Location->Text(), "61081");
  EXPECT_EQ(service->GetLocation(), "61081");

  // A sound: written and played once.
  dialog->Pages->SetActivePage(dialog->OptionsPage);
  showcase::Pump(100);
  auto* sound = Setting<TComboBox>("NotifySound");
  sound->SetDroppedDown(true);
  const int beep = sound->Items().IndexOf("New mail");
  ASSERT_GE(beep, 0);
  ASSERT_TRUE(PickWithTheMouse(sound, beep));
  EXPECT_EQ(sound->Text(), "New mail");
  EXPECT_EQ(ini.ReadString("Options", "NotifySound", ""), "*MailBeep*");
  EXPECT_EQ(played, std::vector<std::string>{"MailBeep"});

  // The area filter, then an image set of the filtered list.
  dialog->Pages->SetActivePage(dialog->WeatherPage);
  dialog->Tree->SetSelected(dialog->TreeNode("tnImagery"));
  showcase::Pump(100);
  const int regional = dialog->FilterBox->Items().IndexOf("Regional");
  ASSERT_GE(regional, 0);
  ASSERT_TRUE(PickWithTheMouse(dialog->FilterBox, regional));
  EXPECT_EQ(dialog->FilterBox->Text(), "Regional");
  EXPECT_TRUE(DataModule->ImageSet.Filtered());
  EXPECT_EQ(DataModule->ImageSet.Filter(), DataModule->FilterSet.FieldByName("Filter").AsString());
  ASSERT_GE(dialog->ImageBox->Items().Count(), 2);
  const int set = dialog->ImageBox->ItemIndex() == 1 ? 0 : 1;
  const std::string picked = dialog->ImageBox->Items()[set];
  ASSERT_TRUE(PickWithTheMouse(dialog->ImageBox, set));
  EXPECT_EQ(dialog->ImageBox->Text(), picked);
  EXPECT_EQ(base::IntToStr(ini.ReadInteger("Service1", "Radar", 0)), dialog->ImageBox->KeyValue());

  // The provider: the other one of the list.
  dialog->Pages->SetActivePage(dialog->LocationPage);
  showcase::Pump(100);
  ASSERT_TRUE(PickWithTheMouse(dialog->ServiceList, 0));
  EXPECT_EQ(ini.ReadString("Service", "Default", ""), "Service0");
  EXPECT_TRUE(dialog->Flags().LocationModified);
}

// The Location page's buttons as the user finds them while filling the page: each is enabled only
// while a click on it can act, as OK is (none is left that does nothing): Delete while the saved
// location its box names is the place shown, Save Location while a changed place has a location,
// Search while there is something to search for. Delete then clicked with the real pointer asks and
// deletes.
TEST_F(SetupDlgTest, TheLocationPagesButtonsAreEnabledOnlyWhileAClickCanAct) {
  std::string error;
  base::TClientDataSet& saved = DataModule->LocationSet;
  if (!saved.Active()) saved.CreateDataSet();
  for (const app::TSavedLocation& place :
       {app::TSavedLocation{"O'Fallon", "63366", "St. Charles", "MO", "38.81", "-90.69"},
        app::TSavedLocation{"Sterling", "20164", "Loudoun", "VA", "39.00", "-77.42"}})
    ASSERT_TRUE(app::SaveLocation(saved, place, dir.File("LocationSet.wxd"), error)) << error;
  dialog->SetService(service.get());
  dialog->Show();
  SetForegroundWindow(dialog->Handle());
  showcase::Pump(100);
  // Typed into a box key by key, as the keyboard sends it ("" empties it).
  auto type = [](HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
  };
  auto editOf = [](TComboBox* box) { return FindWindowExW(box->Handle(), nullptr, L"Edit", nullptr); };
  const struct {
    const char* state;
    std::function<void()> input;
    bool search, save, erase;
  } steps[] = {
      {"as the page opens, without a place", [] {}, false, false, false},
      {"a saved location picked",
       [&] {
         dialog->Saved->SetDroppedDown(true);
         const int sterling = dialog->Saved->Items().IndexOf("Sterling");
         ASSERT_GE(sterling, 0);
         ASSERT_TRUE(PickWithTheMouse(dialog->Saved, sterling));
       },
       true, true, true},
      {"another location typed", [&] { type(dialog->Location->Handle(), L"99999"); }, true, true, false},
      {"the location emptied", [&] { type(dialog->Location->Handle(), L""); }, false, false, false},
      {"a place to search for typed", [&] { type(editOf(dialog->Search), L"Sterling"); }, true, false, false},
      {"a saved location's name typed with its location",
       [&] {
         type(editOf(dialog->Saved), L"O'Fallon");
         type(dialog->Location->Handle(), L"63366");
       },
       true, true, true},
      {"a name no location is saved under", [&] { type(editOf(dialog->Saved), L"Nowhere"); }, true, true, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.state);
    step.input();
    EXPECT_EQ(dialog->btnSearch->Enabled(), step.search);
    EXPECT_EQ(dialog->btnSave->Enabled(), step.save);
    EXPECT_EQ(dialog->btnDelete->Enabled(), step.erase);
  }

  type(editOf(dialog->Saved), L"O'Fallon");
  ASSERT_TRUE(dialog->btnDelete->Enabled());
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgOk);
  RECT r;
  GetWindowRect(dialog->btnDelete->Handle(), &r);
  ASSERT_TRUE(testsupport::RealClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  testsupport::PumpUntil([&] { return !boxes.Shown.empty(); }, 10000);
  showcase::Pump(100);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, base::UIText(base::TUIText::SETUP_SITE_DELETE));
  EXPECT_FALSE(app::FindSavedLocation(saved, "O'Fallon"));
  EXPECT_LT(dialog->Saved->Items().IndexOf("O'Fallon"), 0);
  EXPECT_FALSE(dialog->btnDelete->Enabled());
  dialog->Hide();
}

// Without its city and ZIP lookup library, the national service's search by name says why it
// finds nothing, whether the Search button is clicked or Enter is pressed in the search box.
TEST_F(SetupDlgTest, ASearchByNameWithoutTheLookupLibrarySaysWhy) {
  testsupport::ScratchDir folder;  // a program folder that lacks the library
  service::TProgramFolderScope programFolder(folder.Path());
  ini.WriteString("Service1", "Name", "NWS");
  dialog->SetService(service.get());
  dialog->Show();
  SetForegroundWindow(dialog->Handle());
  dialog->Pages->SetActivePage(dialog->LocationPage);
  dialog->PageChange();
  ASSERT_EQ(dialog->CityZip(), nullptr);
  HWND edit = FindWindowExW(dialog->Search->Handle(), nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  const struct {
    const char* way;
    std::function<bool()> input;
  } ways[] = {{"the Search button clicked",
               [&] {
                 RECT r;
                 GetWindowRect(dialog->btnSearch->Handle(), &r);
                 return testsupport::RealClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
               }},
              {"Enter in the search box", [&] {
                 SetFocus(edit);
                 return testsupport::RealKeys("Return");
               }}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : std::wstring(L"Springfield")) SendMessageW(edit, WM_CHAR, c, 0);
    ASSERT_TRUE(dialog->btnSearch->Enabled());
    testsupport::TMsgRecorder boxes;
    ASSERT_TRUE(way.input());
    testsupport::PumpUntil([&] { return !boxes.Shown.empty(); }, 10000);
    showcase::Pump(100);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Message, base::UITextWith(base::TUIText::SETUP_CITYZIP_MISSING, "Locarune.dll"));
    EXPECT_EQ(boxes.Shown[0].Caption, base::UIText(base::TUIText::SETUP_LOCATION));
    EXPECT_TRUE(service->Queries.empty());
  }
  dialog->Hide();
}

// Escape on an open list closes the list only; with the lists closed it is the dialog's Cancel.
TEST_F(SetupDlgTest, EscapeOnAnOpenListClosesTheListAndKeepsTheDialog) {
  // The Escape keys that reached the dialog, counted by their release, the last message of a key
  // press: once it came, what the key does has been done. A list may also close without the key
  // (its window losing the focus for a moment), so the list's closing alone does not say so.
  int released = 0;
  Application().OnMessage = [&](MSG& Msg, bool&) { released += Msg.message == WM_KEYUP && Msg.wParam == VK_ESCAPE; };
  struct TOnMessageScope {
    ~TOnMessageScope() { Application().OnMessage = nullptr; }
  } scope;
  auto waitUntil = [](const auto& Done) { return testsupport::PumpUntil(Done, 10000); };
  // The key goes to the window with the keyboard focus: it is sent once the focus is in Box.
  auto pressEscape = [&](TWinControl* Box) {
    const bool focused = waitUntil([&] {
      const HWND focus = GetFocus();
      return GetForegroundWindow() == dialog->Handle() && (focus == Box->Handle() || IsChild(Box->Handle(), focus));
    });
    const int before = released;
    return focused && testsupport::RealKeys("Escape") && waitUntil([&] { return released > before; });
  };
  dialog->SetService(service.get());
  dialog->Show();
  SetForegroundWindow(dialog->Handle());
  for (TComboBox* box : {dialog->ServiceList, dialog->Saved, dialog->Search}) {
    const std::string shown = box->Text();
    box->SetFocus();
    box->SetDroppedDown(true);
    ASSERT_TRUE(box->DroppedDown());
    ASSERT_TRUE(pressEscape(box)) << box->Text();
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(dialog->ModalResult(), mrNone) << box->Text();
    EXPECT_EQ(box->Text(), shown);
  }
  ASSERT_TRUE(pressEscape(dialog->Search));
  EXPECT_EQ(dialog->ModalResult(), mrCancel);
}

// The searches the dialog runs by itself for a stored place, as it opens and after the user picks
// another provider, fill the list of places found and drop no list: the user's next click is
// theirs. Only the user's own Search drops the list.
TEST_F(SetupDlgTest, OnlyTheUsersOwnSearchDropsAList) {
  service->SetLocation("20164");
  dialog->SetService(service.get());
  dialog->PageChange();  // as the main window runs it before showing the dialog
  ASSERT_EQ(dialog->cbLocations->Items().Count(), 2);
  bool looked = false, dropped = true;
  auto timer = base::MakeUnowned<TTimer>();
  timer->SetInterval(500);
  // Looked at from inside the dialog's modal loop once it is on screen, then closed.
  timer->SetOnTimer([&](TObject*) {
    timer->SetEnabled(false);
    looked = true;
    dropped = dialog->cbLocations->DroppedDown() || dialog->Search->DroppedDown();
    dialog->SetModalResult(mrCancel);
  });
  timer->SetEnabled(true);
  dialog->ShowModal();
  EXPECT_TRUE(looked);
  EXPECT_FALSE(dropped);

  // Another provider picked with the mouse: the dialog searches its stored place, which finds two.
  other = service::TCustomWxService::CreateUnownedService<TStandInService>(0, &ini);
  other->SetLocation("61081");
  dialog->OnServiceChange = [&](TObject*) {
    dialog->SetService(nullptr);
    dialog->SetService(other.get());
  };
  dialog->Show();
  SetForegroundWindow(dialog->Handle());
  showcase::Pump(100);
  // The pointer comes from elsewhere, as a hand moves it, past the double-click time: the click
  // is one of its own, wherever the last test clicked.
  SetCursorPos(0, 0);
  showcase::Pump(static_cast<int>(GetDoubleClickTime()) + 50);
  const bool picked = PickWithTheMouse(dialog->ServiceList, 0);
  if (!picked) dialog->ServiceList->SetDroppedDown(false);
  ASSERT_TRUE(picked);
  ASSERT_EQ(other->Queries.size(), 1u);
  EXPECT_EQ(dialog->cbLocations->Items().Count(), 2);
  EXPECT_FALSE(testsupport::PumpUntil([&] { return dialog->cbLocations->DroppedDown(); }, 1000));
  EXPECT_FALSE(dialog->Search->DroppedDown());

  // The user's own Search.
  dialog->Search->SetText("Sterling");
  PostMessageW(dialog->btnSearch->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(testsupport::PumpUntil([&] { return dialog->cbLocations->DroppedDown(); }, 3000));
}

TEST_F(SetupDlgTest, APickActsOnceWhicheverNotificationComesFirst) {
  ini.WriteString("Service1", "Name", "NWS");
  for (bool closeUpFirst : {true, false}) {
    dialog = base::MakeUnowned<TWxSetupDlg>();
    dialog->SetService(service.get());
    dialog->PageChange();
    ASSERT_NE(dialog->CityZip(), nullptr);
    dialog->Search->SetText("Springfield");
    dialog->SearchClick();
    const HWND box = dialog->Search->Handle();
    const HWND parent = GetParent(box);
    auto notify = [&](WORD code) {
      SendMessageW(parent, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(box));
    };
    notify(CBN_DROPDOWN);
    const std::wstring shown = win::Wide(dialog->Search->Text());
    const std::string picked = dialog->Search->Items()[3];
    service->Queries.clear();
    // The list's selection moves first; the box's text may still be the old one at close-up.
    SendMessageW(box, CB_SETCURSEL, 3, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    SendMessageW(info.hwndItem, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    if (closeUpFirst) {
      notify(CBN_CLOSEUP);
      notify(CBN_SELCHANGE);
    } else {
      notify(CBN_SELCHANGE);
      notify(CBN_CLOSEUP);
    }
    EXPECT_EQ(dialog->CityName->Text(), picked) << closeUpFirst;
    EXPECT_EQ(service->GetCityName(), picked) << closeUpFirst;
    EXPECT_EQ(service->Queries.size(), 1u) << closeUpFirst;
  }
}

TEST_F(SetupDlgTest, HelpWithoutAHelpFileSaysWhichFileIsMissing) {
  dialog->ProgramFolder = dir.Path();
  dialog->SetService(service.get());
  dialog->Show();
  testsupport::TMsgRecorder boxes;
  SendMessageW(dialog->btnHelp->Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "The help file Brisa.chm is not installed.");
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconError);
}

TEST_F(SetupDlgTest, AChosenSoundIsWrittenAndPlayedOnceAndImageEntriesNeedABackgroundOption) {
  dialog->ProgramFolder = dir.Path();
  dialog->SetService(service.get());
  dialog->Show();
  std::vector<std::string> played;
  base::TSoundPlayerScope player([&](const std::string& file) { played.push_back(file); });
  auto* box = Setting<TComboBox>("NotifySound");
  auto choose = [&](const char* name) {
    SendMessageW(GetParent(box->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN),
                 reinterpret_cast<LPARAM>(box->Handle()));
    SendMessageW(box->Handle(), CB_SETCURSEL, static_cast<WPARAM>(box->Items().IndexOf(name)), 0);
    SendMessageW(GetParent(box->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box->Handle()));
  };
  choose("New mail");
  EXPECT_EQ(box->Items().Count(), 14);  // no Sound folder: the system sounds only
  EXPECT_EQ(ini.ReadString("Options", "NotifySound", ""), "*MailBeep*");
  EXPECT_EQ(played, std::vector<std::string>{"MailBeep"});
  EXPECT_TRUE(dialog->btnOK->Enabled());
  choose("New mail");  // the same sound again: nothing written, nothing played
  EXPECT_EQ(played.size(), 1u);

  // With both background-image options off, an image entry disables OK.
  Setting<TgCheckLabel>("fbImage")->SetChecked(false);
  Setting<TgCheckLabel>("trImage")->SetChecked(false);
  dialog->fcImageList->SetItemIndex(1);
  SendMessageW(GetParent(dialog->fcImageList->Handle()), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(dialog->fcImageList->Handle()));
  EXPECT_EQ(ini.ReadString("Options", "ForecastImage", ""), "*FCBACK02");
  EXPECT_FALSE(dialog->btnOK->Enabled());
  EXPECT_FALSE(dialog->Flags().OptionsChanged);
}

TEST_F(SetupDlgTest, TheBackgroundListsShowTheBuiltInPicturesAndFilesOfTheImagesFolder) {
  std::filesystem::create_directories(base::Utf8Path(dir.File("Images")));
  testsupport::WriteFileBytes(dir.File("Images\\sky.png"),
                              testsupport::ReadFileBytes(testsupport::SourcePath("app/art/fcback02.png")));
  testsupport::WriteFileBytes(dir.File("Images\\broken.png"), "not a picture");
  ini.WriteString("Options", "ForecastImage", "*FCBACK03");
  dialog->ProgramFolder = dir.Path();
  dialog->SetService(service.get());
  dialog->Show();
  auto shown = [](TImage* image) {
    TGraphic* g = image->Picture()->Graphic();
    return g ? g->Width() : 0;
  };
  // Choosing the node shows the stored entry; an entry of the list shows itself.
  EXPECT_EQ(shown(dialog->fcPreview), 0);
  dialog->Tree->SetSelected(dialog->Tree->Find("Visual Options"));
  EXPECT_EQ(shown(dialog->fcPreview), 160);
  dialog->Tree->SetSelected(dialog->Tree->Find("Tray Options"));
  EXPECT_EQ(shown(dialog->trPreview), 160);  // no TrayImage: the first built-in picture
  auto click = [&](TListBox* list, const char* entry) {
    list->SetItemIndex(list->Items().IndexOf(entry));
    ASSERT_GE(list->ItemIndex(), 0) << entry;
    SendMessageW(GetParent(list->Handle()), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list->Handle()));
  };
  click(dialog->trImageList, "sky.png");
  EXPECT_EQ(ini.ReadString("Options", "TrayImage", ""), "sky.png");
  EXPECT_EQ(shown(dialog->trPreview), 160);
  click(dialog->trImageList, "broken.png");
  EXPECT_EQ(shown(dialog->trPreview), 0);
  dialog->LoadPreviewImage("notes.txt", dialog->fcPreview);
  EXPECT_EQ(shown(dialog->fcPreview), 0);
  dialog->LoadPreviewImage("*FCBACK09", dialog->fcPreview);
  EXPECT_EQ(shown(dialog->fcPreview), 0);
  dialog->Pages->SetActivePage(dialog->WeatherPage);
  dialog->Tree->SetSelected(dialog->Tree->Find("Visual Options"));
  showcase::Pump(200);
  EXPECT_TRUE(showcase::SaveWindow(dialog->Handle(), testsupport::ShotPath("setup_visual.png")));
}

TEST_F(SetupDlgTest, PicturesOfTheThreePages) {
  dialog->SetService(service.get());
  dialog->Show();
  dialog->Search->SetText("Sterling");
  dialog->SearchClick();
  dialog->cbLocations->SetItemIndex(0);
  SendMessageW(dialog->LocationPage->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(dialog->cbLocations->Handle()));
  showcase::Pump(200);
  EXPECT_TRUE(showcase::SaveWindow(dialog->Handle(), testsupport::ShotPath("setup_location.png")));
  dialog->cbLocations->SetDroppedDown(false);
  dialog->Pages->SetActivePage(dialog->WeatherPage);
  dialog->Tree->SetSelected(dialog->Tree->Find("General"));
  dialog->Tree->Find("Advisories")->Expand();
  showcase::Pump(200);
  EXPECT_TRUE(showcase::SaveWindow(dialog->Handle(), testsupport::ShotPath("setup_weather.png")));
  dialog->Pages->SetActivePage(dialog->OptionsPage);
  showcase::Pump(200);
  for (TgLabel* sample : dialog->ColorSample) EXPECT_GT(sample->Width(), 0);
  EXPECT_TRUE(showcase::SaveWindow(dialog->Handle(), testsupport::ShotPath("setup_options.png")));
}

}  // namespace
