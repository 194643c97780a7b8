// Brisa as a user drives it, in this process under Wine: the start in the tray, the splash on
// every path, the about box, the keys wherever the focus is, Alt+F4, the tabs and the status bar,
// a language change and back, the setup dialog's tray and inset steps, the weather notice and the
// print button. Every action goes in as the messages a click or a key produces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/advisory.h"
#include "app/day_control_win.h"
#include "app/language_dlg_win.h"
#include "app/program_win.h"
#include "app/splash_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form_win.h"
#include "app/wx_setup_dlg_win.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_list_box.h"
#include "controls/n_scroll_box.h"
#include "controls/popup.h"
#include "service/wx_service.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"
#include "win/memo.h"
#include "win/page_control.h"
#include "win/timer.h"
#include "win/tray_icon.h"
#include "win/wide.h"
#include "win/std_controls.h"

namespace {

using testsupport::PumpUntil;
using testsupport::SeededFolders;
using testsupport::SeedOptions;

// The seed with more [Options] lines, or with every host of the provider moved to Host. Its
// state has advisories in the recorded answers.
std::string Seed(const std::string& Options, const std::string& Host = {}, const std::string& Provider = "NWS") {
  std::string seed = testsupport::SeedSettings({.Provider = Provider, .StateCode = "AK"});
  seed = base::ReplaceAll(seed, "[Options]\r\n", "[Options]\r\n" + Options);
  if (!Host.empty()) seed = base::ReplaceAll(seed, testsupport::FixtureHost(), Host);
  return seed;
}

void Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}

