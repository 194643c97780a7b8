// Soak benchmark: Brisa's main window refreshes its current conditions, forecast and advisories
// many times against the test bed's fixture server, with the National Weather Service provider and
// then the AccuWeather provider, and prints the process's GDI and USER objects, handles and
// private bytes after the first refreshes, after each simulated day and at the end. A tray program
// runs for months: nothing may grow per refresh nor per day. Run under the test bed (tools/testbed
// start <build>; tools/wine-run <build> <exe> [days]); it shows a window, so not while tests that
// click with the real pointer run on the same display.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program/program_win.h"
#include "tests/app/wx_form/started_program_win.h"
#include "app/common/page_navigator_win.h"
#include "base/datetime.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "base/msg_box.h"
#include "service/wx_folders.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/timer.h"

namespace {

namespace fs = std::filesystem;

struct TCounts {
  DWORD gdi = 0, user = 0, handles = 0;
  SIZE_T privateBytes = 0;
};

// Where the system does not count (Wine answers 0), the objects are counted by probing: GDI
// objects by their table index, windows and menus by their user handle, kernel handles by value,
// and the memory is the working set (the resident size) when the private bytes are not counted.
DWORD ProbeGdiObjects() {
  DWORD n = 0;
  for (uintptr_t i = 1; i < 0x10000; ++i)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(i)) != 0) ++n;
  return n;
}

DWORD ProbeUserObjects() {
  DWORD n = 0;
  const DWORD self = GetCurrentProcessId();
  for (uintptr_t i = 0x20; i < 0x10000; i += 2) {
    HWND wnd = reinterpret_cast<HWND>(i);
    if (IsWindow(wnd)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(wnd, &pid);
      if (pid == self) ++n;
    } else if (IsMenu(reinterpret_cast<HMENU>(i))) {
      ++n;
    }
  }
  return n;
}

DWORD ProbeHandles() {
  DWORD n = 0, flags = 0;
  for (uintptr_t h = 4; h < 0x10000; h += 4)
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++n;
  return n;
}

bool g_probed = false;

// The machine's clock moved on by a settable number of minutes: the AccuWeather feed is fetched
// again only two minutes after its observation, so each soak refresh moves the clock on.
class TAdvancingClock : public base::IClock {
public:
  base::TDateTime NowUtc() const override { return base::SystemClock().NowUtc() + Minutes / 1440.0; }
  int UtcOffsetMinutes(base::TDateTime Utc) const override { return base::SystemClock().UtcOffsetMinutes(Utc); }
  int Minutes = 0;
};

TCounts Measure() {
  TCounts c;
  HANDLE self = GetCurrentProcess();
  c.gdi = GetGuiResources(self, GR_GDIOBJECTS);
  c.user = GetGuiResources(self, GR_USEROBJECTS);
  GetProcessHandleCount(self, &c.handles);
  PROCESS_MEMORY_COUNTERS_EX pmc{};
  pmc.cb = sizeof pmc;
  if (GetProcessMemoryInfo(self, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc))
    c.privateBytes = pmc.PrivateUsage;
  if (c.gdi == 0 && c.user == 0) {
    g_probed = true;
    c.gdi = ProbeGdiObjects();
    c.user = ProbeUserObjects();
    c.handles = ProbeHandles();
    // Wine fills the working set from the process's resident size, not the private bytes.
    if (c.privateBytes == 0) c.privateBytes = pmc.WorkingSetSize;
  }
  return c;
}

void Print(const char* Label, const TCounts& c) {
  std::printf("  %-26s GDI %5lu  USER %5lu  handles %5lu  private %8.1f MB\n", Label, c.gdi, c.user, c.handles,
              c.privateBytes / (1024.0 * 1024.0));
}

void Pump(int Ms) {
  const DWORD start = GetTickCount();
  do {
    Application().ProcessMessages();
    Sleep(1);
  } while (GetTickCount() - start < static_cast<DWORD>(Ms));
}

