/*
 * Builds the service's request and web-page addresses from its location settings. Each server host
 * comes from the service's section of the settings file through HostSetting, with a built-in
 * default when the file, the section or the value is missing or empty. The current-conditions and
 * forecast builders report DoLocationRequired and return an empty string when their location
 * values are unset. The constructor names the service and marks it available.
 */
#include "providers/nws/nws_service.h"

#include "base/datetime.h"
#include "base/http_util.h"
#include "base/strings.h"
#include "providers/nws/nws_consts.h"

namespace nws {

TNWxService::TNWxService(base::TComponent* AOwner) : TCustomWxService(AOwner) {
  SetName(std::string(NWSShortName));
  SetDescription(std::string(NWSLongName));
  SetAvailable(true);
}

TNWxService::~TNWxService() = default;

// --- hosts ---

std::string TNWxService::HostSetting(std::string_view Key, std::string_view Default) {
  const std::string section = GetSectionName();
  std::string value;
  // The section is checked first so a missing one is not read; an empty stored value then falls
  // back to Default just as a missing key does.
  if (FIniFile && FIniFile->SectionExists(section)) value = FIniFile->ReadString(section, Key, Default);
  return value.empty() ? std::string(Default) : value;
}

std::string TNWxService::AlertsBase() { return NWSAlertsBase(HostSetting(NWSAlertsHostKey, NWSAlertsHost)); }
std::string TNWxService::RadarBase() { return HostSetting(NWSRadarHostKey, NWSRadarHost); }
std::string TNWxService::ForecastHost() { return HostSetting(NWSForecastHostKey, NWSForecastHost); }
std::string TNWxService::SunMoonHost() { return HostSetting(NWSSunMoonHostKey, NWSSunMoonHost); }
std::string TNWxService::RegionHostOf(const std::string& RegionCode) {
  return RegionHost(HostSetting(NWSRegionHostKey, NWSRegionHostRule), RegionCode);
}

// --- request addresses ---

std::string TNWxService::GetCurrentURL() {
  const std::string location = GetLocation();
  // Without a location no address is built: the requirement is reported and an empty string stands
  // for no URL.
  if (location.empty()) {
    DoLocationRequired(nullptr);
    return {};
  }
  return GetHttpBase() + GetXML() + "/" + base::EncodeUrlPart(location) + ".xml";
}

std::string TNWxService::BuildForecastURL(bool Periods12, base::TDateTime StartDate) {
  const std::string lat = GetLatitude();
  const std::string lon = GetLongitude();
  if (lat.empty() || lon.empty()) {
    DoLocationRequired(nullptr);
    return {};
  }
  // A "+" in a query is a blank: the zone offset of a place east of Greenwich must keep its sign.
  const std::string start = base::ReplaceAll(base::XmlLocalDateTime(StartDate), "+", "%2B");
  return GetHttpBase() + std::string(NWSSoapServerPath) + "/" + std::string(NWSByDayPage) +
         "lat=" + base::EncodeUrlPart(lat) + "&lon=" + base::EncodeUrlPart(lon) +
         (Periods12 ? "&format=12+hourly" : "&format=24+hourly") + "&startDate=" + start +
         "&unit=" + std::to_string(GetScale()) + "&numDays=" + std::to_string(GetNumDays()) + "&Submit=Submit";
}

// The forecast is asked to start one hour after the current time.
std::string TNWxService::GetForecastURL() { return BuildForecastURL(GetPeriods12(), base::IncHour(base::Now(), 1)); }

std::string TNWxService::GetWordedForecastURL() {
  std::string url = ForecastHost() + std::string(NWSWordedPage) + base::EncodeUrlPart(GetLatitude()) +
                    "&lon=" + base::EncodeUrlPart(GetLongitude()) + "&unit=" + std::to_string(GetScale()) +
                    "&FcstType=dwml";
  // Only the language code ESN adds the Spanish flag; every other language gets the page's
  // default.
  if (GetLanguage() == "ESN") url += "&lg=sp";
  return url;
}

std::string TNWxService::GetAlertIndexURL() {
  const std::string state = GetStateCode();
  // The state is lowercased for the page name and uppercased for the query, so a state of Tx gives
  // "/tx.php?x=TX".
  return AlertsBase() + "/" + base::EncodeUrlPart(base::LowerCase(state)) +
         ".php?x=" + base::EncodeUrlPart(base::UpperCase(state));
}

std::string TNWxService::GetSunMoonURL() { return SunMoonHost() + std::string(NWSSunMoonPage); }

std::string TNWxService::GetRegionCode() { return StateToRegionCode(GetStateCode()); }

// --- web pages ---

std::string TNWxService::GetWebPageURL() {
  if (!FIniFile) return GetHttpBase();
  const std::string site = FIniFile->ReadString(GetSectionName(), "Site", "");
  return RegionHostOf(GetRegionCode()) + base::EncodeUrlPart(base::LowerCase(site));
}

std::string TNWxService::GetForecastPageURL() { return GetWebPageURL(); }

// An unset history address falls back to the service's http base.
std::string TNWxService::GetHistoryURL() { return FHistoryURL.empty() ? GetHttpBase() : FHistoryURL; }

bool TNWxService::CheckLanguage(std::string& Language) {
  // An empty request takes the service's own language and is accepted; any other request passes
  // only while the service's language is ENU, whatever was asked.
  if (Language.empty()) {
    Language = GetLanguage();
    return true;
  }
  return GetLanguage() == "ENU";
}

}  // namespace nws
