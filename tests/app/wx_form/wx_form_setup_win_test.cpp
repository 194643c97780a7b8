// The setup dialog run from the main window: what its OK applies, and what a change fetches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/imagery/imagery_page_win.h"
#include "app/tray/tray_win.h"
#include "base/http_transport.h"
#include "controls/n_button.h"
#include "service/rx_image.h"
#include "win/menus.h"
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

struct TSetupRunSeen {
  int runs = 0;        // how often the setup dialog ran
  bool given = false;  // whether the input was given
};

// The setup button clicked and its dialog OK'd with a new place, the messages pumped for PumpMs.
// Input is given once from inside the program's transport while the window applies the dialog: at
// its first download, or (AtProbe) when the new provider probes its host.
TSetupRunSeen OkSetupWithANewPlace(TWxForm& m, std::function<void()> Input, bool AtProbe, int PumpMs) {
  const std::shared_ptr<base::IHttpTransport> saved = base::DefaultHttpTransport();
  auto transport = std::make_shared<TInputMidDownload>(saved, std::move(Input));
  base::SetDefaultHttpTransport(transport);
  TSetupRunSeen seen;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    ++seen.runs;
    dialog.Model().Flags.LocationModified = true;
    (AtProbe ? transport->ArmedProbe : transport->Armed) = true;
    return mrOk;
  };
  MouseClick(m.iBtnSetup, 8, 8);
  Pump(PumpMs);
  base::SetDefaultHttpTransport(saved);
  app::TSetupRun::SetupRunner = nullptr;
  seen.given = transport->Given;
  return seen;
}

// A setup dialog OK'd with a new place loads the provider again and downloads while the window
// applies it. What the user clicks meanwhile arrives from inside that download: a second setup run,
// a provider or location switch or a language choice waits for no provider it would replace, so
// it is refused.
TEST_F(BrisaUser, ActionsArrivingWhileASetupRunAppliesLeaveTheProviderToIt) {
  struct Case {
    const char* what;
    std::function<void(TWxForm&)> input;
  };
  const Case cases[] = {
      {"the setup button", [](TWxForm& m) { PostMouseClick(m.iBtnSetup, 8, 8); }},
      {"the location caption", [](TWxForm& m) { PostMouseClick(m.glLocation, 4, 4); }},
      {"the tray's setup item", [](TWxForm& m) { m.Tray().mSetup->Click(); }},
      {"the provider button", [](TWxForm& m) { PostMouseClick(m.iBtnService, 8, 8); }},
      {"the next-location button", [](TWxForm& m) { PostMouseClick(m.iBtnNext, 8, 8); }},
      {"the language label", [](TWxForm& m) { PostMouseClick(m.iLanguage, 4, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeededFolders seeded(SeedOptions{.Settings = Seed("")});
    app::TProgram started;
    ASSERT_TRUE(app::StartProgram(started, false));
    TWxForm* const m = started.Main;
    m->Show();
    ASSERT_TRUE(PumpUntil([&] { return m->CurrentDisplays() > 0 && m->ForecastDisplays() > 0; }));
    // A language dialog that opens is cancelled, so that it ends whatever else happens.
    TLater cancelLanguage(600, [] {
      if (HWND dialog = FindVisible(L"TLanguageDlg")) PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    const std::string section = m->Service()->GetSectionName();
    const TSetupRunSeen seen = OkSetupWithANewPlace(
        *m, [&] { c.input(*m); }, false, 800);
    EXPECT_TRUE(seen.given);
    EXPECT_EQ(seen.runs, 1) << "a second setup dialog opened while the first was being applied";
    EXPECT_FALSE(FindVisible(L"TLanguageDlg"));
    ASSERT_NE(m->Service(), nullptr);
    EXPECT_EQ(m->Service()->GetSectionName(), section);
    EXPECT_FALSE(m->SwitchRunning());
  }
}

// A setup dialog OK'd with a new place loads the provider again, and the new one probes its host
// (pumping messages) before its imagery is made: a click on the imagery's refresh button handled
// then finds no imagery component of the provider just replaced, which reads that provider.
TEST_F(BrisaUser, TheImageryOfAReplacedProviderIsGoneBeforeTheNextOneProbes) {
  StartShown();
  ASSERT_NE(main->ImageryPage().ImageryComponent(), nullptr);
  const service::TCustomRxImage* during = main->ImageryPage().ImageryComponent();
  const TSetupRunSeen seen = OkSetupWithANewPlace(
      *main,
      [&] {
        during = main->ImageryPage().ImageryComponent();
        PostMouseClick(main->ImageryPage().iBtnImgRefresh, 4, 4);
      },
      true, 300);
  ASSERT_TRUE(seen.given);
  EXPECT_EQ(during, nullptr);
  ASSERT_NE(main->Service(), nullptr);
  EXPECT_NE(main->ImageryPage().ImageryComponent(), nullptr);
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
