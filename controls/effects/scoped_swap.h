#pragma once
// Gives a field a temporary value and puts the old one back at the end of the scope, also when it
// ends by an exception: the engine runs operations through its own workers in place of the
// caller's handlers, and fills some bitmaps with the mask switched off.
#include <utility>

template <class E>
class ScopedSwap {
public:
  ScopedSwap(E& slot, E worker) : slot_(slot), saved_(std::exchange(slot, std::move(worker))) {}
  ScopedSwap(const ScopedSwap&) = delete;
  ScopedSwap& operator=(const ScopedSwap&) = delete;
  ~ScopedSwap() { slot_ = std::move(saved_); }

private:
  E& slot_;
  E saved_;
};
