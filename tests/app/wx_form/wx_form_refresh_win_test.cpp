// Brisa's refreshes end to end under Wine: the main window against the fixture server fills the
// current-conditions page, keeps its refreshes from running twice, and builds the forecast tiles
// with their balloon.
#include <gtest/gtest.h>

#include "app/current/current_page.h"
#include "app/current/day_control_win.h"
#include "app/current/forecast_balloon_win.h"
#include "app/current/forecast_tiles.h"
#include "app/program/program_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/common/page_navigator_win.h"
#include "app/tray/tray_win.h"
#include "base/event_sounds.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/http_transport.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/utf8_path.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "controls/n_scroll_box.h"
#include "service/wx_service.h"
#include "tests/support/seeded_program_win.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/msg_recorder.h"
#include "app/current/history_form_win.h"
#include "controls/n_control.h"
#include "controls/image_label.h"
#include "controls/popup.h"
#include "tests/support/test_paths.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"
#include "win/html_view.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/memo.h"
#include "win/messages.h"
#include "win/timer.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FixtureHost;
using testsupport::PumpUntil;
using testsupport::SeededFolders;

// The recorded National Weather Service documents; the forecast is the by-day document of 24-hour
// periods.
testsupport::SeedOptions Nws() { return {.Wx = true}; }

// The recorded AccuWeather feed of Winter Park, Colorado.
testsupport::SeedOptions Acu() {
  const std::string host = FixtureHost();
  testsupport::SeedOptions o;
  o.Settings =
      "[Options]\r\nLanguage=ENU\r\n[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=AccuWeather\r\n"
      "[Service0]\r\nName=Acu\r\nhttpBase=" +
      host + "/\r\nXML=" + host + "/widget/aplus/\r\nIconHost=" + host +
      "/\r\nLocation=347805\r\nLatitude=39.89\r\nLongitude=-105.76\r\n";
  return o;
}

class BrisaRefresh : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override { base::ResetUITexts(); }

  // Starts Brisa from the folders and waits for its first current and forecast displays.
  TWxForm* Start(app::TProgram& Program) {
    EXPECT_TRUE(app::StartProgram(Program, false));
    TWxForm* main = Program.Main;
    if (!main) return nullptr;
    EXPECT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
    return main;
  }
};

bool HasPicture(TImage* Image) { return Image->Picture()->Graphic() && !Image->Picture()->Graphic()->Empty(); }

bool SamePixels(TImage* Image, const base::PixelBuffer& Expected) {
  auto* png = dynamic_cast<TPngImage*>(Image->Picture()->Graphic());
  if (!png) return false;
  const base::PixelBuffer& shown = png->Data().pixels;
  return shown == Expected;
}

