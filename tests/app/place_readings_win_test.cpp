// Readings belong to a place, in the main window under Wine: values never received read as not
// available, a change of location or provider clears the old place's values until the new place's
// arrive, and a failed refresh of the same place keeps them; a switch of provider or of units
// fetches each document once, and the feels-like line says which way it feels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/current_page.h"
#include "app/program_win.h"
#include "app/wx_form_win.h"
#include "app/wx_setup_dlg_win.h"
#include "base/ini_file.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_scroll_box.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/box_picture_win.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/edit.h"
#include "win/std_controls.h"

namespace {

using testsupport::PumpUntil;
using testsupport::SeededFolders;

constexpr const char* kNA = "N/A";

// A host where nothing answers (the discard port is closed on the test bed).
constexpr const char* kDeadHost = "http://127.0.0.1:9";

// The seed of the fixture server's weather with every address on the dead host.
testsupport::SeedOptions Offline() {
  testsupport::SeedOptions o;
  o.Settings = base::ReplaceAll(testsupport::SeedSettings(), testsupport::FixtureHost(), kDeadHost);
  return o;
}

class PlaceReadings : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    TWxForm::SetupRunner = nullptr;
    base::ResetUITexts();
  }
};

// AccuWeather as the second provider of the seeded settings, for Winter Park, on Host.
void SeedAccuWeather(SeededFolders& Folders, const std::string& Host, const std::string& Xml) {
  base::TMemIniFile seed(Folders.program.File("Brisa.ini"));
  seed.WriteString("Services", "Service1", "AccuWeather.com");
  seed.WriteString("Service1", "Name", "Acu");
  seed.WriteString("Service1", "httpBase", Host + "/");
  seed.WriteString("Service1", "XML", Xml);
  seed.WriteString("Service1", "IconHost", Host + "/");
  seed.WriteString("Service1", "Location", "347805");
  seed.UpdateFile();
}

// The program started and shown, its first refresh of both kinds done (nullptr when it did not
// come to that).
TWxForm* StartShown(app::TProgram& Program) {
  if (!app::StartProgram(Program, false)) return nullptr;
  TWxForm* main = Program.Main;
  main->Show();
  const bool shown = PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; });
  return shown ? main : nullptr;
}

// The page's values of the current conditions, each of which must read as not available.
void ExpectNotAvailable(TWxForm* main, const char* when) {
  for (TgLabel* value : {main->glTemperature, main->glWeather, main->glHumidity, main->glDewPoint, main->glBarometer,
                         main->glPrecipAmount, main->glWindSpeed, main->glSunRise, main->glSunDown})
    EXPECT_EQ(value->Caption(), kNA) << when << ": " << value->Name();
  EXPECT_NE(main->glHeatIndex->Caption().find(kNA), std::string::npos) << when << ": " << main->glHeatIndex->Caption();
  EXPECT_NE(main->glVisibility->Caption().find(kNA), std::string::npos) << when;
  EXPECT_EQ(main->glWindGust->Caption(), "") << when;
}

TEST_F(PlaceReadings, AnOfflineFirstStartShowsNothingAsZero) {
  SeededFolders folders(Offline());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  main->RefreshCurrent();
  main->RefreshForecast();
  EXPECT_EQ(main->CurrentDisplays(), 0);
  ExpectNotAvailable(main, "offline start");
  EXPECT_EQ(main->TileCount(), 0);
  EXPECT_NE(main->glBarometer->Caption(), "00.00 in.");
  main->Show();
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_offline_start.png")));
}

// Before any observation names the place (offline here), the header names the stored one.
TEST_F(PlaceReadings, TheHeaderNamesTheStoredPlaceUntilAnObservationNamesIt) {
  testsupport::SeedOptions seed = Offline();
  seed.Settings = base::ReplaceAll(seed.Settings, "Location=KSGF", "CityName=Springfield, MO\r\nLocation=KSGF");
  SeededFolders folders(seed);
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  main->RefreshCurrent();
  EXPECT_EQ(main->CurrentDisplays(), 0);
  EXPECT_EQ(base::Trim(main->glLocation->Caption()), "For Springfield, MO");
}

TEST_F(PlaceReadings, ALocationChangeWhoseRefreshFailsShowsTheNewPlaceWithoutTheOldValues) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  ASSERT_EQ(main->glTemperature->Caption(), "74\xC2\xB0");
  ASSERT_GT(main->TileCount(), 0);

  // A failed refresh of the same place keeps what was received for it.
  main->Settings()->WriteString("Service0", "httpBase", kDeadHost);
  main->RefreshCurrent();
  EXPECT_EQ(main->glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_EQ(main->glHumidity->Caption(), "85%");
  main->Settings()->WriteString("Service0", "httpBase", testsupport::FixtureHost());

  // Moved to Denver, whose weather the server does not have.
  const int displays = main->CurrentDisplays();
  TWxForm::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.Model().Visible = true;
    dialog.Location->SetText("KDEN");
    dialog.Latitude->SetText("39.85");
    dialog.Longitude->SetText("-104.66");
    return mrOk;
  };
  main->ShowSetup(0);
  EXPECT_EQ(main->Service()->GetLocation(), "KDEN");
  EXPECT_EQ(main->CurrentDisplays(), displays) << "the server has no weather for the new place";
  EXPECT_NE(main->glLatitude->Caption().find("39.85"), std::string::npos) << main->glLatitude->Caption();
  ExpectNotAvailable(main, "after the location change");
  main->Show();
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_failed_location_change.png")));

  // Back at the first place its weather arrives again.
  TWxForm::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.Model().Visible = true;
    dialog.Location->SetText("KSGF");
    dialog.Latitude->SetText("37.23");
    dialog.Longitude->SetText("-93.38");
    return mrOk;
  };
  main->ShowSetup(0);
  EXPECT_EQ(main->glTemperature->Caption(), "74\xC2\xB0");
}

