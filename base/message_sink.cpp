/*
 * Holds the process-wide sink in a function-local static, starting as a silent sink that answers
 * 1.
 */
#include "base/message_sink.h"

namespace base {
namespace {

class SilentSink final : public IMessageSink {
public:
  int ShowMessage(std::string_view, std::string_view, int) override { return 1; }
};

std::shared_ptr<IMessageSink>& Slot() {
  static std::shared_ptr<IMessageSink> slot = std::make_shared<SilentSink>();
  return slot;
}

}  // namespace

std::shared_ptr<IMessageSink> MessageSink() { return Slot(); }

void SetMessageSink(std::shared_ptr<IMessageSink> sink) {
  // Null installs a fresh silent sink, so MessageSink never returns null.
  Slot() = sink ? std::move(sink) : std::make_shared<SilentSink>();
}

}  // namespace base
