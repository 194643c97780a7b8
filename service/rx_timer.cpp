/*
 * Keeps one process-wide timer factory; NewRxTimer builds a timer through it, or returns null
 * while none is installed.
 */
#include "service/rx_timer.h"

namespace service {

namespace {
TRxTimerFactory& Factory() {
  static TRxTimerFactory factory;
  return factory;
}
}  // namespace

void SetRxTimerFactory(TRxTimerFactory F) { Factory() = std::move(F); }

std::unique_ptr<IRxTimer> NewRxTimer() { return Factory() ? Factory()() : nullptr; }

}  // namespace service