TEST_F(PlaceReadings, AnotherProviderWhoseRefreshFailsShowsNoneOfTheFirstOnesValues) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  SeedAccuWeather(folders, kDeadHost, std::string(kDeadHost) + "/widget/aplus/");
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  ASSERT_EQ(main->glTemperature->Caption(), "74\xC2\xB0");
  ASSERT_GT(main->TileCount(), 0);
  // "Next service", as the user clicks it.
  MouseClick(main->iBtnService, 5, 5);
  EXPECT_EQ(main->Settings()->ReadString("Service", "Default", ""), "Service1");
  EXPECT_NE(main->glService->Caption().find("AccuWeather"), std::string::npos) << main->glService->Caption();
  ExpectNotAvailable(main, "after the provider change");
  EXPECT_EQ(main->TileCount(), 0) << "the first provider's forecast tiles";
}

// A move to a place whose forecast (and observation) do not come, the host not answering: the
// last place's tiles and values go. In the setup dialog the language is
// switched after the move, so the last place's readings are shown again before the dialog closes.
TEST_F(PlaceReadings, AMoveWhoseForecastFailsLeavesNoneOfTheLastPlacesForecast) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  const struct {
    const char* how;
    bool dialog;  // the setup dialog, else the next-location button
  } moves[] = {{"the setup dialog", true}, {"the next-location button", false}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.how);
    SeededFolders folders(testsupport::LiveSeed());
    testsupport::WriteFileBytes(folders.program.File("Station.dat"),
                                testsupport::ReadFileBytes(testsupport::BuildPath("program/Station.dat")));
    testsupport::TMsgRecorder boxes;
    app::TProgram program;
    TWxForm* main = StartShown(program);
    ASSERT_NE(main, nullptr);
    ASSERT_GT(main->TileCount(), 0);
    for (const char* host : {"httpBase", "ForecastHost"}) main->Settings()->WriteString("Service0", host, kDeadHost);
    const int forecasts = main->ForecastDisplays();
    if (m.dialog) {
      TWxForm::SetupRunner = [&](TWxSetupDlg& dialog) {
        dialog.Model().Visible = true;
        dialog.Location->SetText("KSGF");
        dialog.Latitude->SetText("37.5");
        dialog.Longitude->SetText("-93.5");
        dialog.LanguageChooser = [](const std::string&) { return std::string("DEU"); };
        dialog.btnLanguage->Click();
        return mrOk;
      };
      main->ShowSetup(0);
      EXPECT_NE(main->glLatitude->Caption().find("37.5"), std::string::npos) << main->glLatitude->Caption();
    } else {
      MouseClick(main->iBtnNext, 5, 5);
      EXPECT_EQ(main->Service()->GetLocation(), "KUNV");
    }
    EXPECT_EQ(main->ForecastDisplays(), forecasts) << "the forecast host does not answer";
    EXPECT_EQ(main->TileCount(), 0) << "the last place's forecast tiles";
    ExpectNotAvailable(main, m.how);
    TWxForm::SetupRunner = nullptr;
  }
}

// How often the fixture server answered a request whose line holds Part since Mark.
int Served(size_t Mark, const std::string& Part) {
  const std::string log = testsupport::FixtureServerLog();
  int count = 0;
  for (size_t at = log.find(Part, std::min(Mark, log.size())); at != std::string::npos; at = log.find(Part, at + 1))
    ++count;
  return count;
}

// "Next service" to AccuWeather, as the user clicks it: its feed (which holds the current
// conditions and the forecast both) and its alert page come once each. The addresses carry a tag
// of their own, so that only this test's requests are counted.
TEST_F(PlaceReadings, SwitchingToAccuWeatherFetchesItsFeedAndAlertPageOnce) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  const std::string tagged = testsupport::FixtureHost() + "/tag/acu-switch";
  SeededFolders folders;
  SeedAccuWeather(folders, tagged, tagged + "/watch/widget/aplus/");
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = StartShown(program);
  ASSERT_NE(main, nullptr);
  const size_t mark = testsupport::FixtureServerLog().size();
  MouseClick(main->iBtnService, 5, 5);
  PumpUntil([] { return false; }, 300);
  ASSERT_NE(main->glService->Caption().find("AccuWeather"), std::string::npos) << main->glService->Caption();
  ASSERT_EQ(main->glTemperature->Caption(), "26\xC2\xB0");
  EXPECT_EQ(Served(mark, "GET /tag/acu-switch/watch/widget/aplus/weather-data.asp"), 1);
  EXPECT_EQ(Served(mark, "GET /tag/acu-switch/alias/m/storm.aspx"), 1);
  // The feed's RealFeel equals its temperature at 26 degrees: no heat index.
  EXPECT_EQ(main->glHeatIndex->Caption(), "Feels Like 26\xC2\xB0");
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_acu_feels_like.png")));
}

