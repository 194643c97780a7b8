#pragma once
// A component that raises OnTimer every Interval milliseconds on the main thread (a window timer).
// Setting Interval, Enabled or OnTimer re-arms it; without a handler it does not run.
#include <cstdint>

#include "base/component.h"
#include "base/events.h"

class TTimer : public base::TComponent {
public:
  explicit TTimer(base::TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Value);
  const base::TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(base::TNotifyEvent Value);
  // True while the window timer is armed.
  bool Armed() const { return FArmed; }

protected:
  virtual void Timer();

private:
  friend class TTimerWindows;
  void UpdateTimer();

  bool FEnabled = true;
  unsigned FInterval = 1000;
  base::TNotifyEvent FOnTimer;
  // The thread's timer window it is armed on (an HWND), and its id there.
  void* FWindow = nullptr;
  uintptr_t FId = 0;
  bool FArmed = false;
};
