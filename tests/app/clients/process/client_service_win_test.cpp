// The main window's data service under Wine: the main window in this process with its provider
// on the fixture server, and its clients in other processes (a client of the project's own that
// logs what it receives, and the real gadget).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/clients/client_data_service_win.h"
#include "app/program/program_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "tests/app/wx_form/brisa_user_win.h"
#include "tests/app/wx_form/started_program_win.h"
#include "base/datetime.h"
#include "base/event_sounds.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "base/ini_file.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "win/memo.h"
#include "controls/n_list_box.h"
#include "controls/popup.h"
#include "gadget/panel_text.h"
#include "service/data_module.h"
#include "service/gadget_record.h"
#include "service/wx_folders.h"
#include "service/wx_items.h"
#include "service/wx_service.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/timer.h"
#include "win/wide.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScratchDir;

// A program folder with the main window's seed settings (alerts of the state given, with their
// sound) and the language files, and an empty profile folder, in place while the object lives.
struct SeededFolders : testsupport::SeededFolders {
  explicit SeededFolders(const std::string& State = "AK")
      : testsupport::SeededFolders(testsupport::SeedOptions{.StateCode = State, .Wx = true, .AlertSound = true}) {}
};

template <class Done>
bool PumpUntil(Done done, int Ms = 10000) {
  return testsupport::PumpUntil(done, Ms);
}

std::vector<std::string> Lines(const std::string& Path) {
  std::vector<std::string> lines;
  for (std::string& l : base::Split(testsupport::ReadFileBytes(Path), '\n'))
    if (!l.empty()) lines.push_back(l);
  return lines;
}

int Count(const std::vector<std::string>& Lines, std::string_view Prefix) {
  int n = 0;
  for (const std::string& l : Lines) n += l.rfind(Prefix, 0) == 0;
  return n;
}

// The fields of the Nth record the client logged.
std::map<std::string, std::string> Record(const std::vector<std::string>& Lines, int N) {
  std::map<std::string, std::string> fields;
  int seen = -1;
  for (const std::string& l : Lines) {
    if (l.rfind("reply ", 0) == 0) ++seen;
    if (seen != N || l.rfind("field ", 0) != 0) continue;
    const size_t eq = l.find('=');
    fields[l.substr(6, eq - 6)] = l.substr(eq + 1);
  }
  return fields;
}

