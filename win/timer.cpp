#include "win/timer.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "win/utility_window.h"

// The timers made on a thread share one hidden window, each with an id of its own: a window per
// timer cost a window creation for every timer a program arms as it starts.
class TTimerWindows {
public:
  // Null once the registry is gone (static destruction at the end of the process).
  static TTimerWindows* Instance() {
    static TTimerWindows registry;
    return Alive() ? &registry : nullptr;
  }
  ~TTimerWindows() {
    Alive() = false;
    std::lock_guard<std::mutex> lock(FLock);
    FTimers.clear();
  }

  // The window of the calling thread (made on first use), with Timer reachable under a new id.
  HWND Register(TTimer* Timer, uintptr_t& Id) {
    std::lock_guard<std::mutex> lock(FLock);
    const DWORD thread = GetCurrentThreadId();
    TThreadWindow& entry = FWindows[thread];
    // A thread that ended took its windows along; a new thread with the same id makes its own.
    if (!entry.Window || !IsWindow(entry.Window->Handle()))
      entry.Window = std::make_unique<TUtilityWindow>([](TMessage& m) {
        if (m.Msg != WM_TIMER) return false;
        if (TTimerWindows* registry = Instance()) registry->Dispatch(m.WParam);
        return true;
      });
    ++entry.Timers;
    Id = ++FLastId;
    FTimers[Id] = {Timer, thread};
    return entry.Window->Handle();
  }
  // The thread's window goes with its last timer (a library can then unload).
  void Unregister(uintptr_t Id) {
    std::unique_ptr<TUtilityWindow> idle;
    {
      std::lock_guard<std::mutex> lock(FLock);
      auto it = FTimers.find(Id);
      if (it == FTimers.end()) return;
      const DWORD thread = it->second.Thread;
      FTimers.erase(it);
      auto w = FWindows.find(thread);
      if (w != FWindows.end() && --w->second.Timers <= 0 && thread == GetCurrentThreadId()) {
        idle = std::move(w->second.Window);
        FWindows.erase(w);
      }
    }
  }

private:
  static bool& Alive() {
    static bool alive = true;
    return alive;
  }
  void Dispatch(uintptr_t Id) {
    TTimer* timer = nullptr;
    {
      std::lock_guard<std::mutex> lock(FLock);
      auto it = FTimers.find(Id);
      if (it != FTimers.end()) timer = it->second.Timer;
    }
    // A tick still queued for a timer switched off (or freed) since is dropped.
    if (timer && timer->FArmed) timer->Timer();  // may free the timer; nothing of it is touched afterwards
  }

  struct TThreadWindow {
    std::unique_ptr<TUtilityWindow> Window;
    int Timers = 0;
  };
  struct TEntry {
    TTimer* Timer;
    DWORD Thread;
  };
  std::mutex FLock;
  std::map<DWORD, TThreadWindow> FWindows;
  std::unordered_map<uintptr_t, TEntry> FTimers;
  uintptr_t FLastId = 0;
};

TTimer::TTimer(base::TComponent* AOwner) : base::TComponent(AOwner) {}

TTimer::~TTimer() {
  if (FWindow && FArmed) KillTimer(static_cast<HWND>(FWindow), FId);
  if (FWindow)
    if (TTimerWindows* registry = TTimerWindows::Instance()) registry->Unregister(FId);
}

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(base::TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (FWindow && FArmed) KillTimer(static_cast<HWND>(FWindow), FId);
  FArmed = false;
  if (FInterval == 0 || !FEnabled || !FOnTimer) return;
  if (!FWindow || !IsWindow(static_cast<HWND>(FWindow))) {
    TTimerWindows* registry = TTimerWindows::Instance();
    if (!registry) return;
    if (FWindow) registry->Unregister(FId);
    FWindow = registry->Register(this, FId);
  }
  FArmed = SetTimer(static_cast<HWND>(FWindow), FId, FInterval, nullptr) != 0;
  if (!FArmed) throw base::Exception("Not enough timers available");
}

void TTimer::Timer() {
  // A copy: the handler may replace or clear OnTimer, or free the timer.
  base::TNotifyEvent handler = FOnTimer;
  if (handler) handler(this);
}