TEST_F(BrisaRefresh, NwsCurrentConditionsFillThePage) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  // tests/data/nws/nws-current-obs-KSGF-2013.xml: 74 F, fair, 85 %, dew point 69.1 F, 1014.7 mb,
  // calm, 10 miles, icon nskc.png.
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_EQ(main->CurrentPage().Temperature->Value(), 74);
  EXPECT_EQ(main->CurrentPage().glWeather->Caption(), "Fair");
  EXPECT_NE(main->CurrentPage().glHeatIndex->Caption().find("74\xC2\xB0"), std::string::npos)
      << main->CurrentPage().glHeatIndex->Caption();
  EXPECT_EQ(main->CurrentPage().glHumidity->Caption(), "85%");
  EXPECT_EQ(main->CurrentPage().HumidityGauge->Value(), 85);
  EXPECT_EQ(main->CurrentPage().glDewPoint->Caption(), "69.1 F ");
  EXPECT_EQ(main->CurrentPage().glBarometer->Caption(), "29.96 in.");
  EXPECT_TRUE(HasPicture(main->CurrentPage().iPressure));
  EXPECT_EQ(main->CurrentPage().Compass->Degree(), 0);
  EXPECT_EQ(main->CurrentPage().Compass->PointerSize(), 0) << "a calm has no direction: no needle pointing north";
  EXPECT_EQ(main->CurrentPage().glWindSpeed->Caption(), "0.0 mph");
  EXPECT_NE(main->CurrentPage().glVisibility->Caption().find("10.00 mi."), std::string::npos)
      << main->CurrentPage().glVisibility->Caption();
  EXPECT_EQ(main->CurrentPage().CurrentIconName(), "nskc.png");
  EXPECT_TRUE(HasPicture(main->CurrentPage().CurrentPic)) << "the condition picture from Services.dll";
  EXPECT_FALSE(main->CurrentPage().IconLibraryLoaded()) << "the library is held only while a picture is read";
  EXPECT_NE(main->glCurrentTime->Caption().find("Aug 12 2013"), std::string::npos) << main->glCurrentTime->Caption();
  EXPECT_EQ(main->iConnected->Font()->Color(), TColor(0x008000));
  // The online glyph of the window's glyph list stands before the connection caption.
  ASSERT_EQ(main->GlyphImages->Count(), 44);
  ASSERT_TRUE(HasPicture(main->iConnectedGlyph));
  EXPECT_TRUE(SamePixels(main->iConnectedGlyph, main->GlyphImages->ImagePixels(16)));
  EXPECT_FALSE(SamePixels(main->iConnectedGlyph, main->GlyphImages->ImagePixels(19)));
  // The steady pressure of a first reading, from the same list.
  EXPECT_TRUE(SamePixels(main->CurrentPage().iPressure, main->GlyphImages->ImagePixels(42)));
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;

  main->Show();
  PumpUntil([] { return false; }, 400);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_current_nws.png")));

  // A host that no longer answers: the offline glyph in red, and the page keeps its values.
  struct TOffline : base::IHttpTransport {
    base::HttpResponse Send(const base::HttpRequest&, const base::HttpBodySink&, const base::HttpWorkEvents*) override {
      base::HttpResponse r;
      r.error = "offline";
      return r;
    }
    bool Probe(std::string_view, int, int, std::string* Error) override {
      if (Error) *Error = "offline";
      return false;
    }
  };
  main->Service()->SetTransport(std::make_shared<TOffline>());
  main->RefreshCurrent();
  EXPECT_EQ(main->iConnected->Font()->Color(), clRed);
  EXPECT_TRUE(SamePixels(main->iConnectedGlyph, main->GlyphImages->ImagePixels(19)));
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
}

TEST_F(BrisaRefresh, TheMoonPicturesAreReadForTheFirstPhaseShown) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders(Nws());
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_NE(main, nullptr);
  // The first paint shows no moon: construction leaves the pictures out.
  EXPECT_EQ(main->CurrentPage().MoonImages->Count(), 0);
  EXPECT_FALSE(HasPicture(main->CurrentPage().iMoon));
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  ASSERT_EQ(main->CurrentPage().MoonImages->Count(), 8);
  const std::optional<app::TMoonRule> rule = app::MoonPhaseRule(main->Service()->GetMoonPhase());
  ASSERT_TRUE(rule.has_value()) << main->Service()->GetMoonPhase();
  EXPECT_TRUE(SamePixels(main->CurrentPage().iMoon, main->CurrentPage().MoonImages->ImagePixels(rule->Image)));
}

