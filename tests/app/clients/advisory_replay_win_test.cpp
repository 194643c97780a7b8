// The main window's advisories refresh after refresh: one advisory that stays in force is told
// once (one notice, one sound) whatever the provider, with or without an expiry; the display
// returns only from a page switch it made itself; a window restored for an advisory is restored
// through the tray icon.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program_win.h"
#include "app/wx_form_win.h"
#include "base/datetime.h"
#include "base/event_sounds.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/n_list_box.h"
#include "controls/popup.h"
#include "providers/accuweather/acu_service.h"
#include "service/wx_items.h"
#include "service/wx_service.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"
#include "win/application.h"
#include "win/menus.h"
#include "win/timer.h"
#include "win/tray_icon.h"

namespace {

std::string Sample(const std::string& Name) { return testsupport::ReadFileBytes(testsupport::TestDataPath(Name)); }

// Settings for the main window's advisory tests: the provider on the fixture server, alerts that
// switch to their page and play their sound, the alert timer off (the test refreshes).
std::string AcuSeed() {
  const std::string host = testsupport::FixtureHost();
  return "[Options]\r\nLanguage=ENU\r\n[Wx]\r\nCurrentConditions=True\r\nNumDays=5\r\nPeriods=24\r\nAlAuto=0\r\n"
         "AlRestore=0\r\nAlSwitch=1\r\nAlSound=1\r\nAlSoundAny=0\r\nAlAnimate=0\r\n"
         "[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=AccuWeather\r\n[Service0]\r\nName=Acu\r\n"
         "httpBase=" +
         host + "/\r\nXML=" + host + "/widget/aplus/\r\nIconHost=" + host + "/\r\nLocation=347805\r\n";
}

constexpr const char* kAcuPage = "http://acu.test/alias/m/storm.aspx?file=accuweather/handmade-alert-page.htm";

class AdvisoryReplay : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override { base::ResetUITexts(); }

  // Starts the main window at a fixed time (today, 10:00 UTC) and waits for its first refresh.
  TWxForm* Start() {
    EXPECT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
    EXPECT_TRUE(app::StartProgram(program, false));
    TWxForm* main = program.Main;
    EXPECT_TRUE(
        testsupport::PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }, 10000));
    main->TrayIconPosition = [](TPoint& Position) {
      Position = TPoint{300, 200};
      return true;
    };
    // From here on the provider is answered from memory.
    main->Service()->SetTransport(net);
    return main;
  }

  // Hidden in the tray, as the tray icon hides it: notices are allowed.
  static void HideInTray(TWxForm* Main) {
    Main->TrayIcon->HideApplication();
    ASSERT_FALSE(IsWindowVisible(Main->Handle()));
  }

  // The advisory sounds played so far (the refresh sounds are others).
  int AlertSounds() const {
    int n = 0;
    for (const std::string& s : sounds) n += base::EndsText("Sound\\Warning.wav", s);
    return n;
  }

  // One notice counted and taken away when it shows.
  void CountNotice(TWxForm* Main) {
    if (Main->Notice() && IsWindowVisible(Main->Notice()->Handle())) {
      ++notices;
      Main->Notice()->HidePopUp();
    }
  }

  // Refreshes the advisories Times times, two minutes apart; the 30-second display of a new one
  // ends between two refreshes, as its timer would end it.
  void Replay(TWxForm* Main, int Times) {
    for (int i = 0; i < Times; ++i) {
      clock.SetNowUtc(base::IncMinute(clock.NowUtc(), 2));
      if (Main->DurationTimer->Enabled()) Main->DoDurationTimer(Main->DurationTimer);
      if (service::TAlerts* alerts = Main->Service()->Alerts()) alerts->LoadTime = 0;
      Main->RefreshAlerts();
      CountNotice(Main);
    }
  }

  base::FixedClock clock{base::Date() + 10.0 / 24, 0};
  base::ScopedClock scoped{clock};
  std::vector<std::string> sounds;
  base::TSoundPlayerScope player{[this](const std::string& File) { sounds.push_back(File); }};
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();
  void ReplayAcu(const std::string& Page);

  int notices = 0;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
};

