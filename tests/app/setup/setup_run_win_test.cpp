// One run of the setup dialog from the main window under Wine, from a seeded program folder: the
// language chosen in the open dialog, what OK applies, a National Weather Service search from the
// dialog through to the weather of the fixture server, and Cancel at the first start of the real
// Brisa.exe.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/common/progress_window_win.h"
#include "app/program/program_win.h"
#include "app/tray/tray_picture_win.h"
#include "app/tray/tray_win.h"
#include "app/current/current_page_win.h"
#include "app/setup/setup_run_win.h"
#include "app/wx_form/wx_settings.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "base/ini_file.h"
#include "base/settings_save.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/balloon_hint.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/progress_dlg.h"
#include "controls/n_label.h"
#include "providers/accuweather/acu_service.h"
#include "providers/nws/nws_service.h"
#include "service/wx_service.h"
#include "tests/app/wx_form/started_program_win.h"
#include "tests/support/seeded_program_win.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/combo_box.h"
#include "win/edit.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/wide.h"
#include "win/page_control.h"
#include "win/std_controls.h"
#include "win/timer.h"
#include "win/tray_icon.h"
#include "win/tree_view.h"

namespace {

using testsupport::PumpUntil;
using testsupport::SeededFolders;

void CopyIntoProgram(const SeededFolders& Folders, const std::string& From, const std::string& To) {
  std::error_code ec;
  std::filesystem::copy_file(base::Utf8Path(testsupport::BuildPath(From)), base::Utf8Path(Folders.program.File(To)),
                             std::filesystem::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << From << ": " << ec.message();
}

// The seed without any location of the provider: the first refresh asks for one.
void ForgetLocation(const SeededFolders& Folders) {
  base::TMemIniFile seed(Folders.program.File("Brisa.ini"));
  for (const char* key : {"Location", "Latitude", "Longitude", "StateCode"}) seed.DeleteKey("Service0", key);
  seed.UpdateFile();
}

class SetupHost : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    app::TSetupRun::SetupRunner = nullptr;
    base::ResetUITexts();
  }
};

