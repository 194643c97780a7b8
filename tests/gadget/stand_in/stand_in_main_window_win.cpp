// A stand-in for the main program's window in the gadget's tests: a top-level window of class
// "TWxForm" that answers the client protocol with records made by the same codec, and that can
// behave badly on purpose. It logs what it receives to a file the tests read.
//
// The script comes from the file named on the command line, or from the file the environment
// variable BRISA_STAND_IN_SCRIPT names (when the gadget starts it through the shell). One
// command per line:
//   log <file>             append what happens to this file
//   delay <ms>             create the main window only after this long
//   no-window              never create the main window
//   lifetime <ms>          exit after this long (default 60000)
//   hang <ms>              take this long before answering each request
//   busy <ms>              handle no message for this long once the main window exists (a main
//                          program still starting)
//   dialog <class>         also open a top-level window of that class (a setup dialog)
//   codepage <n>           write the records that follow in this ANSI code page (as a main
//                          program on a system with that code page does); default the system's
//   record <file>          a record to answer with; the first one answers requests, every one
//                          can be pushed (message WM_APP + 1 with its number in wParam)
//   reply normal | other-window | null | size <n>
//                          how replies are sent: from the main window; with another window of
//                          this program in wParam; with a null data pointer; with cbData n
//
// A record file holds "Field=value" lines (LocationText, TemperatureText, ConditionText,
// IconName, ImageType, WindSpeedText, WindDirection, AlertLevel, ForecastIcons, Forecasts,
// ResourcePath) and "raw <offset> <byte>" lines that set single bytes afterwards.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "service/gadget_record.h"

