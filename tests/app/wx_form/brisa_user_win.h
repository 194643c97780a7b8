#pragma once
// Brisa as a user drives it, in this process under Wine: the program started from a seeded folder,
// the visible windows of a class, a timer that acts inside a modal loop, a transport that gives
// input inside a download, and the few page helpers the user tests share. Every action goes in as
// the messages a click or a key produces.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "app/advisories/advisory.h"
#include "app/current/current_page_win.h"
#include "app/current/day_control_win.h"
#include "app/language/language_dlg_win.h"
#include "app/program/program_win.h"
#include "app/program/splash_win.h"
#include "app/setup/setup_run_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "base/files.h"
#include "base/http_transport.h"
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

namespace brisauser {

using testsupport::PumpUntil;
using testsupport::SeededFolders;
using testsupport::SeedOptions;

// The seed with more [Options] lines, or with every host of the provider moved to Host. Its
// state has advisories in the recorded answers.
inline std::string Seed(const std::string& Options, const std::string& Host = {}, const std::string& Provider = "NWS") {
  std::string seed = testsupport::SeedSettings({.Provider = Provider, .StateCode = "AK"});
  seed = base::ReplaceAll(seed, "[Options]\r\n", "[Options]\r\n" + Options);
  if (!Host.empty()) seed = base::ReplaceAll(seed, testsupport::FixtureHost(), Host);
  return seed;
}

inline void Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}

// The visible top-level windows of this thread with that class.
inline std::vector<HWND> VisibleOf(const wchar_t* ClassName) {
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

inline HWND FindVisible(const wchar_t* ClassName) {
  std::vector<HWND> found = VisibleOf(ClassName);
  return found.empty() ? nullptr : found.back();
}

// The about boxes shown (the splash is the same window class).
inline std::vector<HWND> AboutBoxes() {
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

// The program's transport, with the user's input given (and the messages pumped for PumpMs, as the
// real wait does) once, at the first request sent whose address holds UrlPart (Armed) or the first
// host probed (ArmedProbe) once it is armed.
class TInputMidDownload : public base::IHttpTransport {
public:
  TInputMidDownload(std::shared_ptr<base::IHttpTransport> Inner, std::function<void()> Input, int PumpMs = 300)
      : FInner(std::move(Inner)), FInput(std::move(Input)), FPumpMs(PumpMs) {}
  base::HttpResponse Send(const base::HttpRequest& Request, const base::HttpBodySink& Body,
                          const base::HttpWorkEvents* Work) override {
    if (Armed && Request.url.find(UrlPart) != std::string::npos) Give();
    return FInner->Send(Request, Body, Work);
  }
  bool Probe(std::string_view Host, int Port, int TimeoutMs, std::string* Error) override {
    if (ArmedProbe) Give();
    return FInner->Probe(Host, Port, TimeoutMs, Error);
  }
  bool Armed = false;
  bool ArmedProbe = false;
  std::string UrlPart;  // empty: any request
  bool Given = false;

private:
  void Give() {
    if (Given) return;
    Given = true;
    FInput();
    Pump(FPumpMs);
  }
  std::shared_ptr<base::IHttpTransport> FInner;
  std::function<void()> FInput;
  int FPumpMs;
};

// Brisa started from a seeded folder, its first refresh done.
class BrisaUser : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    TWxForm::HelpOpener = nullptr;
    app::TSetupRun::SetupRunner = nullptr;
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

// --- the about box ---

// --- keys wherever the focus is ---

// --- pages ---

inline void ChooseLanguageRow(int Row);

// The status bar's forecast time as the user's time format writes it ("Forecast time: 3:47:26 AM"),
// never the document's own text ("2013-08-12T03:47:26Z").
inline void ExpectForecastTimeInTheUsersFormat(TWxForm& Main, const std::string& Shown) {
  EXPECT_EQ(Main.glForecastTime->Caption(), Shown);
  EXPECT_EQ(Main.glForecastTime->Caption().find("T03:"), std::string::npos) << Main.glForecastTime->Caption();
  EXPECT_EQ(Main.glForecastTime->Caption().find('Z'), std::string::npos) << Main.glForecastTime->Caption();
  EXPECT_TRUE(Main.glForecastTime->Visible());
}

inline std::string MemoText(TWinControl& Memo) {
  wchar_t text[512] = {};
  GetWindowTextW(Memo.Handle(), text, 512);
  return win::Utf8(text);
}

// --- readings ---

// --- language ---

// Answers the language dialog from a timer once it is up: a row and OK.
inline void ChooseLanguageRow(int Row) {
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

// --- the setup dialog's tray and inset steps, the inset timer ---

// --- the weather notice ---

// The share of the picture's opaque pixels that the notice draws at its icon's place.
inline double DrawnShare(TnPopUp* Notice, TPicture& Picture) {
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

// --- the print button ---

}  // namespace brisauser
