// The FormX weather panel in the project's container, against the stand-in main window: its
// start in the compact layout, OnCreate after advise, the size button, key presses, the panel's
// text forms, and two panels as two clients.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "win/com/com_headers.h"

#include "activex/Panecast_h.h"
#include "tests/activex/ole_container_win.h"
#include "tests/gadget/stand_in_process.h"
#include "tests/support/test_paths.h"
#include "win/wide.h"

using gadgettest::StandIn;
using testsupport::GetProperty;
using testsupport::ScratchDir;
using testsupport::TOleContainer;

namespace {

// The panel reads its settings below %USERPROFILE%: each test gets a scratch profile.
class TProfileScope {
public:
  explicit TProfileScope(const std::string& Folder) {
    wchar_t old[MAX_PATH] = {};
    had_ = GetEnvironmentVariableW(L"USERPROFILE", old, MAX_PATH) > 0;
    old_ = old;
    std::string folder = Folder;
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    SetEnvironmentVariableW(L"USERPROFILE", win::Wide(folder).c_str());
  }
  ~TProfileScope() { SetEnvironmentVariableW(L"USERPROFILE", had_ ? old_.c_str() : nullptr); }

private:
  bool had_ = false;
  std::wstring old_;
};

void WriteSettings(const ScratchDir& Dir, const std::string& Text) {
  CreateDirectoryW(win::Wide(Dir.File("AppData")).c_str(), nullptr);
  CreateDirectoryW(win::Wide(Dir.File("AppData\\Local")).c_str(), nullptr);
  CreateDirectoryW(win::Wide(Dir.File("AppData\\Local\\Ventra")).c_str(), nullptr);
  testsupport::WriteFileBytes(Dir.File("AppData\\Local\\Ventra\\Panecast.ini"), Text);
}

struct TFindWindows {
  std::wstring ClassName;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectChild(HWND Wnd, LPARAM Param) {
  auto* find = reinterpret_cast<TFindWindows*>(Param);
  wchar_t name[64] = {};
  GetClassNameW(Wnd, name, 64);
  if (find->ClassName == name) find->Found.push_back(Wnd);
  return TRUE;
}

std::vector<HWND> Children(HWND Parent, const wchar_t* ClassName) {
  TFindWindows find{ClassName, {}};
  EnumChildWindows(Parent, CollectChild, reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

std::vector<std::string> Texts(HWND Parent, const wchar_t* ClassName) {
  std::vector<std::string> texts;
  for (HWND w : Children(Parent, ClassName)) {
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    texts.push_back(win::Utf8(text));
  }
  return texts;
}

// The texts of the visible windows of a class below Parent.
std::vector<std::string> VisibleTexts(HWND Parent, const wchar_t* ClassName) {
  std::vector<std::string> texts;
  for (HWND w : Children(Parent, ClassName)) {
    if (!IsWindowVisible(w)) continue;
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    texts.push_back(win::Utf8(text));
  }
  return texts;
}

LONG Height(IDispatch* Panel) {
  VARIANT v = GetProperty(Panel, 225);  // ExplicitHeight
  return V_VT(&v) == VT_I4 ? V_I4(&v) : -1;
}

bool Contains(const std::vector<std::string>& List, const std::string& Text) {
  for (const std::string& s : List)
    if (s == Text) return true;
  return false;
}

class FormX : public ::testing::Test {
protected:
  ScratchDir dir;
  TProfileScope profile{dir.Path()};
};

TEST_F(FormX, StartsCompactWithoutSizeButtonEventWhateverTheSettingsHold) {
  const char* settings[] = {nullptr, "[Options]\r\nvHeight=156\r\n", "[Options]\r\nvHeight=88\r\nvTransparency=40\r\n"};
  for (const char* text : settings) {
    SCOPED_TRACE(text ? text : "no settings file");
    if (text) WriteSettings(dir, text);
    TOleContainer container(300, 200);
    HRESULT hr = S_OK;
    // Given no size, the container places the panel at the extent the panel asks for.
    int panel = container.Add(L"Panecast.FormX", {10, 10, 10, 10}, true, &hr);
    ASSERT_GE(panel, 0) << std::hex << hr;
    RECT placed = container.SiteBounds(panel);
    EXPECT_EQ(120, placed.right - placed.left);
    EXPECT_EQ(88, placed.bottom - placed.top) << "the panel's own extent before activation";
    EXPECT_EQ(88, Height(container.Dispatch(panel).Get()));
    RECT window;
    GetClientRect(container.ControlWindow(panel), &window);
    EXPECT_EQ(88, window.bottom);
    EXPECT_EQ(1, container.Count(panel, 203)) << "OnCreate after advise";
    EXPECT_EQ(0, container.Count(panel, 212)) << "no OnSizeBtn during creation";
  }
}

TEST_F(FormX, LibraryCanUnloadOnlyAfterThePanelAndItsWindowsWent) {
  using TCanUnload = HRESULT(STDAPICALLTYPE*)();
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 10, 10});
  ASSERT_GE(panel, 0);
  HMODULE ocx = GetModuleHandleW(L"Panecast.ocx");
  ASSERT_TRUE(ocx);
  auto canUnload = reinterpret_cast<TCanUnload>(reinterpret_cast<void*>(GetProcAddress(ocx, "DllCanUnloadNow")));
  ASSERT_TRUE(canUnload);
  TOleContainer::Pump(600);  // the panel's timer has run once
  EXPECT_EQ(S_FALSE, canUnload()) << "a panel lives";
  container.RemoveAll();
  // Its timer stopped and its windows went with it, the framework's application window too.
  EXPECT_EQ(S_OK, canUnload());
}

TEST_F(FormX, StartsTheServiceItsOwnSettingsFileNames) {
  // Panecast.ini below the profile's AppData\Local\Ventra names the main program; none runs, so
  // the first tick starts it and the panel says so.
  std::string log;
  const std::string script = gadgettest::WriteScript(dir, "launched", {"no-window", "lifetime 4000"}, &log);
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", win::Wide(script).c_str());
  WriteSettings(dir, "[Options]\r\nService=" + gadgettest::StandInExe() + "\r\n");
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 10, 10});
  ASSERT_GE(panel, 0);
  HWND wnd = container.ControlWindow(panel);
  EXPECT_TRUE(
      gadgettest::PumpUntil([&] { return gadgettest::CountPrefix(gadgettest::ReadLog(log), "start") == 1; }, 4000));
  EXPECT_TRUE(Contains(Texts(wnd, L"TnLabel"), "Start Brisa."));
  container.RemoveAll();
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", nullptr);
  gadgettest::EndStandIns();
}

