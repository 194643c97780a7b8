#include <gtest/gtest.h>

#include <string>

#include "base/events.h"

namespace {

// The handler clears the event it was called through, then still uses what it captured.
TEST(Events, AHandlerThatClearsItsOwnEventKeepsItsCapturesUntilItReturns) {
  base::TNotifyEvent event;
  std::string seen;
  const std::string word(64, 'x');  // large enough that the handler's captures live on the heap
  event = [&event, &seen, word](base::TObject*) {
    event = nullptr;
    seen = word;
  };
  base::Fire(event, nullptr);
  EXPECT_EQ(seen, word);
  EXPECT_FALSE(event);
  base::Fire(event, nullptr);  // an empty event fires nothing
}

}  // namespace
