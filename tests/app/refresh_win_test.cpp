// Brisa's refreshes end to end under Wine: the main window against the fixture server fills the
// current-conditions page, keeps its refreshes from running twice, and builds the forecast tiles
// with their balloon.
#include <gtest/gtest.h>

#include "app/current_page.h"
#include "app/day_control_win.h"
#include "app/forecast_balloon_win.h"
#include "app/forecast_tiles.h"
#include "app/program_win.h"
#include "app/wx_form_win.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "controls/n_scroll_box.h"
#include "service/wx_service.h"
#include "tests/support/seeded_program_win.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/msg_recorder.h"
#include "win/graphics/picture.h"
#include "win/image.h"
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
  // The whole settings text is built here rather than the default seed, so the service section
  // names AccuWeather, with the fixture host as its base, its XML path and its icon host.
  const std::string host = FixtureHost();
  testsupport::SeedOptions o;
  o.Settings =
      "[Options]\r\nLanguage=ENU\r\n[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=AccuWeather\r\n"
      "[Service0]\r\nName=Acu\r\nhttpBase=" +
      host + "/\r\nXML=" + host + "/widget/aplus/\r\nIconHost=" + host +
      "/\r\nLocation=347805\r\nLatitude=39.89\r\nLongitude=-105.76\r\n";
  return o;
}

// Each test seeds its own program and profile folders, starts the program and drives its main
// window while pumping messages.
class BrisaRefresh : public ::testing::Test {
protected:
  // The program seams are installed once for the suite, before any test starts the program.
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  // The UI texts are reset after each test, so texts loaded by one run do not carry into the next.
  void TearDown() override { base::ResetUITexts(); }

  // Starts Brisa from the folders and waits for its first current and forecast displays.
  TWxForm* Start(app::TProgram& Program) {
    // This is EXPECT rather than ASSERT, so a failed start is reported and the null check on Main
    // still decides what is returned.
    EXPECT_TRUE(app::StartProgram(Program, false));
    TWxForm* main = Program.Main;
    if (!main) return nullptr;
    // The displays count up only once the downloads complete, so messages are pumped for up to the
    // default 8000 ms until both counts are positive.
    EXPECT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
    return main;
  }
};

// A null graphic short-circuits before Empty is called, so true means a graphic exists and holds
// an image.
bool HasPicture(TImage* Image) { return Image->Picture()->Graphic() && !Image->Picture()->Graphic()->Empty(); }

