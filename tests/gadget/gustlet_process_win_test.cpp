// Gustlet.exe as a program, with the stand-in main window as the program it finds or starts:
// the single instance, the launch cadence, the request, a push, and a hostile resource path.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/gadget/stand_in_process.h"
#include "tests/support/test_paths.h"
#include "win/wide.h"

using gadgettest::CountPrefix;
using gadgettest::PumpUntil;
using gadgettest::RecordFixture;
using gadgettest::StandIn;

namespace {

std::string GustletExe() { return testsupport::BuildPath("gadget/program/Gustlet.exe"); }

class GustletProcessTest : public ::testing::Test {
protected:
  GustletProcessTest() {
    dataPath = dir.Path() + "Local Settings\\Application Data\\Brisa\\";
    // CreateDirectoryW makes only the last folder of a path, so the profile's three levels are
    // created in order; the gadget then finds its Gustlet.ini in the Brisa data folder.
    CreateDirectoryW(win::Wide(dir.Path() + "Local Settings").c_str(), nullptr);
    CreateDirectoryW(win::Wide(dir.Path() + "Local Settings\\Application Data").c_str(), nullptr);
    CreateDirectoryW(win::Wide(dataPath).c_str(), nullptr);
  }
  ~GustletProcessTest() override {
    // Each gadget started by the test is ended and waited on for up to 5 s before its handle
    // closes, so none is still running when the next test starts a gadget and checks for a single
    // instance.
    for (HANDLE p : gadgets) {
      TerminateProcess(p, 0);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
    gadgettest::EndStandIns();
  }

  std::string Ini() const { return dataPath + "Gustlet.ini"; }

  // The gadget's settings name the stand-in as the main program, with this script.
  void UseStandIn(const std::vector<std::string>& Lines) {
    script = gadgettest::WriteScript(dir, "launched", Lines, &launchedLog);
    // The Service key names the StandIn program; the script reaches that program through the
    // environment that StartGustlet sets.
    testsupport::WriteFileBytes(Ini(), "[Options]\r\nService=" + gadgettest::StandInExe() + "\r\n");
  }

  // Starts Gustlet.exe with the scratch folder as the user's profile; returns its process.
  HANDLE StartGustlet() {
    std::wstring env;
    // The scratch path ends in a backslash that is dropped here, e.g. "C:\Tmp\x\" becomes
    // "C:\Tmp\x", because the gadget appends "\Local Settings\..." to the profile itself.
    for (const std::wstring& v : {L"USERPROFILE=" + win::Wide(dir.Path().substr(0, dir.Path().size() - 1)),
                                  L"BRISA_STAND_IN_SCRIPT=" + win::Wide(script)})
      env += v + L'\0';
    // The rest of the test's own environment (the display, the prefix...).
    wchar_t* block = GetEnvironmentStringsW();
    // The block is a run of NUL-terminated strings closed by an empty one; the two overridden
    // variables are skipped so the child sees each only once.
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
      std::wstring v(p);
      if (v.rfind(L"USERPROFILE=", 0) != 0 && v.rfind(L"BRISA_STAND_IN_SCRIPT=", 0) != 0) env += v + L'\0';
    }
    FreeEnvironmentStringsW(block);
    // This second NUL closes the block; CREATE_UNICODE_ENVIRONMENT tells CreateProcessW the block
    // holds wide characters.
    env += L'\0';
    // Quotes keep a build path with blanks as one argument; CreateProcessW may write into the
    // command buffer, so a writable string is passed.
    std::wstring command = L"\"" + win::Wide(GustletExe()) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                        nullptr, &si, &pi))
      return nullptr;
    // Only the process handle is kept, for the destructor to end.
    CloseHandle(pi.hThread);
    gadgets.push_back(pi.hProcess);
    return pi.hProcess;
  }

  // Finds a window of the gadget's class, whichever instance owns it.
  HWND GadgetWindow() const { return FindWindowW(L"TGustletForm", nullptr); }

  // The text of the gadget's child window that shows Text, if any.
  bool GadgetShows(const std::string& Text) const {
    struct Search {
      std::wstring text;
      bool found = false;
    } search{win::Wide(Text)};
    EnumChildWindows(
        GadgetWindow(),
        [](HWND w, LPARAM l) -> BOOL {
          auto* s = reinterpret_cast<Search*>(l);
          wchar_t buffer[256] = {};
          GetWindowTextW(w, buffer, 256);
          if (s->text == buffer) s->found = true;
          // Returning FALSE ends the enumeration at the first match; texts longer than the
          // 255-character buffer never match.
          return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  testsupport::ScratchDir dir;
  std::string dataPath;
  std::string script;
  std::string launchedLog;
  std::vector<HANDLE> gadgets;
};

}  // namespace

TEST_F(GustletProcessTest, SecondStartEndsAtOnceAndLeavesTheSettingsAlone) {
  UseStandIn({"record " + RecordFixture("clear.txt"), "lifetime 20000"});
  ASSERT_TRUE(StartGustlet());
  ASSERT_TRUE(PumpUntil([&] { return GadgetWindow() != nullptr; }));
  // The first "copydata" line shows the running gadget has sent its request, so the settings are
  // read only after that.
  ASSERT_TRUE(PumpUntil([&] { return CountPrefix(gadgettest::ReadLog(launchedLog), "copydata") > 0; }, 8000));
  const std::string before = testsupport::ReadFileBytes(Ini());
  HANDLE second = StartGustlet();
  ASSERT_TRUE(second);
  // The second instance must exit on its own within 10 s with code 0, and the settings must be
  // byte for byte as before.
  ASSERT_EQ(WaitForSingleObject(second, 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(second, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(testsupport::ReadFileBytes(Ini()), before);
}

TEST_F(GustletProcessTest, MainWindowThatComesLateIsLaunchedOnceAndThenAsked) {
  UseStandIn({"delay 4000", "record " + RecordFixture("clear.txt"), "lifetime 20000"});
  ASSERT_TRUE(StartGustlet());
  ASSERT_TRUE(PumpUntil([&] { return CountPrefix(gadgettest::ReadLog(launchedLog), "copydata") > 0; }, 12000));
  auto log = gadgettest::ReadLog(launchedLog);
  // Ticks every 1.5 s found no window meanwhile, but the program started is still starting.
  EXPECT_EQ(CountPrefix(log, "start"), 1);
  // The log writes wParam as the sender's window handle in hex, so the expected line carries the
  // gadget window's handle; a count of exactly one means a single request.
  char expected[128];
  std::snprintf(expected, sizeof(expected), "copydata dwData=0 wParam=%llx class=TGustletForm cbData=2 data=set",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GadgetWindow())));
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string(expected)), 1);
  EXPECT_TRUE(PumpUntil([&] { return GadgetShows("Mostly Cloudy"); }));
}

