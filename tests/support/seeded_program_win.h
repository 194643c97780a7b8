#pragma once
// Brisa from a seeded program folder, for the tests that start it: in this process (the program
// block without its message loop) or as the real Brisa.exe in a child process.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/files.h"
#include "base/strings.h"
#include "base/utf8_path.h"
#include "service/wx_folders.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/wide.h"

namespace testsupport {

inline std::string FixtureHost() {
  std::string url = FixtureUrl("");
  url.pop_back();
  return url;
}

// What the seed settings say beyond one provider section on the fixture server.
struct SeedOptions {
  std::string Provider = "NWS";
  std::string StateCode = "MO";  // the state whose alerts the provider asks for
  // A [Wx] section for the main window's own tests: current conditions, five days of 24
  // periods, alerts that switch to their tab but neither restore nor animate the window.
  bool Wx = false;
  bool AlertSound = false;  // with Wx: alerts play their sound
  std::string Settings;     // when not empty: the whole seed file instead
};

inline std::string SeedSettings(const SeedOptions& Options = {}) {
  const std::string host = FixtureHost();
  std::string wx;
  if (Options.Wx)
    wx = std::string("[Wx]\r\nCurrentConditions=True\r\nNumDays=5\r\nPeriods=24\r\nAlAuto=0\r\nAlRestore=0\r\n") +
         "AlSwitch=1\r\nAlSound=" + (Options.AlertSound ? "1" : "0") + "\r\nAlSoundAny=0\r\nAlAnimate=0\r\n";
  return "[Options]\r\nLanguage=ENU\r\n" + wx +
         "[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=The US National Weather "
         "Service\r\n[Service0]\r\nName=" +
         Options.Provider + "\r\nhttpBase=" + host +
         "\r\nXML=/data/current_obs\r\nLocation=KSGF\r\nLatitude=37.23\r\n" +
         "Longitude=-93.38\r\nStateCode=" + Options.StateCode + "\r\nAlertsHost=" + host + "\r\nForecastHost=" + host +
         "\r\nSunMoonHost=" + host + "\r\nRadarHost=" + host + "\r\n";
}

// The seed settings on the recorded set the fixture server dates to today ("/live"): tiles of this
// week with their days, and the worded forecast of the same figures.
inline SeedOptions LiveSeed() {
  SeedOptions o;
  o.Settings = base::ReplaceAll(SeedSettings(), FixtureHost(), FixtureHost() + "/live");
  return o;
}

// A program folder with the seed settings (those of the options), the licence marker,
// the language files, the sounds and the condition pictures (Services.dll), and an empty profile folder, both
// in place for the service folders while the object lives.
struct SeededFolders {
  explicit SeededFolders(const std::string& Provider = "NWS") : SeededFolders(SeedOptions{.Provider = Provider}) {}
  explicit SeededFolders(const SeedOptions& Options) {
    WriteFileBytes(program.File("Brisa.ini"), Options.Settings.empty() ? SeedSettings(Options) : Options.Settings);
    WriteFileBytes(program.File("License.txt"), "licence");
    std::error_code ec;
    std::filesystem::copy(base::Utf8Path(BuildPath("program/Lang")), base::Utf8Path(program.File("Lang")), ec);
    std::filesystem::copy(base::Utf8Path(BuildPath("program/Sound")), base::Utf8Path(program.File("Sound")), ec);
    std::filesystem::copy_file(base::Utf8Path(BuildPath("program/Services.dll")),
                               base::Utf8Path(program.File("Services.dll")), ec);
    service::SetProgramFolder(program.Path());
    service::SetDataFolder(profile.Path() + "Brisa\\");
  }
  ~SeededFolders() {
    service::SetProgramFolder({});
    service::SetDataFolder({});
  }
  SeededFolders(const SeededFolders&) = delete;
  SeededFolders& operator=(const SeededFolders&) = delete;