// The Alaska alerts, with Change applied to each alert document.
void AnswerAlaska(testsupport::TUrlTransport& Net, std::function<std::string(std::string)> Change) {
  const std::string red = Change(Sample("nws/nws-cap11-AK-RedFlagWarning-2012.xml"));
  const std::string special = Change(Sample("nws/nws-cap11-AK-SpecialWeatherStatement-2012.xml"));
  const std::string index = Sample("nws/nws-alerts-atom-index-AK-2012.xml");
  Net.rule = [=](const std::string& Url) -> std::optional<std::string> {
    if (Url.find("RedFlagWarning") != std::string::npos) return red;
    if (Url.find("SpecialWeatherStatement") != std::string::npos) return special;
    if (Url.find("/cap/ak.php") != std::string::npos) return index;
    return std::nullopt;
  };
}

std::string WithoutExpiry(std::string Doc) {
  const size_t at = Doc.find("<expires>");
  if (at != std::string::npos) Doc.erase(at, Doc.find("</expires>", at) + 10 - at);
  return Doc;
}

TEST_F(AdvisoryReplay, OneNwsAdvisoryOverTenRefreshesIsToldOnce) {
  testsupport::SeededFolders folders(testsupport::SeedOptions{.StateCode = "AK", .Wx = true, .AlertSound = true});
  TWxForm* main = Start();
  AnswerAlaska(*net, [](std::string Doc) { return Doc; });
  HideInTray(main);
  Replay(main, 10);
  EXPECT_EQ(main->AlertDisplays(), 10);
  EXPECT_EQ(main->clbAdvisories->Items()[0], "Red Flag Warning");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(AlertSounds(), 1);
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(AdvisoryReplay, OneNwsAdvisoryWithoutExpiryOverTenRefreshesIsToldOnce) {
  testsupport::SeededFolders folders(testsupport::SeedOptions{.StateCode = "AK", .Wx = true, .AlertSound = true});
  TWxForm* main = Start();
  AnswerAlaska(*net, WithoutExpiry);
  HideInTray(main);
  Replay(main, 10);
  ASSERT_EQ(main->AlertDisplays(), 10);
  EXPECT_EQ(main->Service()->Alerts()->Items(0)->GetExpires(), 0);
  EXPECT_EQ(main->glExpires->Caption(), "0");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(AlertSounds(), 1);
  // Remembered under the time it was first seen, once.
  EXPECT_EQ(main->NotifiedAlerts().Keys().size(), 2u);
}

TEST_F(AdvisoryReplay, OneNwsAdvisoryWhoseExpiryDoesNotReadIsToldOnce) {
  testsupport::SeededFolders folders(testsupport::SeedOptions{.StateCode = "AK", .Wx = true, .AlertSound = true});
  TWxForm* main = Start();
  AnswerAlaska(*net, [](std::string Doc) {
    const size_t at = Doc.find("<expires>") + 9;
    return Doc.replace(at, Doc.find("</expires>", at) - at, "9999-12-31T23:59:59-14:00");
  });
  HideInTray(main);
  Replay(main, 10);
  ASSERT_EQ(main->AlertDisplays(), 10);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(AlertSounds(), 1);
}

// The AccuWeather feed with its watch area active on the page given, answered from memory.
void AnswerAcuWatch(TWxForm* Main, testsupport::TUrlTransport& Net, const std::string& Page) {
  auto* acu = dynamic_cast<acu::TAcuService*>(Main->Service());
  ASSERT_NE(acu, nullptr);
  Net.answers[acu->BuildQuery()] =
      base::ReplaceAll(Sample("accuweather/handmade-weather-data-watch.fixture.xml"), "{{fixture}}", "http://acu.test");
  Net.answers[kAcuPage] = Page;
}

// The AccuWeather main window, whose next feed says a watch area is active with Page as its alert
// page; the alerts come with that feed, then ten alert refreshes follow.
void AdvisoryReplay::ReplayAcu(const std::string& Page) {
  testsupport::SeededFolders folders(testsupport::SeedOptions{.Settings = AcuSeed()});
  TWxForm* main = Start();
  ASSERT_EQ(main->Service()->Alerts(), nullptr);
  HideInTray(main);
  AnswerAcuWatch(main, *net, Page);
  clock.SetNowUtc(base::IncMinute(clock.NowUtc(), 5));
  main->RefreshCurrent();
  ASSERT_NE(main->Service()->Alerts(), nullptr);
  EXPECT_EQ(main->AlertDisplays(), 1);
  CountNotice(main);
  Replay(main, 10);
  EXPECT_EQ(main->AlertDisplays(), 11);
  ASSERT_EQ(main->clbAdvisories->Items().Count(), 2);
  EXPECT_EQ(main->clbAdvisories->Items()[0], "Winter Storm Warning");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(AlertSounds(), 1);
  EXPECT_TRUE(boxes.Shown.empty());
}

// The handmade page's warning says in its text that a watch "remains in effect / until 6 PM
// Tuesday": no advisory of its own, and never news again.
TEST_F(AdvisoryReplay, OneAcuAdvisoryOverTenRefreshesIsToldOnce) {
  ReplayAcu(Sample("accuweather/handmade-alert-page.htm"));
}

// An issue line without a readable time dates the alert when it is first seen, and keeps it.
TEST_F(AdvisoryReplay, OneAcuAdvisoryWithoutAReadableIssueDateIsToldOnce) {
  ReplayAcu(base::ReplaceAll(Sample("accuweather/handmade-alert-page.htm"), "Issued - Monday Nov 23, 3:12pm",
                             "Issued - Monday"));
}

TEST_F(AdvisoryReplay, TheDisplayReturnsOnlyFromASwitchItMade) {
  testsupport::SeededFolders folders(testsupport::SeedOptions{.StateCode = "AK", .Wx = true, .AlertSound = true});
  TWxForm* main = Start();
  // The options as a new user has them: switch, sound and the animated icon.
  main->Settings()->WriteBool("Wx", "AlAnimate", true);
  AnswerAlaska(*net, [](std::string Doc) { return Doc; });
  main->RefreshAlerts();
  // New: shown for a while, then the page before it comes back.
  EXPECT_TRUE(main->Advisory->Visible());
  ASSERT_TRUE(main->DurationTimer->Enabled());
  main->DoDurationTimer(main->DurationTimer);
  EXPECT_TRUE(main->Current->Visible());

  // The user opens the advisories; the next refresh brings nothing new but animates the icon,
  // and the end of that display leaves the user's page alone.
  MouseClick(main->AdvisoryTab, 5, 5);
  ASSERT_TRUE(main->Advisory->Visible());
  main->Service()->Alerts()->LoadTime = 0;
  main->RefreshAlerts();
  ASSERT_TRUE(main->DurationTimer->Enabled());
  main->DoDurationTimer(main->DurationTimer);
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());

  EXPECT_EQ(AlertSounds(), 1);
}

TEST_F(AdvisoryReplay, AlRestoreShowsTheWindowThroughTheTray) {
  testsupport::SeededFolders folders(testsupport::SeedOptions{.StateCode = "AK", .Wx = true, .AlertSound = true});
  TWxForm* main = Start();
  main->Settings()->WriteBool("Wx", "AlRestore", true);
  AnswerAlaska(*net, [](std::string Doc) { return Doc; });
  HideInTray(main);
  EXPECT_FALSE(main->TrayIcon->ApplicationVisible());
  main->RefreshAlerts();
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  // The tray icon knows: its menu offers to minimise, and hovering shows no weather notice over
  // the window.
  EXPECT_TRUE(main->TrayIcon->ApplicationVisible());
  main->PopupMenuPopup(nullptr);
  EXPECT_EQ(main->mMinMax->Caption(), "Minimize");
  CountNotice(main);
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(main->Advisory->Visible());
}

}  // namespace
