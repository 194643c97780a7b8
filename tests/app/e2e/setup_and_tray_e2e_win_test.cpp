// The setup dialog's OK and Cancel on each of its pages, and the tray menu's commands, driven with
// real input from the X server: the pointer clicks the dialog's buttons, the icon Wine's
// stand-alone tray shows and the menu's items, the keyboard types into the dialog. What the
// program then shows, and what it wrote to its settings, is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "tests/app/e2e/brisa_driver_win.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/real_input.h"
#include "win/wide.h"

namespace {

using e2e::TBrisaDriver;
namespace field = service::gadget_field;

// The seed settings with the tray icon on and more [Options] lines; its state has advisories in
// the recorded answers.
std::string Seed(const std::string& Options = "") {
  std::string seed = testsupport::SeedSettings({.Provider = "NWS", .StateCode = "AK"});
  return base::ReplaceAll(seed, "[Options]\r\n", "[Options]\r\nTray=1\r\n" + Options);
}

std::string ClassOf(HWND Wnd) {
  wchar_t name[64] = {};
  GetClassNameW(Wnd, name, 64);
  return win::Utf8(name);
}

std::string TextOf(HWND Wnd) {
  wchar_t text[256] = {};
  DWORD_PTR n = 0;
  SendMessageTimeoutW(Wnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &n);
  return win::Utf8(text);
}

// The visible child windows of a window whose class name holds Part, top to bottom.
std::vector<HWND> VisibleChildren(HWND Window, const char* Part) {
  struct Search {
    const char* part;
    std::vector<HWND> found;
  } s{Part, {}};
  EnumChildWindows(
      Window,
      [](HWND Wnd, LPARAM Param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(Param);
        if (IsWindowVisible(Wnd) && ClassOf(Wnd).find(s->part) != std::string::npos) s->found.push_back(Wnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  std::sort(s.found.begin(), s.found.end(), [](HWND a, HWND b) {
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.top < rb.top;
  });
  return s.found;
}

// The place of a tab of another process's tab control, in the control's co-ordinates: the
// control writes it into memory of its own process, where it is asked for.
std::optional<RECT> TabRect(HWND Tabs, int Index) {
  DWORD pid = 0;
  GetWindowThreadProcessId(Tabs, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return std::nullopt;
  std::optional<RECT> place;
  if (void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE)) {
    DWORD_PTR answer = 0;
    RECT r{};
    if (SendMessageTimeoutW(Tabs, TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(remote),
                            SMTO_ABORTIFHUNG, 5000, &answer) &&
        answer && ReadProcessMemory(process, remote, &r, sizeof r, nullptr))
      place = r;
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return place;
}

// The page the setup dialog shows (its tab control's selection), -1 without one.
int SetupPage(HWND Dialog) {
  for (HWND w : VisibleChildren(Dialog, "PageControl")) return static_cast<int>(SendMessageW(w, TCM_GETCURSEL, 0, 0));
  return -1;
}

// A value of the settings file the program wrote. Read with every sharing allowed, as a reader
// beside a running program must: the program replaces the file whole, which a reader holding it
// open without sharing its deletion would make fail.
std::string Setting(const TBrisaDriver& Brisa, const char* Section, const char* Key) {
  const std::wstring path = win::Wide(Brisa.ProfileSettings());
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(no file)";
  std::string text;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  CloseHandle(file);
  const std::string section = std::string("[") + Section + "]";
  const std::string key = std::string(Key) + "=";
  bool inSection = false;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    if (!line.empty() && line[0] == '[')
      inSection = line == section;
    else if (inSection && line.compare(0, key.size(), key) == 0)
      return line.substr(key.size());
  }
  return "(none)";
}

class SetupAndTray : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running"; }
  // Started, showing the recorded weather, the splash gone.
  static bool Ready(TBrisaDriver& Brisa) {
    return Brisa.Start() && Brisa.WaitFor([&] { return Brisa.Field(field::TemperatureText) == "74\xC2\xB0"; }, 20000) &&
           Brisa.WaitFor([&] { return !Brisa.Window(L"TSplashForm"); }, 10000);
  }
  // The setup dialog, once it is up and shows its page.
  static HWND SetupDialog(TBrisaDriver& Brisa) {
    HWND dialog = nullptr;
    Brisa.WaitFor([&] { return (dialog = Brisa.Window(L"TWxSetupDlg")) != nullptr && SetupPage(dialog) >= 0; }, 10000);
    return dialog;
  }
  // OK after a change asks whether to choose a picture set for the imagery page (none is chosen
  // in the seed): No takes the nearest and closes the dialog. The question comes once the program
  // has handled the click on OK, or the dialog goes without one.
  static void AnswerTheImageryQuestion(TBrisaDriver& Brisa) {
    HWND question = nullptr;
    Brisa.WaitFor([&] { return (question = Brisa.Window(L"TMsgDialog")) != nullptr || !Brisa.Window(L"TWxSetupDlg"); },
                  15000);
    if (question) {
      EXPECT_TRUE(Brisa.RealClickChild(question, L"No"));
    }
  }
};

}  // namespace

namespace {

// Each page of the setup dialog, opened as a user opens it, one setting changed on it with the
// mouse or the keyboard, then Cancel (nothing changes: not the window, not the settings file) and
// again OK (the change is in the settings file, and the location's in the window).
TEST_F(SetupAndTray, EachSetupPageTakesItsChangeOnOkAndNothingOnCancel) {
  TBrisaDriver brisa(Seed());
  ASSERT_TRUE(Ready(brisa));
  ASSERT_TRUE(brisa.WaitFor([&] { return brisa.MainVisible(); }));

  // Opens the dialog on a page: the location in the header opens the location page, the setup
  // button the weather page; the options page is the tab after that, chosen with the keyboard
  // once the tabs have the focus.
  auto open = [&](int Page) -> HWND {
    const e2e::TPlace at = Page == 0 ? e2e::TPlace{230, 16} : e2e::SetupButtonPlace;
    // A click while the window still refreshes after the last OK may find the program busy, as
    // a user's may: the user clicks again.
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
      if (!brisa.RealClick(brisa.Main(), at.X, at.Y)) break;
      dialog = SetupDialog(brisa);
    }
    if (!dialog) brisa.Shot("setup_did_not_open");
    if (!dialog || Page != 2) return dialog;
    std::vector<HWND> tabs = VisibleChildren(dialog, "PageControl");
    const std::optional<RECT> weather = tabs.empty() ? std::nullopt : TabRect(tabs[0], 1);
    if (!weather) return dialog;
    // A click on the tab shown gives the tabs the focus and leaves the page (a click on another
    // tab whose page takes the focus, the weather page's tree, would leave the next key to it). A
    // click on a dialog that has only just come up may reach the window below it: clicked again.
    bool onTabs = false;
    for (int attempt = 0; attempt < 3 && !onTabs; ++attempt)
      onTabs = brisa.RealClick(tabs[0], (weather->left + weather->right) / 2, (weather->top + weather->bottom) / 2) &&
               brisa.WaitFor([&] { return SetupPage(dialog) == 1 && brisa.Focus() == tabs[0]; }, 5000);
    if (onTabs) testsupport::RealKeys("Right");
    brisa.WaitFor([&] { return SetupPage(dialog) == 2; }, 10000);
    return dialog;
  };

  struct Case {
    const char* Name;
    int Page;
    const char* Section;
    const char* Key;
    // Makes the change in the open dialog; gives the value it must write.
    std::function<std::string(HWND Dialog)> Change;
  };
  const Case cases[] = {
      {"weather page: a click on the current conditions' spin button", 1, "Wx", "ccInterval",
       [&](HWND Dialog) -> std::string {
         // The first spin button is the current conditions' interval, with its box at its left.
         std::vector<HWND> spins = VisibleChildren(Dialog, "Spin");
         if (spins.empty()) return "(no spin button)";
         RECT spin;
         GetWindowRect(spins[0], &spin);
         HWND box = nullptr;
         for (HWND e : VisibleChildren(Dialog, "Edit")) {
           RECT r;
           GetWindowRect(e, &r);
           if (std::abs(r.right - spin.left) <= 2 && std::abs(r.top - spin.top) <= 2) box = e;
         }
         if (!box) return "(no box)";
         const std::string expected = std::to_string(std::atoi(TextOf(box).c_str()) + 5);
         brisa.RealClick(spins[0], (spin.right - spin.left) / 2, 4);
         brisa.WaitFor([&] { return TextOf(box) == expected; }, 5000);
         return expected;
       }},
      {"options page: a click on the start-in-the-tray check", 2, "Options", "Minimize",
       [&](HWND Dialog) -> std::string {
         std::vector<HWND> sheets = VisibleChildren(Dialog, "TabSheet");
         if (sheets.empty()) return "(no page)";
         // The check's box, at its left end (the box alone toggles it), at its place on the page.
         brisa.RealClick(sheets[0], 10 + 14, 98 + 10);
         return "1";
       }},
      {"location page: another station typed", 0, "Service0", "Location",
       [&](HWND Dialog) -> std::string {
         HWND location = nullptr;
         for (HWND e : VisibleChildren(Dialog, "Edit"))
           if (TextOf(e) == "KSGF") location = e;
         if (!location || !brisa.RealClick(location, 10, 8)) return "(no location box)";
         brisa.WaitFor([&] { return brisa.Focus() == location; }, 5000);
         testsupport::RealKeys("End shift+Home shift+k shift+s shift+m shift+o");
         brisa.WaitFor([&] { return TextOf(location) == "KSMO"; }, 5000);
         return "KSMO";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string before = Setting(brisa, c.Section, c.Key);
    for (const bool ok : {false, true}) {
      SCOPED_TRACE(ok ? "OK" : "Cancel");
      HWND dialog = open(c.Page);
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(SetupPage(dialog), c.Page);
      const std::string changed = c.Change(dialog);
      EXPECT_NE(changed, before);
      ASSERT_TRUE(brisa.RealClickChild(dialog, ok ? L"&OK" : L"&Cancel"));
      if (ok) AnswerTheImageryQuestion(brisa);
      EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TWxSetupDlg"); }, 10000));
      // The settings are written (or taken back) right after the dialog's window goes, before
      // the program handles messages again. Read once then: a reader holding the file open while
      // the program replaces it would make that write fail.
      EXPECT_TRUE(brisa.Sync());
      EXPECT_EQ(Setting(brisa, c.Section, c.Key), ok ? changed : before);
    }
  }
  // The new station's weather shows, in place of the old one's.
  EXPECT_TRUE(
      brisa.WaitFor([&] { return brisa.Field(field::LocationText).find("Santa Monica") != std::string::npos; }, 20000))
      << brisa.Field(field::LocationText);
  EXPECT_TRUE(brisa.Shot("setup_ok_location", brisa.Main()));
  brisa.CloseCommand();
  EXPECT_EQ(brisa.WaitForExit(), 0);
}

}  // namespace

namespace {

// The tray menu's items by their place in it (the title picture first, separators counted).
enum TTrayItem { kRestore = 1, kRefresh = 2, kAbout = 6, kPreferences = 7, kExit = 9 };

// Started in the tray, each command of the icon's menu chosen as a user chooses it: a real
// right-click on the icon Wine's stand-alone tray shows (no desktop tray runs under the test
// bed's X server), then a real click on the item.
TEST_F(SetupAndTray, EachTrayMenuCommandTakesEffect) {
  TBrisaDriver brisa(Seed("Minimize=1\r\n"));
  ASSERT_TRUE(Ready(brisa));
  ASSERT_FALSE(brisa.MainVisible());
  auto choose = [&](int Item) {
    HWND menu = brisa.OpenTrayMenu();
    return menu && brisa.ChooseTrayItem(menu, Item) && brisa.WaitFor([&] { return !brisa.Window(L"#32768"); }, 5000);
  };

  // Refresh: the provider asks for the current conditions again; the window stays in the tray.
  const size_t mark = testsupport::FixtureServerLog().size();
  ASSERT_TRUE(choose(kRefresh));
  EXPECT_TRUE(brisa.WaitFor(
      [&] { return testsupport::FixtureServerLog().find("/data/current_obs/KSGF.xml", mark) != std::string::npos; },
      10000));
  EXPECT_FALSE(brisa.MainVisible());

  // About: the about box; its close button closes it.
  ASSERT_TRUE(choose(kAbout));
  HWND about = nullptr;
  EXPECT_TRUE(brisa.WaitFor([&] { return (about = brisa.Window(L"TSplashForm")) != nullptr; }, 5000));
  if (about) {
    EXPECT_TRUE(brisa.Shot("tray_about", about));
    EXPECT_TRUE(brisa.RealClick(about, 408 + 16, 228 + 16));
    EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TSplashForm"); }, 5000));
  }

  // Preferences: the setup dialog on its weather page; Cancel closes it.
  ASSERT_TRUE(choose(kPreferences));
  HWND dialog = SetupDialog(brisa);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(SetupPage(dialog), 1);
  EXPECT_TRUE(brisa.RealClickChild(dialog, L"&Cancel"));
  EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.Window(L"TWxSetupDlg"); }, 10000));

  // Restore: the window comes up (and the icon goes: it shows only while the window is hidden).
  ASSERT_TRUE(choose(kRestore));
  EXPECT_TRUE(brisa.WaitFor([&] { return brisa.MainVisible(); }, 5000));
  EXPECT_TRUE(brisa.WaitFor([&] { return !brisa.TrayIconWindow(); }, 5000));

  // Back into the tray with the close question's Yes, then Exit ends the program.
  HWND question = nullptr;
  for (int attempt = 0; attempt < 3 && !question; ++attempt) {
    brisa.Key(VK_F4, true);
    brisa.WaitFor([&] { return (question = brisa.Window(L"TMsgDialog")) != nullptr; }, 3000);
  }
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(brisa.RealClickChild(question, L"Yes"));
  ASSERT_TRUE(brisa.WaitFor([&] { return !brisa.MainVisible(); }, 5000));
  ASSERT_TRUE(choose(kExit));
  EXPECT_EQ(brisa.WaitForExit(), 0);
}

}  // namespace
