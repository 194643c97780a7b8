#include "tests/support/real_input.h"

#include <atomic>
#include <string>

#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/wide.h"

namespace testsupport {

namespace {

// Runs xdotool on the test bed's display (the child inherits DISPLAY) and returns once it has
// ended, so that the X server holds this input before the caller sends the next: two tools
// started one after the other could otherwise deliver their input in either order (a click on
// OK before the click on the check it was to confirm). Wine keeps no usable handle of a Unix
// program: for one it fills the process and thread handles with whatever its own stack held
// (seen: 0xC, which is this process's standard output, and heap addresses), so they are never
// closed (closing them closed the test program's standard output at the first click), and the
// end is told by a file the shell makes after the tool. The caller still waits for the input's
// effect on the program, which handles it in its own time.
bool Xdotool(const std::wstring& Arguments) {
  static std::atomic<int> count{0};
  const std::string done =
      BuildPath("testbed-input-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++));
  std::string unixDone = done.substr(2);  // the build tree is on drive Z:, the host's root
  for (char& c : unixDone)
    if (c == '\\') c = '/';
  const std::wstring doneW = win::Wide(done);
  DeleteFileW(doneW.c_str());
  std::wstring command = L"sh -c \"/usr/bin/xdotool " + Arguments + L"; : >" + win::Wide(unixDone) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                      &startup, &process))
    return false;
  // The tool ends within a moment of its start; a machine under load may hold it for seconds.
  for (int waited = 0; waited < 30000; waited += 10) {
    if (GetFileAttributesW(doneW.c_str()) != INVALID_FILE_ATTRIBUTES) {
      DeleteFileW(doneW.c_str());
      return true;
    }
    Sleep(10);
  }
  return false;
}

}  // namespace

bool RealClickAt(int X, int Y, int Button) {
  // "--sync" waits until the pointer has left the place it was at: when it already is at (X, Y)
  // it never leaves, and the tool waits out its own limit (13 s here, longer under load) with the
  // program's messages unhandled, then clicks wherever anything else moved the pointer meanwhile.
  // The tool's move and click go through one connection, so the click is at (X, Y) either way.
  POINT now{};
  const bool there = GetCursorPos(&now) && now.x == X && now.y == Y;
  return Xdotool(std::wstring(there ? L"mousemove " : L"mousemove --sync ") + std::to_wstring(X) + L" " +
                 std::to_wstring(Y) + L" click " + std::to_wstring(Button));
}

bool RealClickListRow(HWND Combo, int Row) {
  if (!SendMessageW(Combo, CB_GETDROPPEDSTATE, 0, 0)) SendMessageW(Combo, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (!GetComboBoxInfo(Combo, &info) || !info.hwndList) return false;
  SendMessageW(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(Row), 0);
  RECT row{};
  if (SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&row)) == LB_ERR)
    return false;
  MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&row), 2);
  return RealClickAt((row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

bool RealKeys(const char* Keys) {
  std::wstring keys;
  for (const char* c = Keys; *c; ++c) keys += static_cast<wchar_t>(*c);
  return Xdotool(L"key " + keys);
}

TRealKeyboard::TRealKeyboard() : FPrevious(Application().OnMessage) {
  // The program's own hook (the main window takes its keys there) still sees every message.
  Application().OnMessage = [this](MSG& Msg, bool& Handled) {
    if (FPrevious) FPrevious(Msg, Handled);
    FReleased += Msg.message == WM_KEYUP || Msg.message == WM_SYSKEYUP;
  };
}

TRealKeyboard::~TRealKeyboard() { Application().OnMessage = FPrevious; }

bool TRealKeyboard::FocusIn(HWND Window, HWND Focus) {
  if (!Focus) Focus = Window;
  RECT r{};
  GetWindowRect(Window, &r);
  SetCursorPos(r.left + 40, r.top + 8);
  SetForegroundWindow(Window);
  SetFocus(Focus);
  return PumpUntil([&] {
    const HWND focus = GetFocus();
    return GetForegroundWindow() == Window && (focus == Focus || IsChild(Focus, focus));
  });
}

bool TRealKeyboard::Press(const char* Keys, int Releases) {
  const int before = FReleased;
  return RealKeys(Keys) && PumpUntil([&] { return FReleased >= before + Releases; });
}

}  // namespace testsupport