// A refresh's sound goes through the program's sound player, a system sound alias as much as a
// file: a player swapped in (no sound device, a muted run) hears every one of them.
TEST_F(BrisaRefresh, TheRefreshSoundGoesThroughTheSoundPlayerForAnAliasToo) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  std::vector<std::string> sounds;
  base::TSoundPlayerScope player{[&](const std::string& File) { sounds.push_back(File); }};
  SeededFolders folders(testsupport::SeedOptions{
      .Settings = base::ReplaceAll(testsupport::SeedSettings(Nws()), "[Options]\r\n",
                                   "[Options]\r\nNotifySound=*SystemAsterisk*\r\ncNotify=1\r\n")});
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(sounds, std::vector<std::string>{"SystemAsterisk"});
  main->RefreshCurrent();
  EXPECT_EQ(sounds, (std::vector<std::string>{"SystemAsterisk", "SystemAsterisk"}));
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(BrisaRefresh, ARefreshThatStartsWhileOneRunsDoesNothingOnEveryPath) {
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  service::TCustomWxService* service = main->Service();
  int updates = 0;
  bool fail = false;
  service->OnCurrentUpdate = [&](base::TObject*) {
    ++updates;
    // A second tick or click arriving while the download pumps messages.
    main->RefreshCurrent();
    if (fail) throw base::Exception("the document cannot be read");
  };
  main->RefreshCurrent();
  EXPECT_EQ(updates, 1);
  fail = true;
  EXPECT_THROW(main->RefreshCurrent(), base::Exception);
  EXPECT_EQ(updates, 2);
  // The flag was cleared on the way out of the error.
  fail = false;
  main->RefreshCurrent();
  EXPECT_EQ(updates, 3);

  int forecasts = 0;
  service->OnForecastUpdate = [&](base::TObject*) {
    ++forecasts;
    main->RefreshForecast();
  };
  main->RefreshForecast();
  EXPECT_EQ(forecasts, 1);
  // The forecast timer was re-armed for about a quarter past the next hour.
  const unsigned interval = main->ForecastTimer->Interval();
  EXPECT_GE(interval, 15u * 60000u);
  EXPECT_LE(interval, 75u * 60000u + 60000u);
}

TEST_F(BrisaRefresh, TheBusyAnimationRunsFromARefreshsBeginToItsEndAroundItsDownloads) {
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->BusyAnimating());
  service::TCustomWxService* service = main->Service();
  const base::TNotifyEvent display = service->OnCurrentUpdate;
  bool animating = false;
  service->OnCurrentUpdate = [&](base::TObject* Sender) {
    // The download has ended its own busy work by now; the refresh's goes on.
    animating = main->BusyAnimating();
    display(Sender);
  };
  main->RefreshCurrent();
  EXPECT_TRUE(animating);
  EXPECT_FALSE(main->BusyAnimating());
  service->OnCurrentUpdate = display;

  // The busy message nests with the rest, and BeginBusy handles what is queued before it returns.
  PostMessageW(main->Handle(), WM_WX_BUSYANIMATION, 1, 0);
  main->BeginBusy();
  main->EndBusy();
  EXPECT_TRUE(main->BusyAnimating());
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 0, 0);
  EXPECT_FALSE(main->BusyAnimating());
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 7, 0);  // an end too many changes nothing
  EXPECT_FALSE(main->BusyAnimating());
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 1, 0);
  EXPECT_TRUE(main->BusyAnimating());
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 0, 0);
  EXPECT_FALSE(main->BusyAnimating());
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(BrisaRefresh, WithoutTheIconLibraryThePictureStaysEmptyButTheNameIsKept) {
  SeededFolders folders(Nws());
  std::error_code ec;
  fs::remove(base::Utf8Path(folders.program.File("Services.dll")), ec);
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(HasPicture(main->CurrentPage().CurrentPic));
  EXPECT_EQ(main->CurrentPage().CurrentIconName(), "nskc.png");
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_TRUE(boxes.Shown.empty());
}