std::string Host() {
  std::string url = testsupport::FixtureUrl("");
  url.pop_back();
  return url;
}

std::string Settings(bool Acu) {
  const std::string host = Host();
  // The refresh intervals at their shortest; the benchmark still drives the ticks itself, so a
  // run does not wait a minute per refresh. The national service's state is one whose advisories
  // the fixture server has recorded, so the advisory page is filled and shown as in real use.
  std::string s =
      "[Options]\r\nLanguage=ENU\r\n[Wx]\r\nPeriods=24\r\nccInterval=1\r\nfcInterval=1\r\n"
      "[Service]\r\nDefault=Service0\r\n[Services]\r\n";
  if (Acu)
    s += "Service0=AccuWeather\r\n[Service0]\r\nName=Acu\r\nhttpBase=" + host + "/\r\nXML=" + host +
         "/widget/aplus/\r\nIconHost=" + host + "/\r\nLocation=347805\r\nLatitude=39.89\r\nLongitude=-105.76\r\n";
  else
    s += "Service0=The US National Weather Service\r\n[Service0]\r\nName=NWS\r\nhttpBase=" + host +
         "\r\nXML=/data/current_obs\r\nLocation=KSGF\r\nLatitude=37.23\r\nLongitude=-93.38\r\nStateCode=AK\r\n"
         "AlertsHost=" +
         host + "\r\nForecastHost=" + host + "\r\nSunMoonHost=" + host + "\r\nRadarHost=" + host + "\r\n";
  return s;
}

void PrintGrowth(const char* Label, const TCounts& From, const TCounts& To) {
  std::printf("  %-26s GDI %+5ld  USER %+5ld  handles %+5ld  private %+8.1f KB\n", Label,
              static_cast<long>(To.gdi) - static_cast<long>(From.gdi),
              static_cast<long>(To.user) - static_cast<long>(From.user),
              static_cast<long>(To.handles) - static_cast<long>(From.handles),
              (static_cast<double>(To.privateBytes) - static_cast<double>(From.privateBytes)) / 1024.0);
}

// The clock moves 3 minutes a refresh: a simulated day is 480 refreshes.
constexpr int kRefreshesPerDay = 24 * 60 / 3;