// The project's own client in another process; the test handles the main window's messages
// while it runs.
class TClient {
public:
  TClient(HWND Main, const std::vector<std::string>& Steps) {
    log_ = dir_.File("client.log");
    char hwnd[32];
    std::snprintf(hwnd, sizeof hwnd, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(Main)));
    std::wstring command = L"\"" +
                           win::Wide(testsupport::BuildPath("tests/app/clients/process/brisa_data_client.exe")) +
                           L"\" " + win::Wide(hwnd) + L" \"" + win::Wide(log_) + L"\"";
    for (const std::string& s : Steps) command += L" " + win::Wide(s);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
  }
  ~TClient() {
    if (!started_) return;
    // Ending is not immediate: the next test must not meet this client's window.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT && TerminateProcess(pi_.hProcess, 1))
      WaitForSingleObject(pi_.hProcess, 10000);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  bool Started() const { return started_; }
  DWORD Pid() const { return pi_.dwProcessId; }
  bool Running() const { return started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
  std::vector<std::string> Log() const { return Lines(log_); }
  const std::string& LogPath() const { return log_; }
  bool Finish(int Ms = 20000) {
    return PumpUntil([&] { return !Running(); }, Ms);
  }
  bool WaitFor(std::string_view Prefix, int Times, int Ms = 15000) {
    return PumpUntil([&] { return Count(Log(), Prefix) >= Times; }, Ms);
  }

private:
  ScratchDir dir_;
  std::string log_;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

class DataService : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override { base::ResetUITexts(); }

  // Starts the main window and waits for its first refresh.
  TWxForm* Start() {
    EXPECT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
    EXPECT_TRUE(app::StartProgram(program, false));
    TWxForm* main = program.Main;
    EXPECT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
    return main;
  }

  testsupport::TMsgRecorder boxes;
  app::TProgram program;
};

TEST_F(DataService, AClientFetchesTheWholeRecordFromTheMainWindowAndShowAnswersWithoutOne) {
  SeededFolders folders;
  TWxForm* main = Start();
  ShowWindow(main->Handle(), SW_HIDE);
  TClient client(main->Handle(), {"fetch", "fetch7", "show", "wait", "300"});
  ASSERT_TRUE(client.Started());
  ASSERT_TRUE(client.Finish());
  const auto log = client.Log();
  EXPECT_EQ(Count(log, "sent fetch=1"), 1);
  EXPECT_EQ(Count(log, "sent fetch7=1"), 1);
  EXPECT_EQ(Count(log, "sent show=1"), 1);
  // Two requests, two records; the show command is answered without one.
  ASSERT_EQ(Count(log, "reply "), 2);
  EXPECT_EQ(Count(log, "reply sender=main dwData=1001 cbData=1649"), 2);
  EXPECT_TRUE(IsWindowVisible(main->Handle()));

  auto r = Record(log, 0);
  EXPECT_EQ(r["TemperatureText"], "74\xC2\xB0");
  EXPECT_EQ(r["ConditionText"], "Fair");
  EXPECT_NE(r["LocationText"].find("Springfield"), std::string::npos);
  // The caption starts with its prefix word, which the clients strip ("For Springfield, MO" shows
  // as "Springfield MO..."); a blank before it would keep the word.
  EXPECT_TRUE(r["LocationText"].starts_with("For ")) << r["LocationText"];
  EXPECT_EQ(gadget::StripLocationPrefix(r["LocationText"], gadget::GadgetTextRules()).find("For"), std::string::npos);
  EXPECT_EQ(gadget::CutLocation(r["LocationText"], gadget::PanelTextRules()).Caption.find("For"), std::string::npos);
  EXPECT_TRUE(base::EndsText(".PNG", r["IconName"])) << r["IconName"];
  EXPECT_EQ(std::count(r["Forecasts"].begin(), r["Forecasts"].end(), ','), 1)
      << r["Forecasts"] << " periods " << main->Service()->Forecasts()->Count();
  EXPECT_EQ(std::count(r["ForecastIcons"].begin(), r["ForecastIcons"].end(), ','), 1) << r["ForecastIcons"];
  EXPECT_EQ(r["AlertLevel"], "0");
  EXPECT_EQ(r["ResourcePath"], "");
  EXPECT_EQ(Record(log, 1), r);

  // The client is recorded once, without a process of its own: it is not the gadget.
  const app::TClientList& clients = main->ClientService().Clients();
  ASSERT_EQ(clients.Count(), 1);
  EXPECT_EQ(clients[0].ProcessId(), client.Pid());
  EXPECT_EQ(clients[0].WindowText(), "Data Client");
  EXPECT_EQ(clients[0].Process(), nullptr);
  EXPECT_EQ(main->ClientService().GadgetProcessId(), 0u);
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(DataService, BeforeTheFirstDisplayTheRecordIsAllZeros) {
  SeededFolders folders;
  ASSERT_TRUE(app::StartProgram(program, false));
  ASSERT_EQ(program.Main->CurrentDisplays(), 0);
  service::GadgetDataRecord record;
  program.Main->BuildClientRecord(record);
  EXPECT_EQ(record.Bytes(), service::GadgetDataRecord().Bytes());
  EXPECT_TRUE(PumpUntil([&] { return program.Main->CurrentDisplays() > 0; }));
  program.Main->BuildClientRecord(record);
  EXPECT_EQ(service::ReadGadgetData(record).TemperatureText, "74\xC2\xB0");
}

TEST_F(DataService, RecordedClientsGetARecordAfterEveryRefreshAndEveryChangeOfAdvisoryLevel) {
  SeededFolders folders;
  TWxForm* main = Start();
  TClient client(main->Handle(), {"fetch", "wait", "12000"});
  ASSERT_TRUE(client.WaitFor("reply ", 1));
  main->RefreshCurrent();
  ASSERT_TRUE(client.WaitFor("reply ", 2));
  EXPECT_EQ(Record(client.Log(), 1)["AlertLevel"], "0");
  // The state's advisories: a red flag warning first, level 5.
  main->RefreshAlerts();
  EXPECT_EQ(main->Advisories().AlertLevel(), 5);
  ASSERT_TRUE(client.WaitFor("reply ", 3));
  EXPECT_EQ(Record(client.Log(), 2)["AlertLevel"], "5");
  // The warning ends (the state has none any more): the clients lose their warning sign with the
  // window's list, without waiting for the next conditions refresh.
  main->Settings()->WriteString("Service0", "StateCode", "ZZ");
  main->Service()->Alerts()->LoadTime = 0;
  main->RefreshAlerts();
  ASSERT_EQ(main->Advisories().AlertLevel(), 0);
  ASSERT_TRUE(client.WaitFor("reply ", 4));
  EXPECT_EQ(Record(client.Log(), 3)["AlertLevel"], "0");
  EXPECT_EQ(Count(client.Log(), "reply sender=main dwData=1001 cbData=1649"), 4);
  // Closing the main window forgets the client but leaves its process alone: it is no gadget.
  program.Main = nullptr;
  base::FreeComponent(main);
  EXPECT_TRUE(client.Running());
}

TEST_F(DataService, RecordedClientsGetARecordAfterEveryForecastRefresh) {
  // A gadget started before the first forecast arrived must not wait for the next conditions
  // refresh to show the forecast days.
  SeededFolders folders;
  TWxForm* main = Start();
  TClient client(main->Handle(), {"fetch", "wait", "12000"});
  ASSERT_TRUE(client.WaitFor("reply ", 1));
  const int displays = main->ForecastDisplays();
  main->RefreshForecast();
  ASSERT_GT(main->ForecastDisplays(), displays);
  ASSERT_TRUE(client.WaitFor("reply ", 2));
  auto r = Record(client.Log(), 1);
  EXPECT_NE(r["Forecasts"], "Forecast not Available");
  EXPECT_EQ(std::count(r["Forecasts"].begin(), r["Forecasts"].end(), ','), 1) << r["Forecasts"];
}

TEST_F(DataService, RecordedClientsGetTheWordsOfALanguageChosenAtOnce) {
  // The record carries the window's captions: a language chosen from the flag reaches the gadget
  // and the panels with them, not at the next refresh.
  SeededFolders folders;
  TWxForm* main = Start();
  TClient client(main->Handle(), {"fetch", "wait", "12000"});
  ASSERT_TRUE(client.WaitFor("reply ", 1));
  ASSERT_NE(Record(client.Log(), 0)["Forecasts"].find("-Low: "), std::string::npos)
      << Record(client.Log(), 0)["Forecasts"];
  const int displays = main->CurrentDisplays();
  brisauser::ChooseLanguageRow(0);  // DEU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "DEU");
  ASSERT_TRUE(client.WaitFor("reply ", 2));
  EXPECT_EQ(main->CurrentDisplays(), displays) << "a refresh brought the record";
  auto r = Record(client.Log(), 1);
  EXPECT_NE(r["Forecasts"].find("-Tief: "), std::string::npos) << r["Forecasts"];
  EXPECT_TRUE(r["LocationText"].starts_with("F")) << r["LocationText"];
  EXPECT_FALSE(r["LocationText"].starts_with("For ")) << r["LocationText"];
}

TEST_F(DataService, APushDropsAClientWhoseWindowWentFifteenMinutesAfterItsLastRecord) {
  SeededFolders folders;
  base::FixedClock clock(base::EncodeDateTime(2026, 5, 1, 8, 0, 0, 0), 0);
  base::ScopedClock scoped(clock);
  TWxForm* main = Start();
  TClient gone(main->Handle(), {"fetch"});
  TClient staying(main->Handle(), {"fetch", "wait", "20000"});
  ASSERT_TRUE(gone.Finish());
  ASSERT_TRUE(staying.WaitFor("reply ", 1));
  const app::TClientList& clients = main->ClientService().Clients();
  ASSERT_EQ(clients.Count(), 2);

  // Within the quarter of an hour a client whose window went is kept (its records are lost).
  clock.SetNowUtc(base::EncodeDateTime(2026, 5, 1, 8, 15, 0, 0));
  main->NotifyClients();
  EXPECT_EQ(clients.Count(), 2);
  ASSERT_TRUE(staying.WaitFor("reply ", 2));
  // Past it, the push drops that one; the client that keeps taking records stays.
  clock.SetNowUtc(base::EncodeDateTime(2026, 5, 1, 8, 15, 2, 0));
  main->NotifyClients();
  ASSERT_EQ(clients.Count(), 1);
  EXPECT_EQ(clients[0].ProcessId(), staying.Pid());
  clock.SetNowUtc(base::EncodeDateTime(2026, 5, 1, 9, 0, 0, 0));
  main->NotifyClients();
  EXPECT_EQ(clients.Count(), 1);
}

// Thirty clients that each take 0.9 s to accept a pushed record hold the window no longer than
// one round's budget at a refresh; each round drops the slow client it reached, and the client
// that answers at once gets every record.
TEST_F(DataService, SlowClientsHoldAPushRoundNoLongerThanItsBudget) {
  SeededFolders folders;
  TWxForm* main = Start();
  const app::TClientList& clients = main->ClientService().Clients();
  TClient slow(main->Handle(), {"slow", "30", "900", "wait", "60000"});
  ASSERT_TRUE(PumpUntil([&] { return clients.Count() >= 30; }, 30000));
  TClient prompt(main->Handle(), {"fetch", "wait", "60000"});
  ASSERT_TRUE(prompt.WaitFor("reply ", 1));
  ASSERT_EQ(clients.Count(), 31);
  ULONGLONG longest = 0;
  const int rounds = 3;
  for (int round = 1; round <= rounds; ++round) {
    const ULONGLONG start = GetTickCount64();
    main->NotifyClients();
    longest = std::max(longest, GetTickCount64() - start);
    ASSERT_TRUE(prompt.WaitFor("reply ", round + 1)) << round;
  }
  std::printf("longest push round with 30 slow clients: %llu ms\n", static_cast<unsigned long long>(longest));
  EXPECT_LT(longest, 1000u);
  EXPECT_EQ(clients.Count(), 31 - rounds);
  bool promptKept = false;
  for (int i = 0; i < clients.Count(); ++i) promptKept |= clients[i].ProcessId() == prompt.Pid();
  EXPECT_TRUE(promptKept);
}

// Any window of the desktop may ask: the list keeps 64 clients, dropping the one heard from
// least recently for a new one.
TEST_F(DataService, TheClientListKeepsSixtyFourClients) {
  SeededFolders folders;
  TWxForm* main = Start();
  const app::TClientList& clients = main->ClientService().Clients();
  TClient first(main->Handle(), {"fetch", "wait", "60000"});
  ASSERT_TRUE(first.WaitFor("reply ", 1));
  TClient many(main->Handle(), {"slow", "70", "0", "wait", "60000"});
  ASSERT_TRUE(many.WaitFor("slow-fetch=1", 70, 60000));
  EXPECT_EQ(clients.Count(), 64);
  for (int i = 0; i < clients.Count(); ++i) EXPECT_NE(clients[i].ProcessId(), first.Pid());
  // The window still serves a new client at once.
  TClient late(main->Handle(), {"fetch"});
  ASSERT_TRUE(late.Finish());
  EXPECT_EQ(Count(late.Log(), "reply sender=main"), 1);
  EXPECT_EQ(clients.Count(), 64);
}

TEST_F(DataService, HostileRequestsAreIgnoredAndTheWindowServesOnAfterThem) {
  SeededFolders folders;
  TWxForm* main = Start();
  TClient client(main->Handle(), {"hostile", "fetch"});
  ASSERT_TRUE(client.Finish());
  const auto log = client.Log();
  EXPECT_EQ(Count(log, "hostile self=0"), 1);
  EXPECT_EQ(Count(log, "hostile reply=0"), 1);
  // Without a block there is nothing to serve (Wine does not even deliver such a message across
  // processes); either way the window lives on.
  EXPECT_EQ(Count(log, "hostile null-block="), 1);
  EXPECT_EQ(Count(log, "hostile null-block=0"), 0);
  EXPECT_EQ(Count(log, "hostile zero-sender=0"), 1);
  EXPECT_EQ(Count(log, "hostile big=1"), 1);
  // The oversized request was an ordinary one; then the last fetch: two records in all.
  EXPECT_EQ(Count(log, "reply sender=main dwData=1001"), 2);
  EXPECT_TRUE(IsWindow(main->Handle()));

  // Requests from this process's own windows, and replies, are never served.
  COPYDATASTRUCT block{};
  const struct {
    WPARAM from;
    ULONG_PTR command;
  } own[] = {{reinterpret_cast<WPARAM>(main->Handle()), 0},
             {reinterpret_cast<WPARAM>(Application().Handle()), 0},
             {reinterpret_cast<WPARAM>(Application().Handle()), service::CopyDataReply}};
  for (const auto& o : own) {
    block.dwData = o.command;
    EXPECT_EQ(SendMessageW(main->Handle(), WM_COPYDATA, o.from, reinterpret_cast<LPARAM>(&block)), 0);
  }
  EXPECT_EQ(main->ClientService().Clients().Count(), 1);
}

TEST_F(DataService, TheGadgetStartsIsTrackedAndStops) {
  SeededFolders folders;
  TWxForm* main = Start();
  // Without the gadget program: the box names it, nothing changes.
  main->ToggleGadget();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_NE(boxes.Shown[0].Detail.find("Gustlet.exe"), std::string::npos);
  EXPECT_FALSE(main->Settings()->ReadBool("Options", "UseGadget", false));
  boxes.Shown.clear();

  folders.AddGadget();
  main->ToggleGadget();
  EXPECT_TRUE(main->ClientService().GadgetRunning());
  EXPECT_TRUE(main->Settings()->ReadBool("Options", "UseGadget", false));
  const DWORD pid = main->ClientService().GadgetProcessId();
  ASSERT_NE(pid, 0u);
  HANDLE watch = OpenProcess(SYNCHRONIZE, FALSE, pid);
  ASSERT_NE(watch, nullptr);
  // The gadget finds the window and asks; it is recorded with a handle of its own.
  ASSERT_TRUE(PumpUntil([&] { return main->ClientService().Clients().Count() > 0; }, 20000));
  const app::TDataClient& gadget = main->ClientService().Clients()[0];
  EXPECT_EQ(gadget.ProcessId(), pid);
  ASSERT_NE(gadget.Process(), nullptr);
  EXPECT_TRUE(gadget.Process()->Running());

  main->ToggleGadget();
  EXPECT_EQ(WaitForSingleObject(watch, 10000), WAIT_OBJECT_0);
  CloseHandle(watch);
  EXPECT_FALSE(main->ClientService().GadgetRunning());
  EXPECT_EQ(main->ClientService().Clients().Count(), 0);
  EXPECT_FALSE(main->Settings()->ReadBool("Options", "UseGadget", true));
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(DataService, TurningTheGadgetOffKeepsAClientThatAskedAfterIt) {
  SeededFolders folders;
  folders.AddGadget();
  TWxForm* main = Start();
  main->ToggleGadget();
  const DWORD pid = main->ClientService().GadgetProcessId();
  ASSERT_NE(pid, 0u);
  ASSERT_TRUE(PumpUntil([&] { return main->ClientService().Clients().Count() > 0; }, 20000));
  // A client registers after the gadget: it is the last entry of the list.
  TClient client(main->Handle(), {"fetch", "wait", "20000"});
  ASSERT_TRUE(client.WaitFor("reply ", 1));
  const app::TClientList& clients = main->ClientService().Clients();
  ASSERT_EQ(clients[clients.Count() - 1].ProcessId(), client.Pid());

  main->ToggleGadget();
  EXPECT_FALSE(main->ClientService().GadgetRunning());
  ASSERT_EQ(clients.Count(), 1);
  EXPECT_EQ(clients[0].ProcessId(), client.Pid());
  // It keeps getting the records of the refreshes.
  main->RefreshCurrent();
  EXPECT_TRUE(client.WaitFor("reply ", 2));
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(DataService, AGadgetStillRunningEndsWithTheMainWindow) {
  SeededFolders folders;
  folders.AddGadget();
  TWxForm* main = Start();
  main->ToggleGadget();
  const DWORD pid = main->ClientService().GadgetProcessId();
  HANDLE watch = OpenProcess(SYNCHRONIZE, FALSE, pid);
  ASSERT_NE(watch, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return main->ClientService().Clients().Count() > 0; }, 20000));
  program.Main = nullptr;
  base::FreeComponent(main);
  EXPECT_EQ(WaitForSingleObject(watch, 10000), WAIT_OBJECT_0);
  CloseHandle(watch);
}

}  // namespace

namespace {

TEST_F(DataService, NewRepeatedAndExpiredAdvisoriesWithTheirLevelNoticeAndSound) {
  SeededFolders folders;
  std::vector<std::string> sounds;
  base::TSoundPlayerScope player([&](const std::string& File) { sounds.push_back(File); });
  TWxForm* main = Start();
  // The first refresh played the refresh sound; the advisories' own sounds come after it.
  sounds.clear();
  main->Tray().TrayIconPosition = [](TPoint& Position) {
    Position = TPoint{300, 200};
    return true;
  };
  // Hidden in the tray: notices are allowed.
  ShowWindow(main->Handle(), SW_HIDE);

  main->RefreshAlerts();
  EXPECT_EQ(main->AlertDisplays(), 1);
  EXPECT_EQ(main->Advisories().AlertLevel(), 5);
  ASSERT_GE(main->Advisories().clbAdvisories->Items().Count(), 2);
  EXPECT_EQ(main->Advisories().clbAdvisories->Items()[0], "Red Flag Warning");
  EXPECT_EQ(main->Advisories().clbAdvisories->ItemIndex(), 0);
  EXPECT_NE(main->Advisories().glHeadline->Caption(), "INFORMATION");
  EXPECT_NE(main->Advisories().glExpires->Caption(), "0");
  EXPECT_NE(main->Advisories().mAdvisory->Text().find("RED FLAG"), std::string::npos);
  EXPECT_TRUE(main->AdvisoryTab->Visible());
  // New: the sound, the notice beside the tray icon, and the advisory page for a while.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(base::EndsText("Sound\\Warning.wav", sounds[0])) << sounds[0];
  ASSERT_NE(main->Notice(), nullptr);
  EXPECT_TRUE(IsWindowVisible(main->Notice()->Handle()));
  EXPECT_EQ(main->Notice()->Header(),
            base::UIText(base::TUIText::WxForm) + " " + base::Trim(main->AdvisoryTab->Caption()));
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());
  EXPECT_TRUE(main->Advisories().DurationTimer->Enabled());
  // The display's time is up: the page before it comes back.
  main->Advisories().DoDurationTimer(main->Advisories().DurationTimer);
  EXPECT_TRUE(main->Current->Visible());
  EXPECT_FALSE(main->Advisory->Visible());
  main->Notice()->HidePopUp();

  // A second tick within two minutes of the load does not ask the provider again.
  main->RefreshAlerts();
  EXPECT_EQ(main->AlertDisplays(), 1);
  // Asked again: the same advisories are no news.
  main->Service()->Alerts()->LoadTime = 0;
  main->RefreshAlerts();
  EXPECT_EQ(main->AlertDisplays(), 2);
  EXPECT_EQ(main->Advisories().AlertLevel(), 5);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_FALSE(IsWindowVisible(main->Notice()->Handle()));
  EXPECT_FALSE(main->Advisories().DurationTimer->Enabled());
  EXPECT_FALSE(main->Advisories().NotifiedAlerts().Keys().empty());

  // The advisories end (a state without any): no level, no list, no advisory tab.
  main->Settings()->WriteString("Service0", "StateCode", "ZZ");
  main->Service()->Alerts()->LoadTime = 0;
  main->RefreshAlerts();
  EXPECT_EQ(main->Advisories().AlertLevel(), 0);
  EXPECT_EQ(main->Advisories().clbAdvisories->Items().Count(), 0);
  EXPECT_FALSE(main->AdvisoryTab->Visible());
  EXPECT_EQ(sounds.size(), 1u);

  // Their expiry lies more than a day back: when they come again they are new again. With
  // AlRestore the hidden window comes back instead of a notice.
  main->Settings()->WriteString("Service0", "StateCode", "AK");
  main->Settings()->WriteBool("Wx", "AlRestore", true);
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  main->RefreshAlerts();
  EXPECT_EQ(main->Advisories().AlertLevel(), 5);
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(IsWindowVisible(main->Notice()->Handle()));
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_TRUE(boxes.Shown.empty());
}

}  // namespace