TEST_F(GustletProcessTest, ProgramThatEndedWithoutAWindowIsStartedAgain) {
  UseStandIn({"no-window", "lifetime 300"});
  ASSERT_TRUE(StartGustlet());
  // The script ends the program after 300 ms without a window; a second "start" shows the gadget
  // launched it again.
  EXPECT_TRUE(PumpUntil([&] { return CountPrefix(gadgettest::ReadLog(launchedLog), "start") >= 2; }, 8000));
}

TEST_F(GustletProcessTest, PushIsPaintedBetweenTicks) {
  // This StandIn already runs when the gadget starts, so the gadget finds a window and launches
  // nothing; Push(1) makes the "Mostly Cloudy" record appear without a tick.
  StandIn standIn(dir, {"record " + RecordFixture("advisory.txt"), "record " + RecordFixture("clear.txt")});
  UseStandIn({});
  ASSERT_TRUE(StartGustlet());
  ASSERT_TRUE(PumpUntil([&] { return GadgetShows("Chance of ..."); }, 8000));
  standIn.Push(1);
  EXPECT_TRUE(PumpUntil([&] { return GadgetShows("Mostly Cloudy"); }));
  EXPECT_EQ(CountPrefix(gadgettest::ReadLog(launchedLog), "start"), 0);  // nothing was launched
}

TEST_F(GustletProcessTest, HostileResourcePathRunsNoCode) {
  const std::string hostile = testsupport::BuildPath("tests/gadget/Hostile.dll");
  const std::string marker = hostile + ".ran";
  DeleteFileW(win::Wide(marker).c_str());
  const std::string record = dir.File("hostile.txt");
  testsupport::WriteFileBytes(record, "ConditionText=Fair\nIconName=12.PNG\nResourcePath=" + hostile + "\n");
  StandIn standIn(dir, {"record " + record});
  UseStandIn({});
  ASSERT_TRUE(StartGustlet());
  ASSERT_TRUE(PumpUntil([&] { return GadgetShows("Fair"); }, 8000));
  // The predicate is never true, so this only waits 300 ms, giving any load of the record's
  // library time to leave its marker file.
  PumpUntil([] { return false; }, 300);
  EXPECT_FALSE(std::ifstream(marker).good());
}