// The tiles of the forecast: one per period, with the period's label, summary, temperatures and
// worded forecast; hovering a tile opens the forecast balloon and moving away closes it.
void CheckTilesAndBalloon(TWxForm* Main, const std::string& ShotName) {
  service::TCustomWxService* service = Main->Service();
  const service::TForecasts* forecasts = service->Forecasts();
  ASSERT_NE(forecasts, nullptr);
  ASSERT_GT(forecasts->Count(), 1);
  EXPECT_EQ(Main->CurrentPage().TileCount(), forecasts->Count());
  for (int i = 0; i < forecasts->Count(); ++i) {
    auto* tile = dynamic_cast<TDayControl*>(Main->CurrentPage().nForecasts->Controls(i));
    ASSERT_NE(tile, nullptr) << i;
    const service::TForecastItem& item = *forecasts->Items(i);
    EXPECT_EQ(tile->Name(), "Day" + std::to_string(i));
    EXPECT_EQ(tile->OfWeek()->Caption(), app::PeriodLabel(item.Time, base::Now(), Main->Texts()).Text) << i;
    EXPECT_EQ(tile->Summary(), item.Summary) << i;
    EXPECT_EQ(tile->Hint(), app::TileHint(item, Main->Texts())) << i;
    const app::TTileTemperatures t = app::TileTemperatures(item, service->GetPeriods12(), Main->Texts());
    EXPECT_EQ(tile->HighLabel()->Visible(), t.ShowHigh) << i;
    if (t.ShowHigh) {
      EXPECT_EQ(tile->High(), t.High) << i;
    }
    if (i > 0) {
      EXPECT_EQ(tile->Left(), Main->CurrentPage().nForecasts->Controls(i - 1)->Left() + 114 + 8) << i;
    }
  }
  EXPECT_FALSE(Main->CurrentPage().glDetail->Caption().empty());

  // The balloon opens on the first tile's hint and closes when the mouse goes elsewhere.
  Main->Show();
  PumpUntil([] { return false; }, 300);
  auto* first = dynamic_cast<TDayControl*>(Main->CurrentPage().nForecasts->Controls(0));
  const int pause = Application().HintPause;
  Application().HintPause = 10;
  SetCursorPos(0, 0);
  const TPoint at = first->ClientToScreen({40, 40});
  SetCursorPos(at.X, at.Y);
  PostMessageW(first->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));
  ASSERT_TRUE(PumpUntil([] { return TForecastBalloon::Shown() && TForecastBalloon::Shown()->Active(); }, 4000));
  TForecastBalloon* balloon = TForecastBalloon::Shown();
  EXPECT_EQ(balloon->Header().rfind(base::UIText(base::TUIText::FCC_HINT_HDR), 0), 0u) << balloon->Header();
  // "Forecast for Today", one blank between the words as the user reads them.
  EXPECT_EQ(balloon->Header().find("  "), std::string::npos) << balloon->Header();
  const app::TBalloonTexts expected =
      app::ForecastBalloonTexts(first->Hint(), base::UIText(base::TUIText::FCC_HINT_HDR), Main->Texts());
  EXPECT_EQ(balloon->Header(), expected.Header);
  EXPECT_EQ(balloon->ShownText(), expected.Body);
  EXPECT_TRUE(balloon->ShowHeader());
  EXPECT_TRUE(IsWindowVisible(balloon->Handle()));
  PumpUntil([] { return false; }, 300);
  RECT shot, tip;
  GetWindowRect(Main->Handle(), &shot);
  GetWindowRect(balloon->Handle(), &tip);
  UnionRect(&shot, &shot, &tip);
  EXPECT_TRUE(showcase::SaveScreenArea(shot, testsupport::ShotPath(ShotName)));

  PostMessageW(Main->CurrentPage().glDay->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(PumpUntil([] { return !TForecastBalloon::Shown() || !TForecastBalloon::Shown()->Active(); }, 4000));
  // The hints as the other tests expect them.
  Application().CancelHint();
  Application().HintPause = pause;
  SetCursorPos(0, 0);
}

TEST_F(BrisaRefresh, NwsForecastTilesAndBalloon) {
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  CheckTilesAndBalloon(main, "brisa_balloon_nws.png");
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(BrisaRefresh, AccuWeatherFillsThePageAndTheTiles) {
  SeededFolders folders(Acu());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->Service(), nullptr);
  // tests/data/accuweather/accuweather-weather-data-winter-park-co-2015.xml: 26 F, partly
  // cloudy, 44 %, 30.12 in. steady, wind from the south-east.
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "26\xC2\xB0");
  EXPECT_EQ(main->CurrentPage().glWeather->Caption(), "Partly cloudy");
  EXPECT_EQ(main->CurrentPage().glHumidity->Caption(), "44%");
  EXPECT_EQ(main->CurrentPage().HumidityGauge->Value(), 44);
  EXPECT_EQ(main->CurrentPage().glBarometer->Caption(), "30.12 in.");
  EXPECT_EQ(main->CurrentPage().Compass->Degree(), 135);
  EXPECT_GT(main->CurrentPage().Compass->PointerSize(), 0);
  EXPECT_NE(main->glLocation->Caption().find("Winter Park"), std::string::npos) << main->glLocation->Caption();
  EXPECT_TRUE(HasPicture(main->CurrentPage().CurrentPic));
  EXPECT_FALSE(main->CurrentPage().glSunRise->Caption().empty());
  CheckTilesAndBalloon(main, "brisa_balloon_acu.png");
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;
}

