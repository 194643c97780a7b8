// Brisa in the tray, under Wine with posted messages: the tray callback and the hover notice, the
// tray menu, minimising, the close question and a queued close, page changes, and the cache at
// exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/language/language_dlg_win.h"
#include "app/program/program_win.h"
#include "app/wx_form/wx_settings.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/popup.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "tests/support/gui_counts.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/graphics/icon.h"
#include "win/graphics/canvas.h"
#include "base/graphics/png_codec.h"
#include "win/graphics/picture.h"
#include "win/graphics/graphic.h"
#include "win/image_list.h"
#include "win/track_bar.h"
#include "app/imagery/img_option_form_win.h"
#include "controls/nz_image.h"
#include "service/data_module.h"
#include "service/rx_image.h"
#include "controls/n_list_box.h"
#include "win/menus.h"
#include "win/std_controls.h"
#include "win/popup_list.h"
#include "win/tray_icon.h"
#include "win/wide.h"
#include "tests/app/wx_form/place_readings_win.h"

namespace {

using testsupport::ScratchDir;

std::string Seed() {
  std::string host = testsupport::FixtureUrl("");
  host.pop_back();
  return "[Options]\r\nLanguage=ENU\r\nTray=1\r\n[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=The US "
         "National Weather Service\r\n[Service0]\r\nName=NWS\r\nhttpBase=" +
         host + "\r\nXML=/data/current_obs\r\nLocation=KSGF\r\nLatitude=37.23\r\nLongitude=-93.38\r\nStateCode=AK\r\n" +
         "AlertsHost=" + host + "\r\nForecastHost=" + host + "\r\nSunMoonHost=" + host + "\r\nRadarHost=" + host +
         "\r\n";
}

struct Folders {
  Folders() {
    testsupport::WriteFileBytes(program.File("Brisa.ini"), Seed());
    testsupport::WriteFileBytes(program.File("License.txt"), "licence");
    std::error_code ec;
    std::filesystem::copy(base::Utf8Path(testsupport::BuildPath("program/Lang")), base::Utf8Path(program.File("Lang")),
                          ec);
    std::filesystem::copy(base::Utf8Path(testsupport::BuildPath("program/Sound")),
                          base::Utf8Path(program.File("Sound")), ec);
    service::SetProgramFolder(program.Path());
    service::SetDataFolder(profile.Path() + "Brisa\\");
  }
  ~Folders() {
    service::SetProgramFolder({});
    service::SetDataFolder({});
  }
  ScratchDir program;
  ScratchDir profile;
};

// The application's loop for a while (its message hook included), stopping at a quit message
// without ending the test program's own application object.
bool Loop(int Ms, bool StopAtQuit = false) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(Ms)) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        if (StopAtQuit) return true;
        continue;
      }
      bool handled = false;
      if (Application().OnMessage) Application().OnMessage(msg, handled);
      if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    Sleep(5);
  }
  return false;
}

class BrisaTray : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void SetUp() override {
    ASSERT_NE(testsupport::FixturePort(), 0);
    ASSERT_TRUE(app::StartProgram(program, false));
    main = program.Main;
    main->Show();
    Loop(300);
  }
  void TearDown() override { base::ResetUITexts(); }
  void PostTray(UINT Mouse) {
    PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), Mouse);
  }
  Folders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = nullptr;
};

TEST_F(BrisaTray, TheTrayIconShowsTheTemperatureAndMinimiseHidesToTheTray) {
  ASSERT_TRUE(main->Tray().TrayIcon->Active());
  EXPECT_TRUE(main->ApplicationShown());
  EXPECT_FALSE(main->Tray().TrayIcon->InTray());  // auto-hide while the window shows
  Loop(1500);
  EXPECT_EQ(main->CurrentPage().glTemperature->Caption(), "74\xC2\xB0");
  ASSERT_NE(main->Tray().TrayIcon->Icon(), nullptr);
  base::PixelBuffer px = win::IconPixels(main->Tray().TrayIcon->Icon());
  EXPECT_EQ(px.Width(), 16);
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(main->ApplicationShown());
  EXPECT_TRUE(main->Tray().TrayIcon->InTray());
  EXPECT_FALSE(main->Closing());
  // A left click on the icon brings the window back.
  PostTray(WM_LBUTTONUP);
  Loop(200);
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_TRUE(main->ApplicationShown());
}

