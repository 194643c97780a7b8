#pragma once
// The US states (and Guam and Puerto Rico) by their postal code, in the order the regional office
// table relies on.
#include <optional>
#include <string_view>

enum class TStatesUSPS {
  AL,
  AK,
  AZ,
  AR,
  CA,
  CO,
  CT,
  DE,
  FL,
  GA,
  HI,
  ID,
  IL,
  IN,
  IA,
  KS,
  KY,
  LA,
  ME,
  MD,
  MA,
  MI,
  MN,
  MS,
  MO,
  MT,
  NE,
  NV,
  NH,
  NJ,
  NM,
  NY,
  NC,
  ND,
  OH,
  OK,
  OR,
  PA,
  RI,
  SC,
  SD,
  TN,
  TX,
  UT,
  VT,
  VA,
  WA,
  WV,
  WI,
  WY,
  Guam,
  PR
};

constexpr int kStatesUSPSCount = 52;

// The member's own text ("PA", "Guam").
std::string_view StateCodeText(TStatesUSPS State);
// The member whose text equals Code without regard to case ("in" finds IN; Guam answers to "Guam").
std::optional<TStatesUSPS> StateFromCode(std::string_view Code);
// The member whose English name is Name without regard to case or surrounding blanks
// ("Washington" finds WA, "Puerto Rico" PR); nullopt for anything else ("Canada (British Columbia)").
std::optional<TStatesUSPS> StateFromName(std::string_view Name);