TEST_F(FormX, AFailedFetchShowsItsBoxInTheHost) {
  // The main window takes longer than the panel waits: the panel says so in the suite's box, on
  // every failed tick. A box runs its own loop inside the panel's timer, so another thread looks
  // for the boxes and closes them until the panel is gone.
  StandIn standIn(dir, {"hang 1600"});
  ASSERT_TRUE(standIn.Started());
  std::atomic<int> boxes{0};
  std::atomic<bool> stop{false};
  std::thread answer([&] {
    while (!stop) {
      if (HWND box = FindWindowW(L"TMsgDialog", L"Update Conditions"); box && IsWindowVisible(box)) {
        ++boxes;
        PostMessageW(box, WM_CLOSE, 0, 0);
        while (!stop && IsWindow(box) && IsWindowVisible(box)) Sleep(10);
      }
      Sleep(10);
    }
  });
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 10, 10});
  EXPECT_GE(panel, 0);
  EXPECT_TRUE(gadgettest::PumpUntil([&] { return boxes > 0; }, 8000));
  container.RemoveAll();
  stop = true;
  answer.join();
  EXPECT_FALSE(FindWindowW(L"TMsgDialog", nullptr));
}

TEST_F(FormX, OnCreateWaitsForTheFirstSink) {
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 130, 98}, false);
  ASSERT_GE(panel, 0);
  EXPECT_TRUE(container.Events.empty());
  ASSERT_EQ(S_OK, container.Advise(panel));
  EXPECT_EQ(1, container.Count(panel, 203));
  ASSERT_EQ(S_OK, container.Unadvise(panel));
  ASSERT_EQ(S_OK, container.Advise(panel));
  EXPECT_EQ(1, container.Count(panel, 203)) << "only the first sink hears of the creation";
}