#include <tlhelp32.h>

namespace {

BOOL CALLBACK FindMainOf(HWND Wnd, LPARAM Param) {
  auto* found = reinterpret_cast<std::pair<DWORD, HWND>*>(Param);
  DWORD pid = 0;
  GetWindowThreadProcessId(Wnd, &pid);
  wchar_t name[64] = {};
  GetClassNameW(Wnd, name, 64);
  if (pid == found->first && std::wstring(name) == L"TWxForm") {
    found->second = Wnd;
    return FALSE;
  }
  return TRUE;
}

// The process started by Parent from an executable named Exe; 0 when there is none.
DWORD ChildProcess(DWORD Parent, const wchar_t* Exe) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL ok = Process32FirstW(snap, &entry); ok && !found; ok = Process32NextW(snap, &entry))
    if (entry.th32ParentProcessID == Parent && _wcsicmp(entry.szExeFile, Exe) == 0) found = entry.th32ProcessID;
  CloseHandle(snap);
  return found;
}

// The real programs: Brisa.exe starts the gadget that ran at its last exit, serves it and the
// project's client, and ends the gadget when it ends.
TEST(BrisaProgramWithClients, StartsTheGadgetServesClientsAndEndsTheGadgetWithIt) {
  ASSERT_NE(testsupport::FixturePort(), 0);
  SeededFolders folders;
  folders.AddGadget();
  base::TMemIniFile seed(folders.program.File("Brisa.ini"));
  seed.WriteBool("Options", "UseGadget", true);
  seed.UpdateFile();
  std::error_code ec;
  fs::copy_file(base::Utf8Path(testsupport::BuildPath("app/Brisa.exe")),
                base::Utf8Path(folders.program.File("Brisa.exe")), ec);
  ASSERT_FALSE(ec) << ec.message();
  std::string home = folders.profile.Path();
  home.pop_back();
  fs::create_directories(base::Utf8Path(home + "\\AppData\\Local\\Brisa"), ec);
  testsupport::WriteFileBytes(home + "\\AppData\\Local\\Brisa\\Gustlet.ini", "[Options]\r\n");

  std::wstring env;
  for (const wchar_t* e = GetEnvironmentStringsW(); *e; e += wcslen(e) + 1)
    if (_wcsnicmp(e, L"USERPROFILE=", 12) != 0) env += std::wstring(e) + L'\0';
  env += L"USERPROFILE=" + win::Wide(home) + L'\0';
  env += L'\0';
  std::wstring command = L"\"" + win::Wide(folders.program.File("Brisa.exe")) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                             nullptr, &si, &pi));
  std::pair<DWORD, HWND> main{pi.dwProcessId, nullptr};
  DWORD gadget = 0;
  const DWORD start = GetTickCount();
  while ((!main.second || !gadget) && GetTickCount() - start < 20000) {
    Sleep(100);
    EnumWindows(FindMainOf, reinterpret_cast<LPARAM>(&main));
    gadget = ChildProcess(pi.dwProcessId, L"Gustlet.exe");
  }
  ASSERT_NE(main.second, nullptr);
  ASSERT_NE(gadget, 0u);
  HANDLE gadgetProcess = OpenProcess(SYNCHRONIZE, FALSE, gadget);
  ASSERT_NE(gadgetProcess, nullptr);

  // Once the first refresh is through, the record carries the weather.
  std::map<std::string, std::string> record;
  for (int attempt = 0; attempt < 40 && record["TemperatureText"].empty(); ++attempt) {
    TClient client(main.second, {"fetch"});
    ASSERT_TRUE(client.Finish());
    record = Record(client.Log(), 0);
    if (record["TemperatureText"].empty()) Sleep(250);
  }
  EXPECT_EQ(record["TemperatureText"], "74\xC2\xB0");
  EXPECT_EQ(record["ConditionText"], "Fair");

  // A queued close command ends the program (closing the window only hides it to the tray).
  PostMessageW(main.second, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 15000), WAIT_OBJECT_0);
  // The gadget it tracked went with it.
  EXPECT_EQ(WaitForSingleObject(gadgetProcess, 10000), WAIT_OBJECT_0);
  CloseHandle(gadgetProcess);
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0 && TerminateProcess(pi.hProcess, 1))
    WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace

