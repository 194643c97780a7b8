// Brisa's start-up beside a bare Win32 program that shows one window, run in turns: the time from
// process creation to the first paint of the main window (the window is visible and its update
// region empty), the peak working set at that moment and once the first refresh had a while (two
// seconds unless asked), and at that later moment the working set itself and the threads alive.
// Under Wine every thread keeps about a megabyte of its stack resident, so the thread count goes
// with the memory figures. Brisa runs from a seeded program folder with a profile whose hosts point
// at the test bed's fixture server (tools/testbed start build/windows first).
// Usage: bench_startup_win [pairs of runs, default 15] [seconds after the paint, default 2]
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/utf8_path.h"
#include "tests/support/test_paths.h"
#include "win/wide.h"

namespace {

namespace fs = std::filesystem;

struct TRun {
  double paintMs = -1;
  double peakAtPaintMb = 0;
  double peakLaterMb = 0;
  double workingSetLaterMb = 0;
  double threadsAtPaint = 0;
  double threadsLater = 0;
};

struct TFind {
  DWORD pid;
  const wchar_t* cls;
  HWND found = nullptr;
};

BOOL CALLBACK FindWindowOf(HWND Wnd, LPARAM Param) {
  auto* f = reinterpret_cast<TFind*>(Param);
  DWORD pid = 0;
  GetWindowThreadProcessId(Wnd, &pid);
  wchar_t name[64] = {};
  GetClassNameW(Wnd, name, 64);
  if (pid == f->pid && wcscmp(name, f->cls) == 0) {
    f->found = Wnd;
    return FALSE;
  }
  return TRUE;
}

// The peak working set, or the working set itself.
double MemoryMb(HANDLE Process, bool Peak = true) {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (!GetProcessMemoryInfo(Process, &pmc, sizeof pmc)) return -1;
  return static_cast<double>(Peak ? pmc.PeakWorkingSetSize : pmc.WorkingSetSize) / (1024.0 * 1024.0);
}

double ThreadCount(DWORD Pid) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == Pid) ++count;
  CloseHandle(snapshot);
  return count;
}

TRun RunOnce(const std::string& Exe, const wchar_t* Class, std::wstring& Env, int LaterMs) {
  TRun run;
  std::wstring command = L"\"" + win::Wide(Exe) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  LARGE_INTEGER freq, start, now;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      Env.empty() ? nullptr : Env.data(), nullptr, &si, &pi))
    return run;
  TFind find{pi.dwProcessId, Class};
  for (;;) {
    QueryPerformanceCounter(&now);
    const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(freq.QuadPart);
    if (ms > 30000) break;
    if (!find.found) EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&find));
    RECT update;
    if (find.found && IsWindowVisible(find.found) && !GetUpdateRect(find.found, &update, FALSE)) {
      run.paintMs = ms;
      run.peakAtPaintMb = MemoryMb(pi.hProcess);
      run.threadsAtPaint = ThreadCount(pi.dwProcessId);
      break;
    }
    Sleep(1);
  }
  Sleep(static_cast<DWORD>(LaterMs));
  run.peakLaterMb = MemoryMb(pi.hProcess);
  run.workingSetLaterMb = MemoryMb(pi.hProcess, false);
  run.threadsLater = ThreadCount(pi.dwProcessId);
  if (find.found) PostMessageW(find.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 1500) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return run;
}

struct TStats {
  double median, low, high, q1, q3;
};

TStats StatsOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {
    double pos = q * static_cast<double>(v.size() - 1);
    size_t i = static_cast<size_t>(pos);
    double frac = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
  };
  return {at(0.5), v.front(), v.back(), at(0.25), at(0.75)};
}

void Print(const char* What, const char* Unit, const std::vector<double>& V) {
  TStats s = StatsOf(V);
  std::printf("  %-30s median %8.1f %s  quartiles %8.1f .. %-8.1f  range %8.1f .. %.1f\n", What, s.median, Unit, s.q1,
              s.q3, s.low, s.high);
}

