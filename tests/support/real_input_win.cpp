#include "tests/support/real_input.h"

#include <string>

namespace testsupport {

bool RealClickAt(int X, int Y) {
  // Wine starts a Unix program named by its path on the Z: drive; the child inherits the test
  // bed's DISPLAY. It leaves no process handle to wait on: the caller waits for the click's effect.
  std::wstring command =
      L"Z:\\usr\\bin\\xdotool mousemove --sync " + std::to_wstring(X) + L" " + std::to_wstring(Y) + L" click 1";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\usr\\bin\\xdotool", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
  return true;
}

}  // namespace testsupport
