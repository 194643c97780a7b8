// Weather panels against Brisa's main window: the main window runs in this process with its
// provider on the fixture server, the panels in a container process of their own
// (panecast_host.exe). The panels show Brisa's values and are two clients; the container lives
// on through the gadget switch and after the main window ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/clients/client_data_service_win.h"
#include "app/program/program_win.h"
#include "tests/app/wx_form/started_program_win.h"
#include "base/files.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "gadget/panel_params.h"
#include "gadget/panel_text.h"
#include "service/gadget_record.h"
#include "service/wx_folders.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/gadget/stand_in_process.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/run_program_win.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/wide.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScratchDir;

// Brisa's program folder with the main window's seed settings, the language files and the
// gadget, and an empty profile folder, in place while the object lives.
struct SeededFolders : testsupport::SeededFolders {
  SeededFolders() : testsupport::SeededFolders(testsupport::SeedOptions{.StateCode = "ZZ", .Wx = true}) { AddGadget(); }
};

template <class Done>
bool PumpUntil(Done done, int Ms = 15000) {
  return testsupport::PumpUntil(done, Ms);
}

// The texts of the label windows below Parent (another process's: WM_GETTEXT crosses).
std::vector<std::string> LabelTexts(HWND Parent) {
  struct TFind {
    std::vector<std::string> Texts;
  } find;
  EnumChildWindows(
      Parent,
      [](HWND Wnd, LPARAM Param) -> BOOL {
        wchar_t name[32] = {};
        GetClassNameW(Wnd, name, 32);
        if (std::wstring(name) != L"TnLabel") return TRUE;
        wchar_t text[256] = {};
        DWORD_PTR n = 0;
        SendMessageTimeoutW(Wnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000, &n);
        reinterpret_cast<TFind*>(Param)->Texts.push_back(win::Utf8(text));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.Texts;
}

std::vector<HWND> ChildrenOfClass(HWND Parent, const wchar_t* ClassName) {
  struct TFind {
    const wchar_t* ClassName;
    HWND Parent;
    std::vector<HWND> Found;
  } find{ClassName, Parent, {}};
  EnumChildWindows(
      Parent,
      [](HWND Wnd, LPARAM Param) -> BOOL {
        auto* f = reinterpret_cast<TFind*>(Param);
        wchar_t name[64] = {};
        GetClassNameW(Wnd, name, 64);
        if (std::wstring(name) == f->ClassName) f->Found.push_back(Wnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

bool Has(const std::vector<std::string>& Texts, const std::string& Text) {
  for (const std::string& t : Texts)
    if (t == Text) return true;
  return false;
}

// The container process with its panels; its profile folder holds the panel's settings.
class THost {
public:
  // NameNoService: the panels' settings name a main program that is not there, so they must find
  // the running one; else they have no settings file and start the one they find themselves.
  THost(int Panels, const ScratchDir& Profile, bool NameNoService = true) {
    log_ = Profile.File("host.log");
    for (const char* sub : {"AppData", "AppData\\Local", "AppData\\Local\\Ventra"})
      CreateDirectoryW(win::Wide(Profile.File(sub)).c_str(), nullptr);
    if (NameNoService)
      testsupport::WriteFileBytes(Profile.File("AppData\\Local\\Ventra\\Panecast.ini"),
                                  "[Options]\r\nService=" + Profile.File("missing.exe") + "\r\n");
    std::string folder = Profile.Path();
    folder.pop_back();
    wchar_t old[MAX_PATH] = {};
    const bool had = GetEnvironmentVariableW(L"USERPROFILE", old, MAX_PATH) > 0;
    SetEnvironmentVariableW(L"USERPROFILE", win::Wide(folder).c_str());
    std::wstring command = L"\"" + win::Wide(testsupport::BuildPath("tests/activex/panecast_host.exe")) + L"\" " +
                           std::to_wstring(Panels) + L" \"" + win::Wide(log_) + L"\" 120";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
    SetEnvironmentVariableW(L"USERPROFILE", had ? old : nullptr);
  }
  ~THost() {
    if (!started_) return;
    // Ending is not immediate: the next test must not meet this container's panels.
    if (Running() && TerminateProcess(pi_.hProcess, 1)) WaitForSingleObject(pi_.hProcess, 10000);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  bool Started() const { return started_; }
  bool Running() const { return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
  std::string Log() const { return testsupport::ReadFileBytes(log_); }
  HWND Window() const {
    struct TFind {
      DWORD Pid;
      HWND Found;
    } find{pi_.dwProcessId, nullptr};
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
          auto* f = reinterpret_cast<TFind*>(Param);
          DWORD pid = 0;
          GetWindowThreadProcessId(Wnd, &pid);
          wchar_t name[64] = {};
          GetClassNameW(Wnd, name, 64);
          if (pid != f->Pid || std::wstring(name) != L"TTestOleContainer") return TRUE;
          f->Found = Wnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.Found;
  }
  // The panels' windows, left to right.
  std::vector<HWND> Panels() const {
    std::vector<HWND> panels;
    for (HWND w = GetWindow(Window(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) panels.push_back(w);
    std::sort(panels.begin(), panels.end(), [](HWND a, HWND b) {
      RECT ra, rb;
      GetWindowRect(a, &ra);
      GetWindowRect(b, &rb);
      return ra.left < rb.left;
    });
    return panels;
  }
  // Closes the container and waits for the process; its exit code.
  DWORD Close() {
    PostMessageW(Window(), WM_CLOSE, 0, 0);
    PumpUntil([&] { return !Running(); }, 10000);
    DWORD code = ~0u;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }

private:
  std::string log_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

using TRegister = HRESULT(STDAPICALLTYPE*)();

class PanelWithBrisa : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    app::InstallProgramSeams();
    // The library registered for the container process, and the main program's pictures where
    // the panel looks for them.
    ocx_ = LoadLibraryW(win::Wide(testsupport::BuildPath("activex/Panecast.ocx")).c_str());
    ASSERT_TRUE(ocx_);
    auto reg = reinterpret_cast<TRegister>(reinterpret_cast<void*>(GetProcAddress(ocx_, "DllRegisterServer")));
    ASSERT_TRUE(reg);
    ASSERT_EQ(S_OK, reg());
    CreateDirectoryW(L"C:\\Program Files\\Ventra", nullptr);
    ASSERT_TRUE(CopyFileW(win::Wide(testsupport::BuildPath(SERVICES_DLL)).c_str(),
                          L"C:\\Program Files\\Ventra\\Services.dll", FALSE));
  }
  static void TearDownTestSuite() {
    DeleteFileW(L"C:\\Program Files\\Ventra\\Services.dll");
    RemoveDirectoryW(L"C:\\Program Files\\Ventra");
    if (!ocx_) return;
    if (auto unreg = reinterpret_cast<TRegister>(reinterpret_cast<void*>(GetProcAddress(ocx_, "DllUnregisterServer"))))
      unreg();
    FreeLibrary(ocx_);
    ocx_ = nullptr;
  }
  void TearDown() override { base::ResetUITexts(); }

  TWxForm* Start() {
    EXPECT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
    EXPECT_TRUE(app::StartProgram(program, false));
    TWxForm* main = program.Main;
    EXPECT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
    return main;
  }

  static HMODULE ocx_;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
};

HMODULE PanelWithBrisa::ocx_ = nullptr;

TEST_F(PanelWithBrisa, ShowsBrisasValuesAndTheContainerOutlivesTheGadgetSwitchAndBrisa) {
  SeededFolders folders;
  TWxForm* main = Start();
  ASSERT_TRUE(main);
  ScratchDir hostProfile;
  THost host(2, hostProfile);
  ASSERT_TRUE(host.Started());
  ASSERT_TRUE(PumpUntil([&] { return host.Log().find("ready") != std::string::npos; })) << host.Log();
  ASSERT_TRUE(host.Window());

  // Two panels, two clients, both showing the main window's record in the panel's forms: the
  // condition and, in the compact layout, the location in the status line.
  ASSERT_TRUE(PumpUntil([&] { return main->ClientService().Clients().Count() == 2; }));
  const service::TGadgetData data = service::ReadGadgetData(main->ClientService().Record());
  const gadget::TPanelParams params = gadget::PanelParams("Panecast.ini");
  const std::string condition = gadget::CutCondition(data.ConditionText, params.Rules).Caption;
  const std::string location = gadget::CutLocation(data.LocationText, params.Rules).Caption;
  ASSERT_FALSE(condition.empty());
  ASSERT_FALSE(location.empty());
  std::vector<HWND> panels = host.Panels();
  ASSERT_EQ(panels.size(), 2u);
  for (HWND panel : panels) {
    EXPECT_TRUE(PumpUntil([&] { return Has(LabelTexts(panel), condition) && Has(LabelTexts(panel), location); }))
        << condition << " / " << location << ": " << testing::PrintToString(LabelTexts(panel));
  }
  // The left one expanded, the right one compact.
  std::vector<HWND> buttons = ChildrenOfClass(panels[0], L"TButton");
  ASSERT_EQ(buttons.size(), 1u);
  SendMessageW(buttons[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(buttons[0], WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(PumpUntil([&] {
    RECT r;
    GetWindowRect(panels[0], &r);
    return r.bottom - r.top == 156;
  }));
  PumpUntil([] { return false; }, 800);
  EXPECT_FALSE(FindWindowW(L"TMsgDialog", nullptr)) << "a box in the container";
  showcase::SaveWindow(host.Window(), testsupport::BuildPath("panecast_brisa.png"));

  // The gadget switch: the gadget starts, asks, and is stopped; the container is no gadget.
  main->ToggleGadget();
  const DWORD gadget = main->ClientService().GadgetProcessId();
  ASSERT_NE(gadget, 0u);
  HANDLE watch = OpenProcess(SYNCHRONIZE, FALSE, gadget);
  ASSERT_TRUE(watch);
  EXPECT_TRUE(PumpUntil([&] { return main->ClientService().Clients().Count() == 3; }, 20000));
  main->ToggleGadget();
  EXPECT_EQ(WaitForSingleObject(watch, 10000), WAIT_OBJECT_0);
  CloseHandle(watch);
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(host.Running());
  EXPECT_EQ(main->ClientService().Clients().Count(), 2);

  // Brisa ends: its clients are forgotten, the container is left running.
  program.Main = nullptr;
  base::FreeComponent(main);
  PumpUntil([] { return false; }, 1000);
  EXPECT_TRUE(host.Running());
  EXPECT_TRUE(IsWindow(host.Window()));
  EXPECT_EQ(host.Close(), 0u) << host.Log();
  EXPECT_NE(host.Log().find("exit 0"), std::string::npos);
  EXPECT_TRUE(boxes.Shown.empty());
}

// What the screen shows of a panel's condition picture (its top-left 72 x 72 pixels).
std::vector<uint32_t> ConditionPicture(HWND Panel) {
  RECT r;
  GetWindowRect(Panel, &r);
  TBitmap shot(72, 72);
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas()->Handle(), 0, 0, 72, 72, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  const base::PixelBuffer pixels = shot.ToPixels();
  std::vector<uint32_t> out;
  for (int y = 0; y < pixels.Height(); ++y)
    for (int x = 0; x < pixels.Width(); ++x) {
      const base::Bgra p = pixels.At(x, y);
      out.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
  return out;
}

// The installer puts the panel's library into Brisa's program folder and registers it there, and
// no setting names the main program: a panel in a host starts the Brisa beside it (a stand-in named
// Brisa.exe here) and shows the condition pictures of the Services.dll beside it.
TEST(PanelBesideInstalledBrisa, StartsThatBrisaAndShowsItsPictures) {
  ScratchDir program;
  ASSERT_TRUE(CopyFileW(win::Wide(testsupport::BuildPath("activex/Panecast.ocx")).c_str(),
                        win::Wide(program.File("Panecast.ocx")).c_str(), FALSE));
  ASSERT_TRUE(
      CopyFileW(win::Wide(gadgettest::StandInExe()).c_str(), win::Wide(program.File("Brisa.exe")).c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(win::Wide(testsupport::BuildPath(SERVICES_DLL)).c_str(),
                        win::Wide(program.File("Services.dll")).c_str(), FALSE));
  const std::wstring library = L"\"" + win::Wide(program.File("Panecast.ocx")) + L"\"";
  ASSERT_EQ(testsupport::RunProgram(L"regsvr32.exe /s " + library), 0u);

  ScratchDir work;
  const std::string before = work.File("before.txt");
  const std::string after = work.File("after.txt");
  testsupport::WriteFileBytes(before, "LocationText=For Erie, PA\nTemperatureText=34\nConditionText=Rain\n");
  testsupport::WriteFileBytes(after,
                              "LocationText=For Erie, PA\nTemperatureText=34\nConditionText=Fair\n"
                              "IconName=33.PNG\n");
  std::string log;
  const std::string script = gadgettest::WriteScript(work, "installed", {"record " + before, "record " + after}, &log);
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", win::Wide(script).c_str());
  {
    ScratchDir profile;
    THost host(1, profile, false);
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(PumpUntil([&] { return host.Log().find("ready") != std::string::npos; })) << host.Log();
    ASSERT_EQ(host.Panels().size(), 1u);
    const HWND panel = host.Panels()[0];
    EXPECT_TRUE(PumpUntil([&] { return Has(LabelTexts(panel), "Rain"); }, 20000))
        << testing::PrintToString(LabelTexts(panel));
    EXPECT_EQ(gadgettest::CountPrefix(gadgettest::ReadLog(log), "start"), 1);
    PumpUntil([] { return false; }, 300);
    const std::vector<uint32_t> placeholder = ConditionPicture(panel);
    // The main program names a picture: the one of its Services.dll replaces the placeholder.
    PostMessageW(FindWindowW(L"TWxForm", nullptr), WM_APP + 1, 1, 0);
    EXPECT_TRUE(PumpUntil([&] { return Has(LabelTexts(panel), "Fair"); }));
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(ConditionPicture(panel) != placeholder) << "the placeholder is still shown";
    EXPECT_FALSE(FindWindowW(L"TMsgDialog", nullptr)) << "a box in the container";
    showcase::SaveWindow(host.Window(), testsupport::BuildPath("panecast_installed.png"));
    EXPECT_EQ(host.Close(), 0u) << host.Log();
  }
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", nullptr);
  gadgettest::EndStandIns();
  EXPECT_EQ(testsupport::RunProgram(L"regsvr32.exe /u /s " + library), 0u);
}

}  // namespace
