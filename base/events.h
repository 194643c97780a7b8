#pragma once
// Events are copyable callables, so they can be saved, replaced and restored like method
// pointers. An unassigned event is empty and firing code checks it first.
#include <functional>

namespace base {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
  if (event) event(std::forward<Args>(args)...);
}

}  // namespace base
