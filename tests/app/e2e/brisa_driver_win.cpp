#include "tests/app/e2e/brisa_driver_win.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "base/files.h"
#include "base/utf8_path.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/real_input.h"
#include "win/tray_icon.h"
#include "win/wide.h"

namespace e2e {

namespace {

// The main window's layout: the tab bar at (0, 465) with tabs of 124 pixels from x 6, 4 apart;
// the utility bar at (588, 57) with a button every 32 pixels from y 8 and the language label
// below them.
constexpr int kTabBarTop = 465;
constexpr int kUtilityLeft = 588, kUtilityTop = 57;

std::string ClassOf(HWND Wnd) {
  wchar_t name[64] = {};
  GetClassNameW(Wnd, name, 64);
  return win::Utf8(name);
}

std::wstring TextOf(HWND Wnd) {
  wchar_t text[256] = {};
  // The text through the system: a window of another process answers WM_GETTEXT itself.
  DWORD_PTR n = 0;
  SendMessageTimeoutW(Wnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &n);
  return text;
}

// Handles this thread's messages (the record replies among them) for up to Ms.
void PumpFor(int Ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (GetTickCount() - start < static_cast<DWORD>(Ms));
}

// The client window that receives the records.
service::GadgetDataRecord g_record;
bool g_received = false;

LRESULT CALLBACK ClientProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_COPYDATA) {
    const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(LParam);
    if (block && block->dwData == service::CopyDataReply && g_record.Assign(block->lpData, block->cbData))
      g_received = true;
    return 1;
  }
  return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

HWND ClientWindow() {
  static HWND wnd = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ClientProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BrisaDriverClient";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"Brisa driver", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                           nullptr);
  }();
  return wnd;
}

