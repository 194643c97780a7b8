#pragma once
// Drives the real Brisa.exe from another process as a user would: it starts the program from a
// seeded program folder and profile on the recorded weather (the test bed's fixture server), then
// sends what clicks and keys produce (mouse messages at a control's place, key messages to the
// window with the focus, the tray icon's callback as the shell sends it, keys into the tray
// menu's loop) and looks at what the program shows: its windows, the page shown, the record its
// clients get (the captions and values of the current page), screenshots and, after the end, the
// settings it wrote.
//
//   TBrisaDriver brisa(testsupport::SeedSettings());
//   ASSERT_TRUE(brisa.Start());
//   brisa.ClickTab(1);
//   EXPECT_EQ(brisa.ShownPage(), 1);
//   brisa.Shot("imagery");                  // <build>/e2e/imagery.png
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "service/gadget_record.h"
#include "tests/support/seeded_program_win.h"

namespace e2e {

// Places in the main window's client area, as the window lays them out.
struct TPlace {
  int X, Y;
};
// The page tabs (Current, Imagery, Advisory) and the utility bar's buttons.
TPlace TabPlace(int Page);
enum class TUtility { Refresh, History, Next, Service, WxView, Print, About, Language };
TPlace UtilityPlace(TUtility Button);
inline constexpr TPlace SetupButtonPlace{558, 28};

class TBrisaDriver {
public:
  // Settings: the seed settings file of the program folder (and thereby the profile's).
  explicit TBrisaDriver(const std::string& Settings);
  ~TBrisaDriver();
  TBrisaDriver(const TBrisaDriver&) = delete;
  TBrisaDriver& operator=(const TBrisaDriver&) = delete;

  // Starts the program and waits for its main window (shown or not) and its first displays.
  bool Start(int Ms = 20000);
  // Starts the program without waiting (for what it asks before its main window); WaitForMain
  // waits for that window afterwards.
  bool Launch();
  bool WaitForMain(int Ms = 20000);
  HWND Main() const { return FMain; }
  bool MainVisible() const { return FMain && IsWindowVisible(FMain); }
  // Whether the main window was seen shown since the start: every wait looks at it each time round
  // (about every 20 ms), so a window that came up and went again during a wait counts too.
  bool MainEverShown() const;
  // A top-level window of the program with that class (only visible ones unless asked).
  HWND Window(const wchar_t* ClassName, bool VisibleOnly = true) const;
  // A button of Window by its text ("&Cancel"), pressed as a click does.
  bool PressButton(HWND Window, const std::wstring& Text) const;
  // Handles the wait: true once Done holds, false after Ms.
  bool WaitFor(const std::function<bool()>& Done, int Ms = 8000) const;
  // The program's window with the keyboard focus (real keys go there), or nullptr.
  HWND Focus() const;
  // The focus is inside the main window (a key sent now reaches the window's own keys).
  bool FocusInMain() const;
  // Returns once the program's main thread has handled a message sent now: what it was doing
  // without handling messages (the steps after a dialog closed) is done. False after Ms.
  bool Sync(int Ms = 15000) const;
  // The main window's child windows with their classes, places and visibility (for messages).
  std::string Describe() const;
  // The page shown: 0 current conditions, 1 imagery, 2 advisories; -1 when none is.
  int ShownPage() const;

  // Input, as the system delivers it.
  void Click(HWND Window, int X, int Y) const;
  void ClickMain(TPlace Place) const;
  void ClickTab(int Page) const { ClickMain(TabPlace(Page)); }
  void ClickUtility(TUtility Button) const { ClickMain(UtilityPlace(Button)); }
  // Real input from the X server (the pointer and the keyboard a user holds), for what only real
  // input reaches the same way: modal dialogs, the tray icon, the tray menu's loop. Each waits
  // until the place is really clickable: the window shown and enabled and not covered by another
  // at that point (a window still coming up, a question box in the way), then clicks; false when
  // it never was within Ms. The X server has the click when this returns (a later input cannot
  // overtake it); the program handles it in its own time: wait for its effect (the focus, a
  // window) before input that depends on it.
  bool RealClick(HWND Window, int X, int Y, int Button = 1, int Ms = 10000) const;
  // The visible child of Window with that text ("&OK"): its handle, or nullptr.
  HWND ChildByText(HWND Window, const std::wstring& Text) const;
  // A real click in the middle of that child (a button, a check label).
  bool RealClickChild(HWND Window, const std::wstring& Text, int Ms = 10000) const;
  // The program's icon in the notification area: the icon window Wine's stand-alone tray shows
  // for it when no desktop tray exists (there a click is a real click on the icon).
  HWND TrayIconWindow() const;
  // Opens the tray icon's menu with a real right-click on the icon: the menu window, or nullptr.
  HWND OpenTrayMenu(int Ms = 10000) const;
  // A real click on the tray menu's item at that index (separators count; the title is 0).
  bool ChooseTrayItem(HWND Menu, int Index) const;
  // A key to the window with the focus (the main window's page when none is given); system keys
  // (F10, Alt+...) come as WM_SYSKEYDOWN.
  void Key(WORD VirtualKey, bool Alt = false, HWND Focus = nullptr) const;
  // The tray icon's callback with a mouse message, as the shell sends it.
  void Tray(UINT MouseMessage) const;
  // A close command queued from outside (an installer, the session): the program ends at once.
  void CloseCommand() const;

  // What the clients get: the record of the current display (the captions and values of the
  // current page), asked for as the gadget asks.
  bool Fetch(service::GadgetDataRecord& Record) const;
  std::string Field(service::TGadgetTextField Field) const;
  // A screenshot of the main window (or of the whole screen without it) under <build>/e2e/.
  bool Shot(const std::string& Name, HWND Window = nullptr) const;

  // The end of the program: its exit code, or -1 while it still runs after Ms.
  long WaitForExit(int Ms = 15000) const { return FProcess ? FProcess->WaitForExit(Ms) : -1; }
  // The settings file in the profile (read it after the program wrote it).
  std::string ProfileSettings() const;
  testsupport::SeededFolders& Folders() { return FFolders; }

private:
  HWND Page(int Index) const;
  testsupport::SeededFolders FFolders;
  std::unique_ptr<testsupport::TBrisaProcess> FProcess;
  void NoteVisibility() const;
  HWND FMain = nullptr;
  mutable bool FMainSeenVisible = false;
};

}  // namespace e2e
