#pragma once
// The anti-freeze: a blocking operation runs on a worker thread while the calling thread keeps
// dispatching its window messages, so windows paint and timers tick during a download.
//
// Re-entrancy: the messages dispatched here can run any handler, including one that starts another
// pumped call (it nests) or one that closes a window. Callers must not rely on state that a
// handler may change until the call returns.
#include <atomic>
#include <functional>

namespace win {

struct PumpContext {
  // Wakes the calling thread, which then runs the onWake handler given to RunWhilePumping.
  std::function<void()> wake;
  // Set when the calling thread wants the work to stop early (its handler failed, or WM_QUIT
  // arrived). The work checks it between its steps.
  std::atomic<bool>* cancelled = nullptr;
};

// Runs work(context) on a new thread and returns when it has ended. onWake runs on the calling
// thread after each wake and once more after the work has ended. An exception thrown by onWake
// cancels the work, waits for it to end, and is then rethrown. A WM_QUIT taken from the queue
// cancels the work and is posted again before returning.
void RunWhilePumping(const std::function<void(const PumpContext&)>& work, const std::function<void()>& onWake);

// Dispatches this thread's messages until Event (a Win32 event handle) is signalled, true, or
// TimeoutMs has passed, false. A WM_QUIT taken from the queue ends the wait (false) and is posted
// again.
bool WaitPumping(void* Event, int TimeoutMs);

// Dispatches this thread's messages until Done() is true (true), or TimeoutMs has passed or a
// WM_QUIT arrived (false; the quit message is posted again). Done is asked at least every
// PollMs, also while no message arrives.
bool WaitPumpingUntil(const std::function<bool()>& Done, int TimeoutMs, int PollMs = 20);

}  // namespace win
