#include "app/clients/client_data_service_win.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "win/wide.h"

namespace app {

namespace {

// A client's own handle to a gadget process.
class TWinProcessRef : public TProcessRef {
public:
  TWinProcessRef(win::TProcessHandle Handle, DWORD Pid) : FHandle(std::move(Handle)), FPid(Pid) {}
  uint32_t Id() const override { return FPid; }
  HANDLE Handle() const { return FHandle.Get(); }
  bool Running() const override { return FHandle.Running(); }
  void Terminate(uint32_t ExitCode) override {
    if (FHandle) TerminateProcess(FHandle.Get(), ExitCode);
  }
  std::unique_ptr<TProcessRef> Duplicate() const override {
    win::TProcessHandle copy = win::DuplicateWatched(FHandle.Get());
    if (!copy) return nullptr;
    return std::make_unique<TWinProcessRef>(std::move(copy), FPid);
  }

private:
  win::TProcessHandle FHandle;
  DWORD FPid;
};

// The exit code the main window ends a gadget with (the gadget's own convention).
constexpr UINT GadgetExitCode = 259;

std::string WindowText(HWND Wnd) {
  wchar_t text[256] = {};
  const int n = GetWindowTextW(Wnd, text, 255);
  return win::Utf8(std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0));
}

}  // namespace

TClientDataService::TClientDataService(std::string ProgramFolder, TSeams Seams)
    : FProgramFolder(std::move(ProgramFolder)), FSeams(std::move(Seams)) {}

TClientDataService::~TClientDataService() = default;

LRESULT TClientDataService::CopyData(WPARAM WParam, LPARAM LParam, bool& Handled) {
  Handled = false;
  const auto client = reinterpret_cast<HWND>(WParam);
  if (!client) return 0;
  const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(LParam);
  if (!block) {
    Handled = true;
    return 1;
  }
  // A reply is for clients: serving it would answer ourselves, or another main window, for ever.
  if (block->dwData == service::CopyDataReply) return 0;
  // A request in the name of this process's own windows is nobody's request.
  DWORD pid = 0;
  GetWindowThreadProcessId(client, &pid);
  if (client == Main() || pid == 0 || pid == GetCurrentProcessId()) return 0;
  Handled = true;
  if (block->dwData == service::CopyDataShow) {
    if (FSeams.Show) FSeams.Show();
    return 1;
  }
  ServeClient(client);
  return 1;
}

void TClientDataService::TrackClientProcess(DWORD Pid, DWORD Tid) {
  if (Pid == FGadgetPid && FGadget.Running()) {
    FGadgetTid = Tid;
    return;
  }
  win::TProcessHandle process = win::OpenWatchedProcess(Pid);
  if (!process) return;
  const bool started = Pid == FStartedPid;
  if (!started && !win::SamePath(win::ProcessImagePath(process.Get()), GadgetPath())) return;
  FGadget = std::move(process);  // the handle it replaces is closed
  FGadgetPid = Pid;
  FGadgetTid = Tid;
  if (FSeams.GadgetChanged) FSeams.GadgetChanged(true);
}

bool TClientDataService::ServeClient(HWND Client, unsigned TimeoutMs) {
  if (!Client) return false;
  try {
    DWORD pid = 0;
    const DWORD tid = GetWindowThreadProcessId(Client, &pid);
    if (pid == GetCurrentProcessId()) return false;
    if (tid != 0 && pid != 0) TrackClientProcess(pid, tid);

    if (FSeams.BuildRecord) FSeams.BuildRecord(FRecord);
    COPYDATASTRUCT block{};
    block.dwData = service::CopyDataReply;
    block.cbData = static_cast<DWORD>(service::kGadgetRecordSize);
    // The system copies the record into the client during the send; the buffer stays ours.
    block.lpData = const_cast<uint8_t*>(FRecord.Bytes().data());
    DWORD_PTR answer = 0;
    const LRESULT sent =
        SendMessageTimeoutW(Client, WM_COPYDATA, reinterpret_cast<WPARAM>(Main()), reinterpret_cast<LPARAM>(&block),
                            SMTO_ABORTIFHUNG, std::max(1u, TimeoutMs), &answer);
    if (sent == 0) return false;
    const base::TDateTime now = base::NowUtc();
    if (TDataClient* known = FClients.Find(reinterpret_cast<uintptr_t>(Client))) {
      known->Touch(now);
      return true;
    }
    std::unique_ptr<TProcessRef> process;
    if (pid == FGadgetPid && FGadget.Running()) {
      win::TProcessHandle own = win::DuplicateWatched(FGadget.Get());
      if (own) process = std::make_unique<TWinProcessRef>(std::move(own), pid);
    }
    FClients.Add(std::make_unique<TDataClient>(reinterpret_cast<uintptr_t>(Client), WindowText(Client),
                                               std::move(process), pid, tid, now));
    return true;
  } catch (const std::exception&) {
    // A client that cannot be served loses this record; the window carries on.
  }
  return false;
}

