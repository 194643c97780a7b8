// The real Brisa.exe on the recorded weather, driven from this process as a user drives it: the
// first start and its splash, the tabs, the keys, the close question, a start in the tray, an
// offline start, a language switch and back. Screenshots of what it shows land in <build>/e2e/.
#include <gtest/gtest.h>

#include <string>

#include "base/ini_file.h"
#include "base/strings.h"
#include "tests/app/e2e/brisa_driver_win.h"
#include "tests/support/real_input.h"
#include "win/wide.h"

namespace {

using e2e::TBrisaDriver;
using e2e::TUtility;
namespace field = service::gadget_field;

// The seed settings with more [Options] lines, or with the provider's hosts moved to Host. Its
// state has advisories in the recorded answers.
std::string Seed(const std::string& Options = "", const std::string& Host = {}, const std::string& Provider = "NWS") {
  std::string seed = testsupport::SeedSettings({.Provider = Provider, .StateCode = "AK"});
  seed = base::ReplaceAll(seed, "[Options]\r\n", "[Options]\r\nTray=1\r\n" + Options);
  if (!Host.empty()) seed = base::ReplaceAll(seed, testsupport::FixtureHost(), Host);
  return seed;
}

// The recorded AccuWeather feed of Winter Park, Colorado, as the only provider.
std::string AcuSeed(const std::string& Wx = "") {
  const std::string host = testsupport::FixtureHost();
  return "[Options]\r\nLanguage=ENU\r\nTray=1\r\n" + Wx +
         "[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=AccuWeather\r\n"
         "[Service0]\r\nName=Acu\r\nhttpBase=" +
         host + "/\r\nXML=" + host + "/widget/aplus/\r\nIconHost=" + host +
         "/\r\nLocation=347805\r\nLatitude=39.89\r\nLongitude=-105.76\r\n";
}

std::string Title(HWND Wnd) {
  wchar_t text[128] = {};
  GetWindowTextW(Wnd, text, 128);
  return win::Utf8(text);
}

class BrisaAsAUser : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running"; }
  // Started and showing the recorded weather.
  static bool Ready(TBrisaDriver& Brisa) {
    return Brisa.Start() && Brisa.WaitFor([&] { return Brisa.Field(field::TemperatureText) == "74\xC2\xB0"; }, 15000);
  }
};

TEST_F(BrisaAsAUser, TheFirstStartShowsTheRecordedWeatherAndTheTabsThatCanBeShown) {
  TBrisaDriver brisa(Seed());
  ASSERT_TRUE(Ready(brisa));
  ASSERT_TRUE(brisa.WaitFor([&] { return brisa.MainVisible(); }));
  // The splash goes with the first forecast refresh.
  EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm"); }, 8000));
  EXPECT_EQ(Title(brisa.Main()), "Brisa");
  EXPECT_EQ(brisa.Field(field::LocationText).find("For Springfield"), 0u) << brisa.Field(field::LocationText);
  EXPECT_EQ(brisa.ShownPage(), 0) << brisa.Describe();
  EXPECT_TRUE(brisa.Shot("current", brisa.Main()));

  // No radar chosen: the imagery tab is off and its page cannot be shown.
  brisa.ClickTab(1);
  EXPECT_EQ(brisa.ShownPage(), 0) << brisa.Describe();
  // No alert list yet (the first refresh does not ask for one): the advisory tab asks for it and
  // shows its page.
  brisa.ClickTab(2);
  EXPECT_TRUE(brisa.WaitFor([&] { return brisa.ShownPage() == 2; }, 4000)) << brisa.Describe();
  EXPECT_TRUE(brisa.Shot("advisories", brisa.Main()));
  brisa.ClickTab(0);
  EXPECT_TRUE(brisa.WaitFor([&] { return brisa.ShownPage() == 0; }, 4000)) << brisa.Describe();
  // The refresh button on the current page refreshes the advisories too; their page shows again.
  brisa.ClickUtility(TUtility::Refresh);
  brisa.ClickTab(2);
  EXPECT_TRUE(brisa.WaitFor([&] { return brisa.ShownPage() == 2; }, 4000)) << brisa.Describe();
  brisa.ClickTab(0);
  EXPECT_TRUE(brisa.WaitFor([&] { return brisa.ShownPage() == 0; }, 4000)) << brisa.Describe();

  brisa.CloseCommand();
  EXPECT_EQ(brisa.WaitForExit(), 0);
}

