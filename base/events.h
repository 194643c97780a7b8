#pragma once
// Events are copyable callables, so they can be saved, replaced and restored like method
// pointers. An unassigned event is empty and firing code checks it first.
#include <functional>

namespace base {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A handler may replace or clear its own event while it runs (a provider's event handler that
// frees the provider clears its events): the copy keeps the running handler and its captures alive
// until it returns.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
  if (!event) return;
  const Event running = event;
  running(std::forward<Args>(args)...);
}

}  // namespace base
