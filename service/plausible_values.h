#pragma once
// What a weather reading can be. A document that gives a value outside these (a direction of
// 99999 degrees, a temperature of -2147483648, NaN, infinity) is at fault, and the value reads as
// not available, as a missing one does: the getters fall back on their default for it.
//
// The ranges hold the Earth's records with a wide margin (coldest -89 C / -129 F, hottest
// 57 C / 134 F, strongest gust 408 km/h / 253 mph).
#include <string_view>

#include "base/component.h"

namespace service {

bool PlausibleTemperature(double Value, bool Celsius);
bool PlausibleSpeed(double Value, bool Kilometres);
// Degrees from 0 to 360.
bool PlausibleDirection(double Degrees);
// Percent from 0 to 100.
bool PlausibleHumidity(double Percent);
// Miles or kilometres, up to what a clear day shows.
bool PlausibleVisibility(double Value);

// False for number text (with ".") that fails Check and for the words of the non-numbers ("NaN",
// "inf", "infinity", any case and sign); true otherwise: text that is no number at all ("NA") is
// left to the getter's own rule.
bool PlausibleText(std::string_view Text, bool (*Check)(double));

// Value, or the conversion error the getters take for a value that cannot be read when Ok is
// false.
template <class T>
T Checked(T Value, bool Ok) {
  if (!Ok) throw base::EConvertError("The value lies outside what the weather can be");
  return Value;
}

}  // namespace service