TEST_F(SetupHost, TheLanguageChosenInTheDialogTranslatesItAndCancelTakesItBack) {
  SeededFolders folders;
  CopyIntoProgram(folders, "tests/app/lang/Data.TST", "Lang\\Data.TST");
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  base::TMemIniFile& settings = *main->Settings();
  TBalloonHints* hints = main->BalloonHints;
  ASSERT_EQ(TBalloonHints::Instance(), hints);
  hints->Header = "Click here to. . .";

  int opened = 0;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    ++opened;
    EXPECT_EQ(dialog.Text(), "Weather Setup");
    EXPECT_EQ(dialog.btnCancel->Text(), "&Cancel");
    dialog.LanguageChooser = [](const std::string& Current) {
      EXPECT_EQ(Current, "ENU");
      return std::string("DEU");
    };
    dialog.btnLanguage->Click();
    // The provider's language event reached the main window, which translated both windows.
    EXPECT_EQ(dialog.Text(), "Wetter-Einstellungen");
    EXPECT_EQ(dialog.LocationPage->Text(), "Ort");
    EXPECT_EQ(dialog.btnSearch->Text(), "&Suchen    ");
    EXPECT_EQ(dialog.btnCancel->Text(), "&Abbrechen");
    EXPECT_EQ(dialog.SettingControls.at("AlAuto")->Text(), " Automatisch nach Warnungen suchen ");
    // The captions without a control of their own in the language files before: the tree's
    // nodes and the notification sound.
    auto* sound = dynamic_cast<TControl*>(dialog.FindComponent("glNotifySound"));
    EXPECT_EQ(sound ? sound->Caption() : std::string(), "Meldungston:");
    EXPECT_EQ(dialog.TreeNode("tnGeneral")->Text(), "Allgemein");
    EXPECT_EQ(dialog.TreeNode("tnTray")->Text(), "Infobereich");
    EXPECT_EQ(dialog.TreeNode("tnWatches")->Text(), "Vorwarnungen");
    // The translated node still opens its panel.
    dialog.Tree->SetSelected(dialog.TreeNode("tnImagery"));
    EXPECT_TRUE(dialog.WeatherPanels.at("Imagery")->Visible());
    EXPECT_FALSE(dialog.WeatherPanels.at("General")->Visible());
    EXPECT_EQ(main->CurrentTab->Caption(), "Aktuell");
    EXPECT_EQ(main->iLanguage->Caption(), "DEU");
    EXPECT_EQ(base::UIText(base::TUIText::BTN_YES), "Ja");
    EXPECT_EQ(hints->Header, "Hier klicken, um ...");
    // Pictures of the translated pages, to see that the longer texts fit.
    dialog.Show();
    dialog.Pages->SetActivePage(dialog.LocationPage);
    showcase::Pump(200);
    EXPECT_TRUE(showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath("setup_location_deu.png")));
    dialog.Pages->SetActivePage(dialog.WeatherPage);
    dialog.Tree->SetSelected(dialog.TreeNode("tnAdvisories"));
    showcase::Pump(200);
    EXPECT_TRUE(showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath("setup_weather_deu.png")));
    dialog.Pages->SetActivePage(dialog.OptionsPage);
    showcase::Pump(200);
    EXPECT_TRUE(showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath("setup_options_deu.png")));
    dialog.Hide();

    // A file with only a few texts is no translation: nothing changes.
    main->ServiceLanguageChange(nullptr, "TST");
    EXPECT_EQ(dialog.Text(), "Wetter-Einstellungen");
    EXPECT_EQ(dialog.LocationPage->Text(), "Ort");
    EXPECT_EQ(main->CurrentTab->Caption(), "Aktuell");
    EXPECT_EQ(main->iLanguage->Caption(), "DEU");
    EXPECT_EQ(settings.ReadString("Options", "Language", ""), "DEU");
    EXPECT_EQ(base::UIText(base::TUIText::BTN_YES), "Ja");
    return mrOk;
  };
  main->ShowSetup(2);
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(settings.ReadString("Options", "Language", ""), "DEU");

  // The next dialog opens in German; French chosen there is taken back by Cancel.
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    ++opened;
    EXPECT_EQ(dialog.Text(), "Wetter-Einstellungen");
    EXPECT_EQ(dialog.OptionsPage->Text(), "Optionen");
    EXPECT_EQ(dialog.TreeNode("tnAdvisories")->Text(), "Warnungen");
    dialog.LanguageChooser = [](const std::string&) { return std::string("FRA"); };
    dialog.btnLanguage->Click();
    EXPECT_EQ(dialog.Text(), "Configuration m\xC3\xA9t\xC3\xA9o");
    EXPECT_EQ(dialog.TreeNode("tnGeneral")->Text(), "G\xC3\xA9n\xC3\xA9ral");
    EXPECT_EQ(main->CurrentTab->Caption(), "Actuel");
    return mrCancel;
  };
  main->ShowSetup(2);
  ASSERT_EQ(opened, 2);
  EXPECT_EQ(settings.ReadString("Options", "Language", ""), "DEU");
  EXPECT_EQ(main->Service()->GetLanguage(), "DEU");
  EXPECT_EQ(main->CurrentTab->Caption(), "Aktuell");
  EXPECT_EQ(main->iLanguage->Caption(), "DEU");
  EXPECT_EQ(base::UIText(base::TUIText::BTN_NO), "Nein");
  EXPECT_EQ(hints->Header, "Hier klicken, um ...");
  EXPECT_TRUE(boxes.Shown.empty());
}

