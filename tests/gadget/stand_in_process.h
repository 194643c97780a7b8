#pragma once
// Runs the stand-in main window (stand_in/stand_in_main_window_win.cpp) for a test: writes its
// script into a scratch folder, starts it, waits for its window, reads its log, and ends it.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/wide.h"

namespace gadgettest {

inline std::string StandInExe() { return testsupport::BuildPath("tests/gadget/stand_in_main_window.exe"); }
inline std::string RecordFixture(const std::string& name) {
  return testsupport::TestDataPath("gadget/stand-in/" + name);
}

// Handles messages (sent ones included) for about Ms milliseconds, or until Done says so.
template <class Pred>
bool PumpUntil(Pred Done, int Ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (std::chrono::steady_clock::now() < end) {
    Application().ProcessMessages();
    if (Done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  Application().ProcessMessages();
  return Done();
}

inline std::vector<std::string> ReadLog(const std::string& path) {
  std::vector<std::string> lines;
  std::string all = testsupport::ReadFileBytes(path);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

// A script file in Dir: "log" first, then the caller's lines.
inline std::string WriteScript(const testsupport::ScratchDir& Dir, const std::string& Name,
                               const std::vector<std::string>& Lines, std::string* LogPath = nullptr) {
  const std::string log = Dir.File(Name + ".log");
  std::string text = "log " + log + "\n";
  for (const std::string& l : Lines) text += l + "\n";
  const std::string script = Dir.File(Name + ".script");
  testsupport::WriteFileBytes(script, text);
  if (LogPath) *LogPath = log;
  return script;
}

// Ends every stand-in still running, by its process id (those a gadget started have no handle of
// the test's).
inline void EndStandIns() {
  for (int guard = 0; guard < 20; ++guard) {
    HWND w = FindWindowW(L"TWxStandInOther", nullptr);
    if (!w) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!p) return;
    TerminateProcess(p, 0);
    WaitForSingleObject(p, 5000);
    CloseHandle(p);
  }
}

class StandIn {
public:
  // Starts the stand-in with the script; waits for its main window unless the script delays or
  // omits it.
  StandIn(const testsupport::ScratchDir& Dir, const std::vector<std::string>& Lines, bool WaitForWindow = true) {
    const std::string script = WriteScript(Dir, "stand-in", Lines, &log_);
    std::wstring command = L"\"" + win::Wide(StandInExe()) + L"\" \"" + win::Wide(script) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      process_ = pi.hProcess;
      CloseHandle(pi.hThread);
    }
    if (WaitForWindow) PumpUntil([] { return FindWindowW(L"TWxForm", nullptr) != nullptr; });
  }
  ~StandIn() {
    if (!process_) return;
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool Started() const { return process_ != nullptr; }
  HWND Window() const { return FindWindowW(L"TWxForm", nullptr); }
  std::vector<std::string> Log() const { return ReadLog(log_); }
  // Pushes record Index of the script to the last client that asked.
  void Push(int Index) const { PostMessageW(Window(), WM_APP + 1, static_cast<WPARAM>(Index), 0); }

private:
  HANDLE process_ = nullptr;
  std::string log_;
};

}  // namespace gadgettest