bool HasDescendantClass(HWND Parent, const char* Part) {
  struct Search {
    const char* part;
    bool found;
  } s{Part, false};
  EnumChildWindows(
      Parent,
      [](HWND Wnd, LPARAM Param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(Param);
        if (ClassOf(Wnd).find(s->part) != std::string::npos) s->found = true;
        return !s->found;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

}  // namespace

TPlace TabPlace(int Page) { return {6 + 128 * Page + 62, kTabBarTop + 14}; }

TPlace UtilityPlace(TUtility Button) {
  const int index = static_cast<int>(Button);
  if (Button == TUtility::Language) return {kUtilityLeft + 16, kUtilityTop + 8 + 32 * 7 + 8 + 20};
  return {kUtilityLeft + 16, kUtilityTop + 8 + 32 * index + 12};
}

TBrisaDriver::TBrisaDriver(const std::string& Settings) : FFolders(testsupport::SeedOptions{.Settings = Settings}) {
  std::error_code ec;
  // The program's help file, so that its help requests have something to open.
  std::filesystem::create_directories(base::Utf8Path(testsupport::BuildPath("e2e")), ec);
}

TBrisaDriver::~TBrisaDriver() = default;

bool TBrisaDriver::MainEverShown() const {
  NoteVisibility();
  return FMainSeenVisible;
}

void TBrisaDriver::NoteVisibility() const {
  // Before Start has named the window it is looked up here: a first showing is not missed.
  const HWND main = FMain ? FMain : Window(L"TWxForm", false);
  if (main && IsWindowVisible(main)) FMainSeenVisible = true;
}

bool TBrisaDriver::FocusInMain() const {
  const HWND focus = Focus();
  return focus && FMain && GetAncestor(focus, GA_ROOT) == FMain;
}

bool TBrisaDriver::Start(int Ms) { return Launch() && WaitForMain(Ms); }

bool TBrisaDriver::Launch() {
  FMainSeenVisible = false;
  FProcess = std::make_unique<testsupport::TBrisaProcess>(FFolders);
  return FProcess->Started();
}

bool TBrisaDriver::WaitForMain(int Ms) {
  if (!FProcess) return false;
  WaitFor([&] { return (FMain = Window(L"TWxForm", false)) != nullptr; }, Ms);
  return FMain != nullptr;
}

HWND TBrisaDriver::Window(const wchar_t* ClassName, bool VisibleOnly) const {
  if (!FProcess) return nullptr;
  struct Search {
    DWORD pid;
    const wchar_t* name;
    bool visible;
    HWND found;
  } s{FProcess->ProcessId(), ClassName, VisibleOnly, nullptr};
  EnumWindows(
      [](HWND Wnd, LPARAM Param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(Param);
        DWORD pid = 0;
        GetWindowThreadProcessId(Wnd, &pid);
        wchar_t name[64] = {};
        GetClassNameW(Wnd, name, 64);
        if (pid != s->pid || wcscmp(name, s->name) != 0 || (s->visible && !IsWindowVisible(Wnd))) return TRUE;
        s->found = Wnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool TBrisaDriver::PressButton(HWND Window, const std::wstring& Text) const {
  struct Search {
    const std::wstring* text;
    HWND found;
  } s{&Text, nullptr};
  EnumChildWindows(
      Window,
      [](HWND Wnd, LPARAM Param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(Param);
        if (TextOf(Wnd) != *s->text || !IsWindowVisible(Wnd)) return TRUE;
        s->found = Wnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&s));
  if (!s.found) return false;
  // A click as the mouse makes it: down and up over the button.
  Click(s.found, 5, 5);
  return true;
}

bool TBrisaDriver::WaitFor(const std::function<bool()>& Done, int Ms) const {
  const DWORD start = GetTickCount();
  for (;;) {
    NoteVisibility();
    if (Done()) return true;
    if (GetTickCount() - start > static_cast<DWORD>(Ms)) return false;
    PumpFor(20);
  }
}

HWND TBrisaDriver::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!FMain || !GetGUIThreadInfo(GetWindowThreadProcessId(FMain, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool TBrisaDriver::Sync(int Ms) const {
  DWORD_PTR answer = 0;
  return FMain && SendMessageTimeoutW(FMain, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(Ms), &answer) != 0;
}

HWND TBrisaDriver::Page(int Index) const {
  // The pages lie at the same place below the header, and only a page that was shown has a
  // window: the imagery page holds the zoom bar, the advisory page the advisory text.
  for (HWND w = FMain ? GetWindow(FMain, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(w, &r);
    POINT at{r.left, r.top};
    ScreenToClient(FMain, &at);
    if (at.x != 0 || at.y != 57 || r.right - r.left != 588 || r.bottom - r.top != 408) continue;
    const int kind = HasDescendantClass(w, "TrackBar") ? 1 : HasDescendantClass(w, "Memo") ? 2 : 0;
    if (kind == Index) return w;
  }
  return nullptr;
}

std::string TBrisaDriver::Describe() const {
  std::string text;
  for (HWND w = FMain ? GetWindow(FMain, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(w, &r);
    POINT at{r.left, r.top};
    ScreenToClient(FMain, &at);
    text += ClassOf(w) + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + " " +
            std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
            (IsWindowVisible(w) ? " shown:" : " hidden:");
    EnumChildWindows(
        w,
        [](HWND Child, LPARAM Param) -> BOOL {
          *reinterpret_cast<std::string*>(Param) += " " + ClassOf(Child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    text += "\n";
  }
  return text;
}

int TBrisaDriver::ShownPage() const {
  int shown = -1;
  for (int i = 0; i < 3; ++i)
    if (HWND p = Page(i); p && IsWindowVisible(p)) shown = shown == -1 ? i : -2;
  return shown;
}

void TBrisaDriver::Click(HWND Window, int X, int Y) const {
  // The deepest window at the place gets the messages, at its own co-ordinates.
  HWND target = Window;
  POINT p{X, Y};
  for (;;) {
    HWND child = ChildWindowFromPointEx(target, p, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    if (!child || child == target) break;
    MapWindowPoints(target, child, &p, 1);
    target = child;
  }
  const LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(target, WM_MOUSEMOVE, 0, at);
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(target, WM_LBUTTONUP, 0, at);
  PumpFor(150);
}

bool TBrisaDriver::RealClick(HWND Window, int X, int Y, int Button, int Ms) const {
  POINT at{X, Y};
  // Clickable: shown, enabled, and the window found at the point is this one or one of its
  // children (nothing in the way).
  auto clickable = [&] {
    if (!IsWindow(Window) || !IsWindowVisible(Window) || !IsWindowEnabled(Window)) return false;
    at = {X, Y};
    ClientToScreen(Window, &at);
    HWND hit = WindowFromPoint(at);
    if (hit == Window || (hit && IsChild(Window, hit))) return true;
    // Another program's window over it (on a shared display): the user would bring the program's
    // window forward first. A window of the program itself in the way is its own state: waited out.
    DWORD pid = 0;
    if (hit) GetWindowThreadProcessId(hit, &pid);
    if (hit && pid != FProcess->ProcessId())
      SetWindowPos(GetAncestor(Window, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return false;
  };
  if (!WaitFor(clickable, Ms)) return false;
  return testsupport::RealClickAt(at.x, at.y, Button);
}

HWND TBrisaDriver::ChildByText(HWND Window, const std::wstring& Text) const {
  struct Search {
    const std::wstring* text;
    HWND found;
  } s{&Text, nullptr};
  EnumChildWindows(
      Window,
      [](HWND Wnd, LPARAM Param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(Param);
        if (!IsWindowVisible(Wnd) || TextOf(Wnd) != *s->text) return TRUE;
        s->found = Wnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool TBrisaDriver::RealClickChild(HWND Window, const std::wstring& Text, int Ms) const {
  HWND child = nullptr;
  if (!WaitFor([&] { return (child = ChildByText(Window, Text)) != nullptr; }, Ms)) return false;
  RECT r;
  GetClientRect(child, &r);
  return RealClick(child, r.right / 2, r.bottom / 2, 1, Ms);
}

HWND TBrisaDriver::TrayIconWindow() const {
  // Without a desktop tray, Wine's stand-alone tray window (a window of the session's shell
  // process) shows one icon window for each icon, in the order they were added: the program's is
  // the last one added (only the program under test puts an icon there while its test runs).
  HWND found = nullptr;
  for (HWND tray = FindWindowExW(nullptr, nullptr, L"__winex11_standalone_tray", nullptr); tray;
       tray = FindWindowExW(nullptr, tray, L"__winex11_standalone_tray", nullptr)) {
    if (!IsWindowVisible(tray)) continue;
    int right = -1;
    for (HWND icon = FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr); icon;
         icon = FindWindowExW(tray, icon, L"__winex11_tray_icon", nullptr)) {
      RECT r;
      GetWindowRect(icon, &r);
      if (IsWindowVisible(icon) && r.left > right) {
        right = r.left;
        found = icon;
      }
    }
  }
  return found;
}

HWND TBrisaDriver::OpenTrayMenu(int Ms) const {
  HWND icon = nullptr;
  if (!WaitFor([&] { return (icon = TrayIconWindow()) != nullptr; }, Ms)) return nullptr;
  RECT r;
  GetClientRect(icon, &r);
  if (!RealClick(icon, r.right / 2, r.bottom / 2, 3, Ms)) return nullptr;
  HWND menu = nullptr;
  WaitFor([&] { return (menu = Window(L"#32768")) != nullptr; }, Ms);
  return menu;
}

bool TBrisaDriver::ChooseTrayItem(HWND Menu, int Index) const {
  // The items measure themselves: the title picture 32 pixels, a command 20, a separator 8
  // (the menu's own measuring in the program), below the menu's top margin.
  const int heights[] = {32, 20, 20, 8, 20, 8, 20, 20, 8, 20};
  if (Index < 0 || Index >= static_cast<int>(std::size(heights))) return false;
  int y = 3;
  for (int i = 0; i < Index; ++i) y += heights[i];
  RECT r;
  GetClientRect(Menu, &r);
  return RealClick(Menu, r.right / 2, y + heights[Index] / 2);
}

void TBrisaDriver::ClickMain(TPlace Place) const { Click(FMain, Place.X, Place.Y); }

void TBrisaDriver::Key(WORD VirtualKey, bool Alt, HWND Focus) const {
  if (!Focus) {
    // Where the keyboard would send it: the program's focus window.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (FMain && GetGUIThreadInfo(GetWindowThreadProcessId(FMain, nullptr), &info)) Focus = info.hwndFocus;
    if (!Focus) Focus = Page(0) ? Page(0) : FMain;
  }
  const bool system = Alt || VirtualKey == VK_F10;
  const LPARAM down = 1 | (Alt ? (1 << 29) : 0);
  PostMessageW(Focus, system ? WM_SYSKEYDOWN : WM_KEYDOWN, VirtualKey, down);
  PostMessageW(Focus, system ? WM_SYSKEYUP : WM_KEYUP, VirtualKey, down | 0xC0000000);
  PumpFor(150);
}

void TBrisaDriver::Tray(UINT MouseMessage) const {
  // The program has one tray icon, the first of its process (identifier 1).
  if (HWND icon = Window(L"TTrayIconWindow", false)) PostMessageW(icon, WM_TRAYICON_CALLBACK, 1, MouseMessage);
  PumpFor(150);
}

void TBrisaDriver::CloseCommand() const {
  if (FMain) PostMessageW(FMain, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool TBrisaDriver::Fetch(service::GadgetDataRecord& Record) const {
  HWND client = ClientWindow();
  if (!client || !FMain) return false;
  g_received = false;
  uint8_t request[service::kCopyDataRequestSize] = {};
  COPYDATASTRUCT block{};
  block.dwData = service::CopyDataFetch;
  block.cbData = service::kCopyDataRequestSize;
  block.lpData = request;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(FMain, WM_COPYDATA, reinterpret_cast<WPARAM>(client), reinterpret_cast<LPARAM>(&block),
                      SMTO_ABORTIFHUNG, 5000, &answer);
  PumpFor(20);
  if (!g_received) return false;
  Record = g_record;
  return true;
}

std::string TBrisaDriver::Field(service::TGadgetTextField Field) const {
  service::GadgetDataRecord record;
  return Fetch(record) ? record.Text(Field) : std::string("(no record)");
}

bool TBrisaDriver::Shot(const std::string& Name, HWND Window) const {
  PumpFor(300);
  RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (Window) GetWindowRect(Window, &r);
  return showcase::SaveScreenArea(r, testsupport::BuildPath("e2e/" + Name + ".png"));
}

std::string TBrisaDriver::ProfileSettings() const {
  return FProcess ? FProcess->Home() + "\\AppData\\Local\\Brisa\\Brisa.ini" : std::string();
}

}  // namespace e2e