void PressSizeButton(HWND Panel) {
  std::vector<HWND> buttons = Children(Panel, L"TButton");
  ASSERT_EQ(1u, buttons.size());
  SendMessageW(buttons[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(buttons[0], WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// A click as the system delivers it to a window: the activation question first (which climbs to
// the parents), then the button messages.
void Click(HWND Wnd) {
  SendMessageW(Wnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetAncestor(Wnd, GA_ROOT)),
               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  SendMessageW(Wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(Wnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

std::string ErieRecord(const ScratchDir& Dir) {
  const std::string record = Dir.File("erie.txt");
  testsupport::WriteFileBytes(record,
                              "LocationText=For Erie, PA\nTemperatureText=34\nConditionText=Rain and Snow\n"
                              "IconName=12.PNG\nWindSpeedText=12\nWindDirection=200\nAlertLevel=0\n"
                              "ForecastIcons=12.PNG,33.PNG\nForecasts=Today-High: 40,Tonight-Low: 31\n"
                              "ResourcePath=" +
                                  testsupport::BuildPath("tests/gadget/Services.dll") + "\n");
  return record;
}

TEST_F(FormX, AtItsNaturalSizeThePanelShowsTheExpandedLayoutAndThePressTheCompactOne) {
  StandIn standIn(dir, {"record " + ErieRecord(dir)});
  ASSERT_TRUE(standIn.Started());
  TOleContainer container(300, 220);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 130, 166});
  ASSERT_GE(panel, 0);
  HWND wnd = container.ControlWindow(panel);
  ASSERT_TRUE(gadgettest::PumpUntil([&] { return Contains(VisibleTexts(wnd, L"TnLabel"), "Rain and Snow"); }, 8000));
  // Both tiles and "Forecast" in the status line; the location is on the condition tile.
  auto texts = VisibleTexts(wnd, L"TnLabel");
  EXPECT_TRUE(Contains(texts, "Forecast")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(Contains(texts, "Today"));
  EXPECT_TRUE(Contains(texts, "Tonight"));
  EXPECT_FALSE(Contains(texts, "Erie ..."));

  PressSizeButton(wnd);
  EXPECT_EQ(88, Height(container.Dispatch(panel).Get()));
  texts = VisibleTexts(wnd, L"TnLabel");
  EXPECT_TRUE(Contains(texts, "Erie ...")) << ::testing::PrintToString(texts);
  EXPECT_FALSE(Contains(texts, "Today"));
  EXPECT_FALSE(Contains(texts, "Forecast"));

  PressSizeButton(wnd);
  EXPECT_EQ(156, Height(container.Dispatch(panel).Get()));
  texts = VisibleTexts(wnd, L"TnLabel");
  EXPECT_TRUE(Contains(texts, "Forecast"));
  EXPECT_TRUE(Contains(texts, "Today"));
  container.RemoveAll();
}

TEST_F(FormX, AHostThatReleasesWithoutDisconnectingHearsOnDestroyOnce) {
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 130, 166});
  ASSERT_GE(panel, 0);
  container.RemoveAll(false);
  EXPECT_EQ(1, container.Count(panel, 205));
}

TEST_F(FormX, AClickOrTheFocusActivatesThePanelOnceAndLosingItDeactivates) {
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 130, 166});
  ASSERT_GE(panel, 0);
  HWND wnd = container.ControlWindow(panel);
  SetForegroundWindow(container.Window());
  SetFocus(container.Window());
  TOleContainer::Pump(100);
  ASSERT_EQ(0, container.Count(panel, 201));

  // A click on the condition tile (a child window of the panel).
  std::vector<HWND> tiles = Children(wnd, L"TnLabel");
  ASSERT_FALSE(tiles.empty());
  Click(tiles[0]);
  TOleContainer::Pump(100);
  EXPECT_EQ(1, container.Count(panel, 201));
  EXPECT_EQ(0, container.Count(panel, 206));
  Click(tiles[0]);
  Click(wnd);
  TOleContainer::Pump(100);
  EXPECT_EQ(1, container.Count(panel, 201)) << "once while it stays active";

  // The user turns to the host's own window: the panel is deactivated.
  SetFocus(container.Window());
  TOleContainer::Pump(100);
  EXPECT_EQ(1, container.Count(panel, 206));
  // The focus moved into the panel (the host tabbed to it): active again.
  SetFocus(wnd);
  TOleContainer::Pump(100);
  EXPECT_EQ(2, container.Count(panel, 201));
  // The focus moving to the panel's own button keeps it active.
  std::vector<HWND> buttons = Children(wnd, L"TButton");
  ASSERT_EQ(1u, buttons.size());
  SetFocus(buttons[0]);
  TOleContainer::Pump(100);
  EXPECT_EQ(1, container.Count(panel, 206));
  SetFocus(container.Window());
  TOleContainer::Pump(100);
  EXPECT_EQ(2, container.Count(panel, 206));
  container.RemoveAll();
}

TEST_F(FormX, FormPropertiesThatDoNotApplyToAHostedPanelAreKeptAndChangeNothing) {
  // AutoScroll (202), AutoSize (203), PixelsPerInch (206) and Scaled (208): the README lists them.
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 130, 166});
  ASSERT_GE(panel, 0);
  auto dispatch = container.Dispatch(panel);
  VARIANT on;
  VariantInit(&on);
  V_VT(&on) = VT_BOOL;
  V_BOOL(&on) = VARIANT_TRUE;
  VARIANT dpi;
  VariantInit(&dpi);
  V_VT(&dpi) = VT_I4;
  V_I4(&dpi) = 192;
  for (DISPID id : {202, 203, 208}) EXPECT_EQ(S_OK, testsupport::PutProperty(dispatch.Get(), id, on));
  EXPECT_EQ(S_OK, testsupport::PutProperty(dispatch.Get(), 206, dpi));
  for (DISPID id : {202, 203, 208}) {
    VARIANT v = GetProperty(dispatch.Get(), id);
    EXPECT_EQ(VT_BOOL, V_VT(&v));
    EXPECT_EQ(VARIANT_TRUE, V_BOOL(&v));
  }
  VARIANT v = GetProperty(dispatch.Get(), 206);
  EXPECT_EQ(192, V_I4(&v));
  EXPECT_EQ(156, Height(dispatch.Get()));
  RECT site = container.SiteBounds(panel);
  EXPECT_EQ(156, site.bottom - site.top);
  container.RemoveAll();
}