// A language file that is no translation leaves the window in the English it is built with, and
// after a translation it leaves that translation's texts: the readings shown later are worded as
// the captions around them (the gust row once read "Steady:", the speed "Winds at").
TEST_F(SetupHost, AnUnusableLanguageFileKeepsTheCaptionsTheWindowShows) {
  testsupport::SeedOptions options;
  options.Settings = base::ReplaceAll(testsupport::SeedSettings(options), "Language=ENU", "Language=TST");
  SeededFolders folders(options);
  CopyIntoProgram(folders, "tests/app/lang/Data.TST", "Lang\\Data.TST");
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }));
  // The fixture's wind is calm (no gust), the case whose caption differs.
  ASSERT_EQ(main->CurrentPage().glWindGust->Caption(), "");
  EXPECT_EQ(base::Trim(main->CurrentPage().WindSpeedLabel->Caption()), "Wind Speed");
  EXPECT_EQ(main->CurrentPage().WindGustLabel->Caption(), "Wind Gust:");

  main->ServiceLanguageChange(nullptr, "DEU");
  main->ShowHeldReadings();
  EXPECT_EQ(main->CurrentPage().WindGustLabel->Caption(),
            "Windb\xC3\xB6"
            "e:");
  EXPECT_EQ(main->CurrentPage().glConstellation->Caption(), "Mondzyklus");
  // Each caption of the value column ends before its value begins.
  TBitmap probe(8, 8);
  for (TgLabel* caption :
       {main->CurrentPage().HumidityLabel, main->CurrentPage().DewPointLabel, main->CurrentPage().BarometerLabel,
        main->CurrentPage().PrecipLabel, main->CurrentPage().WindSpeedLabel, main->CurrentPage().WindGustLabel}) {
    probe.Canvas()->Font()->Assign(caption->Font());
    EXPECT_LE(probe.Canvas()->TextWidth(caption->Caption()), caption->Width()) << caption->Caption();
  }
  main->ServiceLanguageChange(nullptr, "TST");
  main->ShowHeldReadings();
  EXPECT_EQ(main->CurrentPage().WindGustLabel->Caption(),
            "Windb\xC3\xB6"
            "e:");
  EXPECT_EQ(main->CurrentTab->Caption(), "Aktuell");
}

TEST_F(SetupHost, OkAppliesTheColoursAndAChangedLocationReloadsAndRefreshesTheProvider) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }));
  // The main window's own balloon hints (the one of the application).
  TBalloonHints* hints = main->BalloonHints;
  ASSERT_EQ(TBalloonHints::Instance(), hints);
  hints->Header = "Weather";
  const int displays = main->CurrentDisplays();

  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    EXPECT_EQ(hints->Header, base::UIText(base::TUIText::CLICK_HINT_HDR));
    EXPECT_EQ(dialog.TempSample->Text(), main->CurrentPage().glTemperature->Caption());
    EXPECT_FALSE(main->CurrentTimer->Enabled());
    EXPECT_EQ(dialog.Location->Text(), "KSGF");
    // The language button asks with the language dialog.
    EXPECT_TRUE(static_cast<bool>(dialog.LanguageChooser));
    // As the user does it once the dialog is on screen.
    dialog.Model().Visible = true;
    dialog.SetColorN(0, 0x203040);
    dialog.SetColorN(2, 0x405060);
    dialog.Location->SetText("KVAY");
    // Nothing is fetched while the dialog is open.
    EXPECT_EQ(main->CurrentDisplays(), displays);
    return mrOk;
  };
  main->ShowSetup(0);
  EXPECT_EQ(hints->Header, "Weather");
  EXPECT_EQ(main->Color(), 0x203040);
  EXPECT_EQ(main->Color2(), 0x405060);
  ASSERT_NE(main->Service(), nullptr);
  EXPECT_EQ(main->Service()->GetLocation(), "KVAY");
  EXPECT_GT(main->CurrentDisplays(), displays);
  EXPECT_TRUE(main->CurrentTimer->Enabled());
  // The options changed, so the settings reached the disk.
  base::TMemIniFile onDisk(folders.ProfileFile());
  EXPECT_EQ(onDisk.ReadString("Service0", "Location", ""), "KVAY");
  EXPECT_EQ(onDisk.ReadInteger("Options", "Color1", 0), 0x203040);
}

