#pragma once
// The provider for the AccuWeather service. One request to the service's weather feed answers
// with the current conditions, the forecast days, the moon phases and the watch-and-warning area
// of the location, so the current and the forecast update are one and the same operation; the
// alerts come from an HTML page whose address the feed gives.
//
// The documents live only while the operation that fetched them runs: the current-condition
// getters read the bound feed inside the update events and return their defaults after them.
// A provider-level busy guard makes an update, search or lookup started from inside another (a
// handler of one of its events) return at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/xml_document.h"
#include "providers/accuweather/acu_search.h"
#include "providers/accuweather/acu_weather.h"
#include "service/wx_service.h"

namespace acu {

class TAcuAlertList;

class TAcuService : public service::TCustomWxService {
public:
  explicit TAcuService(base::TComponent* AOwner);
  ~TAcuService() override;

  // --- units: the feed carries one flag for every value, so scale and speed stay equal ---
  void SetScale(uint8_t Value) override;
  void SetSpeed(uint8_t Value) override;

  // --- requests ---
  // The weather feed address of the stored location (its key, else its coordinates); empty,
  // after DoLocationRequired, without either.
  virtual std::string BuildQuery();
  virtual std::string BuildCurrentQuery() { return BuildQuery(); }
  virtual std::string GetAlertsURL() { return FAlertsURL; }
  std::string BuildDataURL(const std::string& Query);
  // The data address (the XML setting, AcuDataURL when empty) and the icon host (the IconHost
  // setting, AcuIconHost when empty).
  std::string DataURL();
  std::string IconHost();
  // The ImageHost setting; empty when the image-set rows' own host is used.
  std::string ImageHost();

  // --- documents ---
  // Fetches URL (into the cache as FileName only while files are kept) and parses it into
  // Document. False for a failed download, an error answer of the service (shown to the user)
  // and a text that does not parse.
  bool LoadDocument(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document);
  // An answer holding <failure> or <error>: its message is shown and the answer is no document.
  bool CheckFailure(std::string_view Text);

  // --- updates ---
  // Fetches the feed (not within two minutes of the last observation's time), fires the current
  // and the forecast event, and starts the alert update when a watch area turned active.
  void UpdateCurrent() override;
  void UpdateForecast() override;
  bool CurrentUpToDate() const override { return FUpToDate; }
  // The observation time of the feed on today's date in the user's date format, one hour later
  // on daylight-saving time; Moment receives the same moment as a number (none when the text does
  // not read).
  std::string ConvertObservationTime(std::string_view Text, std::optional<base::TDateTime>* Moment = nullptr);

  // --- forecast (acu_forecast.cpp) ---
  void LoadForecasts() override;
  // Reads one day part as an item; with Add false only reads it (a part that does not read
  // raises the conversion error either way).
  void FillForecastItem(TAcuDay& Day, bool Night, bool Add = true);
  // The forecast items the bound feed gives (day parts with their text and values that read).
  int UsableForecastDays();
  // A date-time text of the user's format as an XML Schema date-time; now for a text without a
  // time.
  static std::string ToXSDateTime(const std::string& Text);

  // --- alerts (acu_alerts.cpp) ---
  void UpdateAlerts() override;
  void LoadAlerts() override;

  // --- current conditions (acu_conditions.cpp; valid inside the update events) ---
  std::string GetLocationCaption() override;
  service::TWxPicture* GetConditionIcon() override;
  service::TWxPicture* GetLogo() override;
  int32_t GetTemperature() override;
  int32_t GetFeelsLike() override;
  int32_t GetHumidity() override;
  std::string GetDewPoint() override;
  std::string GetPressure() override;
  std::string GetPrecipitation() override;
  std::string GetWindSpeed() override;
  int32_t GetWindDirection() override;
  std::string GetWindGust() override;
  std::string GetSunrise() override;
  std::string GetSunset() override;
  std::string GetMoonPhase() override;
  std::string GetConditions() override;
  std::string GetVisibility() override;
  std::string GetApparentText() override;
  std::string GetWindText() override;
  std::string GetObservationTime() override;
  std::string GetForecastTime() override;
  int32_t GetMaxDays() override;
  std::string GetWebPageURL() override;
  std::string GetForecastPageURL() override;
  std::string GetHistoryURL() override;

  // --- city search and location lookup (acu_locations.cpp) ---
  void SearchLocations(const std::string& Query) override;
  void GetLocationInfo(const std::string& Query, service::TWxLocationRec& Location) override;
  void GetLocationItem(int Index, service::TWxLocationRec& Location) override;
  void LoadSearchResults();

