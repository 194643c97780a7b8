/*
 * Window-free rules for the progress dialog: whether it appears, what its message says, and its
 * integer range.
 */
#include "app/wx_form/progress_rules.h"

#include <algorithm>
#include <climits>

namespace app {

bool WantsProgressDialog(bool Read, bool Active, int64_t Max, int64_t Threshold) {
  return Read && Active && (Max > Threshold || Max < 80);
}

std::string ProgressMessage(std::string_view Info, int64_t Max) {
  std::string text(Info.empty() ? DefaultProgressInfo : Info);
  if (Max > 80) text += " bytes:" + std::to_string(Max);
  return text;
}

// A size of 3000000000 becomes INT_MAX and a negative one becomes 0, so the cast never wraps.
int ProgressValue(int64_t Value) { return static_cast<int>(std::clamp<int64_t>(Value, 0, INT_MAX)); }

}  // namespace app