std::string Seed(const std::string& Host) {
  return "[Options]\r\nLanguage=ENU\r\n[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=The US National "
         "Weather Service\r\n[Service0]\r\nName=NWS\r\nhttpBase=" +
         Host + "\r\nXML=/data/current_obs\r\nLocation=KSGF\r\nLatitude=37.23\r\nLongitude=-93.38\r\nStateCode=MO\r\n" +
         "AlertsHost=" + Host + "\r\nForecastHost=" + Host + "\r\nSunMoonHost=" + Host + "\r\nRadarHost=" + Host +
         "\r\nRegionHost=" + Host + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const int laterSeconds = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 60) : 2;
  if (testsupport::FixturePort() == 0) {
    std::fprintf(stderr, "the test bed's fixture server is not running (tools/testbed start build/windows)\n");
    return 1;
  }
  std::string host = testsupport::FixtureUrl("");
  host.pop_back();

  // The program folder as tools/run-brisa lays it out, and a profile of its own.
  testsupport::ScratchDir program, profile;
  std::error_code ec;
  fs::copy(base::Utf8Path(testsupport::BuildPath("program")), base::Utf8Path(program.Path()),
           fs::copy_options::recursive, ec);
  fs::copy_file(base::Utf8Path(testsupport::BuildPath("app/Brisa.exe")), base::Utf8Path(program.File("Brisa.exe")), ec);
  if (ec) {
    std::fprintf(stderr, "cannot copy Brisa.exe: %s\n", ec.message().c_str());
    return 1;
  }
  testsupport::WriteFileBytes(program.File("Brisa.ini"), Seed(host));
  testsupport::WriteFileBytes(program.File("License.txt"), "licence");
  const std::string bare = testsupport::BuildPath("bench/bare_window/bare_window.exe");

  std::wstring env;
  for (const wchar_t* e = GetEnvironmentStringsW(); *e; e += wcslen(e) + 1)
    if (_wcsnicmp(e, L"USERPROFILE=", 12) != 0) env += std::wstring(e) + L'\0';
  std::string home = profile.Path();
  home.pop_back();
  env += L"USERPROFILE=" + win::Wide(home) + L'\0';
  env += L'\0';
  std::wstring inherit;

  // One warm-up run of each, then the pairs in turns.
  RunOnce(program.File("Brisa.exe"), L"TWxForm", env, 500);
  RunOnce(bare, L"BareBenchWindow", inherit, 0);
  const std::string after = " after " + std::to_string(laterSeconds) + " s";
  struct TFigure {
    std::string what;
    const char* unit;
    double TRun::*field;
    std::vector<double> brisa, bare;
  };
  std::vector<TFigure> figures = {
      {"first paint", "ms", &TRun::paintMs, {}, {}},
      {"peak working set at paint", "MB", &TRun::peakAtPaintMb, {}, {}},
      {"peak working set" + after, "MB", &TRun::peakLaterMb, {}, {}},
      {"working set" + after, "MB", &TRun::workingSetLaterMb, {}, {}},
      {"threads at paint", "", &TRun::threadsAtPaint, {}, {}},
      {"threads" + after, "", &TRun::threadsLater, {}, {}},
  };
  for (int i = 0; i < pairs; ++i) {
    TRun b = RunOnce(program.File("Brisa.exe"), L"TWxForm", env, laterSeconds * 1000);
    TRun w = RunOnce(bare, L"BareBenchWindow", inherit, laterSeconds * 1000);
    if (b.paintMs < 0 || w.paintMs < 0) {
      std::fprintf(stderr, "run %d: a window never painted (Brisa %.0f ms, bare %.0f ms)\n", i, b.paintMs, w.paintMs);
      continue;
    }
    for (TFigure& f : figures) {
      f.brisa.push_back(b.*f.field);
      f.bare.push_back(w.*f.field);
    }
  }
  if (figures[0].brisa.empty()) return 1;
  std::printf("start-up to first paint, %zu alternating pairs under Wine\n", figures[0].brisa.size());
  std::printf("Brisa.exe (seeded profile, recorded documents):\n");
  for (const TFigure& f : figures) Print(f.what.c_str(), f.unit, f.brisa);
  std::printf("bare Win32 window:\n");
  for (const TFigure& f : figures) Print(f.what.c_str(), f.unit, f.bare);
  std::printf("ratio of medians:");
  for (size_t i = 0; i < 4; ++i)
    std::printf("%s %s %.2f", i ? "," : "", figures[i].what.c_str(),
                StatsOf(figures[i].brisa).median / StatsOf(figures[i].bare).median);
  std::printf("\n");
  return 0;
}