namespace {

namespace f = service::gadget_field;

struct Script {
  std::wstring log;
  int delay = 0;
  bool window = true;
  int lifetime = 60000;
  int hang = 0;
  int busy = 0;
  std::vector<std::wstring> dialogs;
  std::vector<service::GadgetDataRecord> records;
  std::string reply = "normal";
  unsigned replySize = service::kGadgetRecordSize;
};

// The record's texts in one Windows code page, as the main program writes them with the system's.
class TCodePageCodec : public base::IAnsiCodec {
public:
  explicit TCodePageCodec(UINT CodePage) : page_(CodePage) {}
  std::string ToUtf8(std::string_view Bytes) const override {
    if (Bytes.empty()) return {};
    const int n = MultiByteToWideChar(page_, 0, Bytes.data(), static_cast<int>(Bytes.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(page_, 0, Bytes.data(), static_cast<int>(Bytes.size()), w.data(), n);
    return ToUtf8Wide(w);
  }
  std::string FromUtf8(std::string_view Text) const override {
    const std::wstring w = FromUtf8Wide(Text);
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(page_, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(page_, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
  }

private:
  static std::wstring FromUtf8Wide(std::string_view s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
  }
  static std::string ToUtf8Wide(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
  }
  UINT page_;
};

TCodePageCodec g_systemCodec(CP_ACP);
std::unique_ptr<TCodePageCodec> g_scriptCodec;

Script g_script;
HWND g_main = nullptr;
HWND g_other = nullptr;
HWND g_lastClient = nullptr;

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Narrow(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

void Log(const std::string& line) {
  if (g_script.log.empty()) return;
  FILE* file = _wfopen(g_script.log.c_str(), L"ab");
  if (!file) return;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

std::string Hex(const void* p) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return buffer;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  std::ifstream in(path.c_str(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

service::GadgetDataRecord ReadRecord(const std::wstring& path) {
  service::GadgetDataRecord r;
  for (const std::string& line : ReadLines(path)) {
    if (line.rfind("raw ", 0) == 0) {
      std::istringstream words(line.substr(4));
      size_t offset = 0;
      int value = 0;
      if (words >> offset >> value && offset < service::kGadgetRecordSize) {
        auto bytes = r.Bytes();
        bytes[offset] = static_cast<uint8_t>(value);
        r.Assign(bytes.data(), bytes.size());
      }
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    const struct {
      const char* name;
      service::TGadgetTextField field;
    } texts[] = {{"LocationText", f::LocationText},   {"TemperatureText", f::TemperatureText},
                 {"ConditionText", f::ConditionText}, {"IconName", f::IconName},
                 {"WindSpeedText", f::WindSpeedText}, {"ForecastIcons", f::ForecastIcons},
                 {"Forecasts", f::Forecasts},         {"ResourcePath", f::ResourcePath}};
    for (const auto& t : texts)
      if (key == t.name) r.SetText(t.field, value);
    const struct {
      const char* name;
      size_t offset;
    } numbers[] = {{"ImageType", f::ImageType}, {"WindDirection", f::WindDirection}, {"AlertLevel", f::AlertLevel}};
    for (const auto& n : numbers)
      if (key == n.name) r.SetInteger(n.offset, static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
  }
  return r;
}

void ReadScript(const std::wstring& path) {
  for (const std::string& line : ReadLines(path)) {
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (word == "log")
      g_script.log = Wide(rest);
    else if (word == "delay")
      g_script.delay = std::atoi(rest.c_str());
    else if (word == "no-window")
      g_script.window = false;
    else if (word == "lifetime")
      g_script.lifetime = std::atoi(rest.c_str());
    else if (word == "hang")
      g_script.hang = std::atoi(rest.c_str());
    else if (word == "busy")
      g_script.busy = std::atoi(rest.c_str());
    else if (word == "dialog")
      g_script.dialogs.push_back(Wide(rest));
    else if (word == "codepage") {
      g_scriptCodec = std::make_unique<TCodePageCodec>(static_cast<UINT>(std::atoi(rest.c_str())));
      base::SetAnsiCodec(*g_scriptCodec);
    } else if (word == "record")
      g_script.records.push_back(ReadRecord(Wide(rest)));
    else if (word == "reply") {
      if (rest.rfind("size ", 0) == 0) {
        g_script.reply = "size";
        g_script.replySize = static_cast<unsigned>(std::atoi(rest.c_str() + 5));
      } else {
        g_script.reply = rest;
      }
    }
  }
}

std::string ClassOf(HWND wnd) {
  wchar_t name[256] = {};
  GetClassNameW(wnd, name, 256);
  return Narrow(name);
}

void SendRecord(HWND client, size_t index) {
  if (!client || !IsWindow(client)) return;
  service::GadgetDataRecord record;
  if (index < g_script.records.size()) record = g_script.records[index];
  // A little more than a record, so a larger cbData still points at readable bytes.
  std::vector<uint8_t> buffer(record.Bytes().begin(), record.Bytes().end());
  buffer.resize(service::kGadgetRecordSize + 64, 0);
  COPYDATASTRUCT block{};
  block.dwData = service::CopyDataReply;
  block.cbData = g_script.reply == "size" ? g_script.replySize : static_cast<DWORD>(service::kGadgetRecordSize);
  block.lpData = g_script.reply == "null" ? nullptr : buffer.data();
  HWND from = g_script.reply == "other-window" ? g_other : g_main;
  DWORD_PTR answer = 0;
  LRESULT sent = SendMessageTimeoutW(client, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                                     reinterpret_cast<LPARAM>(&block), SMTO_ABORTIFHUNG, 1000, &answer);
  Log("reply record=" + std::to_string(index) + " sent=" + std::to_string(sent != 0) +
      " answer=" + std::to_string(answer));
}

void CreateMainWindow();

LRESULT CALLBACK MainProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COPYDATA: {
      const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      const HWND client = reinterpret_cast<HWND>(wparam);
      Log("copydata dwData=" + std::to_string(block ? block->dwData : 0) + " wParam=" + Hex(client) +
          " class=" + ClassOf(client) + " cbData=" + std::to_string(block ? block->cbData : 0) +
          " data=" + (block && block->lpData ? "set" : "null"));
      if (g_script.hang > 0) Sleep(static_cast<DWORD>(g_script.hang));
      if (!client || !block) return 1;
      if (block->dwData == service::CopyDataShow) return 1;
      g_lastClient = client;
      SendRecord(client, 0);
      return 1;
    }
    case WM_APP + 1: SendRecord(g_lastClient, static_cast<size_t>(wparam)); return 1;
    case WM_TIMER:
      KillTimer(wnd, wparam);
      if (wparam == 1) PostQuitMessage(0);
      if (wparam == 2) CreateMainWindow();
      return 0;
    default: return DefWindowProcW(wnd, msg, wparam, lparam);
  }
}

HWND MakeWindow(const wchar_t* className, HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
  return CreateWindowExW(0, className, L"Stand-in", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
}

HINSTANCE g_instance = nullptr;

void CreateMainWindow() {
  g_main = MakeWindow(L"TWxForm", g_instance);
  Log("window hwnd=" + Hex(g_main));
  if (g_script.busy > 0) Sleep(static_cast<DWORD>(g_script.busy));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  std::wstring scriptPath = commandLine ? commandLine : L"";
  if (!scriptPath.empty() && scriptPath.front() == L'"')
    scriptPath = scriptPath.substr(1, scriptPath.find(L'"', 1) - 1);
  if (scriptPath.empty()) {
    wchar_t buffer[1024] = {};
    if (GetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", buffer, 1024)) scriptPath = buffer;
  }
  base::SetAnsiCodec(g_systemCodec);
  ReadScript(scriptPath);
  Log("start pid=" + std::to_string(GetCurrentProcessId()));
  g_other = MakeWindow(L"TWxStandInOther", instance);
  SetTimer(g_other, 1, static_cast<UINT>(g_script.lifetime), nullptr);
  for (const std::wstring& name : g_script.dialogs) MakeWindow(name.c_str(), instance);
  g_instance = instance;
  // The message loop runs meanwhile, as a starting program's does (the shell waits for that).
  if (g_script.window) {
    if (g_script.delay > 0)
      SetTimer(g_other, 2, static_cast<UINT>(g_script.delay), nullptr);
    else
      CreateMainWindow();
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Log("exit");
  return 0;
}