  // Kept between updates.
  const std::string& LastObservation() const { return FLastObservation; }
  const std::string& PageURL() const { return FPageURL; }
  const std::string& ForecastTime() const { return FForecastTime; }
  // Bound only while an update or a lookup runs.
  const IAcuWeather& Root() const { return FRoot; }
  bool Busy() const { return FBusy; }

protected:
  // Marks the provider busy for one operation; nothing when it already was (Entered false).
  class TBusyScope {
  public:
    explicit TBusyScope(TAcuService& Service) : service_(Service), entered_(!Service.FBusy) {
      if (entered_) service_.FBusy = true;
    }
    ~TBusyScope() {
      if (entered_) service_.FBusy = false;
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
    bool Entered() const { return entered_; }

  private:
    TAcuService& service_;
    bool entered_;
  };

  void RunUpdateCurrent();
  // Walks the feed's days as LoadForecasts does, filling the list only with Fill; the number of
  // items made (or that would be).
  int WalkForecastDays(bool Fill);
  void RunUpdateAlerts();
  // Reads one value of the bound feed; Fallback without one, or when the value cannot be read,
  // so that one bad element never breaks the whole display.
  template <class T, class Read>
  T FromFeed(T Fallback, Read read);
  // Whether this feed (the same address as the last one read) is asked for less than two minutes
  // (hours and minutes compared) after its last observation's time. Another place's feed, or the
  // same in other units or another language, is fetched whatever the time of this one.
  bool Throttled(const std::string& URL) const;
  // Whether this very feed (the same address: place, units and language) came less than two
  // minutes ago: a forecast refresh and a current refresh in one go share one download.
  bool FetchedJustNow(const std::string& URL) const;
  // A change of units: the next update fetches at once.
  void ForgetLastFeed();
  uint8_t StoredScale() { return FIniFile ? GetScale() : FScale; }
  // The feed's own units: its temperature scale and its speed unit ("mph" or "km/h"), else the
  // units asked for.
  bool FeedCelsius();
  std::string FeedSpeedUnit();
  uint8_t StoredSpeed() { return FIniFile ? GetSpeed() : FSpeed; }

  bool FBusy = false;
  // The last current update asked for nothing: the feed held is as fresh as the service gives it.
  bool FUpToDate = false;
  IAcuWeather FRoot;
  std::string FLastObservation;
  // The same moment as a number, for the throttle; none when the text did not read.
  std::optional<base::TDateTime> FLastObservationTime;
  // The address and the moment of the last feed that was read whole.
  std::string FLastFeedURL;
  base::TDateTime FLastFeedTime = 0;
  std::string FPageURL;
  std::unique_ptr<base::TXMLDocument> FCurrentDoc;
  std::string FForecastTime;
  std::unique_ptr<base::TXMLDocument> FSearchDoc;
  IAcuSearch FSearchRoot;
  std::string FAlertsURL;
  std::unique_ptr<TAcuAlertList> FAlertList;
  int32_t FIconSet = 0;
};

template <class T, class Read>
T TAcuService::FromFeed(T Fallback, Read read) {
  if (!FRoot) return Fallback;
  try {
    return read(*FRoot);
  } catch (const base::Exception&) {
    return Fallback;
  }
}

// The service's URL encoding of a location key and a search text: letters, digits and
// "*@._-$!'()" stay, a blank becomes "+", every other byte "%XX". Decoding reverses it; a "%" not
// followed by two hexadecimal digits stays as it is.
std::string AcuUrlEncode(std::string_view Text);
std::string AcuUrlDecode(std::string_view Text);
// The text without control characters (below 32, and 127).
std::string WithoutControls(std::string_view Text);
// An http or https address as it is; anything else (a file, a script) as an empty text.
std::string WebAddressOnly(std::string_view Url);
// The file of a condition icon in its set's folder: the number with at least two digits, ".png"
// for a PNG set, else ".gif" ("PNG\07.png").
std::string IconNumberFile(int32_t Icon, std::string_view Set);
// The degrees of a sixteen-point compass name (any case), north as 360; 0 (a calm) for "CLM"
// and any other text.
int32_t CompassToDegrees(std::string_view Text);
// Whether the text is one of the sixteen names or "CLM" (any case).
bool IsCompassName(std::string_view Text);
// The service's condition icons are numbered from 1 to 44; a number outside two digits names no
// picture.
inline bool PlausibleIcon(int32_t Icon) { return Icon >= 1 && Icon <= 99; }

}  // namespace acu
