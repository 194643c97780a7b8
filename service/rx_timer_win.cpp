// The animation timer on the thread's message loop. A thread timer (no window) identifies itself
// only by its id, so the live timers are looked up in a table: a tick that arrives after its timer
// was stopped finds nothing and does nothing.
#include <map>

#include <windows.h>

#include "service/rx_timer.h"

namespace service {

namespace {

class TWindowsRxTimer;
std::map<UINT_PTR, TWindowsRxTimer*>& Live() {
  static std::map<UINT_PTR, TWindowsRxTimer*> live;
  return live;
}

class TWindowsRxTimer final : public IRxTimer {
public:
  ~TWindowsRxTimer() override { Stop(); }

  void Start(int IntervalMs, std::function<void()> Tick) override {
    Stop();
    tick_ = std::move(Tick);
    id_ = ::SetTimer(nullptr, 0, static_cast<UINT>(IntervalMs < 10 ? 10 : IntervalMs), &TimerProc);
    if (id_) Live()[id_] = this;
  }

  void Stop() override {
    if (!id_) return;
    ::KillTimer(nullptr, id_);
    Live().erase(id_);
    id_ = 0;
  }

private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR Id, DWORD) {
    auto it = Live().find(Id);
    if (it == Live().end()) return;
    // The tick may stop or free this timer: work on a copy of the handler.
    std::function<void()> tick = it->second->tick_;
    try {
      if (tick) tick();
    } catch (...) {
      // An animation step that fails leaves the picture as it was.
    }
  }

  UINT_PTR id_ = 0;
  std::function<void()> tick_;
};

}  // namespace

std::unique_ptr<IRxTimer> NewWindowsRxTimer() { return std::make_unique<TWindowsRxTimer>(); }

}  // namespace service