// The visible top-level windows of this thread with that class.
std::vector<HWND> VisibleOf(const wchar_t* ClassName) {
  struct Search {
    const wchar_t* name;
    std::vector<HWND> found;
  } search{ClassName, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND Wnd, LPARAM Param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(Param);
        wchar_t name[64] = {};
        GetClassNameW(Wnd, name, 64);
        if (IsWindowVisible(Wnd) && wcscmp(name, s->name) == 0) s->found.push_back(Wnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindVisible(const wchar_t* ClassName) {
  std::vector<HWND> found = VisibleOf(ClassName);
  return found.empty() ? nullptr : found.back();
}

// The about boxes shown (the splash is the same window class).
std::vector<HWND> AboutBoxes() {
  std::vector<HWND> boxes;
  for (HWND w : VisibleOf(L"TSplashForm"))
    if (!app::Splash() || !app::Splash()->HandleAllocated() || w != app::Splash()->Handle()) boxes.push_back(w);
  return boxes;
}

// Runs Work from a timer once the message loop of a modal window runs.
class TLater {
public:
  TLater(int Ms, std::function<void()> Work) : FWork(std::move(Work)) {
    FTimer.SetInterval(static_cast<unsigned>(Ms));
    FTimer.SetOnTimer([this](base::TObject*) {
      FTimer.SetEnabled(false);
      FWork();
    });
    FTimer.SetEnabled(true);
  }

private:
  TTimer FTimer{nullptr};
  std::function<void()> FWork;
};

// Brisa started from a seeded folder, its first refresh done.
class BrisaUser : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    TWxForm::HelpOpener = nullptr;
    TWxForm::SetupRunner = nullptr;
    base::ResetUITexts();
  }
  void Start(const std::string& Settings = Seed(""), bool Splash = false) {
    ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
    folders = std::make_unique<SeededFolders>(SeedOptions{.Settings = Settings});
    ASSERT_TRUE(app::StartProgram(program, Splash));
    main = program.Main;
  }
  void StartShown() {
    Start();
    main->Show();
    ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  }
  std::vector<std::string> RecordHelp() {
    testsupport::WriteFileBytes(folders->program.File("Brisa.chm"), "help");
    TWxForm::HelpOpener = [this](const std::string& File) { helpOpened.push_back(File); };
    return {};
  }

  testsupport::TMsgRecorder boxes;
  std::unique_ptr<SeededFolders> folders;
  app::TProgram program;
  TWxForm* main = nullptr;
  std::vector<std::string> helpOpened;
};

// --- start-up ---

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

// --- the about box ---

TEST_F(BrisaUser, TheAboutBoxNeverOpensOverTheSplashOrTwiceAndItsHelpButtonOpensTheHelp) {
  Start(Seed(""), true);
  RecordHelp();
  ASSERT_NE(app::Splash(), nullptr);
  // Over the splash: nothing opens (a box that did is closed again by a key).
  int overSplash = 0;
  TLater closeStray(500, [&] {
    overSplash = static_cast<int>(AboutBoxes().size());
    for (HWND w : AboutBoxes()) PostMessageW(w, WM_KEYDOWN, 'A', 0);
  });
  MouseClick(main->iBtnAbout, 8, 8);
  Pump(700);
  EXPECT_EQ(overSplash, 0);
  ASSERT_TRUE(PumpUntil([] { return app::Splash() == nullptr; }));

  int duringFirst = 0, afterSecondClick = 0;
  TLater second(300, [&] {
    duringFirst = static_cast<int>(AboutBoxes().size());
    MouseClick(main->iBtnAbout, 8, 8);
    afterSecondClick = static_cast<int>(AboutBoxes().size());
    // The help button, as a click on the about box.
    auto* about = dynamic_cast<TSplashForm*>(TWinControl::FromHandle(FindVisible(L"TSplashForm")));
    if (about) MouseClick(about->btnHelp, 16, 16);
  });
  MouseClick(main->iBtnAbout, 8, 8);
  EXPECT_EQ(duringFirst, 1);
  EXPECT_EQ(afterSecondClick, 1);
  EXPECT_TRUE(AboutBoxes().empty());
  ASSERT_EQ(helpOpened.size(), 1u);
  EXPECT_EQ(helpOpened[0], folders->program.File("Brisa.chm"));
}

// --- keys wherever the focus is ---

TEST_F(BrisaUser, F10ShowsTheLicenceAndF1TheHelpFromAnyControl) {
  StartShown();
  RecordHelp();
  // The licence is closed as soon as it shows (its modal loop runs the watch).
  bool licence = false;
  TTimer watch{nullptr};
  watch.SetInterval(20);
  watch.SetOnTimer([&](base::TObject*) {
    if (HWND w = FindVisible(L"TLicenseDlg")) {
      licence = true;
      watch.SetEnabled(false);
      PostMessageW(w, WM_CLOSE, 0, 0);
    }
  });
  watch.SetEnabled(true);
  // F10 is a system key: it comes as WM_SYSKEYDOWN, to the control with the focus.
  HWND focus = main->Current->Handle();
  PostMessageW(focus, WM_SYSKEYDOWN, VK_F10, 1);
  PostMessageW(focus, WM_SYSKEYUP, VK_F10, 0xC0000001);
  EXPECT_TRUE(PumpUntil([&] { return licence && !FindVisible(L"TLicenseDlg"); }, 8000));
  watch.SetEnabled(false);
  EXPECT_TRUE(licence);
  EXPECT_EQ(FindVisible(L"TLicenseDlg"), nullptr);
  PostMessageW(main->nStatus->Handle(), WM_KEYDOWN, VK_F1, 1);
  PostMessageW(main->nStatus->Handle(), WM_KEYUP, VK_F1, 0xC0000001);
  EXPECT_TRUE(PumpUntil([&] { return !helpOpened.empty(); }, 4000));
  ASSERT_EQ(helpOpened.size(), 1u);
  EXPECT_EQ(helpOpened[0], folders->program.File("Brisa.chm"));
}

TEST_F(BrisaUser, AltF4AsksTheMinimiseQuestionAsTheCloseButtonDoes) {
  StartShown();
  // Alt+F4 as the keyboard sends it: a system key with the Alt bit.
  PostMessageW(main->Current->Handle(), WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
  // The question comes from the close the key posts; unanswered, it minimises.
  EXPECT_TRUE(PumpUntil([&] { return !boxes.Shown.empty() && !main->ApplicationShown(); }, 4000));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Brisa Interface");
  // Unanswered, the question minimises.
  EXPECT_FALSE(main->Closing());
  EXPECT_FALSE(main->ApplicationShown());
  // The close button asks the same (its command is sent, not queued).
  main->Tray().TrayIcon->ShowApplication();
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[1].Caption, "Brisa Interface");
  EXPECT_FALSE(main->Closing());
}

// --- pages ---

void ChooseLanguageRow(int Row);

// The status bar's forecast time as the user's time format writes it ("Forecast time: 3:47:26 AM"),
// never the document's own text ("2013-08-12T03:47:26Z").
void ExpectForecastTimeInTheUsersFormat(TWxForm& Main, const std::string& Shown) {
  EXPECT_EQ(Main.glForecastTime->Caption(), Shown);
  EXPECT_EQ(Main.glForecastTime->Caption().find("T03:"), std::string::npos) << Main.glForecastTime->Caption();
  EXPECT_EQ(Main.glForecastTime->Caption().find('Z'), std::string::npos) << Main.glForecastTime->Caption();
  EXPECT_TRUE(Main.glForecastTime->Visible());
}

std::string MemoText(TWinControl& Memo) {
  wchar_t text[512] = {};
  GetWindowTextW(Memo.Handle(), text, 512);
  return win::Utf8(text);
}

TEST_F(BrisaUser, BackOnTheCurrentTabTheStatusBarKeepsTheForecastTimeInTheUsersFormat) {
  StartShown();
  const std::string shown = main->glForecastTime->Caption();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.find("2013-"), std::string::npos) << shown;
  EXPECT_NE(shown.find(":47:26"), std::string::npos) << shown;
  const std::string observed = main->glCurrentTime->Caption();
  ASSERT_TRUE(observed.starts_with(main->glTitle->Caption() + ": ")) << observed;
  // The refresh button on the current page brings the alert list; then the advisory tab shows.
  MouseClick(main->iBtnRefresh, 8, 8);
  ASSERT_NE(main->Service()->Alerts(), nullptr);
  MouseClick(main->AdvisoryTab, 20, 10);
  ASSERT_EQ(main->ShownPageNumber(), 2);
  EXPECT_FALSE(main->glForecastTime->Visible());
  // The advisory page's own time: when its list was sent, not when the weather was observed
  // (the list loaded by the refresh is not fetched again for the page).
  const std::string sent = app::AdvisorySentCaption(main->glTitle->Caption(), main->Service()->Alerts()->GetSent());
  EXPECT_NE(main->Service()->Alerts()->GetSent(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(), sent);
  // A current-conditions refresh behind the advisory page leaves the page's time alone.
  const int displays = main->CurrentDisplays();
  main->CurrentTimer->OnTimer()(main->CurrentTimer);
  ASSERT_GT(main->CurrentDisplays(), displays);
  EXPECT_EQ(main->glCurrentTime->Caption(), sent);
  // The refresh button refreshes the page shown, and the page keeps its time.
  MouseClick(main->iBtnRefresh, 8, 8);
  EXPECT_EQ(main->ShownPageNumber(), 2);
  EXPECT_EQ(main->glCurrentTime->Caption(), sent);

  // Every way back to the current page shows the observation and the forecast time as read.
  MouseClick(main->CurrentTab, 20, 10);
  ASSERT_EQ(main->ShownPageNumber(), 0);
  ExpectForecastTimeInTheUsersFormat(*main, shown);
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
  // After a refresh of the current page ...
  MouseClick(main->iBtnRefresh, 8, 8);
  ExpectForecastTimeInTheUsersFormat(*main, shown);
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
  // ... and after a language change on another page and back.
  MouseClick(main->AdvisoryTab, 20, 10);
  ASSERT_EQ(main->ShownPageNumber(), 2);
  ChooseLanguageRow(0);  // DEU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "DEU");
  EXPECT_EQ(main->glCurrentTime->Caption(),
            app::AdvisorySentCaption(main->glTitle->Caption(), main->Service()->Alerts()->GetSent()));
  ChooseLanguageRow(1);  // ENU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "ENU");
  MouseClick(main->CurrentTab, 20, 10);
  ASSERT_EQ(main->ShownPageNumber(), 0);
  ExpectForecastTimeInTheUsersFormat(*main, shown);
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
}

TEST_F(BrisaUser, TheAdvisoryTabFetchesTheAlertListOnItsClickAndShowsThePage) {
  StartShown();
  ASSERT_EQ(main->Service()->Alerts(), nullptr);  // no alert refresh has run yet
  ASSERT_TRUE(main->AdvisoryTab->Visible());
  MouseClick(main->AdvisoryTab, 20, 10);
  ASSERT_NE(main->Service()->Alerts(), nullptr);
  EXPECT_EQ(main->ShownPageNumber(), 2);
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());
  EXPECT_TRUE(TWxForm::TabPressed(main->AdvisoryTab));
  EXPECT_FALSE(TWxForm::TabPressed(main->CurrentTab));
  EXPECT_GT(main->Advisories().clbAdvisories->Items().Count(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(),
            app::AdvisorySentCaption(main->glTitle->Caption(), main->Service()->Alerts()->GetSent()));
  // The refresh button refreshes the advisories, the page shown.
  const int before = main->CurrentDisplays();
  MouseClick(main->iBtnRefresh, 8, 8);
  EXPECT_EQ(main->ShownPageNumber(), 2);
  EXPECT_EQ(main->CurrentDisplays(), before);
}

TEST_F(BrisaUser, WhenNoAlertListComesTheAdvisoryPageSaysSoAndRefreshStaysWithIt) {
  // The alert host does not answer; the weather does.
  Start(base::ReplaceAll(Seed(""), "AlertsHost=" + testsupport::FixtureHost(), "AlertsHost=http://127.0.0.1:9"));
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  MouseClick(main->AdvisoryTab, 20, 10);
  EXPECT_EQ(main->Service()->Alerts(), nullptr);
  // The page the user asked for, saying that nothing came, with no time of its own.
  ASSERT_EQ(main->ShownPageNumber(), 2);
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());
  EXPECT_TRUE(TWxForm::TabPressed(main->AdvisoryTab));
  EXPECT_TRUE(main->AdvisoryTab->Visible());
  EXPECT_EQ(MemoText(*main->Advisories().mAdvisory), app::NoAdvisoryList);
  EXPECT_EQ(main->Advisories().clbAdvisories->Items().Count(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(), main->glTitle->Caption() + ": N/A");
  // Refresh asks again for this page and stays with it.
  const int before = main->CurrentDisplays();
  MouseClick(main->iBtnRefresh, 8, 8);
  EXPECT_EQ(main->ShownPageNumber(), 2);
  EXPECT_EQ(main->CurrentDisplays(), before);
  EXPECT_EQ(MemoText(*main->Advisories().mAdvisory), app::NoAdvisoryList);
  // Back to the current page, which shows its observation again.
  MouseClick(main->CurrentTab, 20, 10);
  EXPECT_EQ(main->ShownPageNumber(), 0);
  EXPECT_TRUE(main->Current->Visible());
  EXPECT_FALSE(main->Advisory->Visible());
  EXPECT_NE(main->glCurrentTime->Caption().find(main->glTitle->Caption() + ": "), std::string::npos);
  EXPECT_EQ(main->glCurrentTime->Caption().find("N/A"), std::string::npos) << main->glCurrentTime->Caption();
}

// --- readings ---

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
    folders.reset();
    folders = std::make_unique<SeededFolders>(SeedOptions{.Settings = Seed("") + c.Wx});
    app::TProgram run;
    ASSERT_TRUE(app::StartProgram(run, false));
    TWxForm* shown = run.Main;
    shown->Show();
    ASSERT_TRUE(PumpUntil([&] { return shown->CurrentDisplays() > 0; }));
    EXPECT_EQ(shown->glTemperature->Caption(), c.Temperature);
    EXPECT_EQ(shown->glDewPoint->Caption(), c.DewPoint);
  }
}

