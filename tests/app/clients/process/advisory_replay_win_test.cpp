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

#include "app/advisories/advisory.h"
#include "app/current/current_page_win.h"
#include "app/program/program_win.h"
#include "app/setup/setup_model.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "tests/app/wx_form/started_program_win.h"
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
#include "tests/support/relay_server_win.h"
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
    main->Tray().TrayIconPosition = [](TPoint& Position) {
      Position = TPoint{300, 200};
      return true;
    };
    // From here on the provider is answered from memory.
    main->Service()->SetTransport(net);
    return main;
  }

  // Hidden in the tray, as the tray icon hides it: notices are allowed.
  static void HideInTray(TWxForm* Main) {
    Main->Tray().TrayIcon->HideApplication();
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
      if (Main->Advisories().DurationTimer->Enabled())
        Main->Advisories().DoDurationTimer(Main->Advisories().DurationTimer);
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
  EXPECT_EQ(main->Advisories().clbAdvisories->Items()[0], "Red Flag Warning");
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
  EXPECT_EQ(main->Advisories().glExpires->Caption(), "not given");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(AlertSounds(), 1);
  // Remembered under the time it was first seen, once.
  EXPECT_EQ(main->Advisories().NotifiedAlerts().Keys().size(), 2u);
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
  ASSERT_EQ(main->Advisories().clbAdvisories->Items().Count(), 2);
  EXPECT_EQ(main->Advisories().clbAdvisories->Items()[0], "Winter Storm Warning");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(AlertSounds(), 1);
  EXPECT_TRUE(boxes.Shown.empty());
  // The page names no expiry ("until 6 PM Tuesday" stands in its text): the advisory page says
  // so, and shows the issue time (or the first sight of a page without one) as its start.
  EXPECT_EQ(main->Advisories().glExpires->Caption(), "not given");
  EXPECT_EQ(main->Advisories().glEffective->Caption(),
            app::AdvisoryDateText(main->Service()->Alerts()->Items(0)->GetEffective()));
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

// The host goes away and comes back between two refreshes: the conditions refresh that fails says
// since when the shown values are; the next refresh of the advisories, or of the forecast, asks the
// host again (the light turns green) and fetches, without waiting for the next conditions refresh.
TEST(AdvisoryOutage, TheRefreshAfterTheHostIsBackFetchesAgain) {
  app::InstallProgramSeams();
  testsupport::TRelayServer host;
  ASSERT_TRUE(host.Running());
  // The advisories stay behind their tab: the status line is the current page's.
  const std::string seed = base::ReplaceAll(base::ReplaceAll(testsupport::SeedSettings({.StateCode = "AK", .Wx = true}),
                                                             testsupport::FixtureHost(), host.Host()),
                                            "AlSwitch=1", "AlSwitch=0");
  base::TSoundPlayerScope silent([](const std::string&) {});
  testsupport::SeededFolders folders(testsupport::SeedOptions{.Settings = seed});
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(
      testsupport::PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }, 10000));
  ASSERT_EQ(main->iConnected->Font()->Color(), TColor(0x008000));

  const struct {
    const char* refresh;
    std::function<int()> displays;
    std::function<void()> run;
  } cases[] = {{"advisories", [&] { return main->AlertDisplays(); },
                [&] {
                  if (service::TAlerts* alerts = main->Service()->Alerts()) alerts->LoadTime = 0;
                  main->RefreshAlerts();
                }},
               {"forecast", [&] { return main->ForecastDisplays(); }, [&] { main->RefreshForecast(); }}};
  const std::string observed = main->glCurrentTime->Caption();
  for (const auto& c : cases) {
    host.Stop();
    main->RefreshCurrent();
    ASSERT_EQ(main->iConnected->Font()->Color(), clRed) << c.refresh;
    // The values stay, and the status line says since when they were not updated.
    EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
    EXPECT_EQ(main->glCurrentTime->Caption().rfind(main->glTitle->Caption() + ": not updated since ", 0), 0u)
        << main->glCurrentTime->Caption();
    ASSERT_TRUE(host.Start()) << c.refresh;
    const int before = c.displays();
    c.run();
    EXPECT_EQ(c.displays(), before + 1) << c.refresh;
    EXPECT_EQ(main->iConnected->Font()->Color(), TColor(0x008000)) << c.refresh;
  }
  EXPECT_EQ(main->Advisories().AlertLevel(), 5);
  // Updated again: the mark goes.
  main->RefreshCurrent();
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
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
  ASSERT_TRUE(main->Advisories().DurationTimer->Enabled());
  main->Advisories().DoDurationTimer(main->Advisories().DurationTimer);
  EXPECT_TRUE(main->Current->Visible());

  // The user opens the advisories; the next refresh brings nothing new but animates the icon,
  // and the end of that display leaves the user's page alone.
  MouseClick(main->AdvisoryTab, 5, 5);
  ASSERT_TRUE(main->Advisory->Visible());
  main->Service()->Alerts()->LoadTime = 0;
  main->RefreshAlerts();
  ASSERT_TRUE(main->Advisories().DurationTimer->Enabled());
  main->Advisories().DoDurationTimer(main->Advisories().DurationTimer);
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());

  EXPECT_EQ(AlertSounds(), 1);
}

// The default sounds ship in the program folder as wave files; a chosen sound that is missing
// plays nothing, and the user is told once.
TEST_F(AdvisoryReplay, TheDefaultSoundsShipAndAMissingOneIsSaidOnce) {
  for (const char* name : {"Warning", "Connect"})
    EXPECT_TRUE(app::SoundFilePlayable(testsupport::BuildPath(std::string("program/Sound/") + name + ".wav"))) << name;

  testsupport::SeededFolders folders(testsupport::SeedOptions{.StateCode = "AK", .Wx = true, .AlertSound = true});
  TWxForm* main = Start();
  AnswerAlaska(*net, [](std::string Doc) { return Doc; });
  // The shipped advisory sound plays without a word.
  main->RefreshAlerts();
  EXPECT_EQ(AlertSounds(), 1);
  EXPECT_TRUE(boxes.Shown.empty());

  // Another sound is chosen whose file is gone; the advisory sound plays at every refresh now.
  main->Settings()->WriteString("Wx", "AlSoundFile", "Siren");
  main->Settings()->WriteBool("Wx", "AlSoundAny", true);
  Replay(main, 3);
  EXPECT_EQ(AlertSounds(), 1);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_NE(boxes.Shown[0].Message.find("Sound\\Siren.wav"), std::string::npos) << boxes.Shown[0].Message;
  EXPECT_NE(boxes.Shown[0].Message.find("cannot be played"), std::string::npos) << boxes.Shown[0].Message;
}

TEST_F(AdvisoryReplay, AlRestoreShowsTheWindowThroughTheTray) {
  testsupport::SeededFolders folders(testsupport::SeedOptions{.StateCode = "AK", .Wx = true, .AlertSound = true});
  TWxForm* main = Start();
  main->Settings()->WriteBool("Wx", "AlRestore", true);
  AnswerAlaska(*net, [](std::string Doc) { return Doc; });
  HideInTray(main);
  EXPECT_FALSE(main->Tray().TrayIcon->ApplicationVisible());
  main->RefreshAlerts();
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  // The tray icon knows: its menu offers to minimise, and hovering shows no weather notice over
  // the window.
  EXPECT_TRUE(main->Tray().TrayIcon->ApplicationVisible());
  main->Tray().PopupMenuPopup(nullptr);
  EXPECT_EQ(main->Tray().mMinMax->Caption(), "Minimize");
  CountNotice(main);
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(main->Advisory->Visible());
}

}  // namespace
