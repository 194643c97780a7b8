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

// Inches of mercury or hectopascals (millibars): the records lie between 25.7 and 32.1 inHg,
// 870 and 1084 hPa.
bool PlausiblePressure(double Value);
// Millimetres or inches of precipitation.
bool PlausiblePrecipitation(double Value);

// The reading rule of a document's figures, shared by the check and the conversion: text that
// starts like a number (a digit or a "." after an optional sign) is one only as a whole, with "."
// whatever the user's locale, and must pass Check; "99999,0", "1e999" (beyond a double) and
// "12abc" fail, as do the words of the non-numbers ("NaN", "inf", "infinity", any case and sign).
// Text that is no number at all ("NA", "Calm") passes: it is left to the getter's own rule.
bool PlausibleText(std::string_view Text, bool (*Check)(double));
bool PlausibleFahrenheit(double Value);
bool PlausibleCelsius(double Value);

// Value, or the conversion error the getters take for a value that cannot be read when Ok is
// false.
template <class T>
T Checked(T Value, bool Ok) {
  if (!Ok) throw base::EConvertError("The value lies outside what the weather can be");
  return Value;
}

}  // namespace service