TEST_F(BrisaUser, AForecastFigureNotReceivedReadsNotAvailableOnItsTile) {
  Start(Seed("") + "[Wx]\r\nPeriods=24\r\nNumDays=7\r\n");
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  // The recorded by-day forecast has no low for its seventh day (a nil value).
  const service::TForecasts* forecasts = main->Service()->Forecasts();
  ASSERT_NE(forecasts, nullptr);
  ASSERT_EQ(forecasts->Count(), 7);
  ASSERT_FALSE(forecasts->Items(6)->Low.has_value());
  auto* last = dynamic_cast<TDayControl*>(main->nForecasts->Controls(6));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Low(), "Low: N/A");
  EXPECT_EQ(last->High(), "High: 83\xC2\xB0");
  auto* first = dynamic_cast<TDayControl*>(main->nForecasts->Controls(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Low(), "Low: 69\xC2\xB0");
}

// --- language ---

// Answers the language dialog from a timer once it is up: a row and OK.
void ChooseLanguageRow(int Row) {
  static int row;
  row = Row;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR Id, DWORD) {
    HWND wnd = FindWindowW(L"TLanguageDlg", nullptr);
    if (!wnd || !IsWindowVisible(wnd)) return;
    KillTimer(nullptr, Id);
    auto* dlg = dynamic_cast<TLanguageDlg*>(TWinControl::FromHandle(wnd));
    if (!dlg) return;
    MouseClick(dlg->Languages, 60, row * 20 + 10);
    SendMessageW(dlg->bntOK->Handle(), BM_CLICK, 0, 0);
  });
}