TEST_F(BrisaAsAUser, MinimizeOnStartupStartsInTheTrayAndTheIconBringsItUp) {
  TBrisaDriver brisa(Seed("Minimize=1\r\n"));
  ASSERT_TRUE(Ready(brisa));
  EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm"); }, 8000));
  // The start-up's own steps are done once its thread answers; the window was never shown at any
  // look since the start, not only at the last one.
  ASSERT_TRUE(brisa.Sync());
  EXPECT_FALSE(brisa.MainEverShown());
  EXPECT_FALSE(brisa.MainVisible());
  EXPECT_NE(brisa.Window(L"TTrayIconWindow", false), nullptr);
  brisa.Tray(WM_LBUTTONUP);
  EXPECT_TRUE(brisa.WaitFor([&] { return brisa.MainVisible(); }, 3000));
  EXPECT_TRUE(brisa.MainEverShown());
  brisa.CloseCommand();
  EXPECT_EQ(brisa.WaitForExit(), 0);
}

// A second start on the same profile runs no second Brisa: it brings the running one's window up
// (here out of the tray) and ends, leaving one main window and one tray icon.
TEST_F(BrisaAsAUser, ASecondStartOnTheSameProfileBringsTheFirstUpAndEnds) {
  TBrisaDriver brisa(Seed("Minimize=1\r\n"));
  ASSERT_TRUE(Ready(brisa));
  EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm"); }, 8000));
  // The start-up's own steps are done: the window stays in the tray.
  ASSERT_TRUE(brisa.Sync());
  ASSERT_FALSE(brisa.MainVisible());
  testsupport::TBrisaProcess second(brisa.Folders());
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.WaitForExit(15000), 0);
  EXPECT_TRUE(brisa.WaitFor([&] { return brisa.MainVisible(); }, 5000));
  int mainWindows = 0;
  EnumWindows(
      [](HWND Wnd, LPARAM Count) -> BOOL {
        if (testsupport::ClassOf(Wnd) == "TWxForm") ++*reinterpret_cast<int*>(Count);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&mainWindows));
  EXPECT_EQ(mainWindows, 1);
  brisa.CloseCommand();
  EXPECT_EQ(brisa.WaitForExit(), 0);
}

TEST_F(BrisaAsAUser, AnOfflineStartClosesTheSplashAtOnce) {
  TBrisaDriver brisa(Seed("", "http://127.0.0.1:9"));
  ASSERT_TRUE(brisa.Start());
  ASSERT_TRUE(brisa.WaitFor([&] { return brisa.MainVisible(); }));
  // Far below the splash's own 18 seconds.
  EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm"); }, 6000));
  EXPECT_TRUE(brisa.Shot("offline", brisa.Main()));
  brisa.CloseCommand();
  EXPECT_EQ(brisa.WaitForExit(), 0);
}

