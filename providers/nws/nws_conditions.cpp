// The current-condition operations: values of the bound observation inside the current-update
// event, the defaults outside it.
#include "base/files.h"
#include "base/strings.h"
#include "providers/nws/nws_forecast.h"
#include "providers/nws/nws_service.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_text.h"
#include "service/plausible_values.h"
#include "service/wx_folders.h"

namespace nws {

// Every current-condition getter reads through here. Without a bound observation the fallback is
// returned at once. With one, the reader runs on it, and a base::Exception it raises, such as
// Number's conversion error on a text that is not a number, also yields the fallback. Exceptions
// of other types pass through.
template <class T, class Read>
T TNWxService::FromCurrent(T Fallback, Read read) {
  if (!FCurrent) return Fallback;
  try {
    return read(*FCurrent);
  } catch (const base::Exception&) {
    return Fallback;
  }
}

// Joins the station's own location and the configured location with " - ", for example "Fort Worth
// - Dallas"; without an observation the base class caption is used.
std::string TNWxService::GetLocationCaption() {
  return FromCurrent<std::string>(TCustomWxService::GetLocationCaption(),
                                  [this](TNWSCurrent& c) { return c.location() + " - " + GetLocation(); });
}

// Stores the icon's file name and base address in FIconFile and FIconURL and hands out one picture
// object, created on first need and reused; this method does not load the picture.
service::TWxPicture* TNWxService::GetConditionIcon() {
  const std::string name = FromCurrent<std::string>({}, [](TNWSCurrent& c) { return c.icon_url_name(); });
  // The name becomes a file in the cache: no folders or drive from the document get through.
  const std::string file = service::SafeBaseName(name);
  if (file.empty()) {
    // This observation names no usable icon: the last one's name must not stand for it.
    if (FCurrent) {
      FIconFile.clear();
      FIconURL.clear();
    }
    return TCustomWxService::GetConditionIcon();
  }
  FIconFile = file;
  // The base address is read on its own and may be empty even when the name is not.
  FIconURL = FromCurrent<std::string>({}, [](TNWSCurrent& c) { return c.icon_url_base(); });
  if (!FConditionIcon) FConditionIcon = service::NewWxPicture();
  // If NewWxPicture yields nothing, the base class picture is returned, but the names set above
  // stay in place.
  return FConditionIcon ? FConditionIcon.get() : TCustomWxService::GetConditionIcon();
}

// Loads the logo file again on every call into one reused picture. A missing file, no picture
// object or a failing load each give the base class logo.
service::TWxPicture* TNWxService::GetLogo() {
  const std::string path = base::NativeSeparators(GetProgramFolder() + "Images\\NWS\\xml_logo.png");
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

// Does not depend on the observation. The site comes from the section's Radar key, "FTG" when the
// key is absent; "FTG" gives the file "FTG_Thumb.gif", downloaded from the radar base plus
// NWSThumbsPath into the cache's Images folder. No settings file, an empty safe name, a failed
// download or a failed load each give the base class thumbnail.
service::TWxPicture* TNWxService::GetRadarThumbnail() {
  if (!FIniFile) return TCustomWxService::GetRadarThumbnail();
  const std::string site = FIniFile->ReadString(GetSectionName(), "Radar", "FTG");
  const std::string file = service::SafeBaseName(site + "_Thumb.gif");
  const std::string folder = GetCacheFolder() + "Images\\";
  std::string path;
  if (file.empty() || !DownloadToCache(RadarBase() + std::string(NWSThumbsPath) + "/" + file, folder, file, &path))
    return TCustomWxService::GetRadarThumbnail();
  if (!FRadarThumbnail) FRadarThumbnail = service::NewWxPicture();
  if (!FRadarThumbnail) return TCustomWxService::GetRadarThumbnail();
  try {
    FRadarThumbnail->LoadFromFile(path);
  } catch (const std::exception&) {
    return TCustomWxService::GetRadarThumbnail();
  }
  return FRadarThumbnail.get();
}

int32_t TNWxService::GetTemperature() {
  // Scale 1 reads the Celsius elements; any other scale reads Fahrenheit.
  const bool metric = GetScale() == 1;
  return FromCurrent<int32_t>(0, [metric](TNWSCurrent& c) {
    const int32_t value = metric ? c.temp_c() : c.temp_f();
    return service::Checked(value, service::PlausibleTemperature(value, metric));
  });
}

// The heat index wins when it is at least 1 and plausible; otherwise the wind chill is used.
// Example: heat_index_f "NA" reads 0, so with windchill_f 20 the result is 20. A real heat index
// of 0 or below is never chosen.
int32_t TNWxService::GetFeelsLike() {
  const bool metric = GetScale() == 1;
  return FromCurrent<int32_t>(0, [metric](TNWSCurrent& c) {
    const int32_t heat = metric ? c.heat_index_c() : c.heat_index_f();
    if (heat >= 1 && service::PlausibleTemperature(heat, metric)) return heat;
    const int32_t chill = metric ? c.windchill_c() : c.windchill_f();
    return service::Checked(chill, service::PlausibleTemperature(chill, metric));
  });
}

int32_t TNWxService::GetHumidity() {
  return FromCurrent<int32_t>(0, [](TNWSCurrent& c) {
    const int32_t value = c.relative_humidity();
    return service::Checked(value, service::PlausibleHumidity(value));
  });
}

// DewPointInScale chooses, by scale, between the whole dew point string and the Celsius text as
// written; with no observation the result is an empty string.
std::string TNWxService::GetDewPoint() {
  const bool metric = GetScale() == 1;
  return FromCurrent<std::string>(
      {}, [metric](TNWSCurrent& c) { return DewPointInScale(c.dewpoint_string(), c.dewpoint_c_text(), metric); });
}

std::string TNWxService::GetPressure() {
  return FromCurrent<std::string>({}, [](TNWSCurrent& c) {
    // '30.70" (1039.5 mb)': the figure in front, in inches, is checked.
    const std::string text = c.pressure_string();
    std::string figure = base::Trim(text);
    // Example: '30.70" (1039.5 mb)' is cut to "30.70". If there is no quote and no space,
    // find_first_of gives npos and substr keeps the whole text. Checked receives the full text,
    // not the figure.
    figure = figure.substr(0, figure.find_first_of("\" "));
    return service::Checked(text, service::PlausibleText(figure, service::PlausiblePressure));
  });
}

namespace {

// The wind elements are in miles per hour, so the non-metric speed test applies.
bool PlausibleMph(double Value) { return service::PlausibleSpeed(Value, false); }

}  // namespace

// Speed already turns an empty or "NA" element into "0". The mph text is tested, then passed
// through ConvertSpeed.
std::string TNWxService::GetWindSpeed() {
  return FromCurrent<std::string>("0", [this](TNWSCurrent& c) {
    const std::string mph = c.wind_mph();
    return ConvertSpeed(service::Checked(mph, service::PlausibleText(mph, PlausibleMph)));
  });
}

int32_t TNWxService::GetWindDirection() {
  return FromCurrent<int32_t>(0, [](TNWSCurrent& c) {
    const int32_t value = c.wind_degrees();
    return service::Checked(value, service::PlausibleDirection(value));
  });
}

// Same path as GetWindSpeed, but on the gust element.
std::string TNWxService::GetWindGust() {
  return FromCurrent<std::string>("0", [this](TNWSCurrent& c) {
    const std::string mph = c.wind_gust_mph();
    return ConvertSpeed(service::Checked(mph, service::PlausibleText(mph, PlausibleMph)));
  });
}

// Sun and moon values come from stored fields, not from the observation, and show fixed defaults
// or the base class phase while those fields are empty.
std::string TNWxService::GetSunrise() { return FSunrise.empty() ? "0:00 am" : FSunrise; }
std::string TNWxService::GetSunset() { return FSunset.empty() ? "0:00 pm" : FSunset; }
std::string TNWxService::GetMoonPhase() { return FMoonPhase.empty() ? TCustomWxService::GetMoonPhase() : FMoonPhase; }

std::string TNWxService::GetConditions() {
  return FromCurrent<std::string>({}, [](TNWSCurrent& c) { return c.weather(); });
}

std::string TNWxService::GetVisibility() {
  return FromCurrent<std::string>("0", [this](TNWSCurrent& c) {
    // A station without a visibility reading reports "NA" or nothing.
    std::string miles = c.visibility_mi();
    if (miles.empty() || miles == "NA" || !service::PlausibleText(miles, service::PlausibleVisibility))
      return std::string("0");
    // Only a speed setting other than 0 sends the miles through ConvertSpeed; otherwise the miles
    // text is kept as it is.
    return GetSpeed() != 0 ? ConvertSpeed(miles) : miles;
  });
}

std::string TNWxService::GetApparentText() {
  if (!FCurrent) return "0";
  // Averages temperature and feels-like, summing in 64 bits. Integer division truncates toward
  // zero: 71 and 74 give 72, and -3 and -4 give -3.
  return std::to_string((static_cast<int64_t>(GetTemperature()) + GetFeelsLike()) / 2);
}

std::string TNWxService::GetWindText() {
  return FromCurrent<std::string>({}, [](TNWSCurrent& c) { return "Wind " + c.wind_string(); });
}

// Without an observation, the time saved by the last update is returned; both paths have "last
// updated on" removed.
std::string TNWxService::GetObservationTime() {
  return FromCurrent<std::string>(FObservationTime,
                                  [](TNWSCurrent& c) { return StripLastUpdated(c.observation_time()); });
}

// Uses the forecast document's creation date while FForecast is set; FForecastTime is used when
// there is no forecast or that read throws.
std::string TNWxService::GetForecastTime() {
  if (!FForecast) return FForecastTime;
  try {
    return DwmlCreationDate(FForecast);
  } catch (const base::Exception&) {
    return FForecastTime;
  }
}

}  // namespace nws
