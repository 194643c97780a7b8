// The setup dialog run from the main window: what its OK applies, and what a change fetches.
#include <gtest/gtest.h>

#include "app/tray/tray_win.h"
#include "tests/app/wx_form/brisa_user_win.h"
#include "tests/app/wx_form/place_readings_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, TheTrayOptionAppliesOnOkAndTheInsetFollowsItsProvider) {
  StartShown();
  ASSERT_TRUE(main->Tray().TrayIcon->Active());
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.Show();
    dialog.Pages->SetActivePage(dialog.OptionsPage);
    Pump(100);
    TControl* tray = dialog.SettingControls.at("Tray");
    MouseClick(tray, 12, tray->Height() / 2);
    dialog.Hide();
    return mrOk;
  };
  MouseClick(main->iBtnSetup, 8, 8);
  EXPECT_EQ(main->Settings()->ReadString("Options", "Tray", ""), "0");
  EXPECT_FALSE(main->Tray().TrayIcon->Active());

  // The inset timer: a provider that is not available hides the inset, and it comes back.
  ASSERT_TRUE(main->CurrentPage().nInset->Visible());
  main->InsetTimer->SetInterval(20);
  main->Service()->SetAvailable(false);
  EXPECT_TRUE(PumpUntil([&] { return !main->CurrentPage().nInset->Visible(); }, 2000));
  main->Service()->SetAvailable(true);
  EXPECT_TRUE(PumpUntil([&] { return main->CurrentPage().nInset->Visible(); }, 2000));

  // The provider loaded again for the same place keeps the inset; one for another place (as a
  // location change in the setup dialog loads it) starts without the old place's forecast.
  // The recorded answers carry no worded forecast for this place: the inset gets its words here.
  ASSERT_GT(main->ForecastDisplays(), 0);
  main->CurrentPage().glDetail->SetCaption("Tonight: Clear, with a low around 66.");
  const std::string old = main->CurrentPage().glDetail->Caption();
  main->LoadService();
  EXPECT_EQ(main->CurrentPage().glDetail->Caption(), old);
  const std::string section = main->Service()->GetSectionName();
  main->Settings()->WriteString(section, "Location", "KUNV");
  main->Settings()->WriteString(section, "Latitude", "40.85");
  main->Settings()->WriteString(section, "Longitude", "-77.85");
  main->LoadService();
  EXPECT_NE(main->CurrentPage().glDetail->Caption(), old);
}

using namespace placereadings;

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
  ASSERT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  const size_t mark = testsupport::FixtureServerLog().size();
  MouseClick(main->CurrentPage().Scale, 3, 10);
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "23\xC2\xB0");
  EXPECT_EQ(Served(mark, "GET /tag/nws-units/data/current_obs/KSGF.xml"), 1);
}

}  // namespace