#include "tests/controls/showcase/screen_shot.h"

namespace {

// Pictures to look at: with BRISA_SHOT_DIR set, the advisory page and the advisory notice.
TEST_F(DataService, ScreenShotsWhenAsked) {
  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "BRISA_SHOT_DIR not set";
  SeededFolders folders;
  base::TSoundPlayerScope player([](const std::string&) {});
  TWxForm* main = Start();
  main->Tray().TrayIconPosition = [](TPoint& Position) {
    Position = TPoint{700, 640};
    return true;
  };
  SetWindowPos(main->Handle(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(main->Handle(), SW_HIDE);
  main->RefreshAlerts();
  ShowWindow(main->Handle(), SW_SHOW);
  showcase::Pump(600);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), std::string(shots) + "/advisory_page.png"));
  ASSERT_NE(main->Notice(), nullptr);
  EXPECT_TRUE(showcase::SaveWindow(main->Notice()->Handle(), std::string(shots) + "/advisory_notice.png"));
  // The second advisory, chosen in the list.
  main->Advisories().clbAdvisories->SetItemIndex(1);
  SendMessageW(main->Handle(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(main->Advisories().clbAdvisories->Handle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(main->Advisories().clbAdvisories->Handle()));
  showcase::Pump(400);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), std::string(shots) + "/advisory_second.png"));
}

}  // namespace