TEST_F(FormX, SizeButtonRaisesOnSizeBtnAfterTheHeightChanged) {
  // The container places the panel at the extent it asks for (88) or at the expanded height; the
  // first press turns the layout it shows into the other one either way.
  struct {
    RECT Bounds;
    std::vector<LONG> Heights;
  } cases[] = {{{10, 10, 10, 10}, {156, 88, 156}}, {{10, 10, 130, 166}, {88, 156, 88}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bounds.bottom);
    TOleContainer container(300, 200);
    int panel = container.Add(L"Panecast.FormX", c.Bounds);
    ASSERT_GE(panel, 0);
    auto dispatch = container.Dispatch(panel);
    std::vector<LONG> heights, sites;
    container.OnEvent = [&](int, DISPID Id, DISPPARAMS*) {
      if (Id != 212) return;
      heights.push_back(Height(dispatch.Get()));
      RECT r = container.SiteBounds(panel);
      sites.push_back(r.bottom - r.top);
    };
    for (int press = 0; press < 3; ++press) PressSizeButton(container.ControlWindow(panel));
    EXPECT_EQ(c.Heights, heights);
    // The panel asked its site for the new size before the host heard of the press.
    EXPECT_EQ(c.Heights, sites);
    EXPECT_EQ(3, container.PosRectChanges(panel));
  }
}

