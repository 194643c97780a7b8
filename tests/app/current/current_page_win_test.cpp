// The current-conditions page in the main window under Wine: values never received read as not
// available, and a change of location or provider clears the old place's values until the new
// place's arrive.
#include <gtest/gtest.h>

#include "app/advisories/advisory_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/strings.h"
#include "tests/app/wx_form/brisa_user_win.h"
#include "tests/app/wx_form/place_readings_win.h"
#include "win/memo.h"
#include "win/std_controls.h"

namespace {

using namespace brisauser;

// Each case starts the program afresh with its own settings, and the metric case adds Scale=1 to
// the Wx section. Both cases hold the same reading: (69.1 − 32) × 5/9 ≈ 20.6 and (74 − 32) × 5/9 ≈
// 23.3, shown as 23. The captions are compared exactly, so the trailing blank after the imperial
// "F" counts.
TEST_F(BrisaUser, InMetricUnitsTheDewPointReadsInCelsiusLikeTheOtherTemperatures) {
  struct Case {
    const char* Name;
    const char* Wx;
    const char* Temperature;
    const char* DewPoint;
  } cases[] = {
      {"imperial", "", "74\xC2\xB0", "69.1 F "},
      {"metric", "[Wx]\r\nScale=1\r\n", "23\xC2\xB0", "20.6 C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The last case's folders are released before the next are seeded, so each program reads only
    // its own settings.
    folders.reset();
    folders = std::make_unique<SeededFolders>(SeedOptions{.Settings = Seed("") + c.Wx});
    app::TProgram run;
    ASSERT_TRUE(app::StartProgram(run, false));
    TWxForm* shown = run.Main;
    shown->Show();
    // The captions are read only after at least one current-conditions display has happened.
    ASSERT_TRUE(PumpUntil([&] { return shown->CurrentDisplays() > 0; }));
    EXPECT_EQ(shown->CurrentPage().glTemperature->Caption(), c.Temperature);
    EXPECT_EQ(shown->CurrentPage().glDewPoint->Caption(), c.DewPoint);
  }
}

TEST_F(BrisaUser, AForecastFigureNotReceivedReadsNotAvailableOnItsTile) {
  // The seeded settings must give seven forecast items, which the asserts below check before any
  // tile is looked at.
  Start(Seed("") + "[Wx]\r\nPeriods=24\r\nNumDays=7\r\n");
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  // The recorded by-day forecast has no low for its seventh day (a nil value).
  const service::TForecasts* forecasts = main->Service()->Forecasts();
  ASSERT_NE(forecasts, nullptr);
  ASSERT_EQ(forecasts->Count(), 7);
  // The seventh item has no low at all. Its tile must read N/A, while its high and the first
  // tile's low show figures. This shows the tile tells a missing value from a zero.
  ASSERT_FALSE(forecasts->Items(6)->Low.has_value());
  // dynamic_cast gives null if control 6 is not a day tile, and the next assert stops the test
  // before that null is used.
  auto* last = dynamic_cast<TDayControl*>(main->CurrentPage().nForecasts->Controls(6));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Low(), "Low: N/A");
  EXPECT_EQ(last->High(), "High: 83\xC2\xB0");
  auto* first = dynamic_cast<TDayControl*>(main->CurrentPage().nForecasts->Controls(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Low(), "Low: 69\xC2\xB0");
}

using namespace placereadings;

// With the offline seed nothing is received. The display count stays 0, no forecast tiles exist,
// every value reads not available, and the barometer must not show a zero formatted as inches.
TEST_F(PlaceReadings, AnOfflineFirstStartShowsNothingAsZero) {
  SeededFolders folders(Offline());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  // Both refreshes are called directly, so the checks run right after they return rather than on a
  // timer.
  main->RefreshCurrent();
  main->RefreshForecast();
  EXPECT_EQ(main->CurrentDisplays(), 0);
  ExpectNotAvailable(main, "offline start");
  EXPECT_EQ(main->CurrentPage().TileCount(), 0);
  EXPECT_NE(main->CurrentPage().glBarometer->Caption(), "00.00 in.");
  main->Show();
  // The predicate is never true, so this only handles messages for 300 ms, letting the window
  // paint before the screenshot.
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_offline_start.png")));
}

// Before any observation names the place (offline here), the header names the stored one.
TEST_F(PlaceReadings, TheHeaderNamesTheStoredPlaceUntilAnObservationNamesIt) {
  testsupport::SeedOptions seed = Offline();
  // A CityName line is put in front of the stored Location entry. With no observation, the header
  // must take its text from that line.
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
  // A port of 0 means the fixture server is not up. The test stops with that message rather than
  // failing later on missing data.
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  ASSERT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  ASSERT_GT(main->CurrentPage().TileCount(), 0);

  // A failed refresh of the same place keeps what was received for it.
  main->Settings()->WriteString("Service0", "httpBase", kDeadHost);
  // With the base pointed at kDeadHost this refresh fails. Temperature and humidity must still
  // hold the values received before, and then the working host is put back.
  main->RefreshCurrent();
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_EQ(main->CurrentPage().glHumidity->Caption(), "85%");
  main->Settings()->WriteString("Service0", "httpBase", testsupport::FixtureHost());

  // Moved to Denver, whose weather the server does not have.
  const int displays = main->CurrentDisplays();
  // The runner gets the setup dialog, fills in the new station and coordinates, and returns mrOk,
  // as a user accepting the dialog would.
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.Model().Visible = true;
    dialog.Location->SetText("KDEN");
    dialog.Latitude->SetText("39.85");
    dialog.Longitude->SetText("-104.66");
    return mrOk;
  };
  main->ShowSetup(0);
  EXPECT_EQ(main->Service()->GetLocation(), "KDEN");
  EXPECT_EQ(main->CurrentDisplays(), displays) << "the server has no weather for the new place";
  // The latitude caption takes the new coordinates even though no weather came. ExpectNotAvailable
  // then checks that none of the old place's values remain.
  EXPECT_NE(main->glLatitude->Caption().find("39.85"), std::string::npos) << main->glLatitude->Caption();
  ExpectNotAvailable(main, "after the location change");
  main->Show();
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_failed_location_change.png")));

  // Back at the first place its weather arrives again.
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.Model().Visible = true;
    dialog.Location->SetText("KSGF");
    dialog.Latitude->SetText("37.23");
    dialog.Longitude->SetText("-93.38");
    return mrOk;
  };
  // Moving back to a place the server has data for brings the temperature back. So the values are
  // cleared because of the failed place, not for good.
  main->ShowSetup(0);
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
}