TEST_F(BrisaAsAUser, F10ShowsTheLicenceAndAltF4AsksBeforeItEnds) {
  TBrisaDriver brisa(Seed());
  ASSERT_TRUE(Ready(brisa));
  ASSERT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm"); }, 8000));
  ASSERT_TRUE(brisa.MainVisible());

  brisa.Key(VK_F10);
  // The program folder has no agreement document: a box says so, then the built-in text shows.
  HWND box = nullptr;
  if (brisa.WaitFor([&] { return (box = brisa.Window(L"TMsgDialog")) != nullptr; }, 3000))
    brisa.PressButton(box, L"&Ok");
  HWND licence = nullptr;
  EXPECT_TRUE(brisa.WaitFor([&] { return (licence = brisa.Window(L"TLicenseDlg")) != nullptr; }, 3000));
  if (licence) {
    EXPECT_TRUE(brisa.Shot("licence"));
    // The reading viewer closes on the Escape key, wherever its focus is.
    brisa.WaitFor([&] { return GetForegroundWindow() == licence; }, 3000);
    EXPECT_TRUE(testsupport::RealKeys("Escape"));
    EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TLicenseDlg"); }, 3000));
  }

  // Alt+F4 asks; Yes minimises to the tray. The focus comes back to the window a moment after
  // the dialog went: the key is sent once it is there, as a user's key would reach it.
  ASSERT_TRUE(brisa.WaitFor([&] { return brisa.FocusInMain(); }, 5000));
  brisa.Key(VK_F4, true);
  HWND question = nullptr;
  ASSERT_TRUE(brisa.WaitFor([&] { return (question = brisa.Window(L"TMsgDialog")) != nullptr; }, 5000));
  EXPECT_EQ(Title(question), "Brisa Interface");
  EXPECT_TRUE(brisa.Shot("close_question"));
  EXPECT_TRUE(brisa.PressButton(question, L"Yes"));
  EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.MainVisible(); }, 2000));
  EXPECT_EQ(brisa.WaitForExit(300), -1);
  // Back from the tray; Alt+F4 and No end the program.
  brisa.Tray(WM_LBUTTONUP);
  ASSERT_TRUE(brisa.WaitFor([&] { return brisa.MainVisible(); }, 3000));
  ASSERT_TRUE(brisa.WaitFor([&] { return brisa.FocusInMain(); }, 5000));
  brisa.Key(VK_F4, true);
  question = nullptr;
  ASSERT_TRUE(brisa.WaitFor([&] { return (question = brisa.Window(L"TMsgDialog")) != nullptr; }, 5000));
  EXPECT_TRUE(brisa.PressButton(question, L"No"));
  EXPECT_EQ(brisa.WaitForExit(), 0);
}

TEST_F(BrisaAsAUser, ALanguageSwitchAndBackTranslatesTheShownValuesAtOnce) {
  TBrisaDriver brisa(Seed());
  ASSERT_TRUE(Ready(brisa));
  ASSERT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm"); }, 8000));
  const std::string feelsLike = brisa.Field(field::FeelsLikeText);
  ASSERT_FALSE(feelsLike.empty());

  auto choose = [&](int Row) {
    brisa.ClickUtility(TUtility::Language);
    HWND dialog = nullptr;
    if (!brisa.WaitFor([&] { return (dialog = brisa.Window(L"TLanguageDlg")) != nullptr; }, 3000)) return false;
    HWND list = FindWindowExW(dialog, nullptr, nullptr, nullptr);
    for (HWND w = list; w; w = FindWindowExW(dialog, w, nullptr, nullptr)) {
      wchar_t name[64] = {};
      GetClassNameW(w, name, 64);
      if (std::wstring(name).find(L"ListBox") != std::wstring::npos) list = w;
    }
    brisa.Click(list, 60, Row * 20 + 10);
    brisa.PressButton(dialog, L"&OK");
    return brisa.WaitFor([&] { return !brisa.Window(L"TLanguageDlg"); }, 3000);
  };
  ASSERT_TRUE(choose(0));  // Deutsch
  // At once: no refresh is needed for the page to be complete.
  const std::string location = brisa.Field(field::LocationText);
  EXPECT_EQ(location.find("F\xC3\xBCr Springfield"), 0u) << location;
  EXPECT_EQ(location.find("%s"), std::string::npos) << location;
  const std::string translated = brisa.Field(field::FeelsLikeText);
  EXPECT_NE(translated, feelsLike);
  EXPECT_NE(translated.find("74"), std::string::npos) << translated;
  EXPECT_NE(brisa.Field(field::VisibilityText).find("10"), std::string::npos) << brisa.Field(field::VisibilityText);
  EXPECT_TRUE(brisa.Shot("language_deu", brisa.Main()));

  ASSERT_TRUE(choose(1));  // English
  EXPECT_EQ(brisa.Field(field::LocationText).find("For Springfield"), 0u) << brisa.Field(field::LocationText);
  EXPECT_EQ(brisa.Field(field::FeelsLikeText), feelsLike);
  EXPECT_TRUE(brisa.Shot("language_enu", brisa.Main()));
  brisa.CloseCommand();
  EXPECT_EQ(brisa.WaitForExit(), 0);
  base::TMemIniFile settings(brisa.ProfileSettings());
  EXPECT_EQ(settings.ReadString("Options", "Language", ""), "ENU");
}

