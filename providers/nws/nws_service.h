#pragma once
// The provider for the US National Weather Service: current observations by station, the NDFD
// forecast and the worded forecast by coordinates, the alert index by state, sun and moon times
// from the naval observatory, and the station and zone search.
//
// The documents of an update live only while the update runs: the current-condition getters
// read the bound observation inside the current-update event and return their defaults after it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/xml_document.h"
#include "providers/nws/cap_alert.h"
#include "providers/nws/cap_index.h"
#include "providers/nws/dwml.h"
#include "providers/nws/nws_current.h"
#include "providers/nws/nws_text.h"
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
  std::string GetWebPageURL() override;
  std::string GetForecastPageURL() override;
  std::string GetHistoryURL() override;

  // --- hosts (settings of [Service<N>] with the public hosts as defaults) ---
  std::string AlertsBase();
  std::string RadarBase();
  std::string ForecastHost();
  std::string SunMoonHost();
  std::string RegionHostOf(const std::string& RegionCode);

  // An empty Language takes the stored one; otherwise only English is served.
  bool CheckLanguage(std::string& Language) override;

  // --- documents ---
  // Downloads URL into the cache as FileName, cleans it and parses it into Document. False for a
  // failed download, a service fault (shown to the user), an HTML page in place of the document
  // (dropped silently) and a text that does not parse (Document left empty, the URL and the
  // parser's message logged as a failure). The file is deleted afterwards unless files are kept
  // (the station list always stays). For the alert index (AlertIndex) the CAP prefixes that its
  // binding drops are removed in the same cleaning pass.
  // An answer as it came and as its cleaning left it, kept to read the same answer again.
  struct TKeptAnswer {
    std::shared_ptr<const std::string> Bytes;
    std::shared_ptr<const std::string> Clean;  // nothing until a document was read from Bytes
  };
  // Source, when given, receives the bytes the document was read from and their cleaned text; one
  // that holds those bytes already stays as it is, shared and not copied, and its cleaned text is
  // parsed without cleaning the answer again.
  bool LoadDocument(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document,
                    bool AlertIndex = false, TKeptAnswer* Source = nullptr);
  // The same for the bytes of an answer.
  bool ReadDocument(std::string_view Bytes, base::TXMLDocument& Document);
  // The same, cleaning and parsing in the answer's own buffer; a text that does not parse leaves
  // the parser's message in *ParseError. Clean, when given, receives the cleaned text of a
  // document (before it is parsed).
  bool ReadAnswer(std::string Bytes, base::TXMLDocument& Document, bool AlertIndex = false,
                  std::string* ParseError = nullptr, std::shared_ptr<const std::string>* Clean = nullptr);
  // The parse of ReadAnswer, for a text cleaned already.
  bool ParseAnswer(std::string Text, base::TXMLDocument& Document, std::string* ParseError);
  // True for a service fault answer (after telling the user) and for an HTML page.
  bool CheckFault(TAnswerKind Kind, const TFaultInfo& Fault);
  static void FreeDocument(std::unique_ptr<base::TXMLDocument>& Document);

  // --- updates ---
  void UpdateCurrent() override;

  // --- forecast (nws_forecast_update.cpp) ---
  // Fetches the by-day and the worded forecast and fires the forecast event with the periods.
  void UpdateForecast() override;
  // Rebuilds the forecast list from the bound documents (inside UpdateForecast).
  void LoadForecasts() override;
  // Fahrenheit in the unit of [Wx] Scale.
  int32_t ConvertTemperature(int32_t F);

  // --- alerts (nws_alerts_load.cpp) ---
  // Fetches the state's alert index, merges the alerts of the user's county and fires the alerts
  // event; without any the alert list is gone. An update either completes or changes nothing:
  // when the index cannot be read, or an entry's document cannot be fetched and the last good
  // list had nothing of it, the last good list stays as it was and no event fires.
  void UpdateAlerts() override;
  void LoadAlerts() override;
  // The documents of the index's entries of the county, the first kMaxAlertDocuments of them.
  void LoadAlertEntries();
  static constexpr int kMaxAlertDocuments = 100;
  // The first document becomes the merged alert; the blocks of later ones, fetched for Entry,
  // are appended to it. A document that cannot be fetched is taken as the last completed update
  // read it, when it read it.
  void LoadAlertDocument(const std::string& URL, const ICAPEntry& Entry = nullptr);
  // LoadDocument for an alert document, or its text from the last completed update when the
  // fetch fails or answers with a document that is no alert (logged); records the text for the
  // next update (the bytes as fetched: the document is never written back to text). False (and
  // the update incomplete) when neither gives an alert. Bound receives the alert bound to check a
  // fetched document (nothing for the kept text), so that it is not bound twice.
  bool LoadAlertText(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document,
                     ICAPAlert& Bound);

  // --- current conditions (valid inside the current-update event) ---
  std::string GetLocationCaption() override;
  // The condition icon picture, to be filled by the caller from IconURL + IconFile.
  service::TWxPicture* GetConditionIcon() override;
  service::TWxPicture* GetLogo() override;
  service::TWxPicture* GetRadarThumbnail() override;
  int32_t GetTemperature() override;
  int32_t GetFeelsLike() override;
  int32_t GetHumidity() override;
  std::string GetDewPoint() override;
  std::string GetPressure() override;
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

  // --- sun and moon ---
  // Fetches the times when none are known yet, and again between midnight and 01:12.
  void CheckSunMoon();
  // Posts the form for today and the stored coordinates, and reads the answer into Sunrise,
  // Sunset and MoonPhase. Nothing changes when the post fails.
  void LoadSunMoon(base::TStringList* List);

  // --- stations and zones ---
  // A query of more than four characters lists the stations around the stored coordinates,
  // nearest first; a shorter one is a station identifier.
  void SearchLocations(const std::string& Query) override;
  void GetLocationInfo(const std::string& Query, service::TWxLocationRec& Location) override;
  void GetLocationItem(int Index, service::TWxLocationRec& Location) override;

  // Kept between updates.
  const std::string& ObservationTime() const { return FObservationTime; }
  const std::string& HistoryURL() const { return FHistoryURL; }
  const std::string& ForecastTime() const { return FForecastTime; }
  const std::string& Sunrise() const { return FSunrise; }
  const std::string& Sunset() const { return FSunset; }
  const std::string& MoonPhase() const { return FMoonPhase; }
  // Bound only while its update runs.
  const INWSCurrent& Current() const { return FCurrent; }