  // The gadget beside the main program, where the gadget switch starts it from.
  void AddGadget() {
    std::error_code ec;
    std::filesystem::copy_file(base::Utf8Path(BuildPath("gadget/program/Gustlet.exe")),
                               base::Utf8Path(program.File("Gustlet.exe")), ec);
    if (ec) ADD_FAILURE() << "Gustlet.exe not copied: " << ec.message();
  }
  std::string ProfileFile() const { return profile.Path() + "Brisa\\Brisa.ini"; }
  ScratchDir program;
  ScratchDir profile;
};

// Handles messages until Done holds or Ms have passed.
template <class Done>
bool PumpUntil(Done done, int Ms = 8000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > static_cast<DWORD>(Ms)) return false;
    Application().ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

inline std::string ClassOf(HWND Wnd) {
  wchar_t name[64] = {};
  GetClassNameW(Wnd, name, 64);
  return win::Utf8(name);
}

inline std::string TitleOf(HWND Wnd) {
  wchar_t text[128] = {};
  GetWindowTextW(Wnd, text, 128);
  return win::Utf8(text);
}

// Brisa.exe copied into the seeded program folder (once: a second start runs the same copy) and
// started with its profile in the scratch folder (USERPROFILE); the process is ended when the
// object goes, unless it ended by itself.
class TBrisaProcess {
public:
  explicit TBrisaProcess(SeededFolders& Folders) {
    std::error_code ec;
    const auto exe = base::Utf8Path(Folders.program.File("Brisa.exe"));
    if (!std::filesystem::exists(exe, ec))
      std::filesystem::copy_file(base::Utf8Path(BuildPath("app/Brisa.exe")), exe, ec);
    if (ec) return;
    std::wstring env;
    for (const wchar_t* e = GetEnvironmentStringsW(); *e; e += wcslen(e) + 1)
      if (_wcsnicmp(e, L"USERPROFILE=", 12) != 0) env += std::wstring(e) + L'\0';
    home_ = Folders.profile.Path();
    home_.pop_back();
    env += L"USERPROFILE=" + win::Wide(home_) + L'\0';
    env += L'\0';
    std::wstring command = L"\"" + win::Wide(Folders.program.File("Brisa.exe")) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                        nullptr, &si, &info_))
      info_ = {};
  }
  ~TBrisaProcess() {
    if (!info_.hProcess) return;
    // Ending is not immediate: the next test must not meet this program's windows, tray icon or
    // profile lock.
    if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0 && TerminateProcess(info_.hProcess, 1))
      WaitForSingleObject(info_.hProcess, 10000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  bool Started() const { return info_.hProcess != nullptr; }
  DWORD ProcessId() const { return info_.dwProcessId; }
  // The child's profile folder (its USERPROFILE), without a trailing backslash.
  const std::string& Home() const { return home_; }

  // The child's visible top-level window of that class, waited for up to Ms.
  HWND WaitForWindow(const std::string& ClassName, int Ms = 15000) const {
    struct Search {
      DWORD pid;
      const std::string* name;
      HWND found;
    } search{info_.dwProcessId, &ClassName, nullptr};
    const DWORD start = GetTickCount();
    while (Started() && GetTickCount() - start < static_cast<DWORD>(Ms)) {
      search.found = nullptr;
      EnumWindows(
          [](HWND Wnd, LPARAM Param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(Param);
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            if (pid != s->pid || ClassOf(Wnd) != *s->name || !IsWindowVisible(Wnd)) return TRUE;
            s->found = Wnd;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&search));
      if (search.found) return search.found;
      Sleep(50);
    }
    return nullptr;
  }

  // Waits up to Ms for the end of the process; its exit code, or -1 while it still runs.
  long WaitForExit(int Ms = 15000) const {
    if (!Started() || WaitForSingleObject(info_.hProcess, static_cast<DWORD>(Ms)) != WAIT_OBJECT_0) return -1;
    DWORD code = 1;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
  }

private:
  PROCESS_INFORMATION info_{};
  std::string home_;
};

}  // namespace testsupport