// A click on the temperature scale shows the readings in the other units: the observation is
// fetched once for it.
TEST_F(PlaceReadings, AChangeOfUnitsFetchesTheObservationOnce) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::SeedOptions options;
  options.Settings = base::ReplaceAll(testsupport::SeedSettings(), "httpBase=" + testsupport::FixtureHost(),
                                      "httpBase=" + testsupport::FixtureHost() + "/tag/nws-units");
  SeededFolders folders(options);
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = StartShown(program);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->glTemperature->Caption(), "74\xC2\xB0");
  const size_t mark = testsupport::FixtureServerLog().size();
  MouseClick(main->Scale, 3, 10);
  EXPECT_EQ(main->glTemperature->Caption(), "23\xC2\xB0");
  EXPECT_EQ(Served(mark, "GET /tag/nws-units/data/current_obs/KSGF.xml"), 1);
}

TEST_F(PlaceReadings, TheHelpButtonWithoutAHelpFileSaysWhichFileIsMissing) {
  SeededFolders folders(Offline());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  boxes.Shown.clear();
  MouseClick(main->iBtnHelp, 5, 5);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  // Not a program that failed: a file that is not there.
  EXPECT_EQ(boxes.Shown[0].Message, "The help file Brisa.chm is not installed.");
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconError);
}

// The next-location button moves to a saved place as a whole: its state and county, its station's
// office, and an image set of that place instead of the last place's radar.
TEST_F(PlaceReadings, TheNextLocationButtonTakesTheSavedPlaceWhole) {
  testsupport::SeedOptions seed = Offline();
  seed.Settings =
      base::ReplaceAll(seed.Settings, "StateCode=MO", "StateCode=MO\r\nCountyCode=Greene\r\nSite=sgf\r\nRadar=71");
  SeededFolders folders(seed);
  testsupport::WriteFileBytes(folders.program.File("Station.dat"),
                              testsupport::ReadFileBytes(testsupport::BuildPath("program/Station.dat")));
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  base::TMemIniFile& settings = *main->Settings();
  auto radarState = [&] {
    base::TClientDataSet& images = DataModule->ImageSet;
    const bool filtered = images.Filtered();
    images.SetFiltered(false);
    const std::string state = images.Locate("Key", base::TFieldValue{settings.ReadInteger("Service0", "Radar", 0)})
                                  ? images.FieldByName("State").AsString()
                                  : std::string("(none)");
    images.SetFiltered(filtered);
    return state;
  };
  ASSERT_EQ(radarState(), "MO");
  // The module's saved place of this service: State College, Pennsylvania (station KUNV).
  MouseClick(main->iBtnNext, 5, 5);
  EXPECT_EQ(main->Service()->GetLocation(), "KUNV");
  EXPECT_EQ(settings.ReadString("Service0", "StateCode", ""), "PA");
  EXPECT_EQ(settings.ReadString("Service0", "CountyCode", ""), "Centre");
  EXPECT_EQ(settings.ReadString("Service0", "Site", ""), "ctp");
  EXPECT_EQ(radarState(), "PA");
}

// The help the program ships: a compiled help file beside it, with its pages.
TEST(ProgramHelp, TheProgramFolderHoldsTheCompiledHelpFile) {
  const std::string help = testsupport::ReadFileBytes(testsupport::BuildPath("program/Brisa.chm"));
  ASSERT_GT(help.size(), 4u);
  EXPECT_EQ(help.substr(0, 4), "ITSF");
  for (const char* page : {"/index.html", "/setup.html", "/advisories.html"})
    EXPECT_NE(help.find(page), std::string::npos) << page;
}

using testsupport::TBoxPicture;

TEST_F(PlaceReadings, PicturesOfTheFailureMessages) {
  SeededFolders folders(Offline());
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  main->Show();
  {
    TBoxPicture picture("brisa_help_missing.png");
    MouseClick(main->iBtnHelp, 5, 5);
    EXPECT_TRUE(TBoxPicture::Saved);
  }
  {
    TBoxPicture picture("brisa_update_unreachable.png");
    main->CheckForUpdate(false);
    EXPECT_TRUE(TBoxPicture::Saved);
  }
  {
    // A long address: broken only where a line is full, never with a blank put into it.
    TBoxPicture picture("brisa_history_unreadable.png");
    main->ShowHistoryPage("http://127.0.0.1:9/data/obhistory/KSGF.html");
    EXPECT_TRUE(TBoxPicture::Saved);
  }
}

}  // namespace
