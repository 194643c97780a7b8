#pragma once
// The provider for the US National Weather Service: current observations by station, the NDFD
// forecast and the worded forecast by coordinates, the alert index by state, sun and moon times
// from the naval observatory, and the station and zone search.
#include <string>

#include "service/wx_service.h"

namespace nws {

class TNWxService : public service::TCustomWxService {
public:
  explicit TNWxService(base::TComponent* AOwner);
  ~TNWxService() override;

  // --- request addresses (empty, after DoLocationRequired, when the location is missing) ---
  std::string GetCurrentURL();
  // The by-day forecast for StartDate (local time): 12- or 24-hour periods, the [Wx] units and
  // days.
  std::string BuildForecastURL(bool Periods12, base::TDateTime StartDate);
  std::string GetForecastURL();
  std::string GetWordedForecastURL();
  std::string GetAlertIndexURL();
  std::string GetSunMoonURL();
  std::string GetRegionCode();

  // --- web pages ---
  std::string GetWebPageURL();
  std::string GetForecastPageURL();
  std::string GetHistoryURL();

  // --- hosts (settings of [Service<N>] with the public hosts as defaults) ---
  std::string AlertsBase();
  std::string RadarBase();
  std::string ForecastHost();
  std::string SunMoonHost();
  std::string RegionHostOf(const std::string& RegionCode);

  // An empty Language takes the stored one; otherwise only English is served.
  bool CheckLanguage(std::string& Language);

  // Kept between updates.
  const std::string& ObservationTime() const { return FObservationTime; }
  const std::string& HistoryURL() const { return FHistoryURL; }
  const std::string& ForecastTime() const { return FForecastTime; }
  const std::string& Sunrise() const { return FSunrise; }
  const std::string& Sunset() const { return FSunset; }
  const std::string& MoonPhase() const { return FMoonPhase; }

protected:
  std::string HostSetting(std::string_view Key, std::string_view Default);

  std::string FObservationTime;
  std::string FHistoryURL;
  std::string FForecastTime;
  std::string FSunrise;
  std::string FSunset;
  std::string FMoonPhase;
};

// The local time as an XML Schema date-time with the zone offset in force then
// ("2026-12-16T13:00:00-05:00").
std::string XmlLocalDateTime(base::TDateTime Local);
// Characters outside the unreserved set percent-encoded, so that a stored value stays one part
// of an address.
std::string EncodeUrlPart(std::string_view Text);

}  // namespace nws