// A refresh right after the AccuWeather feed came asks for nothing (the feed holds its readings
// for two minutes): the readings stand as current, not as ones a refresh could not update.
TEST_F(BrisaRefresh, ARefreshRightAfterTheAccuWeatherFeedCameLeavesItsReadingsCurrent) {
  SeededFolders folders(Acu());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  const std::string observed = main->glCurrentTime->Caption();
  ASSERT_EQ(observed.find("not updated since"), std::string::npos) << observed;
  const int displays = main->CurrentDisplays();
  main->RefreshCurrent();
  ASSERT_EQ(main->CurrentDisplays(), displays) << "the feed was fetched again";
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
}

// With the provider's icons each tile's picture is a download: a picture host that accepts and
// never answers holds the tiles for one download's time (the setting, 2 s here), not once per tile.
// The recorded by-day forecast is served with its icons on that host.
TEST_F(BrisaRefresh, TileIconsFromAHostThatStallsHoldTheTilesForOneDownloadNotOncePerTile) {
  const std::string scratch = testsupport::FixtureScratchDir();
  if (scratch.empty()) GTEST_SKIP() << "the fixture server has no scratch folder";
  const std::string host = FixtureHost();
  auto hanging = [&](std::string text, const std::string& open, const std::string& close, const std::string& tag) {
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      const size_t from = at + open.size(), to = text.find(close, from);
      text.replace(from, to - from, host + "/tag/" + tag + "/hang");
    }
    return text;
  };
  const std::string folder = scratch + "iconstall\\";
  ASSERT_TRUE(base::ForceDirectories(folder + "data\\current_obs"));
  ASSERT_TRUE(base::ForceDirectories(folder + "forecasts\\xml\\SOAP_server"));
  std::string observation = testsupport::ReadFileBytes(testsupport::TestDataPath("nws/nws-current-obs-KSGF-2013.xml"));
  // The observation names no picture of its own: only the tiles ask the stalled host.
  observation = base::ReplaceAll(observation, "<icon_url_name>nskc.png<", "<icon_url_name><");
  testsupport::WriteFileBytes(folder + "data\\current_obs\\KSGF.xml", observation);
  testsupport::WriteFileBytes(
      folder + "forecasts\\xml\\SOAP_server\\ndfdSOAPclientByDay.php",
      hanging(
          testsupport::ReadFileBytes(testsupport::TestDataPath("nws/nws-dwml-byday-24hourly-springfield-mo-2013.xml")),
          "<icon-link>", "</icon-link>", "iconstall-tile"));
  testsupport::WriteFileBytes(
      folder + "MapClick.php",
      testsupport::ReadFileBytes(testsupport::TestDataPath("nws/nws-mapclick-dwml-worded-ann-arbor-2025.xml")));

  testsupport::SeedOptions options;
  options.Settings =
      base::ReplaceAll(testsupport::SeedSettings(Nws()), "[Options]\r\n", "[Options]\r\nServiceIcons=1\r\n");
  options.Settings = base::ReplaceAll(options.Settings, "[Wx]\r\n", "[Wx]\r\nDownloadTimeout=2\r\n");
  for (const char* key : {"httpBase=", "ForecastHost="})
    options.Settings = base::ReplaceAll(options.Settings, key + host + "\r\n", key + host + "/scratch/iconstall\r\n");
  SeededFolders folders(options);
  testsupport::TMsgRecorder boxes;
  const size_t mark = testsupport::FixtureServerLog().size();
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return main->ForecastDisplays() > 0; }, 60000));
  EXPECT_EQ(main->CurrentPage().TileCount(), 7);
  EXPECT_EQ(testsupport::Served(mark, "GET /tag/iconstall-tile/hang"), 1) << "tile pictures asked of the stalled host";
}