TEST_F(BrisaTray, TwentyFiveMovesOverTheIconCountTowardsTheNotice) {
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(main->Tray().HoverCounter().Count(), 8);
  for (int i = 0; i < 24; ++i) PostTray(WM_MOUSEMOVE);
  Loop(200);
  EXPECT_EQ(main->Tray().HoverCounter().Count(), 32);
  EXPECT_TRUE(main->Notice() == nullptr || !main->Notice()->Visible());
  PostTray(WM_MOUSEMOVE);
  Loop(300);
  EXPECT_EQ(main->Tray().HoverCounter().Count(), 0);  // the notice was due and went out
  ASSERT_NE(main->Notice(), nullptr);
  EXPECT_TRUE(main->Notice()->Visible());
  if (const char* shots = std::getenv("BRISA_SHOT_DIR")) {
    RECT r;
    GetWindowRect(main->Notice()->Handle(), &r);
    showcase::SaveScreenArea({r.left - 10, r.top - 10, r.right + 10, r.bottom + 10},
                             std::string(shots) + "/weather_notice.png");
  }
  // A press on the icon takes it away.
  PostTray(WM_LBUTTONDOWN);
  Loop(300);
  EXPECT_FALSE(main->Notice()->Visible());
}

// The advisory notice shows the headline as the advisory page does: the text reaches the pop-up
// unchanged, and each letter of it is drawn whole in the notice's body font. A "J" or "j" whose
// hook the font loses below its descent is a bare stem and reads as a bar ("|UNE 22").
TEST_F(BrisaTray, TheAdvisoryNoticeDrawsEveryLetterOfTheHeadlineWhole) {
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PostTray(WM_MOUSEMOVE);
  Loop(200);
  const std::string headline = " FLOOD WARNING ISSUED JUNE 22 AT 7:12PM CDT UNTIL JULY 23 BY NWS SPRINGFIELD MO";
  main->ShowNotice(400, 300, headline, "Brisa Advisories", base::ikWarning, 296);
  TnPopUp* notice = main->Notice();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->Visible());
  EXPECT_EQ(notice->Caption(), headline);
  Loop(300);
  RECT r;
  GetWindowRect(notice->Handle(), &r);
  EXPECT_TRUE(showcase::SaveScreenArea({r.left - 10, r.top - 10, r.right + 10, r.bottom + 10},
                                       testsupport::ShotPath("advisory_notice.png")));
  for (const char* letter : {"J", "j"}) {
    SCOPED_TRACE(letter);
    TBitmap b(40, 40);
    b.SetPixelFormat(TPixelFormat::pf32bit);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(clBlack);
    c->FillRect({0, 0, 40, 40});
    c->Font()->Assign(notice->Font());
    c->Font()->SetColor(clWhite);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->TextOut(12, 4, letter);
    GdiFlush();
    int top = -1, bottom = -1;
    int topLeft = 40, bottomLeft = 40;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        if ((GetPixel(c->Handle(), x, y) & 0xFFFFFF) == 0) continue;
        if (top < 0 || y == top) {
          top = y;
          topLeft = std::min(topLeft, x);
        }
        if (y > bottom) {
          bottom = y;
          bottomLeft = x;
        } else if (y == bottom) {
          bottomLeft = std::min(bottomLeft, x);
        }
      }
    ASSERT_GE(top, 0) << "nothing drawn";
    // The hook at the foot reaches left of the stem (or dot) at the head.
    EXPECT_LT(bottomLeft, topLeft) << notice->Font()->Name() << " " << notice->Font()->Size();
  }
  notice->HidePopUp();
}

TEST_F(BrisaTray, ConnectionFailuresGetANoticeAtTheIconWhileHidden) {
  main->ServiceConnectFailure("Connect Failure", "http://x : 404");
  EXPECT_TRUE(main->Notice() == nullptr || !main->Notice()->Visible());  // shown: no notice
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  main->ServiceConnectFailure("Connect Failure", "http://x : 404");
  EXPECT_TRUE(main->Notice() == nullptr || !main->Notice()->Visible());  // position unknown yet
  PostTray(WM_MOUSEMOVE);
  Loop(200);
  main->ServiceConnectFailure("Connect Failure", "http://x : 404");
  ASSERT_NE(main->Notice(), nullptr);
  EXPECT_TRUE(main->Notice()->Visible());
  EXPECT_EQ(main->Notice()->Header(), "Brisa\nConnect Failure");
}

