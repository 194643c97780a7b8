// Brisa's start-up under Wine: from a seeded program folder and profile, in this process (the
// program block without its message loop) and as the real Brisa.exe.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program/app_identity.h"
#include "app/program/program_win.h"
#include "app/program/splash_win.h"
#include "app/current/current_page_win.h"
#include "app/setup/setup_run_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "app/imagery/imagery_page_win.h"
#include "base/files.h"
#include "base/graphics/color_blend.h"
#include "base/graphics/png_codec.h"
#include "base/http_transport.h"
#include "base/ini_file.h"
#include "base/ui_texts.h"
#include "controls/gauges.h"
#include "controls/image_label.h"
#include "controls/g_label.h"
#include "controls/n_label.h"
#include "providers/accuweather/acu_service.h"
#include "providers/nws/nws_service.h"
#include "service/rx_image.h"
#include "service/wx_folders.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/image_list.h"
#include "win/global_atom.h"
#include "win/timer.h"
#include "win/resource_module.h"
#include "win/version_info.h"
#include "win/wide.h"

namespace {

using testsupport::ClassOf;
using testsupport::PumpUntil;
using testsupport::ScratchDir;
using testsupport::SeededFolders;
using testsupport::TitleOf;

class BrisaStartup : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override { base::ResetUITexts(); }
};