// OK after an advisory option, and "Update Now", keep the provider loaded with its readings: the
// page, the header and the forecast the clients get stay. "Update Now" asks the address typed in
// the same dialog; the box shows the built-in address while the file names none.
TEST_F(SetupHost, OkAfterOnlyAnOptionKeepsTheProviderAndUpdateNowAsksTheTypedAddress) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::TStartedProgram brisa;
  ASSERT_TRUE(brisa.Start());
  TWxForm* main = brisa.Main();
  // The check's own box (the test program asks no server) is answered, as the user would; an
  // error box waits for its answer.
  testsupport::TMsgRecorder boxes;
  ASSERT_TRUE(PumpUntil([&] { return main->ForecastDisplays() > 0; }, 15000));
  main->Settings()->WriteString("Options", "URL", "");
  service::TCustomWxService* const provider = main->Service();
  const std::string location = main->glLocation->Caption();
  const std::string visibility = main->CurrentPage().glVisibility->Caption();
  ASSERT_NE(provider->Forecasts(), nullptr);
  const int days = provider->Forecasts()->Count();
  ASSERT_GT(days, 0);
  const std::string typed = testsupport::FixtureUrl("/scratch/typed-update/");

  for (const std::string change : {"AlAnimate", "Update Now"}) {
    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
      dialog.Model().Visible = true;
      if (change == "Update Now") {
        dialog.Pages->SetActivePage(dialog.OptionsPage);
        auto* url = dynamic_cast<TEdit*>(dialog.SettingControls.at("URL"));
        EXPECT_EQ(url->Text(), app::DefaultUpdateBase);
        // The address typed as the keyboard types it, then the button.
        SendMessageW(url->Handle(), EM_SETSEL, 0, -1);
        for (char c : typed) SendMessageW(url->Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
        EXPECT_EQ(url->Text(), typed);
        SendMessageW(dialog.btnUpdate->Handle(), BM_CLICK, 0, 0);
        return dialog.ModalResult();
      }
      dialog.Pages->SetActivePage(dialog.WeatherPage);
      dialog.Tree->SetSelected(dialog.TreeNode("tnAdvisories"));
      auto* check = dynamic_cast<TgCheckLabel*>(dialog.SettingControls.at(change));
      MouseClick(check, 12, check->Height() / 2);
      EXPECT_TRUE(dialog.Flags().AlertsChanged);
      return mrOk;
    };
    main->ShowSetup(0);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(main->Service(), provider) << change;
    EXPECT_EQ(main->glLocation->Caption(), location) << change;
    EXPECT_EQ(main->CurrentPage().glVisibility->Caption(), visibility) << change;
    ASSERT_NE(main->Service()->Forecasts(), nullptr);
    EXPECT_EQ(main->Service()->Forecasts()->Count(), days) << change;
  }
  // The check asked the typed address (the test program has no version resource of its own, so it
  // sends no request: the client's base is what it would ask).
  EXPECT_EQ(main->UpdateClient().UpdateBase(), typed);
}

// The Options page's sample of the tray colour shows the tray icon as the tray shows it: each
// pixel of the icon the main window gave the tray, drawn over the task bar's colour, is the colour
// of its square in the sample on screen (never the bare caption in that colour on the dialog).
TEST_F(SetupHost, TheTrayColourSampleShowsTheTrayIconAsTheTrayDrawsIt) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }));
  ASSERT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");

  struct Case {
    const char* caption;
    int colour;  // [Options] TempColor; -1: none written (the default)
  } cases[] = {{"74\xC2\xB0", -1}, {"74\xC2\xB0", 0x0000FF}, {"105\xC2\xB0", 0x000000}, {"-7\xC2\xB0", 0xFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.caption << " " << c.colour);
    if (c.colour < 0)
      main->Settings()->DeleteKey("Options", "TempColor");
    else
      main->Settings()->WriteInteger("Options", "TempColor", c.colour);
    main->CurrentPage().glTemperature->SetCaption(c.caption);
    main->Tray().UpdateTrayIcon();
    ASSERT_NE(main->Tray().TrayIcon->Icon(), nullptr);
    // The icon as the tray draws it on the task bar.
    TBitmap tray(16, 16);
    tray.SetPixelFormat(TPixelFormat::pf32bit);
    tray.Canvas()->Brush()->SetColor(ColorToRGB(app::TaskbarColor()));
    tray.Canvas()->FillRect({0, 0, 16, 16});
    DrawIconEx(tray.Canvas()->Handle(), 0, 0, main->Tray().TrayIcon->Icon(), 16, 16, 0, nullptr, DI_NORMAL);
    GdiFlush();

    int compared = 0, differing = 0;
    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
      dialog.Show();
      dialog.Pages->SetActivePage(dialog.OptionsPage);
      showcase::Pump(200);
      if (c.colour < 0) {
        EXPECT_TRUE(showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath("setup_options_tray_sample.png")));
      }
      TControl* sample = dialog.TempSample;
      const int w = sample->Width(), h = sample->Height();
      const int scale = std::max(1, std::min(w, h) / 16);
      POINT origin{sample->Left(), sample->Top()};
      ClientToScreen(sample->Parent()->Handle(), &origin);
      HDC screen = GetDC(nullptr);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const COLORREF want = GetPixel(tray.Canvas()->Handle(), x, y);
          const COLORREF got = GetPixel(screen, origin.x + (w - 16 * scale) / 2 + x * scale + scale / 2,
                                        origin.y + (h - 16 * scale) / 2 + y * scale + scale / 2);
          ++compared;
          if (want != got) ++differing;
        }
      ReleaseDC(nullptr, screen);
      dialog.Hide();
      return mrCancel;
    };
    main->ShowSetup(2);
    app::TSetupRun::SetupRunner = nullptr;
    EXPECT_EQ(compared, 256);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(SetupHost, CancelAfterSwitchingTheProviderInTheDialogBringsTheFirstOneBack) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  {
    // The second provider on the fixture server too.
    base::TMemIniFile seed(folders.program.File("Brisa.ini"));
    seed.WriteString("Services", "Service1", "AccuWeather.com");
    seed.WriteString("Service1", "Name", "Acu");
    seed.WriteString("Service1", "httpBase", testsupport::FixtureUrl(""));
    seed.WriteString("Service1", "XML", testsupport::FixtureUrl("/widget/aplus/"));
    seed.WriteString("Service1", "IconHost", testsupport::FixtureUrl("/"));
    seed.UpdateFile();
  }
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_NE(dynamic_cast<nws::TNWxService*>(main->Service()), nullptr);

  int switched = 0;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    EXPECT_EQ(dialog.ServiceList->Items().Count(), 2);
    dialog.ServiceList->SetItemIndex(1);
    SendMessageW(dialog.LocationPage->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(dialog.ServiceList->Handle()));
    // The main window loaded the chosen provider and handed it to the dialog.
    if (dynamic_cast<acu::TAcuService*>(dialog.Service())) ++switched;
    EXPECT_EQ(main->Service(), dialog.Service());
    EXPECT_EQ(main->Settings()->ReadString("Service", "Default", ""), "Service1");
    EXPECT_EQ(dialog.Model().DaysMinimum(), 5);
    return mrCancel;
  };
  main->ShowSetup(0);
  EXPECT_EQ(switched, 1);
  EXPECT_EQ(main->Settings()->ReadString("Service", "Default", ""), "Service0");
  ASSERT_NE(dynamic_cast<nws::TNWxService*>(main->Service()), nullptr);
  EXPECT_EQ(main->Service()->GetLocation(), "KSGF");
}