TEST_F(BrisaTray, TheAdvisoryAnimationRunsTheEightFramesAndStops) {
  ASSERT_EQ(main->Tray().TrayIcons32->Count(), 8);
  main->Tray().SetAdvisoryAnimationForTest(true);
  EXPECT_TRUE(main->Tray().TrayIcon->Animate());
  EXPECT_EQ(main->Tray().TrayIcons->Count(), 8);
  main->Tray().SetAdvisoryAnimationForTest(false);
  EXPECT_FALSE(main->Tray().TrayIcon->Animate());
  EXPECT_EQ(main->Tray().TrayIcons->Count(), 0);
}

TEST_F(BrisaTray, TheMenuOpensAndItsItemsRun) {
  int opened = 0;
  auto previous = main->Tray().PopupMenu->OnPopup;
  main->Tray().PopupMenu->OnPopup = [&](base::TObject* s) {
    ++opened;
    previous(s);
  };
  // The menu loop ends from a timer once it is up.
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
  });
  PostTray(WM_RBUTTONUP);
  Loop(1200);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(main->Tray().mMinMax->Caption(), "Minimize");
  PostMessageW(PopupList().Window(), WM_COMMAND, MAKEWPARAM(main->Tray().mMinMax->Command(), 0), 0);
  Loop(200);
  EXPECT_FALSE(main->ApplicationShown());
  main->Tray().PopupMenuPopup(main->Tray().PopupMenu);
  EXPECT_EQ(main->Tray().mMinMax->Caption(), "Restore");
  PostMessageW(PopupList().Window(), WM_COMMAND, MAKEWPARAM(main->Tray().mMinMax->Command(), 0), 0);
  Loop(200);
  EXPECT_TRUE(main->ApplicationShown());
  // The menu's items in order.
  std::vector<std::string> captions;
  for (TMenuItem* m : main->Tray().PopupMenu->Items()) captions.push_back(m->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Weather", "Restore", "Refresh", "-", "Gadget", "-", "About Brisa",
                                                "Preferences", "-", "Exit"}));
}

TEST_F(BrisaTray, TheCloseQuestionAutoClosesToMinimiseAndNoEnds) {
  // Unanswered: the automatic close gives the first answer (minimise), after 12 s as asked.
  const int before = base::MsgAutoCloseTime;
  int timeSeen = 0;
  int othersTime = 0;  // what a box shown while the question waits would get
  {
    base::TMsgSinkScope sink([&](const base::TMsgRequest& r) {
      timeSeen = r.AutoCloseTime;
      othersTime = base::MsgAutoCloseTime;
      return base::TMsgAnswer{r.AutoCloseResult, false};
    });
    main->Close();
  }
  EXPECT_EQ(timeSeen, 12000);
  EXPECT_EQ(othersTime, before);
  EXPECT_EQ(base::MsgAutoCloseTime, before);
  EXPECT_FALSE(main->Closing());
  EXPECT_FALSE(main->ApplicationShown());
  // An error inside the box still puts the time back.
  main->Tray().TrayIcon->ShowApplication();
  {
    base::TMsgSinkScope sink([&](const base::TMsgRequest&) -> base::TMsgAnswer { throw base::Exception("box"); });
    EXPECT_THROW(main->Close(), base::Exception);
  }
  EXPECT_EQ(base::MsgAutoCloseTime, before);
  // No ends the program.
  boxes.Answer(base::MsgCancel);
  main->Close();
  ASSERT_FALSE(boxes.Shown.empty());
  EXPECT_EQ(boxes.Shown.back().Caption, "Brisa Interface");
  EXPECT_EQ(boxes.Shown.back().Icon, 32);
  EXPECT_TRUE(main->Closing());
  EXPECT_TRUE(Loop(500, true));  // the quit message of the ended loop
}