protected:
  std::string HostSetting(std::string_view Key, std::string_view Default);
  // Reads one value of the bound observation; Fallback without one, or when the document's value
  // cannot be read, so that one bad element never breaks the whole display.
  template <class T, class Read>
  T FromCurrent(T Fallback, Read read);

  std::string FObservationTime;
  std::string FHistoryURL;
  INWSCurrent FCurrent;
  std::string FForecastTime;
  IXMLDwml FForecast;
  IXMLDwml FWordedForecast;
  ICAPAlert FAlert;
  ICAPIndex FAlertIndex;
  std::unique_ptr<base::TXMLDocument> FCurrentDoc;
  std::unique_ptr<base::TXMLDocument> FForecastDoc;
  std::unique_ptr<base::TXMLDocument> FWordedDoc;
  std::unique_ptr<base::TXMLDocument> FAlertDoc;
  // The alert documents of the last completed alert update, and of the one in progress, by
  // address; and whether the one in progress lacks a document it cannot stand in for.
  // The texts are shared: an alert that stays in force is the same text update after update.
  using TAlertTexts = std::map<std::string, TKeptAnswer>;
  TAlertTexts FAlertTexts;
  TAlertTexts FLoadingAlertTexts;
  // The entries of the list an update let go, without their texts, for the next update to record
  // its own in: the same few addresses come back update after update, and a new entry cost a heap
  // block for itself and one for its address each time.
  std::vector<TAlertTexts::node_type> FSpareAlertTexts;
  void RecordAlertText(const std::string& URL, TKeptAnswer Text);
  void ReleaseAlertTexts(TAlertTexts& Texts);
  bool FAlertsIncomplete = false;
  // The address the alert index of the update in progress came from.
  std::string FAlertIndexURL;
  // What the alert update reads from the settings: the index's address and the county, worked out
  // again only when the settings file has changed since (its version is not Version). Without a
  // settings file they are worked out every time.
  struct TAlertSettings {
    uint64_t Version = 0;
    std::string IndexURL;
    std::string County;
  };
  TAlertSettings FAlertSettings;
  const TAlertSettings& AlertSettings();
  std::string FSunrise;
  std::string FSunset;
  std::string FMoonPhase;
  // The local date the sun and moon were last answered for (0: never).
  base::TDateTime FSunMoonDate = 0;
};

// The observation time without its first "last updated on" (any case).
std::string StripLastUpdated(std::string_view Text);

}  // namespace nws
