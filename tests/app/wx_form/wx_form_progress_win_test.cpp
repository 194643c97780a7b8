// What the program makes at start-up besides the main window, and how the main window shows work:
// the progress dialog for large downloads and frame counts, the busy animation, the balloon hints
// with plain hints on the buttons, and the hooks the imagery gets from the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/imagery/img_option_form_win.h"
#include "app/program/program_imagery_win.h"
#include "app/program/program_win.h"
#include "app/common/progress_window_win.h"
#include "app/wx_form/wx_form_win.h"
#include "controls/balloon_hint.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/progress_dlg.h"
#include "providers/accuweather/acu_rx_images.h"
#include "providers/nws/nws_rx_images.h"
#include "service/wx_folders.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"
#include "win/image.h"
#include "win/progress_bar.h"

namespace {

using testsupport::ScratchDir;

// A program folder and profile whose settings name no provider: nothing is downloaded.
struct QuietProgram {
  QuietProgram() {
    testsupport::WriteFileBytes(
        program.File("Brisa.ini"),
        "[Options]\r\nLanguage=ENU\r\n[Service]\r\nDefault=Service0\r\n[Service0]\r\nName=None\r\n");
    testsupport::WriteFileBytes(program.File("License.txt"), "licence");
    service::SetProgramFolder(program.Path());
    service::SetDataFolder(profile.Path() + "Brisa\\");
    EXPECT_TRUE(app::StartProgram(run, false));
  }
  ~QuietProgram() {
    service::SetProgramFolder({});
    service::SetDataFolder({});
  }
  // Tells the main window it is the active one. Other test programs share the display and may
  // hold the real activation, and the progress dialog takes it when it shows, so the test says it
  // by message right before it counts on it.
  void Activate() {
    run.Main->Show();
    Application().ProcessMessages();
    SendMessageW(run.Main->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  }
  ScratchDir program;
  ScratchDir profile;
  testsupport::TMsgRecorder boxes;
  app::TProgram run;
};

class ProgramParts : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
};

TEST_F(ProgramParts, TheProgressDialogAndTheImageOptionsFormComeAfterTheMainWindowAndGoWithTheProgram) {
  {
    QuietProgram p;
    ASSERT_NE(p.run.Main, nullptr);
    ASSERT_NE(app::ProgressDialog(), nullptr);
    EXPECT_FALSE(app::ProgressDialog()->Visible());
    ASSERT_NE(app::ImageOptionsForm(), nullptr);
    EXPECT_EQ(app::ImageOptionsForm(), p.run.ImgOptions);
    EXPECT_EQ(app::ImageOptionsForm()->Caption(), "Image Options");
    EXPECT_FALSE(app::ImageOptionsForm()->Visible());
    EXPECT_EQ(Application().MainForm(), p.run.Main);
  }
  EXPECT_EQ(app::ProgressDialog(), nullptr);
  EXPECT_EQ(app::ImageOptionsForm(), nullptr);
}

TEST_F(ProgramParts, LargeReadsAndFrameCountsShowTheDialogWhileTheWindowIsActive) {
  QuietProgram p;
  TWxForm* main = p.run.Main;
  TProgressDlg* dialog = app::ProgressDialog();
  // Not active yet: nothing shows, but the animation runs.
  main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 900000);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_TRUE(main->BusyAnimating());
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);
  EXPECT_FALSE(main->BusyAnimating());

  p.Activate();
  main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 500000);
  EXPECT_TRUE(dialog->Visible());
  EXPECT_EQ(dialog->FMessage->Caption(), "Retrieving information... bytes:500000");
  EXPECT_EQ(dialog->Max(), 500000);
  main->ProgressStep(nullptr, base::TWorkMode::wmRead, 250000);
  EXPECT_EQ(dialog->FProgressBar->Position(), 250000);
  EXPECT_EQ(dialog->FPercentage->Caption(), "50%");
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);
  EXPECT_FALSE(dialog->Visible());

  // A count of frames (below 80) shows the plain text; middle-sized reads and writes show nothing.
  p.Activate();
  main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 5);
  EXPECT_TRUE(dialog->Visible());
  EXPECT_EQ(dialog->FMessage->Caption(), "Retrieving information...");
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);
  p.Activate();
  for (auto [mode, max] :
       {std::pair{base::TWorkMode::wmRead, int64_t{20000}}, {base::TWorkMode::wmWrite, int64_t{900000}}}) {
    main->ProgressBegin(nullptr, mode, max);
    EXPECT_FALSE(dialog->Visible()) << max;
    main->ProgressStep(nullptr, mode, 10);
    main->ProgressEnd(nullptr, mode);
  }
  EXPECT_FALSE(main->BusyAnimating());
  EXPECT_TRUE(p.boxes.Shown.empty());
}