TEST_F(BrisaTray, AQueuedCloseEndsWithTheSettingsWrittenAndTheCacheEmptied) {
  const std::string profile = folders.profile.Path() + "Brisa\\";
  base::ForceDirectories(profile + "Cache\\Images");
  testsupport::WriteFileBytes(profile + "Cache\\NWSStations.xml", "<stations/>");
  testsupport::WriteFileBytes(profile + "Cache\\KSGF.xml", "x");
  testsupport::WriteFileBytes(profile + "Cache\\Images\\frame.png", "x");
  PostMessageW(main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(Loop(3000, true));
  EXPECT_TRUE(boxes.Shown.empty());  // no question
  EXPECT_TRUE(main->Closing());
  base::FreeComponent(program.Main);
  program.Main = nullptr;
  EXPECT_TRUE(base::FileExists(profile + "Brisa.ini"));
  EXPECT_TRUE(base::FileExists(profile + "Cache\\NWSStations.xml"));
  EXPECT_FALSE(base::FileExists(profile + "Cache\\KSGF.xml"));
  EXPECT_FALSE(base::DirectoryExists(profile + "Cache\\Images"));
}

TEST_F(BrisaTray, PageChangesAndTheAdvisoryTabFetchesItsList) {
  // Without an alert list yet the advisory tab asks for one and shows its page.
  ASSERT_EQ(main->Service()->Alerts(), nullptr);
  main->Pages().btnTabMouseUp(main->AdvisoryTab);
  ASSERT_NE(main->Service()->Alerts(), nullptr);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->AdvisoryTab));
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());
  main->Pages().btnTabMouseUp(main->CurrentTab);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  EXPECT_TRUE(main->Current->Visible());
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->CurrentTab));
  EXPECT_FALSE(app::TPageNavigator::TabPressed(main->AdvisoryTab));
  const std::string title = main->Texts().Values("glTitle");
  EXPECT_EQ(main->glTitle->Caption(), title.empty() ? "Current Conditions" : title);
  // Without a provider the advisory page cannot be shown: it is neither selected nor shown.
  main->FreeService();
  main->Pages().btnTabMouseUp(main->AdvisoryTab);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  EXPECT_FALSE(app::TPageNavigator::TabPressed(main->AdvisoryTab));
  EXPECT_FALSE(main->Advisory->Visible());
}

TEST_F(BrisaTray, OpenDocumentRefusesWhatIsNotAnAddress) {
  EXPECT_EQ(main->OpenDocument(""), 2);
  EXPECT_EQ(main->OpenDocument("xhttp.exe"), 2);
  EXPECT_EQ(main->OpenDocument("\\\\server\\http\\x.exe"), 2);
  main->SetClosing(true);
  EXPECT_EQ(main->OpenDocument("http://www.weather.gov/"), 2);
  main->SetClosing(false);
}

// Pictures to look at: with BRISA_SHOT_DIR set, the tray menu open.
TEST_F(BrisaTray, ScreenShotOfTheMenuWhenAsked) {
  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "BRISA_SHOT_DIR not set";
  static std::string path;
  path = std::string(shots) + "/tray_menu.png";
  SetTimer(nullptr, 0, 600, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    showcase::SaveScreenArea({300, 150, 700, 520}, path);
    EndMenu();
  });
  SetCursorPos(400, 500);
  main->Tray().PopupMenu->Popup(400, 500);
}

}  // namespace

