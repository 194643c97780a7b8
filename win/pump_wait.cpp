/*
 * Keeps the calling thread's windows alive while it waits: each wait sleeps on one handle and the
 * message queue together and, when messages arrive, dispatches a bounded batch through the
 * application. RunWhilePumping adds a worker thread that signals an auto-reset event to wake the
 * caller; a WM_QUIT seen while dispatching ends or cancels the wait and is posted again.
 */
#include "win/pump_wait.h"

#include "win/application.h"
#include "win/win32.h"

#include <exception>
#include <stdexcept>
#include <thread>

namespace win {
namespace {

struct EventHandle {
  // Auto-reset: each wait consumes the signal, so several wakes before the calling thread gets to
  // them run onWake once.
  HANDLE h = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ~EventHandle() {
    if (h) CloseHandle(h);
  }
};

// Dispatches what is queued, a bounded number of messages at a time so that a flood of them
// cannot starve the caller's wake-ups. False when WM_QUIT arrived (its code in *quitCode).
bool DispatchQueued(WPARAM* quitCode) {
  MSG msg;
  for (int i = 0; i < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      *quitCode = msg.wParam;
      return false;
    }
    // What arrives during a wait is handled as the application's own loop handles it (its message
    // hook sees a close command queued while a download runs).
    Application().DispatchQueuedMessage(msg);
  }
  return true;
}

}  // namespace

void RunWhilePumping(const std::function<void(const PumpContext&)>& work, const std::function<void()>& onWake) {
  EventHandle event;
  if (!event.h) throw std::runtime_error("Cannot create an event");
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  HANDLE wakeHandle = event.h;
  PumpContext context{[wakeHandle] { SetEvent(wakeHandle); }, &cancelled};
  std::exception_ptr workError;

  // The worker captures the locals by reference; the join below keeps them alive until it has
  // ended.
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
    // MWMO_INPUTAVAILABLE also returns for messages already in the queue, so those left by the cap
    // of 64 are handled without waiting for new ones; any result but the event goes to
    // dispatching.
    DWORD r = MsgWaitForMultipleObjectsEx(1, &event.h, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (r == WAIT_OBJECT_0) {
      callWake();
      continue;
    }
    if (!DispatchQueued(&quitCode)) {
      quit = true;
      cancelled = true;
    }
  }
  worker.join();
  // A last onWake after the work has ended, so it sees the final state.
  callWake();
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  if (wakeError) std::rethrow_exception(wakeError);
  if (workError) std::rethrow_exception(workError);
}

bool WaitPumping(void* Event, int TimeoutMs) {
  HANDLE event = static_cast<HANDLE>(Event);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(TimeoutMs < 0 ? 0 : TimeoutMs);
  for (;;) {
    ULONGLONG now = GetTickCount64();
    // The time left is recomputed each round, so dispatching does not extend the wait: after 300
    // ms of a 1000 ms wait, 700 remain.
    DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    DWORD r = MsgWaitForMultipleObjectsEx(1, &event, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (r == WAIT_OBJECT_0) return true;
    if (r == WAIT_TIMEOUT || r == WAIT_FAILED) return false;
    WPARAM quitCode = 0;
    if (!DispatchQueued(&quitCode)) {
      PostQuitMessage(static_cast<int>(quitCode));
      return false;
    }
  }
}

bool WaitPumpingUntil(const std::function<bool()>& Done, int TimeoutMs, int PollMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(TimeoutMs < 0 ? 0 : TimeoutMs);
  const DWORD poll = static_cast<DWORD>(PollMs < 1 ? 1 : PollMs);
  for (;;) {
    if (Done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    const DWORD left = static_cast<DWORD>(deadline - now);
    // Waits at most one poll interval, or less when less is left (7 ms left, poll 20: 7), then
    // asks Done again.
    MsgWaitForMultipleObjectsEx(0, nullptr, left < poll ? left : poll, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    WPARAM quitCode = 0;
    if (!DispatchQueued(&quitCode)) {
      PostQuitMessage(static_cast<int>(quitCode));
      return false;
    }
  }
}

}  // namespace win