void TClientDataService::NotifyClients() {
  if (FNotifying) return;
  FNotifying = true;
  try {
    // A send lets other clients' requests in, which may add or drop clients: the round walks the
    // windows it started with and finds each again after every send. Those that took the last
    // record go first: they answer at once and cost the round little, so a slow client new to
    // the list never keeps them waiting for more than the rounds it takes to drop it. On ties the
    // later client goes first.
    std::vector<std::pair<base::TDateTime, uintptr_t>> round;
    for (int i = FClients.Count() - 1; i >= 0; --i) round.emplace_back(FClients[i].LastContact(), FClients[i].Window());
    std::stable_sort(round.begin(), round.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const ULONGLONG start = GetTickCount64();
    for (const auto& [contact, window] : round) {
      const ULONGLONG spent = GetTickCount64() - start;
      if (spent >= kPushRoundMs) break;
      const HWND client = reinterpret_cast<HWND>(window);
      const unsigned left = static_cast<unsigned>(kPushRoundMs - spent);
      if (ServeClient(client, std::min(kReplyTimeoutMs, left))) continue;
      // A window that is there but did not take the record in time holds the window no longer;
      // one that went is kept until it expires.
      if (IsWindow(client))
        for (int i = FClients.Count() - 1; i >= 0; --i)
          if (FClients[i].Window() == window) FClients.Delete(i);
    }
    const base::TDateTime now = base::NowUtc();
    for (int i = FClients.Count() - 1; i >= 0; --i)
      if (i < FClients.Count() && FClients[i].IsExpired(now)) FClients.Delete(i);
  } catch (const std::exception&) {
  }
  FNotifying = false;
}

void TClientDataService::ToggleGadget() {
  if (FGadget.Running()) {
    TerminateProcess(FGadget.Get(), GadgetExitCode);
    // Only the gadget's own entries go: a panel or client that asked after it keeps its records.
    if (FGadgetPid != 0) FClients.DeleteProcess(FGadgetPid);
    FGadget.Reset();
    FGadgetPid = FGadgetTid = 0;
    if (FClients.Count() > 1) {
      if (TDataClient* view = FClients.ViewClient()) {
        if (const auto* ref = dynamic_cast<const TWinProcessRef*>(view->Process())) {
          if (win::TProcessHandle own = win::DuplicateWatched(ref->Handle())) {
            FGadget = std::move(own);
            FGadgetPid = view->ProcessId();
            FGadgetTid = view->ThreadId();
          }
        }
      }
    }
    if (FSeams.GadgetChanged) FSeams.GadgetChanged(false);
    return;
  }
  win::TStartedProcess started;
  DWORD error = 0;
  if (!win::StartProcess(GadgetPath(), NORMAL_PRIORITY_CLASS, 0, started, &error)) {
    if (FSeams.StartFailed) FSeams.StartFailed(error);
    return;
  }
  FStartedPid = started.ProcessId;
  if (started.Process) {
    FGadget = std::move(started.Process);
    FGadgetPid = started.ProcessId;
    FGadgetTid = started.ThreadId;
    if (FSeams.GadgetChanged) FSeams.GadgetChanged(true);
  }
}

void TClientDataService::ShutDown() {
  FClients.TerminateAll(GadgetExitCode);
  // A gadget this window started or tracks but that has not asked yet would outlive it, find no
  // main window and start the program again.
  if (FGadget.Running()) TerminateProcess(FGadget.Get(), GadgetExitCode);
  FGadget.Reset();
  FGadgetPid = FGadgetTid = 0;
}

}  // namespace app
