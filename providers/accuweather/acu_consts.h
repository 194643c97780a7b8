#pragma once
// The fixed texts of the AccuWeather provider: its names, the default addresses of the service's
// site, data feed and icon server, the paths and query keys of its requests and the folder names
// of its condition icon sets; and the routines that give the settings file a section for it.
//
// Hosts are settings: the data address is the XML key of the provider's section and the icon host
// its IconHost key; the constants below are only their defaults.
#include <array>
#include <string_view>

#include "base/ini_file.h"

namespace acu {

inline constexpr std::string_view AcuDescription = "AccuWeather.com";
inline constexpr std::string_view AcuName = "Acu";
inline constexpr std::string_view AcuSiteURL = "http://www.accuweather.com";
inline constexpr std::string_view AcuDataURL = "http://aplus.accu-weather.com/widget/aplus/";
inline constexpr std::string_view AcuCityFindPath = "city-find.asp?Location=";
inline constexpr std::string_view AcuWeatherDataPath = "weather-data.asp?";
inline constexpr std::string_view AcuMetricParam = "&metric=";
inline constexpr std::string_view AcuLangParam = "&lang=";
inline constexpr std::array<std::string_view, 12> AcuIconSets = {"PNG", "1", "2", "3", "4",  "5",
                                                                 "6",   "7", "8", "9", "10", "120x90"};
inline constexpr std::string_view AcuIconHost = "http://vortex.accuweather.com/";
inline constexpr std::string_view AcuIconPath = "adc2004/common/images/wxicons/";

// The [Service<N>] key of the icon host (the base service has none).
inline constexpr std::string_view AcuIconHostKey = "IconHost";
// The image server of the image-set rows, and the [Service<N>] key of a host that replaces the
// rows' scheme and host (another server, a test server).
inline constexpr std::string_view AcuImageHost = "http://sirocco.accuweather.com";
inline constexpr std::string_view AcuImageHostKey = "ImageHost";

// Every real answer puts its root in this default namespace; older ones had none.
inline constexpr const char* AcuNamespace = "http://www.accuweather.com";

// Writes the missing keys of the provider's section [Service<N>] and its [Services] line; an
// existing value is never overwritten. False without a settings file.
bool WriteServiceSection(base::TMemIniFile* IniFile, int N);
// True when a service section already names "Acu"; otherwise adds one at the smallest free
// number. False without a settings file.
bool EnsureServiceSection(base::TMemIniFile* IniFile);

}  // namespace acu
