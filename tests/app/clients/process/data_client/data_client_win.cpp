// A client of the main window's data service for the tests, as the gadget and the weather panel
// are: it sends requests to the window named on its command line and logs what comes back.
//
//   brisa_data_client.exe <main window, hex> <log file> <step>...
// Steps: "fetch" (command 0), "fetch7" (command 7), "show" (command 1), "wait <ms>" (handle
// messages that long), "hostile" (requests no main window may serve), "slow <n> <ms>" (n more
// client windows, each on a thread of its own, that fetch once and then take ms to accept every
// later record; they log "slow-push" for each). Every record the first window receives is logged
// with its sender, size and decoded fields.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "service/gadget_record.h"

namespace {

HWND g_main = nullptr;
HWND g_self = nullptr;
std::wstring g_log;

void Log(const std::string& line) {
  FILE* file = _wfopen(g_log.c_str(), L"ab");
  if (!file) return;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

LRESULT Send(HWND To, WPARAM From, ULONG_PTR Command, const void* Data, DWORD Size, bool NullBlock = false) {
  COPYDATASTRUCT block{};
  block.dwData = Command;
  block.cbData = Size;
  block.lpData = const_cast<void*>(Data);
  DWORD_PTR answer = 0;
  const LRESULT sent = SendMessageTimeoutW(To, WM_COPYDATA, From, NullBlock ? 0 : reinterpret_cast<LPARAM>(&block),
                                           SMTO_ABORTIFHUNG, 5000, &answer);
  return sent ? static_cast<LRESULT>(answer) : -1;
}

void LogRecord(const COPYDATASTRUCT& block, HWND sender) {
  Log("reply sender=" + std::string(sender == g_main ? "main" : "other") + " dwData=" + std::to_string(block.dwData) +
      " cbData=" + std::to_string(block.cbData));
  service::GadgetDataRecord record;
  if (block.dwData != service::CopyDataReply || !record.Assign(block.lpData, block.cbData)) return;
  const service::TGadgetData d = service::ReadGadgetData(record);
  Log("field LocationText=" + d.LocationText);
  Log("field TemperatureText=" + d.TemperatureText);
  Log("field ConditionText=" + d.ConditionText);
  Log("field IconName=" + d.IconName);
  Log("field ImageType=" + std::to_string(d.ImageType));
  Log("field WindSpeedText=" + d.WindSpeedText);
  Log("field WindDirection=" + std::to_string(d.WindDirection));
  Log("field AlertLevel=" + std::to_string(d.AlertLevel));
  Log("field ForecastIcons=" + d.ForecastIcons);
  Log("field Forecasts=" + d.Forecasts);
  Log("field ResourcePath=" + d.ResourcePath);
  Log("end");
}

LRESULT CALLBACK ClientProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COPYDATA) {
    const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (!block) return 0;
    LogRecord(*block, reinterpret_cast<HWND>(wparam));
    return 1;
  }
  return DefWindowProcW(wnd, msg, wparam, lparam);
}

void Pump(DWORD Ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < Ms) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

DWORD g_slowMs = 0;

LRESULT CALLBACK SlowProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COPYDATA) {
    // The first record is the answer to the window's own request; the later ones are pushes.
    if (GetWindowLongPtrW(wnd, GWLP_USERDATA)) {
      Sleep(g_slowMs);
      Log("slow-push");
    }
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 1);
    return 1;
  }
  return DefWindowProcW(wnd, msg, wparam, lparam);
}

DWORD WINAPI SlowClient(void* Ready) {
  HWND wnd = CreateWindowExW(0, L"BrisaSlowClient", L"Slow Client", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  Log("slow-fetch=" + std::to_string(Send(g_main, reinterpret_cast<WPARAM>(wnd), service::CopyDataFetch, nullptr, 2)));
  SetEvent(static_cast<HANDLE>(Ready));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// Starts the slow windows one after another, each once the one before has its record.
void StartSlowClients(int Count, DWORD Ms) {
  g_slowMs = Ms;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = SlowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BrisaSlowClient";
  RegisterClassExW(&wc);
  for (int i = 0; i < Count; ++i) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, SlowClient, ready, 0, nullptr);
    WaitForSingleObject(ready, 10000);
    CloseHandle(ready);
    if (thread) CloseHandle(thread);
  }
}

void Hostile() {
  const auto self = reinterpret_cast<WPARAM>(g_self);
  // In the main window's own name: it would answer itself.
  Log("hostile self=" + std::to_string(Send(g_main, reinterpret_cast<WPARAM>(g_main), 0, nullptr, 2)));
  // A reply sent to the main window: serving it would start a ping-pong.
  std::vector<unsigned char> record(service::kGadgetRecordSize, 0);
  Log("hostile reply=" +
      std::to_string(Send(g_main, self, service::CopyDataReply, record.data(), static_cast<DWORD>(record.size()))));
  Log("hostile null-block=" + std::to_string(Send(g_main, self, 0, nullptr, 0, true)));
  Log("hostile zero-sender=" + std::to_string(Send(g_main, 0, 0, nullptr, 2)));
  // A size far beyond the data: the main window never reads a request's data.
  Log("hostile big=" + std::to_string(Send(g_main, self, 0, record.data(), 16)));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 2;
  g_main = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[1], nullptr, 16)));
  g_log = argv[2];
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"BrisaDataClient";
  RegisterClassExW(&wc);
  g_self = CreateWindowExW(0, L"BrisaDataClient", L"Data Client", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           instance, nullptr);
  Log("start pid=" + std::to_string(GetCurrentProcessId()));
  const auto self = reinterpret_cast<WPARAM>(g_self);
  for (int i = 3; i < argc; ++i) {
    const std::wstring step = argv[i];
    if (step == L"fetch")
      Log("sent fetch=" + std::to_string(Send(g_main, self, service::CopyDataFetch, nullptr, 2)));
    else if (step == L"fetch7")
      Log("sent fetch7=" + std::to_string(Send(g_main, self, 7, nullptr, 2)));
    else if (step == L"show")
      Log("sent show=" + std::to_string(Send(g_main, self, service::CopyDataShow, nullptr, 2)));
    else if (step == L"hostile")
      Hostile();
    else if (step == L"slow" && i + 2 < argc) {
      const int count = static_cast<int>(std::wcstol(argv[i + 1], nullptr, 10));
      StartSlowClients(count, static_cast<DWORD>(std::wcstoul(argv[i + 2], nullptr, 10)));
      i += 2;
    } else if (step == L"wait" && i + 1 < argc)
      Pump(static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10)));
  }
  Log("done");
  LocalFree(argv);
  return 0;
}
