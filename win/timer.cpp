#include "win/timer.h"

#include "win/utility_window.h"

TTimer::TTimer(base::TComponent* AOwner) : base::TComponent(AOwner) {}

TTimer::~TTimer() {
  if (FWindow && FArmed) KillTimer(FWindow->Handle(), 1);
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
  if (FWindow && FArmed) KillTimer(FWindow->Handle(), 1);
  FArmed = false;
  if (FInterval == 0 || !FEnabled || !FOnTimer) return;
  if (!FWindow) {
    FWindow = std::make_unique<TUtilityWindow>([this](TMessage& m) {
      if (m.Msg != WM_TIMER) return false;
      Timer();  // may free this timer; nothing of it is touched afterwards
      return true;
    });
  }
  FArmed = SetTimer(FWindow->Handle(), 1, FInterval, nullptr) != 0;
  if (!FArmed) throw base::Exception("Not enough timers available");
}

void TTimer::Timer() {
  // A copy: the handler may replace or clear OnTimer, or free the timer.
  base::TNotifyEvent handler = FOnTimer;
  if (handler) handler(this);
}