TEST_F(FormX, TheSpaceKeyOnTheFocusedSizeButtonPressesItToo) {
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 130, 166});
  ASSERT_GE(panel, 0);
  auto dispatch = container.Dispatch(panel);
  std::vector<LONG> heights;
  container.OnEvent = [&](int, DISPID Id, DISPPARAMS*) {
    if (Id == 212) heights.push_back(Height(dispatch.Get()));
  };
  std::vector<HWND> buttons = Children(container.ControlWindow(panel), L"TButton");
  ASSERT_EQ(1u, buttons.size());
  // What a press of the space bar delivers to the button that has the focus.
  SetFocus(buttons[0]);
  for (int press = 0; press < 2; ++press) {
    SendMessageW(buttons[0], WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessageW(buttons[0], WM_CHAR, L' ', 0x00390001);
    SendMessageW(buttons[0], WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
  }
  EXPECT_EQ((std::vector<LONG>{88, 156}), heights);
}

TEST_F(FormX, HostCanSwallowAKeyPress) {
  TOleContainer container(300, 200);
  int panel = container.Add(L"Panecast.FormX", {10, 10, 130, 98});
  ASSERT_GE(panel, 0);
  std::vector<int> keys;
  container.OnEvent = [&](int, DISPID Id, DISPPARAMS* Params) {
    if (Id != 207 || !Params || Params->cArgs != 1) return;
    ASSERT_EQ(VT_I2 | VT_BYREF, V_VT(&Params->rgvarg[0]));
    keys.push_back(*V_I2REF(&Params->rgvarg[0]));
    *V_I2REF(&Params->rgvarg[0]) = 0;
  };
  SendMessageW(container.ControlWindow(panel), WM_CHAR, 'a', 1);
  EXPECT_EQ(std::vector<int>{'a'}, keys);
}

TEST_F(FormX, ShowsThePanelFormsOfTheStandInRecordAndTwoPanelsAreTwoClients) {
  const std::string record = dir.File("erie.txt");
  testsupport::WriteFileBytes(record,
                              "LocationText=For Erie, PA\nTemperatureText=34\nConditionText=Rain and Snow\n"
                              "IconName=12.PNG\nWindSpeedText=12\nWindDirection=200\nAlertLevel=0\n"
                              "ForecastIcons=12.PNG,33.PNG\nForecasts=Today-High: 40,Tonight-Low: 31\n"
                              "ResourcePath=" +
                                  testsupport::BuildPath("tests/gadget/Services.dll") + "\n");
  StandIn standIn(dir, {"record " + record});
  ASSERT_TRUE(standIn.Started());
  TOleContainer container(300, 220);
  int first = container.Add(L"Panecast.FormX", {10, 10, 10, 10});
  int second = container.Add(L"Panecast.FormX", {150, 10, 150, 10});
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  HWND wnd = container.ControlWindow(first);
  ASSERT_TRUE(gadgettest::PumpUntil([&] { return Contains(Texts(wnd, L"TnLabel"), "Rain and Snow"); }, 8000));
  // The condition is shown whole; the location loses its comma and is cut at its blank. The
  // compact panel shows the location in its status line (the expanded one draws it on the
  // condition tile, which is no window).
  EXPECT_TRUE(Contains(Texts(wnd, L"TnLabel"), "Erie ...")) << ::testing::PrintToString(Texts(wnd, L"TnLabel"));
  ASSERT_TRUE(gadgettest::PumpUntil(
      [&] {
        std::set<std::string> clients;
        for (const std::string& line : standIn.Log())
          if (line.rfind("copydata dwData=0", 0) == 0) {
            size_t at = line.find("wParam=");
            clients.insert(line.substr(at, line.find(' ', at) - at));
          }
        return clients.size() >= 2;
      },
      8000));
  container.RemoveAll();
}

}  // namespace
