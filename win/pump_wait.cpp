#include "win/pump_wait.h"

#include "win/win32.h"

#include <exception>
#include <stdexcept>
#include <thread>

namespace win {
namespace {

struct EventHandle {
  HANDLE h = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ~EventHandle() {
    if (h) CloseHandle(h);
  }
};

}  // namespace

void RunWhilePumping(const std::function<void(const PumpContext&)>& work,
                     const std::function<void()>& onWake) {
  EventHandle event;
  if (!event.h) throw std::runtime_error("Cannot create an event");
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  HANDLE wakeHandle = event.h;
  PumpContext context{[wakeHandle] { SetEvent(wakeHandle); }, &cancelled};
  std::exception_ptr workError;

  std::thread worker([&] {
    try {
      work(context);
    } catch (...) {
      workError = std::current_exception();
    }
    done = true;
    SetEvent(wakeHandle);
  });

  std::exception_ptr wakeError;
  bool quit = false;
  WPARAM quitCode = 0;
  auto callWake = [&] {
    if (wakeError) return;
    try {
      onWake();
    } catch (...) {
      wakeError = std::current_exception();
      cancelled = true;
    }
  };

  while (!done) {
    DWORD r = MsgWaitForMultipleObjectsEx(1, &event.h, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (r == WAIT_OBJECT_0) {
      callWake();
      continue;
    }
    MSG msg;
    // Bounded, so that a flood of messages cannot starve the wake-ups.
    for (int i = 0; i < 64 && !done && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = msg.wParam;
        cancelled = true;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  worker.join();
  callWake();
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  if (wakeError) std::rethrow_exception(wakeError);
  if (workError) std::rethrow_exception(workError);
}

}  // namespace win
