#include "tests/support/real_input.h"

#include <string>

namespace testsupport {

namespace {

// Wine starts a Unix program named by its path on the Z: drive; the child inherits the test
// bed's DISPLAY. It leaves no process handle to wait on: the caller waits for the input's effect.
bool Xdotool(std::wstring Arguments) {
  std::wstring command = L"Z:\\usr\\bin\\xdotool " + Arguments;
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

}  // namespace

bool RealClickAt(int X, int Y, int Button) {
  return Xdotool(L"mousemove --sync " + std::to_wstring(X) + L" " + std::to_wstring(Y) + L" click " +
                 std::to_wstring(Button));
}

bool RealKeys(const char* Keys) {
  std::wstring keys;
  for (const char* c = Keys; *c; ++c) keys += static_cast<wchar_t>(*c);
  return Xdotool(L"key " + keys);
}

}  // namespace testsupport
