#include "tests/support/real_input.h"

#include <string>

namespace testsupport {

namespace {

// Wine starts a Unix program named by its path on the Z: drive; the child inherits the test
// bed's DISPLAY. It leaves no process handle to wait on: the caller waits for the input's effect.
// For a Unix program Wine fills the process and thread handles with whatever its own stack held
// (seen: 0xC, which is this process's standard output, and heap addresses), so they are never
// closed: closing them closed the test program's standard output at the first click, and
// everything it wrote after that, failures included, was lost, as if it had ended there.
bool Xdotool(std::wstring Arguments) {
  std::wstring command = L"Z:\\usr\\bin\\xdotool " + Arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  return CreateProcessW(L"Z:\\usr\\bin\\xdotool", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process) != FALSE;
}

}  // namespace

bool RealClickAt(int X, int Y, int Button) {
  return Xdotool(L"mousemove --sync " + std::to_wstring(X) + L" " + std::to_wstring(Y) + L" click " +
                 std::to_wstring(Button));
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

}  // namespace testsupport
