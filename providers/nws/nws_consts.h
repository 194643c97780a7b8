#pragma once
// The fixed texts of the National Weather Service provider: default hosts, paths and page names,
// its names, the weekday names of the 12-hour forecast, the imagery download identity, the map
// from a US state to its regional office, and the routines that give the settings file a service
// section for this provider.
//
// Hosts are settings: every base address here is only the default of a [Service<N>] key. Paths,
// page names and query keys are what the service answers to and never change.
#include <array>
#include <string>
#include <string_view>

#include "base/ini_file.h"

namespace nws {

// --- default base addresses (scheme and host, no trailing "/") ---
inline constexpr std::string_view NWSHttpBase = "https://www.weather.gov";
inline constexpr std::string_view NWSHtmlBase = "https://www.weather.gov";
inline constexpr std::string_view NWSAlertsHost = "https://alerts.weather.gov";
inline constexpr std::string_view NWSRadarHost = "https://radar.weather.gov";
inline constexpr std::string_view NWSForecastHost = "https://forecast.weather.gov";
inline constexpr std::string_view NWSSunMoonHost = "https://aa.usno.navy.mil";
// A regional office's base address: "{region}" stands for its region code ("crh").
inline constexpr std::string_view NWSRegionHostRule = "https://www.{region}.noaa.gov/";

// --- [Service<N>] keys of the hosts that have no key of the base service ---
inline constexpr std::string_view NWSAlertsHostKey = "AlertsHost";
inline constexpr std::string_view NWSRadarHostKey = "RadarHost";
inline constexpr std::string_view NWSForecastHostKey = "ForecastHost";
inline constexpr std::string_view NWSSunMoonHostKey = "SunMoonHost";
inline constexpr std::string_view NWSRegionHostKey = "RegionHost";

// --- fixed paths and pages ---
inline constexpr std::string_view NWSXmlPath = "/data/current_obs";
inline constexpr std::string_view NWSSeekPath = "/index.xml";
inline constexpr std::string_view NWSSoapServerPath = "/forecasts/xml/SOAP_server";
inline constexpr std::string_view NWSByDayPage = "ndfdSOAPclientByDay.php?";
inline constexpr std::string_view NWSAlertsPath = "/cap";
inline constexpr std::string_view NWSAlertPage = "/wwacapget.php?x=";
inline constexpr std::string_view NWSRidgePage = "/ridge/radar.php?rid=";
inline constexpr std::string_view NWSRadarImagePath = "/RadarImg/NCR/";
inline constexpr std::string_view NWSThumbsPath = "/Thumbs";
inline constexpr std::string_view NWSOverlaysPath = "/Overlays/";
inline constexpr std::string_view NWSWordedPage = "/MapClick.php?lat=";
inline constexpr std::string_view NWSSunMoonPage = "/cgi-bin/aa_pap.pl";

// --- names ---
inline constexpr std::string_view NWSShortName = "NWS";
inline constexpr std::string_view NWSLongName = "The US National Weather Service";

// Indexed by the ISO day of the week (1 Monday ... 7 Sunday); index 0 is unused.
inline constexpr std::array<std::string_view, 8> ForecastDayNames = {"",         "Monday", "Tuesday",  "Wednesday",
                                                                     "Thursday", "Friday", "Saturday", "Sunday"};

// --- identity of the imagery downloads ---
inline constexpr std::string_view NWSUserAgent = "Mozilla/3.0 (compatible;)";
inline constexpr std::string_view NWSUserName = "";

// The alerts base address for an alerts host: host + "/cap".
std::string NWSAlertsBase(std::string_view AlertsHost = NWSAlertsHost);
// The regional office base address (ending with "/") of a region code by a host rule.
std::string RegionHost(std::string_view Rule, std::string_view RegionCode);

// The regional office code of a US state code (any case); "crh" for an unknown or empty code and
// for the states that belong to no regional set.
std::string StateToRegionCode(std::string_view State);

// Writes the keys of a new NWS section [Service<N>] (and its [Services] line) that are missing.
// False without a settings file.
bool AddNWSService(base::TMemIniFile* IniFile, int N);
// True when a service section already names "NWS"; otherwise adds one at the smallest free
// number. False without a settings file.
bool EnsureNWSService(base::TMemIniFile* IniFile);

}  // namespace nws