// One provider: start Brisa, warm up, then Days simulated days of refreshes of the current
// conditions and the forecast (the two timer ticks), each followed by the window's painting. What
// is done once a day (the update check at the day's first refresh, the new day's sun and moon)
// comes round once in each, so the figures of each day after the first must show no growth.
bool Soak(bool Acu, int Days) {
  testsupport::ScratchDir program, profile;
  testsupport::WriteFileBytes(program.File("Brisa.ini"), Settings(Acu));
  testsupport::WriteFileBytes(program.File("License.txt"), "licence");
  std::error_code ec;
  fs::copy(base::Utf8Path(testsupport::BuildPath("program/Lang")), base::Utf8Path(program.File("Lang")), ec);
  fs::copy_file(base::Utf8Path(testsupport::BuildPath("program/Services.dll")),
                base::Utf8Path(program.File("Services.dll")), ec);
  service::SetProgramFolder(program.Path());
  service::SetDataFolder(profile.Path() + "Brisa\\");
  testsupport::TMsgRecorder boxes;
  bool ok = true;
  const TCounts beforeStart = Measure();
  {
    app::TProgram brisa;
    if (!app::StartProgram(brisa, false) || !brisa.Main) {
      std::printf("Brisa did not start\n");
      return false;
    }
    TWxForm* main = brisa.Main;
    main->Show();
    const DWORD begin = GetTickCount();
    while ((main->CurrentDisplays() == 0 || main->ForecastDisplays() == 0) && GetTickCount() - begin < 15000) Pump(10);
    TAdvancingClock clock;
    base::ScopedClock useClock(clock);
    const int warmUp = 10;
    for (int i = 0; i < warmUp; ++i) {
      clock.Minutes += 3;
      main->RefreshCurrent();
      main->RefreshForecast();
      main->RefreshAlerts();
      Pump(5);
    }
    // What is made once in a process's life belongs before the baseline: the pages the window
    // makes when they are first shown (the advisory page's list and text, with the system's
    // one-time caches of such controls), shown here as a user's first look at each tab makes them.
    // Otherwise that first showing lands at whatever simulated hour the alert timer's real two
    // minutes happen to end, and looks like a growth of that day.
    for (app::TPage page : {app::TPage::Advisory, app::TPage::Imagery, app::TPage::Current}) {
      main->Pages().RequestPage(page);
      main->Repaint();
      Pump(20);
    }
    std::printf(
        "%s, %d simulated days of %d refreshes (current conditions and forecast each, advisories at every fifth):\n",
        Acu ? "AccuWeather" : "NWS", Days, kRefreshesPerDay);
    const TCounts before = Measure();
    Print("after the first refreshes", before);
    const int currentBefore = main->CurrentDisplays();
    const int alertsBefore = main->AlertDisplays();
    const DWORD start = GetTickCount();
    TCounts dayStart = before;
    for (int day = 1; day <= Days; ++day) {
      for (int i = 0; i < kRefreshesPerDay; ++i) {
        clock.Minutes += 3;
        main->RefreshCurrent();
        main->RefreshForecast();
        // The advisories as well, every 15 simulated minutes (the alert timer's own two minutes
        // run in real time).
        if (i % 5 == 0) main->RefreshAlerts();
        main->Repaint();
        Pump(2);
      }
      const TCounts dayEnd = Measure();
      char label[32];
      std::snprintf(label, sizeof label, "day %d (to hour %d)", day, day * 24);
      PrintGrowth(label, dayStart, dayEnd);
      dayStart = dayEnd;
    }
    const DWORD elapsed = GetTickCount() - start;
    const int count = Days * kRefreshesPerDay;
    const TCounts after = Measure();
    Print("after the soak", after);
    PrintGrowth("growth over the soak", before, after);
    std::printf("  %d displays (%d of advisories), %.1f ms a refresh\n", main->CurrentDisplays() - currentBefore,
                main->AlertDisplays() - alertsBefore, count ? static_cast<double>(elapsed) / count : 0.0);
    if (!boxes.Shown.empty())
      std::printf("  message boxes: %zu (first: %s)\n", boxes.Shown.size(), boxes.Shown.front().Message.c_str());
    ok = main->CurrentDisplays() - currentBefore > 0;
  }
  // What the program made must go with it.
  Pump(50);
  PrintGrowth("left after the program", beforeStart, Measure());
  service::SetProgramFolder({});
  service::SetDataFolder({});
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Simulated days per provider.
  const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
  if (testsupport::FixturePort() == 0) {
    std::printf("the test bed's fixture server is not running (tools/testbed start <build>)\n");
    return 1;
  }
  app::InstallProgramSeams();
  // The counting sees a leak: five bitmaps made and freed again.
  const TCounts empty = Measure();
  HDC screen = GetDC(nullptr);
  HBITMAP made[5];
  for (HBITMAP& b : made) b = CreateCompatibleBitmap(screen, 8, 8);
  const TCounts five = Measure();
  for (HBITMAP b : made) DeleteObject(b);
  ReleaseDC(nullptr, screen);
  std::printf("counting check: five new bitmaps count as GDI %+ld\n",
              static_cast<long>(five.gdi) - static_cast<long>(empty.gdi));
  if (g_probed)
    std::printf(
        "(the system does not count GUI objects here: GDI objects, windows and menus and handles are\n"
        " counted by probing, and \"private\" is the working set)\n");
  const bool nws = Soak(false, days);
  const bool acu = Soak(true, days);
  return nws && acu ? 0 : 1;
}
