#pragma once
// The readings a provider's getters hand to the window, checked in the fuzz entries: each is a
// value the weather can have or the getter's fallback for a missing one, never NaN, infinity or
// a number beyond a double's range that a document spelled out ("1e309").
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "service/plausible_values.h"
#include "service/wx_service.h"
#include "tests/support/fuzz_checks.h"

namespace testsupport {

// A number in a reading's text (with or without its unit after it) within [Low, High]; text that
// starts with no number is the provider's own word for a missing reading.
inline void FuzzCheckReadingText(const std::string& Text, double Low, double High, const char* What) {
  const std::string t = Text.substr(0, Text.find_first_of(" \xC2%"));
  const std::optional<double> value = base::TryStrToFloat(t);
  if (!value) {
    FuzzCheck(t.find("nan") == std::string::npos && t.find("inf") == std::string::npos &&
                  t.find("NaN") == std::string::npos && t.find("INF") == std::string::npos,
              std::string(What) + " reads \"" + Text + "\"");
    return;
  }
  FuzzCheckRange(*value, Low, High, What);
}

inline void FuzzCheckReadings(service::TCustomWxService& Wx) {
  const auto temperature = [](double v) {
    return service::PlausibleTemperature(v, true) || service::PlausibleTemperature(v, false);
  };
  for (const auto& [value, what] : {std::pair{Wx.GetTemperature(), "temperature"}, {Wx.GetFeelsLike(), "feels-like"}})
    FuzzCheck(temperature(value), std::string(what) + " = " + std::to_string(value));
  FuzzCheckRange(Wx.GetHumidity(), 0, 100, "humidity");
  FuzzCheckRange(Wx.GetWindDirection(), 0, 360, "wind direction");
  FuzzCheckReadingText(Wx.GetWindSpeed(), 0, 515, "wind speed");
  FuzzCheckReadingText(Wx.GetWindGust(), 0, 515, "wind gust");
  FuzzCheckReadingText(Wx.GetVisibility(), 0, 1610, "visibility");
}

}  // namespace testsupport