namespace {

TEST_F(BrisaTray, TheImageryPageShowsTheRadarSiteAndADeadHostDisablesTheTab) {
  ASSERT_NE(main->ImageryPage().ImageryComponent(), nullptr);
  main->Settings()->WriteString("Service0", "RadarHost", testsupport::FixtureUrl("/imagery/nws"));
  ASSERT_NE(DataModule, nullptr);
  DataModule->ImageSet.AppendRecord({9000, 0, "United States", "Local", "PA", "KXYZ", "Test site", ""});
  main->ImageryPage().SelectImagery(9000);
  EXPECT_EQ(main->ImageryPage().ImageryComponent()->ImageID(), "Test site");
  EXPECT_EQ(main->Settings()->ReadInteger("Service0", "Radar", 0), 9000);
  main->ImageryPage().RefreshImagery();  // a reachable image host enables the tab
  main->Pages().btnTabMouseUp(main->ImageryTab);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
  EXPECT_TRUE(main->Imagery->Visible());
  EXPECT_TRUE(main->ImageryTab->Enabled());
  ASSERT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
  EXPECT_GT(main->ImageryPage().FWxImage->Picture()->Graphic()->Width(), 0);
  // Zoom bar and picture follow each other.
  main->ImageryPage().ZoomBar->SetPosition(5);
  EXPECT_EQ(main->ImageryPage().FWxImage->Zoom(), 5);
  main->ImageryPage().FWxImage->SetZoom(2);
  EXPECT_EQ(main->ImageryPage().ZoomBar->Position(), 2);
  // The options form gets the imagery's layers.
  main->ImageryPage().iBtnImgOptionsMouseUp();
  ASSERT_NE(main->ImageryPage().ImgOptionForm(), nullptr);
  EXPECT_TRUE(main->ImageryPage().ImgOptionForm()->Visible());
  main->ImageryPage().ImgOptionForm()->Hide();

  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (shots) {
    main->ImageryPage().FWxImage->SetZoom(6);
    Loop(400);
    showcase::SaveWindow(main->Handle(), std::string(shots) + "/imagery_page.png");
  }

  main->Settings()->WriteString("Service0", "RadarHost", "http://127.0.0.1:1");
  main->ImageryPage().RefreshImagery();
  EXPECT_FALSE(main->ImageryTab->Enabled());
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

}  // namespace

namespace {

// Pictures to look at: with BRISA_SHOT_DIR set, the tray icon's 64 x 64 drawing for 74, 105 and -7
// side by side, and the 16 x 16 icon the tray gets, enlarged.
TEST_F(BrisaTray, ScreenShotOfTheTrayIconWhenAsked) {
  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "BRISA_SHOT_DIR not set";
  TBitmap strip(64 * 3 + 16 * 4, 64);
  strip.SetPixelFormat(TPixelFormat::pf32bit);
  int x = 0;
  for (const char* caption : {"74", "105", "-7"}) {
    main->CurrentPage().glTemperature->SetCaption(caption);
    TBitmap one(64, 64);
    one.SetPixelFormat(TPixelFormat::pf32bit);
    one.SetTransparentColor(clGray);
    main->Tray().DrawTemperatureIcon(&one, clBlack);
    BitBlt(strip.Canvas()->Handle(), x, 0, 64, 64, one.Canvas()->Handle(), 0, 0, SRCCOPY);
    x += 64;
  }
  main->Tray().UpdateTrayIcon();
  ASSERT_NE(main->Tray().TrayIcon->Icon(), nullptr);
  DrawIconEx(strip.Canvas()->Handle(), x + 8, 8, main->Tray().TrayIcon->Icon(), 48, 48, 0, nullptr, DI_NORMAL);
  GdiFlush();
  std::vector<uint8_t> png = base::EncodePng(strip.ToPixels(), false);
  testsupport::WriteFileBytes(std::string(shots) + "/tray_icon.png", std::string(png.begin(), png.end()));
}

}  // namespace

namespace {

// The tabs: their pictures from TabImages, the hot look under the cursor, and the tab of the shown
// page held down whatever the mouse does.
TEST_F(BrisaTray, TheTabsShowTheirPicturesAndTheShownPageStaysDown) {
  ASSERT_EQ(main->TabImages->Count(), 12);
  ASSERT_NE(main->OrvikLogo->Picture()->Graphic(), nullptr);
  main->ImageryTab->SetEnabled(true);
  main->AdvisoryTab->SetVisible(true);
  main->Pages().RequestPage(app::TPage::Current);
  main->Pages().PressTab(main->CurrentTab);
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->CurrentTab));
  EXPECT_EQ(main->CurrentTab->ImageIndex(), 3);
  EXPECT_EQ(main->ImageryTab->ImageIndex(), 5);
  EXPECT_EQ(main->AdvisoryTab->ImageIndex(), 9);
  // Hot while the cursor is over it, up again when it leaves.
  MouseMoveTo(main->AdvisoryTab, 60, 14);
  EXPECT_EQ(main->AdvisoryTab->ImageIndex(), 10);
  MouseMoveTo(main->ImageryTab, 60, 14);
  EXPECT_EQ(main->ImageryTab->ImageIndex(), 6);
  EXPECT_EQ(main->AdvisoryTab->ImageIndex(), 9);
  // A click shows the page; its tab stays down under the cursor and after a second click.
  MouseClick(main->ImageryTab, 60, 14);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->ImageryTab));
  EXPECT_FALSE(app::TPageNavigator::TabPressed(main->CurrentTab));
  EXPECT_EQ(main->CurrentTab->ImageIndex(), 1);
  MouseMoveTo(main->ImageryTab, 30, 10);
  MouseClick(main->ImageryTab, 30, 10);
  EXPECT_EQ(main->ImageryTab->ImageIndex(), 7);
  // A disabled tab shows its grey picture and ignores clicks.
  MouseClick(main->CurrentTab, 60, 14);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  main->ImageryTab->SetEnabled(false);
  EXPECT_EQ(main->ImageryTab->ImageIndex(), 4);
  MouseMoveTo(main->ImageryTab, 60, 14);
  MouseClick(main->ImageryTab, 60, 14);
  EXPECT_EQ(main->ImageryTab->ImageIndex(), 4);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->CurrentTab));
  // The page change presses the tab too.
  main->RefreshAlerts();
  main->Pages().RequestPage(app::TPage::Advisory);
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->AdvisoryTab));
  EXPECT_EQ(main->ImageryTab->ImageIndex(), 4);
  EXPECT_EQ(main->CurrentTab->ImageIndex(), 1);

  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (shots) {
    // A provider logo in its place, as the program folder's pictures give it.
    main->Logo1->Picture()->LoadFromFile(testsupport::SourcePath("app/art/service_logo.png"));
    main->ImageryTab->SetEnabled(true);
    main->Pages().RequestPage(app::TPage::Current);  // the title reads "Current Conditions"
    // The advisory tab hot (the cursor really over it), the current one down.
    const TPoint at = main->AdvisoryTab->ClientToScreen({60, 14});
    SetCursorPos(at.X, at.Y);
    Loop(300);
    MouseMoveTo(main->AdvisoryTab, 60, 14);
    RedrawWindow(main->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    showcase::SaveWindow(main->Handle(), std::string(shots) + "/main_tabs.png");
  }
}

