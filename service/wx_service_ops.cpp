// The base behaviour of the operations that providers override, and the location search lists.
#include "service/wx_service.h"

namespace service {

// Tries the city name, then the stored location, then the literal "Location". Each getter rereads
// its key when the service's section exists, so the caption follows edits to the settings file.
std::string TCustomWxService::GetLocationCaption() {
  // Until an observation names the place, the stored one does.
  if (std::string city = GetCityName(); !city.empty()) return city;
  if (std::string location = GetLocation(); !location.empty()) return location;
  return "Location";
}
// Base values for a service with no data of its own. From the zero temperatures here,
// GetApparentText gives "0".
int32_t TCustomWxService::GetTemperature() { return 0; }
int32_t TCustomWxService::GetFeelsLike() { return 0; }
int32_t TCustomWxService::GetHumidity() { return 0; }
std::string TCustomWxService::GetDewPoint() { return {}; }
std::string TCustomWxService::GetPressure() { return {}; }
std::string TCustomWxService::GetPrecipitation() { return "0.00"; }
std::string TCustomWxService::GetWindSpeed() { return {}; }
int32_t TCustomWxService::GetWindDirection() { return 0; }
std::string TCustomWxService::GetWindGust() { return {}; }
std::string TCustomWxService::GetSunrise() { return "0:00 am"; }
std::string TCustomWxService::GetSunset() { return "0:00 pm"; }
std::string TCustomWxService::GetMoonPhase() { return "Waxing Gibbous"; }
std::string TCustomWxService::GetConditions() { return {}; }
std::string TCustomWxService::GetVisibility() { return {}; }
// Both values are widened to 64 bits before adding, so two large temperatures cannot overflow the
// sum.
std::string TCustomWxService::GetApparentText() {
  // Integer division truncates toward zero: (-7 + -12) / 2 is -9.
  return std::to_string((static_cast<int64_t>(GetTemperature()) + GetFeelsLike()) / 2);
}
std::string TCustomWxService::GetWindText() { return {}; }
std::string TCustomWxService::GetObservationTime() { return "00:00:00"; }
std::string TCustomWxService::GetForecastTime() { return "00:00:00"; }
int32_t TCustomWxService::GetMaxDays() { return 7; }
// These return the fields as last read, without rereading the settings file as GetHTML and
// GetHttpBase do. The forecast and history pages both fall back to the base address.
std::string TCustomWxService::GetWebPageURL() { return FHTML; }
std::string TCustomWxService::GetForecastPageURL() { return FHttpBase; }
std::string TCustomWxService::GetHistoryURL() { return FHttpBase; }

// FForecasts is made in the constructor, so it is cleared unchecked. FAlerts is cleared only when
// it exists.
void TCustomWxService::LoadForecasts() { FForecasts->Clear(); }
void TCustomWxService::LoadAlerts() {
  if (FAlerts) FAlerts->Clear();
}

// An empty language is filled from the settings, and any language is accepted.
bool TCustomWxService::CheckLanguage(std::string& Language) {
  if (Language.empty()) Language = GetLanguage();
  return true;
}

// Query is ignored: every field is reset and the record is marked invalid.
void TCustomWxService::GetLocationInfo(const std::string& Query, TWxLocationRec& Location) {
  Location = TWxLocationRec{};
  Location.Name = "Invalid location";
}

void TCustomWxService::GetLocationItem(int Index, TWxLocationRec& Location) {
  Location = TWxLocationRec{};
  Location.Name = "Invalid location";
}

// Only forwards: a redirect never rewrites the stored service addresses.
void TCustomWxService::HTTPRedirect(TObject* Sender, std::string& Dest, int& NumRedirect, bool& Handled,
                                    std::string& Method) {
  base::Fire(OnRedirect, Sender, Dest, NumRedirect, Handled, Method);
}

// Each only fires its update event; nothing is fetched here.
void TCustomWxService::UpdateCurrent() { DoCurrentUpdate(); }
void TCustomWxService::UpdateForecast() { DoForecastUpdate(); }
void TCustomWxService::UpdateAlerts() { DoAlertsUpdate(); }

// --- location search results ---

void TCustomWxService::SearchLocations(const std::string& Query) {
  // The two lists are created on first use and emptied. The base search adds nothing, so both end
  // empty and equal in length.
  if (!FLocationIDs) FLocationIDs = std::make_unique<base::TStringList>();
  if (!FLocationNames) FLocationNames = std::make_unique<base::TStringList>();
  FLocationIDs->Clear();
  FLocationNames->Clear();
  // Duplicate names stay: the two lists are read in parallel, entry i with entry i.
}

// An entry lacking either part is dropped, and both lists are appended together so their counts
// stay equal.
void TCustomWxService::AddLocation(const std::string& Name, const std::string& ID) {
  if (Name.empty() || ID.empty()) return;
  if (!FLocationIDs) FLocationIDs = std::make_unique<base::TStringList>();
  if (!FLocationNames) FLocationNames = std::make_unique<base::TStringList>();
  FLocationNames->Add(Name);
  FLocationIDs->Add(ID);
}

base::TStringList* TCustomWxService::LocationIDs() {
  // A count mismatch triggers a fresh search for the city name, which in this base class empties
  // both lists. The result is null while the ID list has not been created.
  if (FLocationIDs && FLocationNames && FLocationIDs->Count() != FLocationNames->Count())
    SearchLocations(GetCityName());
  return FLocationIDs.get();
}

}  // namespace service