// A move to a place whose forecast, observation and alerts do not come, the hosts not answering:
// the last place's tiles, values and advisories go. In the setup dialog the language is
// switched after the move, so the last place's readings are shown again before the dialog closes.
TEST_F(PlaceReadings, AMoveWhoseForecastFailsLeavesNoneOfTheLastPlacesForecast) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  const struct {
    const char* how;
    bool dialog;  // the setup dialog, else the next-location button
  } moves[] = {{"the setup dialog", true}, {"the next-location button", false}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.how);
    // Each move gets fresh folders. The build's Station.dat is copied into the program folder, and
    // the next-location case expects the move to land on KUNV.
    SeededFolders folders(testsupport::LiveSeed());
    testsupport::WriteFileBytes(folders.program.File("Station.dat"),
                                testsupport::ReadFileBytes(testsupport::BuildPath("program/Station.dat")));
    testsupport::TMsgRecorder boxes;
    app::TProgram program;
    TWxForm* main = StartShown(program);
    ASSERT_NE(main, nullptr);
    ASSERT_GT(main->CurrentPage().TileCount(), 0);
    // Alerts are fetched and waited for first, so there is a flood warning and a nonzero level for
    // the move to clear.
    main->RefreshAlerts();
    ASSERT_TRUE(PumpUntil([&] { return main->AlertDisplays() > 0; }));
    ASSERT_TRUE(main->Advisories().HasList()) << "the live set's flood warning";
    ASSERT_GT(main->Advisories().AlertLevel(), 0);
    // The user is back on the weather page when the move is made.
    main->Pages().RequestPage(app::TPage::Current);
    // All three hosts are dead, so the observation, forecast and alerts for the new place all
    // fail.
    for (const char* host : {"httpBase", "ForecastHost", "AlertsHost"})
      main->Settings()->WriteString("Service0", host, kDeadHost);
    // If the forecast count is the same after the move, no forecast was displayed for the new
    // place.
    const int forecasts = main->ForecastDisplays();
    if (m.dialog) {
      app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
        dialog.Model().Visible = true;
        dialog.Location->SetText("KSGF");
        dialog.Latitude->SetText("37.5");
        dialog.Longitude->SetText("-93.5");
        // The language is switched after the fields are set. The checks below then show that the
        // redraw does not bring back the last place's tiles or values once the dialog closes.
        dialog.LanguageChooser = [](const std::string&) { return std::string("DEU"); };
        dialog.btnLanguage->Click();
        return mrOk;
      };
      main->ShowSetup(0);
      EXPECT_NE(main->glLatitude->Caption().find("37.5"), std::string::npos) << main->glLatitude->Caption();
    } else {
      // The click lands 5 pixels into the next-location button, as a user's would.
      MouseClick(main->iBtnNext, 5, 5);
      EXPECT_EQ(main->Service()->GetLocation(), "KUNV");
    }
    EXPECT_EQ(main->ForecastDisplays(), forecasts) << "the forecast host does not answer";
    EXPECT_EQ(main->CurrentPage().TileCount(), 0) << "the last place's forecast tiles";
    EXPECT_FALSE(main->Advisories().HasList()) << "the last place's advisories";
    EXPECT_EQ(main->Advisories().AlertLevel(), 0) << "the level the clients hear";
    // The text is upper-cased first, so the flood wording is found whatever its case.
    EXPECT_EQ(base::UpperCase(main->Advisories().mAdvisory->Text()).find("FLOOD"), std::string::npos);
    ExpectNotAvailable(main, m.how);
    // The runner captures this loop's locals, so it is cleared before the next pass or test.
    app::TSetupRun::SetupRunner = nullptr;
  }
}

TEST_F(PlaceReadings, AnotherProviderWhoseRefreshFailsShowsNoneOfTheFirstOnesValues) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  // Service1 gets the dead host for both of its addresses, while the start still uses the working
  // Service0.
  SeedAccuWeather(folders, kDeadHost, std::string(kDeadHost) + "/widget/aplus/");
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  ASSERT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  ASSERT_GT(main->CurrentPage().TileCount(), 0);
  // "Next service", as the user clicks it.
  MouseClick(main->iBtnService, 5, 5);
  EXPECT_EQ(main->Settings()->ReadString("Service", "Default", ""), "Service1");
  EXPECT_NE(main->glService->Caption().find("AccuWeather"), std::string::npos) << main->glService->Caption();
  ExpectNotAvailable(main, "after the provider change");
  EXPECT_EQ(main->CurrentPage().TileCount(), 0) << "the first provider's forecast tiles";
}

}  // namespace
