/*
 * Checks weather readings against fixed ranges, each rejecting NaN and infinity through Within.
 * PlausibleText applies the same checks to a value's text: it rejects the non-number words and
 * text that starts like a number but fails to parse or check, and passes any other text.
 */
#include "service/plausible_values.h"

#include <cctype>
#include <cmath>

#include "base/numbers.h"
#include "base/strings.h"

namespace service {

namespace {

bool Within(double Value, double Low, double High) { return std::isfinite(Value) && Value >= Low && Value <= High; }

}  // namespace

bool PlausibleTemperature(double Value, bool Celsius) {
  return Celsius ? Within(Value, -100, 70) : Within(Value, -150, 160);
}

bool PlausibleSpeed(double Value, bool Kilometres) {
  return Kilometres ? Within(Value, 0, 515) : Within(Value, 0, 320);
}

bool PlausibleDirection(double Degrees) { return Within(Degrees, 0, 360); }

bool PlausibleHumidity(double Percent) { return Within(Percent, 0, 100); }

bool PlausibleVisibility(double Value) { return Within(Value, 0, 1000); }

// Either unit passes: 29.92 lies in the first range and 1013 in the second, while 500 lies in
// neither.
bool PlausiblePressure(double Value) { return Within(Value, 20, 35) || Within(Value, 800, 1100); }

bool PlausiblePrecipitation(double Value) { return Within(Value, 0, 2000); }

bool PlausibleFahrenheit(double Value) { return PlausibleTemperature(Value, false); }
bool PlausibleCelsius(double Value) { return PlausibleTemperature(Value, true); }

bool PlausibleText(std::string_view Text, bool (*Check)(double)) {
  std::string word = base::LowerCase(base::Trim(Text));
  // The sign is dropped only for the tests below; the number itself is read from the whole Text,
  // so "-40" is checked as -40.
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.erase(0, 1);
  if (word == "nan" || word == "inf" || word == "infinity") return false;
  // A lone sign leaves the word empty and passes, like "Calm".
  if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.')) return true;
  const std::optional<double> number = base::TryStrToFloat(Text);
  return number && Check(*number);
}

}  // namespace service
