#pragma once
// What the current-conditions page shows, as the user reads it: the captions of its values and
// of its forecast tiles. The tray's notice and the clients' record are made from it.
#include <string>
#include <vector>

namespace app {

// A forecast tile as shown: its period and its temperatures, each with whether it is visible.
struct TShownTile {
  std::string Period;
  std::string High;
  std::string Low;
  bool HighShown = false;
  bool LowShown = false;
};

struct TShownValues {
  std::string Temperature;  // "72°", or "N/A" before the place's first display
  std::string Scale;        // "Fahrenheit" or "Celsius"
  std::string Weather;
  std::string HeatIndex;
  std::string Visibility;
  std::string Wind;
  std::string HumidityLabel;
  std::string Humidity;
  std::string BarometerLabel;
  std::string Barometer;
  std::string SunRise;
  std::string SunDown;
  std::string Detail;  // the inset's worded forecast
  std::vector<TShownTile> Tiles;
};

}  // namespace app