TEST_F(BrisaUser, ALanguageChangeAndBackLeavesThePageCompleteAndTranslatedAtOnce) {
  StartShown();
  const std::string feelsLike = main->glHeatIndex->Caption();
  const std::string visibility = main->glVisibility->Caption();
  const std::string sunrise = main->glSunRise->Caption();
  const std::string forecastTime = main->glForecastTime->Caption();
  const std::string detail = main->glDetail->Caption();
  ASSERT_FALSE(sunrise.empty());
  const int displays = main->CurrentDisplays();

  ChooseLanguageRow(0);  // DEU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "DEU");
  // Complete at once, without a refresh.
  EXPECT_EQ(main->CurrentDisplays(), displays);
  EXPECT_TRUE(main->glLocation->Caption().starts_with("F\xC3\xBCr ")) << main->glLocation->Caption();
  for (TgLabel* l : {main->glLocation, main->glService, main->glLatitude, main->glLongitude, main->glForecastTime})
    EXPECT_EQ(l->Caption().find("%s"), std::string::npos) << l->Name() << ": " << l->Caption();
  EXPECT_EQ(main->glLatitude->Caption(), "Breite: 37.23");
  EXPECT_NE(main->glHeatIndex->Caption(), feelsLike);
  EXPECT_NE(main->glHeatIndex->Caption().find("74"), std::string::npos) << main->glHeatIndex->Caption();
  EXPECT_EQ(main->glSunRise->Caption(), sunrise);
  EXPECT_NE(main->glVisibility->Caption().find("10"), std::string::npos) << main->glVisibility->Caption();
  EXPECT_EQ(main->glDetail->Caption(), detail);
  EXPECT_NE(main->glForecastTime->Caption(), "Vorhersagezeit");
  EXPECT_TRUE(main->glForecastTime->Caption().starts_with("Vorhersagezeit")) << main->glForecastTime->Caption();
  EXPECT_EQ(main->glTitle->Caption(), main->Texts().Values("glTitle"));
  EXPECT_TRUE(main->glCurrentTime->Caption().starts_with(main->glTitle->Caption() + ": "));

  ChooseLanguageRow(1);  // ENU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "ENU");
  EXPECT_EQ(main->glHeatIndex->Caption(), feelsLike);
  EXPECT_EQ(main->glVisibility->Caption(), visibility);
  EXPECT_EQ(main->glForecastTime->Caption(), forecastTime);
  EXPECT_EQ(main->glLatitude->Caption(), "Latitude: 37.23");
  EXPECT_TRUE(main->glLocation->Caption().starts_with("For ")) << main->glLocation->Caption();
}

