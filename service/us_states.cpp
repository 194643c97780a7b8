/*
 * Maps TStatesUSPS members to postal code texts and English names through two tables indexed by
 * the member's value, and maps texts back to members by a case-blind linear search.
 */
#include "service/us_states.h"

#include "base/strings.h"

namespace {
// Entry i of both tables belongs to enum member i, so a member added to or moved in the enum must
// be added or moved here at the same index.
constexpr std::string_view kCodes[kStatesUSPSCount] = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA",   "KS", "KY", "LA",
    "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC",   "ND", "OH", "OK",
    "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "Guam", "PR"};
constexpr std::string_view kNames[kStatesUSPSCount] = {
    "Alabama",       "Alaska",     "Arizona",      "Arkansas",     "California",     "Colorado",      "Connecticut",
    "Delaware",      "Florida",    "Georgia",      "Hawaii",       "Idaho",          "Illinois",      "Indiana",
    "Iowa",          "Kansas",     "Kentucky",     "Louisiana",    "Maine",          "Maryland",      "Massachusetts",
    "Michigan",      "Minnesota",  "Mississippi",  "Missouri",     "Montana",        "Nebraska",      "Nevada",
    "New Hampshire", "New Jersey", "New Mexico",   "New York",     "North Carolina", "North Dakota",  "Ohio",
    "Oklahoma",      "Oregon",     "Pennsylvania", "Rhode Island", "South Carolina", "South Dakota",  "Tennessee",
    "Texas",         "Utah",       "Vermont",      "Virginia",     "Washington",     "West Virginia", "Wisconsin",
    "Wyoming",       "Guam",       "Puerto Rico"};
}  // namespace

// State must be one of the 52 enum members; its value is used directly as the index.
std::string_view StateCodeText(TStatesUSPS State) { return kCodes[static_cast<int>(State)]; }

std::optional<TStatesUSPS> StateFromCode(std::string_view Code) {
  for (int i = 0; i < kStatesUSPSCount; ++i) {
    if (base::SameText(kCodes[i], Code)) return static_cast<TStatesUSPS>(i);
  }
  return std::nullopt;
}

std::optional<TStatesUSPS> StateFromName(std::string_view Name) {
  // Blanks around Name are trimmed here, but StateFromCode trims nothing, so " AL" finds no member
  // there.
  const std::string name = base::Trim(Name);
  for (int i = 0; i < kStatesUSPSCount; ++i) {
    if (base::SameText(kNames[i], name)) return static_cast<TStatesUSPS>(i);
  }
  return std::nullopt;
}
