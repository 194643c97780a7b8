#pragma once
// The main-thread timer that steps the imagery's animation. The program installs a factory (the
// Windows one: NewWindowsRxTimer); tests install their own and tick it by hand. Without a factory
// the imagery cannot animate and stays on its frame.
#include <functional>
#include <memory>

namespace service {

class IRxTimer {
public:
  virtual ~IRxTimer() = default;
  // (Re)starts ticking every IntervalMs milliseconds on the thread that called it.
  virtual void Start(int IntervalMs, std::function<void()> Tick) = 0;
  virtual void Stop() = 0;
};

using TRxTimerFactory = std::function<std::unique_ptr<IRxTimer>()>;
void SetRxTimerFactory(TRxTimerFactory Factory);
std::unique_ptr<IRxTimer> NewRxTimer();

// A timer on the Windows message loop (SetTimer); Windows build only.
std::unique_ptr<IRxTimer> NewWindowsRxTimer();

}  // namespace service