TEST_F(SetupHost, ANationalWeatherServiceSearchFromTheDialogEndsWithTheWeatherOfTheChosenStation) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  ForgetLocation(folders);
  {
    base::TMemIniFile seed(folders.program.File("Brisa.ini"));
    seed.WriteInteger("Service0", "Radar", 24);
    seed.UpdateFile();
  }
  for (const char* file : {"Station.dat", "Zone.dat", "Locarune.dll"})
    CopyIntoProgram(folders, std::string("program/") + file, file);
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;

  int opened = 0;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    ++opened;
    EXPECT_TRUE(dialog.Location->Text().empty());
    EXPECT_NE(dialog.CityZip(), nullptr);
    dialog.Model().Visible = true;
    // One place for the ZIP code: its coordinates, then the stations around it.
    dialog.Search->SetText("65802");
    dialog.SearchClick();
    EXPECT_EQ(dialog.Search->Text(), "Springfield, MO - 65802");
    EXPECT_EQ(dialog.Latitude->Text(), "37.2117");
    base::TStringList* ids = dialog.Service()->LocationIDs();
    if (!ids) {
      ADD_FAILURE() << "no search results";
      return mrCancel;
    }
    const int station = ids->IndexOf("KSGF");
    EXPECT_GE(station, 0);
    EXPECT_EQ(dialog.cbLocations->Items().Count(), ids->Count());
    dialog.cbLocations->SetItemIndex(station);
    SendMessageW(dialog.LocationPage->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(dialog.cbLocations->Handle()));
    EXPECT_EQ(dialog.Location->Text(), "KSGF");
    EXPECT_TRUE(dialog.Flags().LocationModified);
    EXPECT_TRUE(dialog.CloseQuery());
    return mrOk;
  };
  // The first refresh finds no location and opens the dialog; after OK the refresh runs again.
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_EQ(main->Service()->GetLocation(), "KSGF");
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;
}

