#pragma once
// The window-free rules of Brisa's life in the tray: the temperature the tray icon shows and its
// colours, the weather notice shown on hovering over the icon, the hover counter, the next
// provider of the utility bar, which targets the shell may open, and the cache emptied at exit.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/graphics/types.h"

namespace app {

// --- the tray icon's temperature ---

enum class TTrayTextStyle { Plain, Cold, Hot };

struct TTrayText {
  std::string Text;
  TTrayTextStyle Style = TTrayTextStyle::Plain;
};

// What the icon shows for the temperature label's caption: the caption up to "°" (the provider's
// temperature when the caption is empty); below 0 navy on a white rounded box, 100 or more maroon
// on yellow with the leading "1" dropped; "W+" without a provider. A caption that is not a whole
// number is shown as it stands on the plain background.
TTrayText TrayTemperatureText(std::string_view Caption, bool HasProvider, int ProviderTemperature);

// Text colour and box colour of a style (the box colour is unused for Plain).
TColor TrayTextColor(TTrayTextStyle Style, TColor Plain);
TColor TrayBoxColor(TTrayTextStyle Style);

// --- the weather notice ---

struct TNoticeOptions {
  bool FeelsLike = true, Humidity = true, Pressure = true, SunUp = true, SunDown = true, Wind = true, Forecast = true;
};

struct TNoticeFields {
  std::string CurrentTab;      // the current tab's caption
  std::string Weather;         // glWeather
  std::string HeatIndex;       // glHeatIndex
  std::string HumidityLabel;   // HumidityLabel
  std::string Humidity;        // glHumidity
  std::string BarometerLabel;  // BarometerLabel
  std::string Barometer;       // glBarometer
  std::string SunRiseText;     // the language text SunRiseLabel
  std::string SunRise;         // glSunRise
  std::string SunsetText;      // the language text SunsetLabel
  std::string SunDown;         // glSunDown
  std::string Wind;            // glWind
  std::string ForecastHeader;  // the language text FCC_HINT_HDR
  std::string Detail;          // glDetail
  std::string Location;        // glLocation
  std::string ProductName;     // the language text WxForm
};

std::string WeatherNoticeBody(const TNoticeFields& Fields, const TNoticeOptions& Options);
// " " + temperature + " " + the first character of the scale caption.
std::string WeatherNoticeHeader(std::string_view Temperature, std::string_view Scale);

// Counts mouse moves over the tray icon: the first notice after 25 moves, later ones after 33.
class THoverCounter {
public:
  // One more move; true when a notice is due (the caller resets after showing it).
  bool Move() { return ++FCount > 32; }
  void Reset() { FCount = 0; }
  int Count() const { return FCount; }

private:
  int FCount = 8;
};

// --- the utility bar's provider button ---

// "Service" + the number after Number, round to 0 after the last of Count.
std::string NextServiceSection(int Number, int Count);

// --- shell targets ---

// The shell's "open" verb runs only for an http or https address, or for one of the program's
// own fixed files; the rest (relative or UNC paths, other schemes, empty text) is refused.
bool MayOpenDocument(std::string_view Target, std::string_view FixedFile1 = {}, std::string_view FixedFile2 = {});

// What the service caption and the provider logo open for the shown page: the provider's page
// (0), the imagery's page (1), the advisory's link (2), the provider section's httpBase (any other
// page); an empty choice falls back to the provider's page. Blanks around it are dropped.
std::string ServiceLinkTarget(int ShownPage, std::string_view ProviderPage, std::string_view ImageryPage,
                              std::string_view AlertLink, std::string_view HttpBase);

// --- the cache emptied at exit ---

// Names ClearCacheFolder keeps.
bool KeepInCache(std::string_view Name);

}  // namespace app
