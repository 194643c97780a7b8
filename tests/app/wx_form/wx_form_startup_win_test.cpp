// The start: in the tray when asked, and the splash closed at the first forecast on every path.
#include <gtest/gtest.h>

#include "app/tray/tray_win.h"
#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, MinimizeOnStartupKeepsTheWindowInTheTrayOnlyWhileTheTrayIconIsOn) {
  Start(Seed("Tray=1\r\nMinimize=1\r\n"));
  EXPECT_FALSE(main->ApplicationShown());
  EXPECT_TRUE(main->Tray().TrayIcon->InTray());
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }));
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  // A click on the icon brings it up.
  PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), WM_LBUTTONUP);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(main->Handle()) != FALSE; }, 3000));
  EXPECT_TRUE(main->ApplicationShown());
}

TEST_F(BrisaUser, WithoutTheTrayIconMinimizeOnStartupIsIgnored) {
  Start(Seed("Tray=0\r\nMinimize=1\r\n"));
  EXPECT_TRUE(main->ApplicationShown());
}

TEST_F(BrisaUser, TheSplashClosesAtTheFirstForecastRefreshOnEveryPath) {
  struct Case {
    const char* Name;
    std::string Settings;
  } cases[] = {
      {"recorded weather", Seed("")},
      {"offline host", Seed("", "http://127.0.0.1:9")},
      {"no provider", Seed("", {}, "Nimbus")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    folders.reset();
    folders = std::make_unique<SeededFolders>(SeedOptions{.Settings = c.Settings});
    app::TProgram run;
    ASSERT_TRUE(app::StartProgram(run, true));
    EXPECT_NE(app::Splash(), nullptr);
    // Far below the splash's own 18 seconds.
    EXPECT_TRUE(PumpUntil([] { return app::Splash() == nullptr; }, 6000));
  }
}

// The splash of a start says its lines in the language of the settings once the main window has
// loaded it, while it is still up.
TEST_F(BrisaUser, TheSplashSpeaksTheLanguageOfTheSettings) {
  struct Case {
    const char* code;
    const char* contact;
    const char* notice;
  } cases[] = {
      {"DEU", "Brisa Wetterprogramme", "Wetterdaten von den Anbietern"},
      {"FRA", "Suite m\xC3\xA9t\xC3\xA9o Brisa",
       "Donn\xC3\xA9"
       "es m\xC3\xA9t\xC3\xA9o des fournisseurs"},
      {"ENU", "Brisa weather suite", "Weather data from its providers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    folders.reset();
    folders = std::make_unique<SeededFolders>(
        SeedOptions{.Settings = base::ReplaceAll(Seed(""), "Language=ENU", std::string("Language=") + c.code)});
    app::TProgram run;
    ASSERT_TRUE(app::StartProgram(run, true));
    ASSERT_NE(app::Splash(), nullptr);
    EXPECT_EQ(app::Splash()->Contact->Caption(), c.contact);
    EXPECT_EQ(app::Splash()->Notice->Caption(), c.notice);
    EXPECT_TRUE(PumpUntil([] { return app::Splash() == nullptr; }, 6000));
  }
}

}  // namespace