TEST_F(BrisaStartup, FromASeededFolderTheMainWindowShowsTheRecordedWeather) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Application().MainForm(), main);
  EXPECT_EQ(ClassOf(main->Handle()), "TWxForm");
  // The English language file names the window.
  EXPECT_EQ(TitleOf(main->Handle()), "Brisa");
  EXPECT_EQ(ClassOf(Application().Handle()), "TApplication");
  EXPECT_EQ(TitleOf(Application().Handle()), "Brisa");
  EXPECT_TRUE(GetWindowLongW(Application().Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(GetWindowLongW(main->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);

  // The seed was copied into the profile and completed there.
  base::TMemIniFile profile(folders.ProfileFile());
  EXPECT_EQ(profile.ReadString("Service0", "Location", ""), "KSGF");
  EXPECT_EQ(profile.ReadString("Options", "Language", ""), "ENU");
  ASSERT_NE(dynamic_cast<nws::TNWxService*>(main->Service()), nullptr);

  // The first refresh runs once the window's messages are handled.
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  EXPECT_EQ(main->CurrentPage().glWeather->Caption(), "Fair");
  EXPECT_NE(main->glLocation->Caption().find("Springfield"), std::string::npos);
  EXPECT_TRUE(main->glLocation->Caption().starts_with("For ")) << main->glLocation->Caption();
  EXPECT_EQ(main->glLatitude->Caption(), "Latitude: 37.23");
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;
}

// Counts what goes to the network, passing everything on to the program's own transport.
class TCountingTransport : public base::IHttpTransport {
public:
  explicit TCountingTransport(std::shared_ptr<base::IHttpTransport> Real) : FReal(std::move(Real)) {}
  base::HttpResponse Send(const base::HttpRequest& Request, const base::HttpBodySink& Sink,
                          const base::HttpWorkEvents* Work) override {
    ++Requests;
    return FReal->Send(Request, Sink, Work);
  }
  bool Probe(std::string_view Host, int Port, int TimeoutMs, std::string* Error) override {
    ++Probes;
    return FReal->Probe(Host, Port, TimeoutMs, Error);
  }
  int Requests = 0;
  int Probes = 0;

private:
  std::shared_ptr<base::IHttpTransport> FReal;
};

TEST_F(BrisaStartup, NothingWaitsOnTheNetworkUntilTheWindowIsOnScreen) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  struct TTransportScope {
    std::shared_ptr<base::IHttpTransport> saved = base::DefaultHttpTransport();
    std::shared_ptr<TCountingTransport> counting = std::make_shared<TCountingTransport>(saved);
    TTransportScope() { base::SetDefaultHttpTransport(counting); }
    ~TTransportScope() { base::SetDefaultHttpTransport(saved); }
  } net;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  // Built from the settings alone: no probe (each pumps messages while it waits) and no download.
  EXPECT_EQ(net.counting->Probes, 0);
  EXPECT_EQ(net.counting->Requests, 0);
  EXPECT_TRUE(main->StartupPending());
  ASSERT_NE(main->Service(), nullptr);
  EXPECT_FALSE(main->Service()->Online());
  EXPECT_EQ(main->ImageryPage().ImageryComponent(), nullptr);

  // The program's own deferred work (the atom) runs first, before any probe.
  int workRuns = 0, probesAtWork = -1;
  main->SetStartupWork([&] {
    ++workRuns;
    probesAtWork = net.counting->Probes;
  });

  // From the window's queue: the imagery with its probes, then the first refresh with the
  // provider's probe and downloads.
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  EXPECT_FALSE(main->StartupPending());
  ASSERT_NE(main->ImageryPage().ImageryComponent(), nullptr);
  EXPECT_TRUE(main->ImageryPage().ImageryComponent()->Online());
  EXPECT_TRUE(main->Service()->Online());
  EXPECT_GE(net.counting->Probes, 3);
  EXPECT_GT(net.counting->Requests, 0);
  // A second start-up message changes nothing.
  const int probes = net.counting->Probes;
  main->FinishStartup(true);
  EXPECT_EQ(net.counting->Probes, probes);
  EXPECT_EQ(workRuns, 1);
  EXPECT_EQ(probesAtWork, 0);
  // Work given once the start-up is over runs at once.
  main->SetStartupWork([&] { ++workRuns; });
  EXPECT_EQ(workRuns, 2);
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().Message;
}

TEST_F(BrisaStartup, TheFirstColourTintsTheDayPanelAndTheGaugeFonts) {
  SeededFolders folders;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  const TColor value = TColor(0xA05A28);
  main->SetColor1(value);
  const TColor day = BlendColors(clWhite, value, 11, 0, 20);
  EXPECT_EQ(main->CurrentPage().glDay->ClientColor(), day);
  EXPECT_EQ(main->CurrentPage().HumidityGauge->Font()->Color(), BlendColors(day, value, 12, 0, 20));
  EXPECT_EQ(main->CurrentPage().Compass->Font()->Color(), BlendColors(day, value, 12, 0, 20));
}

TEST_F(BrisaStartup, TheProviderFollowsTheNameInTheSettings) {
  enum Kind { None, NWS, Acu };
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {{"NWS", NWS}, {"nws", NWS}, {"Nws", NWS},    {"Acu", Acu},
               {"acu", Acu}, {"ACU", Acu}, {"Other", None}, {"", None}};
  for (const auto& c : cases) {
    SeededFolders folders(c.name);
    testsupport::TMsgRecorder boxes;
    app::TProgram program;
    ASSERT_TRUE(app::StartProgram(program, false)) << c.name;
    service::TCustomWxService* s = program.Main->Service();
    EXPECT_EQ(dynamic_cast<nws::TNWxService*>(s) != nullptr, c.kind == NWS) << c.name;
    EXPECT_EQ(dynamic_cast<acu::TAcuService*>(s) != nullptr, c.kind == Acu) << c.name;
    // Both providers have a section, whatever the seed named.
    base::TMemIniFile* ini = program.Main->Settings();
    auto registered = [&](const std::string& Name) {
      for (int n = 0; n < 5; ++n)
        if (ini->ReadString("Service" + std::to_string(n), "Name", "") == Name) return true;
      return false;
    };
    EXPECT_TRUE(registered("NWS") && registered("Acu")) << c.name;
    EXPECT_TRUE(boxes.Shown.empty()) << c.name;
  }
}

TEST_F(BrisaStartup, WithoutALocationTheSetupDialogOpensAndCancelRestoresEverySetting) {
  SeededFolders folders;
  base::TMemIniFile seed(folders.program.File("Brisa.ini"));
  seed.DeleteKey("Service0", "Location");
  seed.DeleteKey("Service0", "Latitude");
  // As the start-up writes it before the first refresh (the imagery choice).
  seed.WriteInteger("Service0", "Radar", 0);
  seed.UpdateFile();
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  int opened = 0;
  std::string before;
  bool sameFile = false;
  bool timersOff = false;
  // The provider asks for its location at the first refresh, once the window is up.
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    ++opened;
    before = program.Main->Settings()->Text();
    sameFile = dialog.Model().Settings() == program.Main->Settings();
    timersOff = !program.Main->CurrentTimer->Enabled();
    dialog.Model().Visible = true;
    dialog.Model().ControlChange("ccInterval", "45");
    // Field edits reach the provider at once; the main window neither saves nor refreshes for them.
    dialog.Model().LocationFieldChanged("Location", "KSGF");
    EXPECT_NE(program.Main->Settings()->Text(), before);
    return mrCancel;
  };
  struct TRunnerScope {
    ~TRunnerScope() { app::TSetupRun::SetupRunner = nullptr; }
  } runnerScope;
  ASSERT_TRUE(app::StartProgram(program, false));
  // The settings before any dialog: filling the dialog writes the values it shows, and the undo
  // takes those back too.
  const std::string atStart = program.Main->Settings()->Text();
  ASSERT_TRUE(PumpUntil([&] { return opened > 0; }));
  PumpUntil([] { return false; }, 300);
  // The forecast asks for the location as well: each ask opens the dialog again.
  EXPECT_GE(opened, 1);
  EXPECT_TRUE(sameFile);
  EXPECT_TRUE(timersOff);
  EXPECT_EQ(program.Main->SetupDialog(), nullptr);
  EXPECT_EQ(program.Main->Settings()->Text(), atStart);
  EXPECT_NE(before.find("ccInterval=15"), std::string::npos) << "the dialog showed its values";
  EXPECT_EQ(program.Main->CurrentDisplays(), 0);
  EXPECT_TRUE(program.Main->CurrentTimer->Enabled());
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(BrisaStartup, ALanguageFileTranslatesTheWindowAndTheSharedTexts) {
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  EXPECT_EQ(main->CurrentTab->Caption(), "Current");

  main->ServiceLanguageChange(nullptr, "DEU");
  EXPECT_EQ(main->CurrentTab->Caption(), "Aktuell");
  EXPECT_EQ(main->iBtnRefresh->Hint(), "Wetter aktualisieren");
  EXPECT_EQ(main->glService->Hint(), "Der Dienst, der\ndie Wetterdaten liefert");
  EXPECT_EQ(base::UIText(base::TUIText::BTN_YES), "Ja");
  EXPECT_EQ(main->Settings()->ReadString("Options", "Language", ""), "DEU");
  EXPECT_EQ(main->iLanguage->Caption(), "DEU");
  EXPECT_FALSE(main->iLanguage->Hint().empty());
  EXPECT_FALSE(main->iLanguage->Picture()->Graphic() == nullptr);

  // A language without a file changes nothing.
  main->ServiceLanguageChange(nullptr, "ITA");
  EXPECT_EQ(main->CurrentTab->Caption(), "Aktuell");
  EXPECT_EQ(main->Settings()->ReadString("Options", "Language", ""), "DEU");

  main->ServiceLanguageChange(nullptr, "FRA");
  EXPECT_EQ(main->CurrentTab->Caption(), "Actuel");
  EXPECT_EQ(base::UIText(base::TUIText::BTN_NO), "Non");
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(BrisaStartup, AProviderFreedFromInsideItsOwnEventWaitsUntilItsCallReturns) {
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  service::TCustomWxService* first = main->Service();
  ASSERT_NE(first, nullptr);
  bool reloaded = false;
  // A handler of the current update reloads the provider (as a setup dialog does).
  first->OnCurrentUpdate = [&](base::TObject*) {
    if (reloaded) return;
    reloaded = true;
    main->LoadService();
    // The old provider is still alive here: its update is on the stack.
    EXPECT_EQ(first->GetLocation(), "KSGF");
  };
  main->RefreshCurrent();
  EXPECT_TRUE(reloaded);
  ASSERT_NE(main->Service(), nullptr);
  EXPECT_NE(main->Service(), first);
}

TEST_F(BrisaStartup, SplashWithoutItsPictureStillTimesOutAndAnyKeyClosesIt) {
  app::WaitMs(0);
  TSplashForm splash(nullptr);
  splash.Loaded();
  EXPECT_EQ(TSplashForm::GetVersionText(), "0.0.0.0");
  EXPECT_FALSE(splash.btnClose->Visible());
  // Buttons that never show get no pictures drawn for them.
  EXPECT_EQ(splash.ButtonImages, nullptr);
  splash.ShowSplash();
  EXPECT_TRUE(splash.Visible());
  splash.SetPictureStream(std::nullopt);
  EXPECT_FALSE(splash.Compose());
  ASSERT_TRUE(PumpUntil([&] { return splash.iLogo2->Visible(); }, 3000));
  EXPECT_EQ(splash.iLogo1->Left(), 258);
  EXPECT_EQ(splash.Timer()->Interval(), 18000u);
  EXPECT_TRUE(splash.Timer()->Enabled());
  SendMessageW(splash.Handle(), WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(splash.Visible());
  EXPECT_EQ(splash.ModalResult(), mrNone);
}

TEST_F(BrisaStartup, TheSplashPictureWithItsControlsBecomesTheWindowsImage) {
  TSplashForm splash(nullptr);
  splash.Loaded();
  splash.ShowSplash();
  ASSERT_TRUE(app::SplashPicture());
  EXPECT_TRUE(splash.Compose());
  EXPECT_EQ(splash.ClientWidth(), 480);
  EXPECT_EQ(splash.ClientHeight(), 316);
  EXPECT_TRUE(GetWindowLongW(splash.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(GetWindowLongW(splash.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongW(splash.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

// The window's image is the picture with the controls drawn over it, in premultiplied colours:
// the texts and the logo opaque, elsewhere the picture's own alpha.
TEST_F(BrisaStartup, TheSplashImageIsItsPictureUnderItsControlsPremultipliedWithTheTextsOpaque) {
  TSplashForm splash(nullptr);
  splash.Loaded();
  splash.ShowSplash();
  std::optional<std::string> bytes = app::SplashPicture();
  ASSERT_TRUE(bytes);
  const base::PixelBuffer picture =
      base::DecodePng(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()).pixels;
  TBitmap image;
  ASSERT_TRUE(splash.ComposeImage(image));
  ASSERT_EQ(image.Width(), picture.Width());
  ASSERT_EQ(image.Height(), picture.Height());
  EXPECT_EQ(image.AlphaFormat(), TAlphaFormat::afPremultiplied);
  const std::vector<TRect> opaque = {splash.Version->BoundsRect(), splash.Contact->BoundsRect(),
                                     splash.Notice->BoundsRect(), splash.Logo->BoundsRect(),
                                     splash.iLogo1->BoundsRect()};
  const base::PixelView view = image.View();
  int wrongAlpha = 0, notPremultiplied = 0, seeThrough = 0;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      const base::Bgra p = view.At(x, y);
      const bool inControl = std::any_of(opaque.begin(), opaque.end(), [&](const TRect& r) {
        return r.Contains(TPoint{x, y});
      });
      if (p.a != (inControl ? 255 : picture.At(x, y).a)) ++wrongAlpha;
      if (p.r > p.a || p.g > p.a || p.b > p.a) ++notPremultiplied;
      if (!inControl && p.a < 255) ++seeThrough;
    }
  EXPECT_EQ(wrongAlpha, 0);
  EXPECT_EQ(notPremultiplied, 0);
  // The picture has parts the desktop shows through, where premultiplying shows.
  EXPECT_GT(seeThrough, 0);
}

// A slide step moves a logo and composes: the image shows it, and no paint message follows to
// compose the same image again.
TEST_F(BrisaStartup, AComposedSplashLeavesNothingForAPaintToComposeAgain) {
  TSplashForm splash(nullptr);
  splash.Loaded();
  splash.ShowSplash();
  splash.iLogo1->SetLeft(splash.iLogo1->Left() - 8);
  ASSERT_TRUE(GetUpdateRect(splash.Handle(), nullptr, FALSE));
  EXPECT_TRUE(splash.Compose());
  EXPECT_FALSE(GetUpdateRect(splash.Handle(), nullptr, FALSE));
}

TEST_F(BrisaStartup, TheAboutBoxHelpButtonAnswersOk) {
  TSplashForm about(nullptr, true);
  about.Loaded();
  EXPECT_TRUE(about.btnHelp->Visible());
  EXPECT_TRUE(about.btnHelp->Enabled());
  ASSERT_NE(about.ButtonImages, nullptr);
  EXPECT_GT(about.ButtonImages->Count(), 7);
  TTimer click(nullptr);
  click.SetInterval(50);
  click.SetOnTimer([&](base::TObject*) {
    click.SetEnabled(false);
    about.btnHelp->Click();
  });
  EXPECT_EQ(about.ShowModal(), mrOk);
}

// --- the real program ---

TEST(BrisaProgram, StartsShowsItsMainWindowAndEndsOnAQueuedCloseCommand) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  // The program names its global atom by the application identifier: the machine identifier and
  // the file version.
  const app::TMachineID machine = app::ReadMachineID();
  EXPECT_TRUE(machine.Error.empty()) << machine.Error;
  EXPECT_EQ(machine.ID.size(), 12u);
  EXPECT_EQ(app::GetMachineID(), machine.ID);
  std::optional<win::TVersionNumbers> v = win::FileVersion(testsupport::BuildPath("app/Brisa.exe"));
  ASSERT_TRUE(v.has_value());
  const std::string id =
      app::MakeApplicationID(machine.ID, app::TFileVersion{v->Major, v->Minor, v->Release, v->Build});
  // A run that ended abnormally leaves its atom behind (global atoms outlive their process).
  for (int i = 0; i < 100 && win::TGlobalAtom::Exists(id); ++i)
    GlobalDeleteAtom(GlobalFindAtomW(win::Wide(id).c_str()));
  ASSERT_FALSE(win::TGlobalAtom::Exists(id));

  SeededFolders folders;
  testsupport::TBrisaProcess brisa(folders);
  ASSERT_TRUE(brisa.Started());
  // Shown once the program block runs its message loop.
  HWND main = brisa.WaitForWindow("TWxForm");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(TitleOf(main), "Brisa");
  EXPECT_TRUE(base::FileExists(brisa.Home() + "\\AppData\\Local\\Brisa\\Brisa.ini"));
  // The atom follows once the window is on screen.
  for (int i = 0; i < 500 && !win::TGlobalAtom::Exists(id); ++i) Sleep(10);
  EXPECT_TRUE(win::TGlobalAtom::Exists(id)) << id;
  // A close command from the queue ends the program without the minimise question, and the
  // program takes its atom with it.
  PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(brisa.WaitForExit(), 0);
  EXPECT_FALSE(win::TGlobalAtom::Exists(id));
}

}  // namespace