TEST_F(BrisaUser, ASetupCancelThatTakesBackTheLanguageLeavesThePageComplete) {
  StartShown();
  const std::string location = main->glLocation->Caption();
  const std::string feelsLike = main->glHeatIndex->Caption();
  TWxForm::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.LanguageChooser = [](const std::string&) { return std::string("DEU"); };
    dialog.btnLanguage->Click();
    return mrCancel;
  };
  MouseClick(main->iBtnSetup, 8, 8);
  EXPECT_EQ(main->iLanguage->Caption(), "ENU");
  EXPECT_EQ(main->glLocation->Caption(), location);
  EXPECT_EQ(main->glHeatIndex->Caption(), feelsLike);
}

// --- the setup dialog's tray and inset steps, the inset timer ---

TEST_F(BrisaUser, TheTrayOptionAppliesOnOkAndTheInsetFollowsItsProvider) {
  StartShown();
  ASSERT_TRUE(main->Tray().TrayIcon->Active());
  TWxForm::SetupRunner = [&](TWxSetupDlg& dialog) {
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
  ASSERT_TRUE(main->nInset->Visible());
  main->InsetTimer->SetInterval(20);
  main->Service()->SetAvailable(false);
  EXPECT_TRUE(PumpUntil([&] { return !main->nInset->Visible(); }, 2000));
  main->Service()->SetAvailable(true);
  EXPECT_TRUE(PumpUntil([&] { return main->nInset->Visible(); }, 2000));

  // The provider loaded again for the same place keeps the inset; one for another place (as a
  // location change in the setup dialog loads it) starts without the old place's forecast.
  // The recorded answers carry no worded forecast for this place: the inset gets its words here.
  ASSERT_GT(main->ForecastDisplays(), 0);
  main->glDetail->SetCaption("Tonight: Clear, with a low around 66.");
  const std::string old = main->glDetail->Caption();
  main->LoadService();
  EXPECT_EQ(main->glDetail->Caption(), old);
  const std::string section = main->Service()->GetSectionName();
  main->Settings()->WriteString(section, "Location", "KUNV");
  main->Settings()->WriteString(section, "Latitude", "40.85");
  main->Settings()->WriteString(section, "Longitude", "-77.85");
  main->LoadService();
  EXPECT_NE(main->glDetail->Caption(), old);
}

// --- the weather notice ---

// The share of the picture's opaque pixels that the notice draws at its icon's place.
double DrawnShare(TnPopUp* Notice, TPicture& Picture) {
  auto* png = dynamic_cast<TPngImage*>(Picture.Graphic());
  if (!png) return 0;
  const base::PixelBuffer& want = png->Data().pixels;
  TBitmap drawn(Notice->Width(), Notice->Height());
  Notice->DrawBalloon(drawn.Canvas());
  const base::PixelBuffer got = drawn.ToPixels();
  const int left = 10, top = Notice->BalloonLayout().ContentTop + 8;
  int opaque = 0, same = 0;
  for (int y = 0; y < want.Height() && top + y < got.Height(); ++y)
    for (int x = 0; x < want.Width() && left + x < got.Width(); ++x) {
      const base::Bgra w = want.At(x, y);
      if (w.a != 255) continue;
      ++opaque;
      const base::Bgra g = got.At(left + x, top + y);
      same += std::abs(g.r - w.r) <= 3 && std::abs(g.g - w.g) <= 3 && std::abs(g.b - w.b) <= 3;
    }
  return opaque == 0 ? 0 : static_cast<double>(same) / opaque;
}

TEST_F(BrisaUser, TheWeatherNoticeShowsTheConditionPictureOnTheTrayBackground) {
  StartShown();
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  for (int i = 0; i < 25; ++i)
    PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), WM_MOUSEMOVE);
  ASSERT_TRUE(PumpUntil([&] { return main->Notice() && main->Notice()->Visible(); }, 3000));
  TnPopUp* notice = main->Notice();
  ASSERT_TRUE(notice->Picture()->Graphic() && !notice->Picture()->Graphic()->Empty());
  EXPECT_EQ(notice->Picture()->Width(), main->CurrentPic->Picture()->Width());
  ASSERT_TRUE(notice->Image()->Graphic() && !notice->Image()->Graphic()->Empty());
  // What the notice draws (the layered window's picture is drawn the same way): the condition
  // picture's opaque pixels stand at the icon's place.
  EXPECT_GT(DrawnShare(notice, *main->CurrentPic->Picture()), 0.9);
  // trImage off: no background.
  PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), WM_LBUTTONDOWN);
  Pump(100);
  main->Settings()->WriteBool("Options", "trImage", false);
  for (int i = 0; i < 33; ++i)
    PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), WM_MOUSEMOVE);
  ASSERT_TRUE(PumpUntil([&] { return main->Notice()->Visible(); }, 3000));
  EXPECT_TRUE(!notice->Image()->Graphic() || notice->Image()->Graphic()->Empty());
}

// --- the print button ---

TEST_F(BrisaUser, PrintOnTheCurrentPageSaysItIsNotThereYet) {
  StartShown();
  MouseClick(main->iBtnPrint, 8, 8);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, base::UIText(base::TUIText::FEATURE_SOON));
  EXPECT_EQ(boxes.Shown[0].Detail,
            main->glTitle->Caption() + ", " + main->glForecast->Caption() + " printing is not available.");
  EXPECT_EQ(boxes.Shown[0].Caption, base::UIText(base::TUIText::PRINT_PREVIEW));
}

}  // namespace