TEST_F(BrisaRefresh, FewerPeriodsLeaveFewerTiles) {
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  service::TForecasts* forecasts = main->Service()->Forecasts();
  while (forecasts->Count() < 7) forecasts->Add()->Time = base::Now() + forecasts->Count();
  for (int i = 0; i < 7; ++i) main->CurrentPage().FillForecastTile(main->CurrentPage().GetTile(i), i);
  EXPECT_EQ(main->CurrentPage().TileCount(), 7);
  main->CurrentPage().TrimTiles(5);
  EXPECT_EQ(main->CurrentPage().TileCount(), 5);
  main->CurrentPage().LayoutForecastTiles();
  EXPECT_EQ(main->CurrentPage().nForecasts->Controls(4)->Left(), 10 + 4 * (114 + 8));
}

// The tray notice reads the page's labels by their names: every one it reads exists and is filled
// by the current-conditions display, and the notice shows them.
TEST_F(BrisaRefresh, TheTrayNoticeShowsThePageLabelsItReadsByName) {
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  const char* names[] = {"glWeather",   "glHeatIndex", "HumidityLabel", "glHumidity", "BarometerLabel",
                         "glBarometer", "glSunRise",   "glSunDown",     "glWind",     "glDetail"};
  for (const char* name : names) {
    auto* label = dynamic_cast<TControl*>(main->FindComponent(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_FALSE(label->Caption().empty()) << name;
  }
  EXPECT_EQ(main->CurrentPage().glWind->Caption(), "Wind Calm");
  // The notice is for a window hidden in the tray.
  main->Show();
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_FALSE(main->ApplicationShown());
  for (int i = 0; i < 25 && !(main->Notice() && main->Notice()->Visible()); ++i)
    main->Tray().TrayIconMouseMove(nullptr, {}, 200, 200);
  ASSERT_NE(main->Notice(), nullptr);
  const std::string body = main->Notice()->Caption();
  for (const char* name : {"glWeather", "glHeatIndex", "glHumidity", "glBarometer", "glSunRise", "glSunDown", "glWind"})
    EXPECT_NE(body.find(dynamic_cast<TControl*>(main->FindComponent(name))->Caption()), std::string::npos)
        << name << " in\n"
        << body;
  for (TgLabel* caption : {main->CurrentPage().HumidityLabel, main->CurrentPage().BarometerLabel})
    EXPECT_NE(body.find("\n" + base::Trim(caption->Caption())), std::string::npos) << body;
  main->Notice()->HidePopUp();
}

// The history button opens the provider's history page (the current observation names it) in a
// 700 x 500 window in the middle of the screen, as text; a page that cannot be read and an address
// that is not a web page get a message instead.
TEST_F(BrisaRefresh, TheHistoryButtonShowsTheHistoryPage) {
  testsupport::SeedOptions options = Nws();
  options.Settings =
      base::ReplaceAll(testsupport::SeedSettings(options), "XML=/data/current_obs", "XML=/history/data/current_obs");
  SeededFolders folders(options);
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  const std::string url = testsupport::FixtureUrl("nws/handmade-obhistory-KSGF.html");
  ASSERT_EQ(main->Service()->GetHistoryURL(), url);
  EXPECT_TRUE(main->iBtnHistory->Enabled());

  int shown = 0;
  TWxForm::HistoryRunner = [&](THistoryForm& History) {
    ++shown;
    EXPECT_EQ(History.ClientWidth(), 700);
    EXPECT_EQ(History.ClientHeight(), 500);
    EXPECT_EQ(History.WebBrowser->LocationURL(), url);
    History.Show();
    PumpUntil([] { return false; }, 300);
    RECT r;
    GetWindowRect(History.Handle(), &r);
    const int centre = (r.left + r.right) / 2, screen = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_LE(std::abs(centre - screen / 2), 2) << centre;
    const std::string text = History.WebBrowser->PlainText();
    EXPECT_NE(text.find("Springfield-Branson National Airport"), std::string::npos) << text;
    EXPECT_NE(text.find("Temp (\xC2\xB0"
                        "F)"),
              std::string::npos)
        << "Windows-1252 read as such: " << text;
    EXPECT_NE(text.find("20:52\tFair\t74\t85%\t1014.7"), std::string::npos) << text;
    EXPECT_NE(text.find("A Few Clouds <low>"), std::string::npos) << text;
    EXPECT_EQ(text.find("never shown"), std::string::npos) << "scripts are not page text";
    EXPECT_TRUE(showcase::SaveWindow(History.Handle(), testsupport::ShotPath("brisa_history.png")));
    // Another click while the window is open opens no second one.
    main->ShowHistoryPage(url);
  };
  struct TRunnerScope {
    ~TRunnerScope() { TWxForm::HistoryRunner = nullptr; }
  } runner;
  main->iBtnHistory->OnClick(main->iBtnHistory);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(main->FindComponent("HistoryForm"), nullptr) << "freed when closed";
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;

  main->ShowHistoryPage(testsupport::FixtureUrl("status/404"));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_NE(boxes.Shown[0].Message.find("could not be read"), std::string::npos) << boxes.Shown[0].Message;
  for (const char* notWeb : {"C:\\windows\\win.ini", "file:///C:/windows/win.ini", ""}) main->ShowHistoryPage(notWeb);
  EXPECT_EQ(boxes.Shown.size(), 4u);
  EXPECT_EQ(shown, 1);
}

// The wheel scrolls the tiles by 32 pixels on the current page, whichever window gets it; on the
// advisory page it scrolls the advisory text and leaves the tiles.
TEST_F(BrisaRefresh, TheWheelScrollsTheTilesAndTheAdvisoryText) {
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  main->Show();
  PumpUntil([] { return false; }, 300);
  ASSERT_GT(main->CurrentPage().nForecasts->HorzScrollBar()->MaxPosition(), 64);
  auto wheel = [](HWND To, int Delta) { SendMessageW(To, WM_MOUSEWHEEL, MAKEWPARAM(0, Delta), MAKELPARAM(300, 300)); };
  TControl* first = main->CurrentPage().nForecasts->Controls(0);
  wheel(main->Handle(), -WHEEL_DELTA);
  EXPECT_EQ(main->CurrentPage().nForecasts->HorzScrollBar()->Position(), 32);
  EXPECT_EQ(first->Left(), 10 - 32);
  wheel(dynamic_cast<TWinControl*>(first)->Handle(), -WHEEL_DELTA);
  EXPECT_EQ(main->CurrentPage().nForecasts->HorzScrollBar()->Position(), 64);
  wheel(main->CurrentPage().nForecasts->Handle(), WHEEL_DELTA);
  EXPECT_EQ(main->CurrentPage().nForecasts->HorzScrollBar()->Position(), 32);
  // Hovering lights the header captions; the service caption keeps a teal glow after it.
  main->glService->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(main->glService->CaptionGlow());
  EXPECT_EQ(main->glService->ShadowColor(), clAqua);
  main->glService->Perform(CM_MOUSELEAVE);
  EXPECT_TRUE(main->glService->CaptionGlow());
  EXPECT_EQ(main->glService->ShadowColor(), clTeal);
  main->CurrentPage().Scale->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(main->CurrentPage().Scale->Font()->Style().Contains(TFontStyle::fsBold));
  main->glLocation->Perform(CM_MOUSEENTER);
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_wheel_hover.png")));
  main->glLocation->Perform(CM_MOUSELEAVE);
  main->CurrentPage().Scale->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(main->CurrentPage().Scale->Font()->Style().Contains(TFontStyle::fsBold));

  main->Current->SetVisible(false);
  main->Advisory->SetVisible(true);
  std::string lines;
  for (int i = 0; i < 60; ++i) lines += "Line " + std::to_string(i) + "\n";
  main->Advisories().mAdvisory->SetLines(lines);
  PumpUntil([] { return false; }, 100);
  wheel(main->Handle(), -WHEEL_DELTA);
  EXPECT_EQ(main->CurrentPage().nForecasts->HorzScrollBar()->Position(), 32);
  EXPECT_EQ(SendMessageW(main->Advisories().mAdvisory->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  main->Advisory->SetVisible(false);
  main->Current->SetVisible(true);
}

}  // namespace