// The header's location caption sizes itself to its text up to the provider logo: a long airport
// name stops there, cut with "...", and shows whole in the caption's hint.
TEST_F(BrisaTray, TheHeaderLocationStopsBeforeTheLogo) {
  const std::string location = " For Springfield-Branson National Airport, MO - KSGF";
  main->glLocation->SetCaption(location);
  main->glLocation->Repaint();
  Loop(100);
  EXPECT_LE(main->glLocation->Left() + main->glLocation->Width(), main->Logo1->Left());
  EXPECT_TRUE(main->glLocation->CaptionCut());
  EXPECT_EQ(main->glLocation->Caption(), location);
  main->glLocation->SetCaption(" For Ozark");
  main->glLocation->Repaint();
  Loop(100);
  TBitmap probe(8, 8);
  probe.Canvas()->Font()->Assign(main->glLocation->Font());
  EXPECT_GE(main->glLocation->Width(), probe.Canvas()->TextWidth(" For Ozark"));
  EXPECT_FALSE(main->glLocation->CaptionCut());
}

// The links: the service caption and the provider logo open the shown page's address, the maker's
// logo the maker's site, all through OpenDocument's policy.
TEST_F(BrisaTray, TheLinksOpenTheShownPagesAddressThroughThePolicy) {
  std::vector<std::string> opened;
  TWxForm::DocumentOpener = [&](const std::string& Target) {
    opened.push_back(Target);
    return 42;
  };
  struct TReset {
    ~TReset() { TWxForm::DocumentOpener = nullptr; }
  } reset;
  const std::string providerPage = main->Service()->GetWebPageURL();
  ASSERT_FALSE(providerPage.empty());
  main->Pages().RequestPage(app::TPage::Current);
  MouseClick(main->Logo1, 20, 20);
  MouseClick(main->glService, 5, 5);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], providerPage);
  EXPECT_EQ(opened[1], providerPage);
  // The imagery page as its tab shows it once the provider names a radar.
  main->ImageryTab->SetEnabled(true);
  main->Pages().RequestPage(app::TPage::Imagery);
  const std::string imageryPage =
      main->ImageryPage().ImageryComponent() ? main->ImageryPage().ImageryComponent()->GetWebPageURL() : "";
  MouseClick(main->Logo1, 20, 20);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2], imageryPage.empty() ? providerPage : imageryPage);
  main->RefreshAlerts();
  main->Pages().RequestPage(app::TPage::Advisory);
  main->Advisories().glAlertLink->SetCaption(" https://alerts.example/cap?id=1 ");
  MouseClick(main->Logo1, 20, 20);
  // A link that is not a web address is refused by the policy: nothing opens.
  main->Advisories().glAlertLink->SetCaption("\\\\server\\http\\run.exe");
  MouseClick(main->glService, 5, 5);
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[3], "https://alerts.example/cap?id=1");
  MouseClick(main->OrvikLogo, 10, 10);
  ASSERT_EQ(opened.size(), 5u);
  EXPECT_EQ(opened[4], std::string(app::DefaultUpdateBase));
  main->Pages().RequestPage(app::TPage::Current);
}

