// A container process for end-to-end tests: hosts weather panels in the project's container
// (each at the extent it asks for, side by side), logs the events they raise, and runs until its
// window is asked to close (a posted WM_CLOSE) or its time is up. The library must be registered.
//   panecast_host.exe <panels> <log file> [<seconds>]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "win/com/com_headers.h"

#include "tests/activex/ole_container_win.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const int panels = std::max(1, std::min(4, _wtoi(argv[1])));
  std::ofstream log(argv[2], std::ios::app);
  const DWORD lifetime = static_cast<DWORD>(argc > 3 ? _wtoi(argv[3]) : 120) * 1000;
  auto note = [&](const std::string& Line) { log << Line << std::endl; };

  int rc = 0;
  {
    testsupport::TOleContainer container(20 + panels * 140, 200);
    container.OnEvent = [&](int Control, DISPID Id, DISPPARAMS*) {
      note("event " + std::to_string(Control) + " " + std::to_string(Id));
    };
    for (int i = 0; i < panels; ++i) {
      HRESULT hr = S_OK;
      const LONG x = 10 + i * 140;
      if (container.Add(L"Panecast.FormX", {x, 10, x, 10}, true, &hr) < 0) {
        char text[64];
        std::snprintf(text, sizeof text, "failed %d %08lx", i, static_cast<unsigned long>(hr));
        note(text);
        return 1;
      }
    }
    note("ready pid=" + std::to_string(GetCurrentProcessId()));
    const DWORD start = GetTickCount();
    bool closing = false;
    while (!closing && GetTickCount() - start < lifetime) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The container's close: the panels are removed before its window goes.
        if (msg.message == WM_CLOSE && msg.hwnd == container.Window()) {
          closing = true;
          break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (!closing) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    if (!closing) rc = 3;
    container.RemoveAll();
  }
  note("exit " + std::to_string(rc));
  return rc;
}
