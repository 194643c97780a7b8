// The current-condition getters: the bound feed while an update runs, their defaults otherwise.
#include <array>

#include "base/files.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "service/plausible_values.h"
#include "service/wx_folders.h"

namespace acu {
namespace {

// Pairs a compass abbreviation with its whole-degree bearing; the lookups below match only on
// Name, so the table's order does not matter.
struct TCompassPoint {
  std::string_view Name;
  int32_t Degrees;
};

// 22.5 degrees a point, the fraction cut off. North is 360, as the observations give it: 0 is
// the calm, which the clients draw without a direction.
constexpr std::array<TCompassPoint, 17> kCompass = {{{"N", 360},
                                                     {"NNE", 22},
                                                     {"NE", 45},
                                                     {"ENE", 67},
                                                     {"E", 90},
                                                     {"ESE", 112},
                                                     {"SE", 135},
                                                     {"SSE", 157},
                                                     {"S", 180},
                                                     {"SSW", 202},
                                                     {"SW", 225},
                                                     {"WSW", 247},
                                                     {"W", 270},
                                                     {"WNW", 292},
                                                     {"NW", 315},
                                                     {"NNW", 337},
                                                     {"CLM", 0}}};

constexpr std::string_view kDegreeSign = "\xC2\xB0";

}  // namespace

// Trims and upper-cases the text before matching all 17 names, so " nne " is accepted; "CLM"
// counts as a compass name, while an empty or unknown text gives false.
bool IsCompassName(std::string_view Text) {
  const std::string name = base::UpperCase(base::Trim(Text));
  for (const TCompassPoint& point : kCompass)
    if (point.Name == name) return true;
  return false;
}

// The feed's temperature unit decides; with no feed, or a blank unit, the stored scale setting of
// 1 stands for Celsius.
bool TAcuService::FeedCelsius() {
  const std::string unit = FromFeed<std::string>({}, [](TAcuWeather& w) { return w.units()->temp(); });
  return unit.empty() ? StoredScale() == 1 : base::SameText(base::Trim(unit), "C");
}

// Returns only "mph" or "km/h": "KPH", for example, is lowered to "kph" and answered as "km/h",
// while an unrecognised unit such as "m/s" falls back to the stored speed setting.
std::string TAcuService::FeedSpeedUnit() {
  const std::string unit =
      base::LowerCase(base::Trim(FromFeed<std::string>({}, [](TAcuWeather& w) { return w.units()->speed(); })));
  // The feed names its unit ("MPH", "KM/H"); without one, the unit asked for.
  if (unit == "mph" || unit == "km/h" || unit == "kph" || unit == "kmh") return unit == "mph" ? unit : "km/h";
  return StoredSpeed() == 1 ? "km/h" : "mph";
}

// Works like IsCompassName but returns the bearing, so "WSW" gives 247; an unknown or empty name
// gives 0, which is the same value as "CLM".
int32_t CompassToDegrees(std::string_view Text) {
  const std::string name = base::UpperCase(base::Trim(Text));
  for (const TCompassPoint& point : kCompass)
    if (point.Name == name) return point.Degrees;
  return 0;
}

// Pads a single digit with a leading zero and picks the extension from the set's name. For
// example, icon 7 in set "PNG" gives "PNG\07.png", and icon 7 in set "120x90" gives
// "120x90\07.gif".
std::string IconNumberFile(int32_t Icon, std::string_view Set) {
  std::string number = std::to_string(Icon);
  if (number.size() == 1) number = "0" + number;
  number += base::LowerCase(Set).find("png") != std::string::npos ? ".png" : ".gif";
  return std::string(Set) + "\\" + service::SafeBaseName(number);
}

// Without a feed city and without a settings file, the caption stays "N/A". From the settings, a
// city with StateCode "PA" and no CountryCode reads "City, PA".
std::string TAcuService::GetLocationCaption() {
  std::string result = "N/A";
  const std::string city = base::Trim(FromFeed<std::string>({}, [](TAcuWeather& w) { return w.local()->city(); }));
  // A feed that names no city is captioned from the settings, as between updates.
  if (!city.empty()) {
    result = city;
    const std::string state = FromFeed<std::string>({}, [](TAcuWeather& w) { return w.local()->state(); });
    if (!state.empty()) result += ", " + state;
    const std::string location = GetLocation();
    // A location containing '|' is never appended, either here or in the settings branch below.
    if (!location.empty() && location.find('|') == std::string::npos) result += " - " + location;
  } else if (FIniFile) {
    const std::string section = GetSectionName();
    result = FIniFile->ReadString(section, "CityName", "State College");
    for (const char* key : {"StateCode", "CountryCode"}) {
      const std::string value = FIniFile->ReadString(section, key, "");
      if (!value.empty()) result += ", " + value;
    }
    const std::string location = FIniFile->ReadString(section, "Location", "");
    if (!location.empty() && location.find('|') == std::string::npos) result += " - " + location;
  }
  return result;
}

// Without a feed this defers to the base picture. A read that throws, or an implausible number,
// leaves icon empty, and the same fallback follows.
service::TWxPicture* TAcuService::GetConditionIcon() {
  if (!FRoot) return TCustomWxService::GetConditionIcon();
  std::optional<int32_t> icon;
  try {
    icon = FRoot->currentconditions()->weathericon();
  } catch (const base::Exception&) {
  }
  if (icon && !PlausibleIcon(*icon)) icon.reset();
  if (!icon) {
    // No icon for this observation: the previous one must not stand in for it.
    FIconFile.clear();
    FIconURL.clear();
    return TCustomWxService::GetConditionIcon();
  }
  // The modulo keeps any stored set number inside the 12 folder names: for example, FIconSet 13
  // selects index 1, the folder "1".
  const std::string_view set = AcuIconSets[static_cast<size_t>(FIconSet) % AcuIconSets.size()];
  FIconFile = IconNumberFile(*icon, set);
  FIconURL = IconHost() + std::string(AcuIconPath) + std::string(set) + "/";
  // The picture is created once and reused; FIconFile and FIconURL tell which file and folder
  // belong to the current observation. If creation yields nothing, the base picture is returned
  // instead.
  if (!FConditionIcon) FConditionIcon = service::NewWxPicture();
  return FConditionIcon ? FConditionIcon.get() : TCustomWxService::GetConditionIcon();
}

// The file is loaded again on every call. A missing file, a picture that cannot be created, or a
// load that throws each leads to the base logo.
service::TWxPicture* TAcuService::GetLogo() {
  const std::string path =
      base::NativeSeparators(GetProgramFolder() + "Images\\Acu\\accuweather_logomark_color-sm.png");
  if (!base::FileExists(path)) return TCustomWxService::GetLogo();
  if (!FLogo) FLogo = service::NewWxPicture();
  if (!FLogo) return TCustomWxService::GetLogo();
  try {
    FLogo->LoadFromFile(path);
  } catch (const std::exception&) {
    return TCustomWxService::GetLogo();
  }
  return FLogo.get();
}

// The unit is read outside the lambda, so the plausibility test uses the feed's own scale; without
// a feed the result is 0.
int32_t TAcuService::GetTemperature() {
  const bool celsius = FeedCelsius();
  return FromFeed<int32_t>(0, [celsius](TAcuWeather& w) {
    const int32_t value = w.currentconditions()->temperature();
    return service::Checked(value, service::PlausibleTemperature(value, celsius));
  });
}

int32_t TAcuService::GetFeelsLike() {
  const bool celsius = FeedCelsius();
  return FromFeed<int32_t>(0, [celsius](TAcuWeather& w) {
    const int32_t value = w.currentconditions()->realfeel();
    return service::Checked(value, service::PlausibleTemperature(value, celsius));
  });
}

// Removes only the first '%', so "65%" gives 65; text that does not parse, or a humidity outside
// the plausible range, gives 0.
int32_t TAcuService::GetHumidity() {
  std::string text = FromFeed<std::string>({}, [](TAcuWeather& w) { return w.currentconditions()->humidity(); });
  if (const size_t percent = text.find('%'); percent != std::string::npos) text.erase(percent, 1);
  const int32_t value = base::StrToIntDef(text, 0);
  return service::PlausibleHumidity(value) ? value : 0;
}

// Blank text fails the test just as an implausible value does; the degree sign is appended to
// whatever Checked returns.
std::string TAcuService::GetDewPoint() {
  const bool celsius = FeedCelsius();
  return FromFeed<std::string>("0%", [celsius](TAcuWeather& w) {
    const std::string value = w.currentconditions()->dewpoint();
    const bool plausible =
        service::PlausibleText(value, celsius ? service::PlausibleCelsius : service::PlausibleFahrenheit);
    return service::Checked(value, plausible && !base::Trim(value).empty()) + std::string(kDegreeSign);
  });
}

// With a feed that says "MB", a reading of "1013" and state "rising" give "1013 mb and rising". A
// reading of "-999" gives the state text alone, and a state of "unavailable" (in any case) is left
// off.
std::string TAcuService::GetPressure() {
  std::string result = "0";
  if (!FRoot) return result;
  // A figure without a unit reads as inches of mercury: a feed asked for metric units gives
  // millibars, and says so with the unit the page converts from.
  const std::string unit = FromFeed<std::string>({}, [](TAcuWeather& w) { return w.units()->pres(); });
  const std::string suffix = base::SameText(base::Trim(unit), "MB") ? " mb" : "";
  // If state() throws after the figure is stored, the result is the figure and suffix without the
  // state.
  try {
    const Ref<TAcuPressure> pressure = FRoot->currentconditions()->pressure();
    const std::string value = pressure->Text();
    if (value != "-999") {
      // A figure the air cannot have is no reading: the default stands.
      if (!service::PlausibleText(value, service::PlausiblePressure)) return result;
      result = value + suffix;
      const std::string state = pressure->state();
      if (base::LowerCase(state) != "unavailable") result += " and " + state;
    } else {
      result = pressure->state();
    }
  } catch (const base::Exception&) {
    // What was built so far stands.
  }
  return result;
}

std::string TAcuService::GetPrecipitation() {
  if (!FRoot) return TCustomWxService::GetPrecipitation();
  return FromFeed<std::string>({}, [](TAcuWeather& w) {
    const std::string value = w.currentconditions()->precip();
    return service::Checked(value, service::PlausibleText(value, service::PlausiblePrecipitation));
  });
}

// Any unit other than "mph" is tested against the kilometre range.
std::string TAcuService::GetWindSpeed() {
  // The feed is already in the units asked for.
  const bool kilometres = FeedSpeedUnit() != "mph";
  return FromFeed<std::string>("0", [kilometres](TAcuWeather& w) {
    const int32_t value = w.currentconditions()->windspeed();
    return std::to_string(service::Checked(value, service::PlausibleSpeed(value, kilometres)));
  });
}

// Calm, an unknown name and a missing feed all come out as 0.
int32_t TAcuService::GetWindDirection() {
  return CompassToDegrees(
      FromFeed<std::string>({}, [](TAcuWeather& w) { return w.currentconditions()->winddirection(); }));
}

// Always "0": no gust is read from the feed.
std::string TAcuService::GetWindGust() { return "0"; }

// Sunrise and sunset come from the first forecast day; each getter has its own default text for
// when there is no feed.
std::string TAcuService::GetSunrise() {
  return FromFeed<std::string>("0:00 am", [](TAcuWeather& w) { return w.forecast()->day()->Items(0)->sunrise(); });
}

std::string TAcuService::GetSunset() {
  return FromFeed<std::string>("0:00 pm", [](TAcuWeather& w) { return w.forecast()->day()->Items(0)->sunset(); });
}

std::string TAcuService::GetMoonPhase() {
  return FromFeed<std::string>(TCustomWxService::GetMoonPhase(),
                               [](TAcuWeather& w) { return w.moon()->phase()->Items(0)->text(); });
}

std::string TAcuService::GetConditions() {
  return FromFeed<std::string>("not available", [](TAcuWeather& w) { return w.currentconditions()->weathertext(); });
}

std::string TAcuService::GetVisibility() {
  return FromFeed<std::string>("0.00 mi", [](TAcuWeather& w) {
    const int32_t value = w.currentconditions()->visibility();
    return std::to_string(service::Checked(value, service::PlausibleVisibility(value)));
  });
}

// Shows the same number as GetFeelsLike, as text.
std::string TAcuService::GetApparentText() {
  if (!FRoot) return "0";
  return std::to_string(GetFeelsLike());
}

// For example, "NW", 12 and mph give "Wind from the NW at 12 mph". "CLM" passes the compass test,
// so a calm reads "Wind from the CLM at 0 mph".
std::string TAcuService::GetWindText() {
  if (!FRoot) return {};
  const std::string direction =
      FromFeed<std::string>({}, [](TAcuWeather& w) { return w.currentconditions()->winddirection(); });
  const std::string unit = FeedSpeedUnit();
  const bool kilometres = unit != "mph";
  const std::optional<int32_t> speed = FromFeed<std::optional<int32_t>>(
      std::nullopt, [](TAcuWeather& w) { return std::optional<int32_t>(w.currentconditions()->windspeed()); });
  // A direction that is no compass point, or a speed the wind cannot have, is no wind reading.
  if (!IsCompassName(direction) || !speed || !service::PlausibleSpeed(*speed, kilometres)) return {};
  // In the feed's own unit: the feed answers in the units asked for.
  return "Wind from the " + base::Trim(direction) + " at " + std::to_string(*speed) + " " + unit;
}

// The feed gives only a time, so today's local date is put in front of it; without a feed, the
// stored last observation is returned.
std::string TAcuService::GetObservationTime() {
  if (!FRoot) return FLastObservation;
  return base::DateToStr(base::Date(), base::FormatSettings()) + " " +
         FromFeed<std::string>({}, [](TAcuWeather& w) { return w.currentconditions()->observationtime(); });
}

std::string TAcuService::GetForecastTime() { return FForecastTime; }

// Always 5.
int32_t TAcuService::GetMaxDays() { return 5; }

// Without a feed, the stored page address is returned.
std::string TAcuService::GetWebPageURL() {
  if (!FRoot) return FPageURL;
  return WebAddressOnly(FromFeed<std::string>({}, [](TAcuWeather& w) { return w.currentconditions()->url(); }));
}

std::string TAcuService::GetForecastPageURL() {
  return WebAddressOnly(FromFeed<std::string>({}, [](TAcuWeather& w) { return w.forecast()->url(); }));
}

// Returns the same address as the current-conditions page.
std::string TAcuService::GetHistoryURL() { return GetWebPageURL(); }

}  // namespace acu
