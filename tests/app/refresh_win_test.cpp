// Brisa's refreshes end to end under Wine: the main window against the fixture server fills the
// current-conditions page, keeps its refreshes from running twice, and builds the forecast tiles
// with their balloon.
#include <gtest/gtest.h>

#include "app/current_page.h"
#include "app/program_win.h"
#include "app/wx_form_win.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "service/wx_service.h"
#include "tests/app/seeded_folders_win.h"
#include "tests/support/msg_recorder.h"
#include "win/graphics/picture.h"
#include "win/image.h"
#include "win/timer.h"

namespace {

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

TEST_F(BrisaRefresh, NwsCurrentConditionsFillThePage) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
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
  EXPECT_EQ(main->glBarometer->Caption(), "29.96 in.");
  EXPECT_TRUE(HasPicture(main->iPressure));
  EXPECT_EQ(main->Compass->Degree(), 0);
  EXPECT_EQ(main->glWindSpeed->Caption(), "0.0 mph");
  EXPECT_NE(main->glVisibility->Caption().find("10.00 mi."), std::string::npos) << main->glVisibility->Caption();
  EXPECT_EQ(main->CurrentIconName(), "nskc.png");
  EXPECT_TRUE(HasPicture(main->CurrentPic)) << "the condition picture from Services.dll";
  EXPECT_FALSE(main->IconLibraryLoaded()) << "the library is held only while a picture is read";
  EXPECT_NE(main->glCurrentTime->Caption().find("Aug 12 2013"), std::string::npos) << main->glCurrentTime->Caption();
  EXPECT_EQ(main->iConnected->Font()->Color(), TColor(0x008000));
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;
}

TEST_F(BrisaRefresh, ARefreshThatStartsWhileOneRunsDoesNothingOnEveryPath) {
  SeededFolders folders;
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

TEST_F(BrisaRefresh, WithoutTheIconLibraryThePictureStaysEmptyButTheNameIsKept) {
  SeededFolders folders;
  std::error_code ec;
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

}  // namespace