TEST_F(BrisaRefresh, NwsCurrentConditionsFillThePage) {
  // Without the fixture server nothing answers the downloads, so the test stops at once.
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  // tests/data/nws/nws-current-obs-KSGF-2013.xml: 74 F, fair, 85 %, dew point 69.1 F, 1014.7 mb,
  // calm, 10 miles, icon nskc.png.
  EXPECT_EQ(main->glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_EQ(main->Temperature->Value(), 74);
  EXPECT_EQ(main->glWeather->Caption(), "Fair");
  EXPECT_NE(main->glHeatIndex->Caption().find("74\xC2\xB0"), std::string::npos) << main->glHeatIndex->Caption();
  EXPECT_EQ(main->glHumidity->Caption(), "85%");
  EXPECT_EQ(main->HumidityGauge->Value(), 85);
  EXPECT_EQ(main->glDewPoint->Caption(), "69.1 F ");
  // The 1014.7 mb reading is shown in inches of mercury: 1014.7 × 0.02953 ≈ 29.96.
  EXPECT_EQ(main->glBarometer->Caption(), "29.96 in.");
  EXPECT_TRUE(HasPicture(main->iPressure));
  // A calm reading leaves the compass at 0 degrees and the speed at 0.0 mph.
  EXPECT_EQ(main->Compass->Degree(), 0);
  EXPECT_EQ(main->glWindSpeed->Caption(), "0.0 mph");
  EXPECT_NE(main->glVisibility->Caption().find("10.00 mi."), std::string::npos) << main->glVisibility->Caption();
  EXPECT_EQ(main->CurrentIconName(), "nskc.png");
  EXPECT_TRUE(HasPicture(main->CurrentPic)) << "the condition picture from Services.dll";
  EXPECT_FALSE(main->IconLibraryLoaded()) << "the library is held only while a picture is read";
  EXPECT_NE(main->glCurrentTime->Caption().find("Aug 12 2013"), std::string::npos) << main->glCurrentTime->Caption();
  EXPECT_EQ(main->iConnected->Font()->Color(), TColor(0x008000));
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;

  main->Show();
  // The predicate never holds, so this just pumps for 400 ms to let the window paint before the
  // shot; its false result is ignored.
  PumpUntil([] { return false; }, 400);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), "brisa_current_nws.png"));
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
  // The nested RefreshCurrent runs inside the update handler, so a count of one per outer call
  // shows the inner call did nothing.
  service->OnCurrentUpdate = [&](base::TObject*) {
    ++updates;
    // A second tick or click arriving while the download pumps messages.
    main->RefreshCurrent();
    if (fail) throw base::Exception("the document cannot be read");
  };
  main->RefreshCurrent();
  EXPECT_EQ(updates, 1);
  fail = true;
  // The handler's exception propagates out of RefreshCurrent to the caller.
  EXPECT_THROW(main->RefreshCurrent(), base::Exception);
  EXPECT_EQ(updates, 2);
  // The flag was cleared on the way out of the error.
  fail = false;
  // A third refresh that runs again shows the guard does not stay set after the throw.
  main->RefreshCurrent();
  EXPECT_EQ(updates, 3);

  int forecasts = 0;
  service->OnForecastUpdate = [&](base::TObject*) {
    ++forecasts;
    // The same nesting is checked for the forecast refresh.
    main->RefreshForecast();
  };
  main->RefreshForecast();
  EXPECT_EQ(forecasts, 1);
  // The forecast timer was re-armed for about a quarter past the next hour.
  const unsigned interval = main->ForecastTimer->Interval();
  // The bounds follow from "quarter past the next hour": at xx:59 that is about 16 minutes away,
  // and at xx:00 it is 75 minutes away, with one more minute allowed as slack.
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
  // The original display handler is kept so that the wrapper can chain to it and it can be put
  // back afterwards.
  const base::TNotifyEvent display = service->OnCurrentUpdate;
  bool animating = false;
  service->OnCurrentUpdate = [&](base::TObject* Sender) {
    // The download has ended its own busy work by now; the refresh's goes on.
    animating = main->BusyAnimating();
    display(Sender);
  };
  main->RefreshCurrent();
  EXPECT_TRUE(animating);
  // Once RefreshCurrent returns, the refresh's own busy work has ended, so the animation is off.
  EXPECT_FALSE(main->BusyAnimating());
  service->OnCurrentUpdate = display;

  // The busy message nests with the rest, and BeginBusy handles what is queued before it returns.
  PostMessageW(main->Handle(), WM_WX_BUSYANIMATION, 1, 0);
  // The posted begin is handled inside BeginBusy, so the count goes 1 then 2, and EndBusy leaves
  // it at 1, which keeps the animation running.
  main->BeginBusy();
  main->EndBusy();
  EXPECT_TRUE(main->BusyAnimating());
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 0, 0);
  EXPECT_FALSE(main->BusyAnimating());
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 7, 0);  // an end too many changes nothing
  EXPECT_FALSE(main->BusyAnimating());
  // A begin after the surplus end turns the animation on, and one end turns it off, so the count
  // never went below zero.
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 1, 0);
  EXPECT_TRUE(main->BusyAnimating());
  SendMessageW(main->Handle(), WM_WX_BUSYANIMATION, 0, 0);
  EXPECT_FALSE(main->BusyAnimating());
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(BrisaRefresh, WithoutTheIconLibraryThePictureStaysEmptyButTheNameIsKept) {
  SeededFolders folders(Nws());
  std::error_code ec;
  // The error_code overload keeps a missing file from throwing; without Services.dll no condition
  // picture can be read.
  fs::remove(base::Utf8Path(folders.program.File("Services.dll")), ec);
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(HasPicture(main->CurrentPic));
  EXPECT_EQ(main->CurrentIconName(), "nskc.png");
  EXPECT_EQ(main->glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_TRUE(boxes.Shown.empty());
}

// The tiles of the forecast: one per period, with the period's label, summary, temperatures and
// worded forecast; hovering a tile opens the forecast balloon and moving away closes it.
void CheckTilesAndBalloon(TWxForm* Main, const std::string& ShotName) {
  service::TCustomWxService* service = Main->Service();
  const service::TForecasts* forecasts = service->Forecasts();
  ASSERT_NE(forecasts, nullptr);
  // At least two periods are required so that the spacing check between neighbouring tiles runs.
  ASSERT_GT(forecasts->Count(), 1);
  EXPECT_EQ(Main->TileCount(), forecasts->Count());
  for (int i = 0; i < forecasts->Count(); ++i) {
    // dynamic_cast yields null when child i is not a TDayControl, and the ASSERT then reports the
    // index.
    auto* tile = dynamic_cast<TDayControl*>(Main->nForecasts->Controls(i));
    ASSERT_NE(tile, nullptr) << i;
    const service::TForecastItem& item = *forecasts->Items(i);
    // Tiles are named Day0, Day1 and so on, in period order.
    EXPECT_EQ(tile->Name(), "Day" + std::to_string(i));
    EXPECT_EQ(tile->OfWeek()->Caption(), app::PeriodLabel(item.Time, base::Now(), Main->Texts()).Text) << i;
    EXPECT_EQ(tile->Summary(), item.Summary) << i;
    EXPECT_EQ(tile->Hint(), app::TileHint(item)) << i;
    // The expected temperatures depend on the service's 12-hour period setting, so they are
    // computed with the same helper the tiles use.
    const app::TTileTemperatures t = app::TileTemperatures(item, service->GetPeriods12(), Main->Texts());
    EXPECT_EQ(tile->HighLabel()->Visible(), t.ShowHigh) << i;
    if (t.ShowHigh) {
      EXPECT_EQ(tile->High(), t.High) << i;
    }
    if (i > 0) {
      // Each tile starts 122 pixels (114 + 8) right of the one before it.
      EXPECT_EQ(tile->Left(), Main->nForecasts->Controls(i - 1)->Left() + 114 + 8) << i;
    }
  }
  EXPECT_FALSE(Main->glDetail->Caption().empty());

  // The balloon opens on the first tile's hint and closes when the mouse goes elsewhere.
  Main->Show();
  PumpUntil([] { return false; }, 300);
  auto* first = dynamic_cast<TDayControl*>(Main->nForecasts->Controls(0));
  const int pause = Application().HintPause;
  // HintPause is cut to 10 ms so the balloon opens quickly; the saved value is restored at the
  // end.
  Application().HintPause = 10;
  SetCursorPos(0, 0);
  const TPoint at = first->ClientToScreen({40, 40});
  // The cursor is first parked at 0,0, then placed over point 40,40 of the first tile, and a mouse
  // move is posted there as well.
  SetCursorPos(at.X, at.Y);
  PostMessageW(first->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));
  ASSERT_TRUE(PumpUntil([] { return TForecastBalloon::Shown() && TForecastBalloon::Shown()->Active(); }, 4000));
  TForecastBalloon* balloon = TForecastBalloon::Shown();
  // rfind at position 0 is a starts-with test: the header must begin with the forecast hint header
  // text.
  EXPECT_EQ(balloon->Header().rfind(base::UIText(base::TUIText::FCC_HINT_HDR), 0), 0u) << balloon->Header();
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
  // The shot covers the union of the main window and the balloon, so both appear in one picture.
  UnionRect(&shot, &shot, &tip);
  EXPECT_TRUE(showcase::SaveScreenArea(shot, ShotName));

  // Moving the mouse onto another control is expected to close or deactivate the balloon within
  // 4000 ms.
  PostMessageW(Main->glDay->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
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
  // The same tile and balloon checks are shared with the AccuWeather test below.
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
  EXPECT_EQ(main->glTemperature->Caption(), "26\xC2\xB0");
  EXPECT_EQ(main->glWeather->Caption(), "Partly cloudy");
  EXPECT_EQ(main->glHumidity->Caption(), "44%");
  EXPECT_EQ(main->HumidityGauge->Value(), 44);
  EXPECT_EQ(main->glBarometer->Caption(), "30.12 in.");
  // A wind from the south-east puts the compass at 135 degrees.
  EXPECT_EQ(main->Compass->Degree(), 135);
  EXPECT_NE(main->glLocation->Caption().find("Winter Park"), std::string::npos) << main->glLocation->Caption();
  EXPECT_TRUE(HasPicture(main->CurrentPic));
  EXPECT_FALSE(main->glSunRise->Caption().empty());
  CheckTilesAndBalloon(main, "brisa_balloon_acu.png");
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;
}

TEST_F(BrisaRefresh, FewerPeriodsLeaveFewerTiles) {
  SeededFolders folders(Nws());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = Start(program);
  ASSERT_NE(main, nullptr);
  service::TForecasts* forecasts = main->Service()->Forecasts();
  while (forecasts->Count() < 7) forecasts->Add()->Time = base::Now() + forecasts->Count();
  // Tiles 0 to 6 are filled directly, without a refresh, so the tile count reaches seven.
  for (int i = 0; i < 7; ++i) main->FillForecastTile(main->GetTile(i), i);
  EXPECT_EQ(main->TileCount(), 7);
  // Trimming to five removes the tiles past index 4.
  main->TrimTiles(5);
  EXPECT_EQ(main->TileCount(), 5);
  main->LayoutForecastTiles();
  // After layout, the fifth tile (index 4) sits at 10 + 4 × 122 = 498.
  EXPECT_EQ(main->nForecasts->Controls(4)->Left(), 10 + 4 * (114 + 8));
}

}  // namespace
