#include "service/us_states.h"

#include "base/strings.h"

namespace {
constexpr std::string_view kCodes[kStatesUSPSCount] = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA",   "KS", "KY", "LA",
    "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC",   "ND", "OH", "OK",
    "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "Guam", "PR"};
}  // namespace

std::string_view StateCodeText(TStatesUSPS State) { return kCodes[static_cast<int>(State)]; }

std::optional<TStatesUSPS> StateFromCode(std::string_view Code) {
  for (int i = 0; i < kStatesUSPSCount; ++i) {
    if (base::SameText(kCodes[i], Code)) return static_cast<TStatesUSPS>(i);
  }
  return std::nullopt;
}