TEST_F(ProgramParts, TheBusyPictureSitsOnTheButtonFaceAndRunsWhileWorkGoesOn) {
  QuietProgram p;
  TWxForm* main = p.run.Main;
  main->Show();
  Application().ProcessMessages();
  auto shot = PaintControlToBitmap(main->WorkImage, clFuchsia);
  EXPECT_EQ(BitmapPixel(shot.get(), 0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(BitmapPixel(shot.get(), 23, 23), ColorToRGB(clBtnFace));
  EXPECT_FALSE(main->BusyAnimating());
  // Nested work: the animation stops only when the last piece ends.
  main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 1000);
  main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 1000);
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);
  EXPECT_TRUE(main->BusyAnimating());
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);
  EXPECT_FALSE(main->BusyAnimating());
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);       // one end too many changes nothing
  main->ProgressStep(nullptr, base::TWorkMode::wmRead, 10);  // a step starts it again
  EXPECT_TRUE(main->BusyAnimating());
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);
  EXPECT_FALSE(main->BusyAnimating());
}

TEST_F(ProgramParts, HintsAreBalloonsButTheButtonsKeepPlainHints) {
  QuietProgram p;
  TWxForm* main = p.run.Main;
  ASSERT_NE(main->BalloonHints, nullptr);
  EXPECT_EQ(TBalloonHints::Instance(), main->BalloonHints);
  EXPECT_EQ(main->BalloonHints->AlphaValue, 212);
  EXPECT_EQ(main->BalloonHints->FrameColor, static_cast<TColor>(0x494949));
  EXPECT_EQ(main->BalloonHints->Header, "Click here to. . .");
  auto balloon = Application().HintWindowClass(nullptr);
  EXPECT_NE(dynamic_cast<TBalloonHint*>(balloon.get()), nullptr);
  for (TCustomImageLabel* control : std::initializer_list<TCustomImageLabel*>{main->iBtnRefresh, main->iBtnAbout,
                                                                              main->iBtnSetup, main->iLanguage}) {
    ASSERT_TRUE(control->HintWindowClass) << control->Name();
    auto window = control->HintWindowClass(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dynamic_cast<TBalloonHint*>(window.get()), nullptr) << control->Name();
  }
}

TEST_F(ProgramParts, TheImageryGetsTheProgramsHooks) {
  QuietProgram p;
  TWxForm* main = p.run.Main;
  // The imagery probes its host when made: an answerless transport keeps that off the network.
  struct TTransportScope {
    std::shared_ptr<base::IHttpTransport> saved = base::DefaultHttpTransport();
    TTransportScope() { base::SetDefaultHttpTransport(std::make_shared<testsupport::TUrlTransport>()); }
    ~TTransportScope() { base::SetDefaultHttpTransport(saved); }
  } offline;
  auto radar = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, nullptr);
  app::InstallImagerySeams(*radar, main);
  ASSERT_TRUE(radar->BackgroundData);
  const std::string jpeg = radar->BackgroundData();
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  EXPECT_TRUE(radar->HasProgressDialog());
  EXPECT_FALSE(radar->IsMainWindowShown());
  main->Show();
  EXPECT_TRUE(radar->IsMainWindowShown());
  radar->ProcessMessages();
  radar->OnProgressBegin(radar.get(), base::TWorkMode::wmRead, 4);
  EXPECT_TRUE(main->BusyAnimating());
  radar->OnProgress(radar.get(), base::TWorkMode::wmRead, 2);
  radar->OnProgressEnd(radar.get(), base::TWorkMode::wmRead);
  EXPECT_FALSE(main->BusyAnimating());

  auto satellite = service::TCustomRxImage::Make<acu::TAcuRxImages>(nullptr, nullptr);
  app::InstallImagerySeams(*satellite, main);
  ASSERT_TRUE(satellite->HasMainWindow);
  EXPECT_TRUE(satellite->HasMainWindow());
  EXPECT_TRUE(p.boxes.Shown.empty());
}

}  // namespace