TEST_F(SetupHost, CancelUndoesTheStationSearchTheDialogRanAsItOpened) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  for (const char* file : {"Station.dat", "Zone.dat", "Locarune.dll"})
    CopyIntoProgram(folders, std::string("program/") + file, file);
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }));
  base::TMemIniFile& settings = *main->Settings();
  ASSERT_EQ(settings.ReadString("Service0", "Longitude", ""), "-93.38");
  ASSERT_FALSE(settings.ValueExists("Service0", "CityName"));

  // Three dialogs, each cancelled; the one search each runs as it opens finds the station there.
  std::string shown;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    shown = dialog.CityName->Text() + " " + dialog.Longitude->Text();
    return mrCancel;
  };
  for (int i = 0; i < 3; ++i) {
    main->ShowSetup(0);
    EXPECT_EQ(settings.ReadString("Service0", "Longitude", ""), "-93.38") << shown;
    EXPECT_FALSE(settings.ValueExists("Service0", "CityName")) << settings.ReadString("Service0", "CityName", "");
    EXPECT_EQ(settings.ReadString("Service0", "Location", ""), "KSGF");
    EXPECT_EQ(main->Service()->GetLongitude(), "-93.38");
    EXPECT_EQ(main->Service()->GetCityName(), "");
  }
  // What reached the disk is the undone state too.
  base::TMemIniFile onDisk(folders.ProfileFile());
  EXPECT_EQ(onDisk.ReadString("Service0", "Longitude", "-93.38"), "-93.38");
  EXPECT_EQ(onDisk.ReadString("Service0", "CityName", ""), "");
}

// Cancel writes the undone settings back when the dialog changed something; a file another
// program holds open cannot be replaced, and the user is told that the settings were not saved.
TEST_F(SetupHost, ACancelWhoseSettingsCannotBeWrittenSaysSo) {
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  const std::string file = main->Settings()->FileName();
  HANDLE held = INVALID_HANDLE_VALUE;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    // As the user does it once the dialog is on screen.
    dialog.Model().Visible = true;
    dialog.LanguageChooser = [](const std::string&) { return std::string("DEU"); };
    dialog.btnLanguage->Click();
    held = CreateFileW(win::Wide(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return mrCancel;
  };
  main->ShowSetup(0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << "the settings file was not there to hold";
  CloseHandle(held);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  // In the language the cancel went back to, not the one it took back.
  EXPECT_EQ(boxes.Shown[0].Message, "Your settings could not be saved to " + file + ".");
  EXPECT_EQ(main->Settings()->ReadString("Options", "Language", ""), "ENU");
}

// A run that ends by an exception leaves the window as a closed dialog does: no dialog is left
// open for it (the next click opens one), the refresh timers run again, and a middle-sized
// download shows no progress dialog, as it only does while the dialog is open.
TEST_F(SetupHost, ARunEndedByAnExceptionLeavesTheWindowAsAClosedDialogDoes) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  int runs = 0;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg&) -> TModalResult {
    ++runs;
    throw std::runtime_error("the dialog failed");
  };
  EXPECT_THROW(main->ShowSetup(1), std::runtime_error);
  EXPECT_EQ(main->SetupDialog(), nullptr);
  EXPECT_TRUE(main->CurrentTimer->Enabled());
  EXPECT_TRUE(main->ForecastTimer->Enabled());

  SendMessageW(main->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 100000);
  EXPECT_FALSE(app::ProgressDialog()->Visible()) << "the dialog's smaller threshold stayed";
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);

  app::TSetupRun::SetupRunner = [&](TWxSetupDlg&) {
    ++runs;
    return mrCancel;
  };
  main->ShowSetup(1);
  EXPECT_EQ(runs, 2) << "the setup dialog opens again";
}

TEST(SetupHostProgram, CancellingTheSetupAtTheFirstStartEndsBrisa) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  ForgetLocation(folders);
  testsupport::TBrisaProcess brisa(folders);
  ASSERT_TRUE(brisa.Started());
  HWND dialog = brisa.WaitForWindow("TWxSetupDlg");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(testsupport::TitleOf(dialog), "Weather Setup");
  Sleep(500);
  EXPECT_TRUE(showcase::SaveWindow(dialog, testsupport::ShotPath("setup_first_start.png")));
  // A close is a Cancel: nothing is asked (no image question), the program ends.
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(brisa.WaitForExit(), 0);
  base::TMemIniFile profile(brisa.Home() + "\\AppData\\Local\\Brisa\\Brisa.ini");
  EXPECT_EQ(profile.ReadString("Service0", "Location", ""), "");
}

}  // namespace