TEST_F(BrisaAsAUser, TheLanguageChosenAtTheFirstStartIsTheOneShownAndKept) {
  // No language in the settings: the first start asks for one.
  TBrisaDriver brisa(base::ReplaceAll(Seed(), "Language=ENU\r\n", ""));
  ASSERT_TRUE(brisa.Launch());
  HWND dialog = nullptr;
  ASSERT_TRUE(brisa.WaitFor([&] { return (dialog = brisa.Window(L"TLanguageDlg")) != nullptr; }, 20000));
  HWND list = nullptr;
  for (HWND w = FindWindowExW(dialog, nullptr, nullptr, nullptr); w; w = FindWindowExW(dialog, w, nullptr, nullptr)) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (std::wstring(name).find(L"ListBox") != std::wstring::npos) list = w;
  }
  ASSERT_NE(list, nullptr);
  // Deutsch, the first row, and OK, as the user clicks them.
  ASSERT_TRUE(brisa.RealClick(list, 60, 10));
  ASSERT_TRUE(brisa.WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 0; }, 5000));
  ASSERT_TRUE(brisa.RealClickChild(dialog, L"&OK"));
  ASSERT_TRUE(brisa.WaitForMain());
  ASSERT_TRUE(brisa.WaitFor([&] { return brisa.Field(field::TemperatureText) == "74\xC2\xB0"; }, 20000));
  const std::string location = brisa.Field(field::LocationText);
  EXPECT_EQ(location.find("F\xC3\xBCr Springfield"), 0u) << location;
  EXPECT_TRUE(brisa.Shot("first_start_deu", brisa.Main()));
  brisa.CloseCommand();
  EXPECT_EQ(brisa.WaitForExit(), 0);
  // The choice outlives the end of the program, for the program and its provider alike.
  base::TMemIniFile settings(brisa.ProfileSettings());
  EXPECT_EQ(settings.ReadString("Options", "Language", ""), "DEU");
  EXPECT_EQ(settings.ReadString("Service0", "Language", "DEU"), "DEU");
}

// Each provider fills the page from its own recorded answers; the recorded National Weather
// Service answer shows in both unit systems. (The recorded AccuWeather answer is in Fahrenheit and
// miles, as the service sends it when asked for those units.)
TEST_F(BrisaAsAUser, BothProvidersShowTheirOwnPlaceAndValuesInBothUnits) {
  struct Case {
    const char* Name;
    std::string Settings;
    const char* Place;        // in the location header
    const char* Temperature;  // as the header shows it
    service::TGadgetTextField UnitField;
    const char* Unit;  // in that field
  };
  const std::string metric = "[Wx]\r\nScale=1\r\nSpeed=1\r\n";
  const Case cases[] = {
      {"nws_imperial", Seed(), "Springfield", "74\xC2\xB0", field::VisibilityText, "mi"},
      {"nws_metric", base::ReplaceAll(Seed(), "[Service]\r\n", metric + "[Service]\r\n"), "Springfield", "23\xC2\xB0",
       field::VisibilityText, "km"},
      {"acu_imperial", AcuSeed(), "Winter Park", "26\xC2\xB0", field::WindText, "mph"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBrisaDriver brisa(c.Settings);
    ASSERT_TRUE(brisa.Start());
    EXPECT_TRUE(brisa.WaitFor([&] { return brisa.Field(field::TemperatureText) == c.Temperature; }, 15000))
        << brisa.Field(field::TemperatureText);
    EXPECT_NE(brisa.Field(field::LocationText).find(c.Place), std::string::npos) << brisa.Field(field::LocationText);
    EXPECT_NE(brisa.Field(c.UnitField).find(c.Unit), std::string::npos) << brisa.Field(c.UnitField);
    brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm") && brisa.MainVisible(); }, 8000);
    EXPECT_TRUE(brisa.Shot(c.Name, brisa.Main()));
    brisa.CloseCommand();
    EXPECT_EQ(brisa.WaitForExit(), 0);
  }
}

}  // namespace