// Answers the language dialog from a timer once it is up: a row (-1: none) and OK, or a close.
struct TLanguageAnswer {
  static inline int Row = -1;
  static inline bool Ok = true;
  static inline bool Seen = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD) {
    HWND wnd = FindWindowW(L"TLanguageDlg", nullptr);
    if (!wnd || !IsWindowVisible(wnd)) return;
    KillTimer(nullptr, Id);
    Seen = true;
    auto* dlg = dynamic_cast<TLanguageDlg*>(TWinControl::FromHandle(wnd));
    if (!dlg) return;
    if (!Ok) {
      PostMessageW(wnd, WM_CLOSE, 0, 0);
      return;
    }
    if (Row >= 0) MouseClick(dlg->Languages, 60, Row * 20 + 10);
    SendMessageW(dlg->bntOK->Handle(), BM_CLICK, 0, 0);
  }
  TLanguageAnswer(int ARow, bool AOk) {
    Row = ARow;
    Ok = AOk;
    Seen = false;
    SetTimer(nullptr, 0, 50, Tick);
  }
};

TEST_F(BrisaTray, TheLanguageLabelOpensTheDialogAndOkAppliesTheChoice) {
  const std::string section = main->Service()->GetSectionName();
  {
    TLanguageAnswer answer(3, false);  // FRA chosen, then closed without OK: nothing changes
    MouseClick(main->iLanguage, 10, 10);
    EXPECT_TRUE(TLanguageAnswer::Seen);
  }
  EXPECT_EQ(main->iLanguage->Caption(), "ENU");
  EXPECT_EQ(FindWindowW(L"TLanguageDlg", nullptr), nullptr);  // freed
  {
    TLanguageAnswer answer(0, true);  // DEU
    MouseClick(main->iLanguage, 10, 10);
    EXPECT_TRUE(TLanguageAnswer::Seen);
  }
  EXPECT_EQ(main->Service()->GetLanguage(), "DEU");
  EXPECT_EQ(main->Settings()->ReadString(section, "Language", ""), "DEU");
  EXPECT_EQ(main->Settings()->ReadString("Options", "Language", ""), "DEU");
  EXPECT_EQ(main->iLanguage->Caption(), "DEU");
  EXPECT_EQ(main->CurrentTab->Caption(), "Aktuell");
  EXPECT_EQ(FindWindowW(L"TLanguageDlg", nullptr), nullptr);
  // The tray menu (opened with a right click on the icon) and the advisory page's title follow the
  // language as well.
  SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
  });
  PostTray(WM_RBUTTONUP);
  Loop(1200);
  std::vector<std::string> captions;
  for (TMenuItem* item : main->Tray().PopupMenu->Items()) captions.push_back(item->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Wetter", "Minimieren", "Aktualisieren", "-", "Minianwendung", "-",
                                                "Über Brisa", "Einstellungen", "-", "Beenden"}));
  MouseClick(main->AdvisoryTab, 20, 10);
  Loop(200);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_EQ(main->glTitle->Caption(), "Warnungen");
}

}  // namespace

namespace {

// One run of the program in this process: started, refreshed, the first advisory switching to
// its page (the page's list, memo and scroll bars are made then), the pages changed, and freed.
// Returns the GDI and USER objects the advisory brought while the program ran.
testsupport::TGuiCounts RunWithAnAdvisory() {
  app::TProgram program;
  if (!app::StartProgram(program, false) || !program.Main) {
    ADD_FAILURE() << "Brisa did not start";
    return {};
  }
  TWxForm* main = program.Main;
  main->Show();
  Loop(300);
  main->RefreshCurrent();
  main->RefreshForecast();
  Loop(100);
  const testsupport::TGuiCounts before = testsupport::GuiCounts();
  main->RefreshAlerts();
  const DWORD start = GetTickCount();
  while (main->AlertDisplays() == 0 && GetTickCount() - start < 5000) Loop(20);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  for (app::TPage page : {app::TPage::Current, app::TPage::Advisory, app::TPage::Current, app::TPage::Advisory}) {
    main->Pages().RequestPage(page);
    Loop(50);
  }
  const testsupport::TGuiCounts after = testsupport::GuiCounts();
  return {after.gdi - before.gdi, after.user - before.user};
}

}  // namespace

// A tray program runs for months: what its window and pages take, including the advisory page
// first shown when an advisory arrives, goes with the window. The first run in a process may
// leave the process's one-time caches behind (hint and menu fonts, the theme's parts); a second
// run must leave nothing.
TEST(BrisaLifetime, TheAdvisoryPageGivesBackItsObjectsWhenTheProgramIsFreed) {
  app::InstallProgramSeams();
  Folders folders;
  testsupport::TMsgRecorder boxes;
  RunWithAnAdvisory();
  Loop(100);
  const testsupport::TGuiCounts before = testsupport::GuiCounts();
  const testsupport::TGuiCounts shown = RunWithAnAdvisory();
  Loop(100);
  const testsupport::TGuiCounts after = testsupport::GuiCounts();
  // The page did make its objects (else this test measures nothing) ...
  EXPECT_GT(shown.gdi, 0);
  // ... and they went with the window.
  EXPECT_LE(after.gdi - before.gdi, 1) << "GDI objects left after the program";
  EXPECT_LE(after.user - before.user, 1) << "USER objects left after the program";
}

namespace {

using namespace placereadings;

// "Next service" to AccuWeather, as the user clicks it: its feed (which holds the current
// conditions and the forecast both) and its alert page come once each. The addresses carry a tag
// of their own, so that only this test's requests are counted.
TEST_F(PlaceReadings, SwitchingToAccuWeatherFetchesItsFeedAndAlertPageOnce) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  const std::string tagged = testsupport::FixtureHost() + "/tag/acu-switch";
  SeededFolders folders;
  SeedAccuWeather(folders, tagged, tagged + "/watch/widget/aplus/");
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = StartShown(program);
  ASSERT_NE(main, nullptr);
  const size_t mark = testsupport::FixtureServerLog().size();
  MouseClick(main->iBtnService, 5, 5);
  PumpUntil([] { return false; }, 300);
  ASSERT_NE(main->glService->Caption().find("AccuWeather"), std::string::npos) << main->glService->Caption();
  ASSERT_EQ(main->CurrentPage().glTemperature->Caption(), "26\xC2\xB0");
  EXPECT_EQ(Served(mark, "GET /tag/acu-switch/watch/widget/aplus/weather-data.asp"), 1);
  EXPECT_EQ(Served(mark, "GET /tag/acu-switch/alias/m/storm.aspx"), 1);
  // The feed's RealFeel equals its temperature at 26 degrees: no heat index.
  EXPECT_EQ(main->CurrentPage().glHeatIndex->Caption(), "Feels Like 26\xC2\xB0");
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("brisa_acu_feels_like.png")));
}

// The next-location button moves to a saved place as a whole: its state and county, its station's
// office, and an image set of that place instead of the last place's radar.
TEST_F(PlaceReadings, TheNextLocationButtonTakesTheSavedPlaceWhole) {
  testsupport::SeedOptions seed = Offline();
  seed.Settings =
      base::ReplaceAll(seed.Settings, "StateCode=MO", "StateCode=MO\r\nCountyCode=Greene\r\nSite=sgf\r\nRadar=71");
  SeededFolders folders(seed);
  testsupport::WriteFileBytes(folders.program.File("Station.dat"),
                              testsupport::ReadFileBytes(testsupport::BuildPath("program/Station.dat")));
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  base::TMemIniFile& settings = *main->Settings();
  auto radarState = [&] {
    base::TClientDataSet& images = DataModule->ImageSet;
    const bool filtered = images.Filtered();
    images.SetFiltered(false);
    const std::string state = images.Locate("Key", base::TFieldValue{settings.ReadInteger("Service0", "Radar", 0)})
                                  ? images.FieldByName("State").AsString()
                                  : std::string("(none)");
    images.SetFiltered(filtered);
    return state;
  };
  ASSERT_EQ(radarState(), "MO");
  // The module's saved place of this service: State College, Pennsylvania (station KUNV).
  MouseClick(main->iBtnNext, 5, 5);
  EXPECT_EQ(main->Service()->GetLocation(), "KUNV");
  EXPECT_EQ(settings.ReadString("Service0", "StateCode", ""), "PA");
  EXPECT_EQ(settings.ReadString("Service0", "CountyCode", ""), "Centre");
  EXPECT_EQ(settings.ReadString("Service0", "Site", ""), "ctp");
  EXPECT_EQ(radarState(), "PA");
}

}  // namespace
