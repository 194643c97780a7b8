#pragma once
// The provider-neutral weather service component from which every provider derives. This file
// holds its settings (its own [Service<N>] section, the [Wx] units and its line in [Services]), its
// events and its model; the network, cache and the rest of the overridable operations complete the
// same class.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/component.h"
#include "base/events.h"
#include "base/http_transport.h"
#include "base/ini_file.h"
#include "base/string_list.h"
#include "service/wx_items.h"
#include "service/wx_picture.h"

namespace service {

using base::TNotifyEvent;
using base::TObject;

using TWorkMode = base::TWorkMode;

using TLogEvent = std::function<void(const std::string& Caption, const std::string& Text)>;
using TWorkBeginEvent = std::function<void(TObject* Sender, TWorkMode Mode, int64_t WorkCountMax)>;
using TWorkEvent = std::function<void(TObject* Sender, TWorkMode Mode, int64_t WorkCount)>;
using TWorkEndEvent = std::function<void(TObject* Sender, TWorkMode Mode)>;
using TLanguageEvent = std::function<void(TObject* Sender, const std::string& Language)>;
using TSearchDoneEvent = std::function<void(TObject* Sender, int Count)>;
// The HTTP client's redirect notification: the new target (changeable), the number of redirects so
// far, whether the handler dealt with it, and the request method.
using TRedirectEvent =
    std::function<void(TObject* Sender, std::string& Dest, int& NumRedirect, bool& Handled, std::string& Method)>;

// The station list's name in the cache: downloaded once, it outlives every purge.
inline constexpr std::string_view kStationsFile = "NWSStations.xml";

class TCustomWxService : public base::TComponent {
public:
  explicit TCustomWxService(base::TComponent* AOwner);
  ~TCustomWxService() override;

  // Creates a provider and binds it to its settings: construct, then SetIniFile, so the
  // provider's own operations are in place when the settings are first read.
  template <class T>
  static T* CreateService(base::TComponent* AOwner, uint8_t ServiceID, base::TMemIniFile* IniFile) {
    T* service = base::MakeOwned<T>(AOwner);
    service->FServiceID = ServiceID;
    service->SetIniFile(IniFile);
    return service;
  }
  template <class T>
  static std::unique_ptr<T> CreateUnownedService(uint8_t ServiceID, base::TMemIniFile* IniFile) {
    auto service = base::MakeUnowned<T>();
    service->FServiceID = ServiceID;
    service->SetIniFile(IniFile);
    return service;
  }

  // --- settings file ---
  virtual std::string GetIniFileName() const;
  virtual void SetIniFile(base::TMemIniFile* IniFile);
  base::TMemIniFile* IniFile() const { return FIniFile; }
  virtual std::string GetSectionName() const;
  virtual void RegisterService();
  virtual void SaveSettings();
  virtual void LoadSettings();

  // --- settings (every getter re-reads its key) ---
  uint8_t ServiceID() const { return FServiceID; }
  std::string GetName();
  std::string GetHttpBase();
  int32_t GetPort();
  std::string GetXML();
  std::string GetHTML();
  std::string GetSeek();
  std::string GetLocation();
  std::string GetLatitude();
  std::string GetLongitude();
  std::string GetLanguage();
  std::string GetStateCode();
  std::string GetCountyCode();
  std::string GetCityName();
  virtual int32_t GetRadar();
  int32_t GetNumDays();
  uint8_t GetScale();
  uint8_t GetSpeed();
  bool GetPeriods12();
  // The bounds of every download and post: [Wx] MaxDownloadMB (default 16) and [Wx]
  // DownloadTimeout in seconds for the whole transfer (default 120). A value below 1 takes the
  // default, so a slip in the file never lifts the bound.
  int64_t GetMaxDownloadBytes() const;
  int32_t GetDownloadDeadlineMs() const;

  void SetName(const std::string& Value) override;
  // False when the settings file refused the value as it stands (a line break in it): the
  // value was stored without the breaks and the caller may tell the user.
  bool SetLocation(const std::string& Value);
  bool SetLatitude(const std::string& Value);
  bool SetLongitude(const std::string& Value);
  bool SetLanguage(const std::string& Value);
  bool SetStateCode(const std::string& Value);
  bool SetCountyCode(const std::string& Value);
  bool SetCityName(const std::string& Value);
  virtual void SetRadar(int32_t Value);
  virtual void SetScale(uint8_t Value);
  virtual void SetSpeed(uint8_t Value);
  void SetDescription(const std::string& Value) { FDescription = Value; }
  const std::string& Description() const { return FDescription; }
  void SetKeepFiles(bool Value);
  bool KeepFiles() const { return FKeepFiles; }
  void SetAvailable(bool Value);
  bool Available() const { return FAvailable; }
  virtual void SetAuxFlag(bool Value) { FAuxFlag = Value; }
  bool Online() const { return FOnline; }

  // --- unit helpers ---
  // With [Wx] Speed set, a number in miles becomes whole kilometres (x 1.60944, halves to even);
  // text that is not a number ("NA") comes back unchanged.
  std::string ConvertSpeed(const std::string& Text);
  // "40.26.15N" -> "40.26", "77.8600W" -> "-77.8600".
  static std::string NormalizeCoordinate(std::string Text);

  // --- the model ---
  TForecasts* Forecasts() const { return FForecasts.get(); }
  TAlerts* Alerts() const { return FAlerts.get(); }

  // --- event firing ---
  virtual void DoKeepFilesChange();
  virtual void DoAvailableChange();
  virtual void DoRefreshRequest();
  virtual void LanguageChanged(const std::string& Language);
  virtual void LogSuccess(const std::string& Text);
  virtual void LogFailure(const std::string& Text);
  // The last failed request's reason as the user reads it when the server answered (an error
  // answer, an answer over its limit); "" when no answer came. Read it in the failure event.
  const std::string& LastServerFailure() const { return FLastServerFailure; }
  virtual void DoChange();
  virtual void DoCurrentUpdate();
  virtual void DoForecastUpdate();
  virtual void DoAlertsUpdate();
  virtual void DoSearchDone(int Count);
  virtual void DoLocationRequired(TObject* Sender);

  // --- events ---
  TNotifyEvent OnRefreshRequest;
  TNotifyEvent OnLocationRequired;
  TLogEvent OnConnectSuccess;
  TLogEvent OnConnectFailure;
  TRedirectEvent OnRedirect;
  TWorkBeginEvent OnWorkBegin;
  TWorkEvent OnWork;
  TWorkEndEvent OnWorkEnd;
  TNotifyEvent OnChange;
  TNotifyEvent OnCurrentUpdate;
  TNotifyEvent OnForecastUpdate;
  TNotifyEvent OnAlertsUpdate;
  TNotifyEvent OnKeepFilesChange;
  TNotifyEvent OnAvailableChange;
  TLanguageEvent OnLanguageChange;
  TSearchDoneEvent OnSearchDone;

  // --- network, cache and images (wx_service_net.cpp, wx_service_images.cpp) ---
  // Every request goes through this transport; the default one unless a test or program sets
  // another.
  void SetTransport(std::shared_ptr<base::IHttpTransport> Transport) { FTransport = std::move(Transport); }
  base::IHttpTransport& Transport();
  virtual bool CheckHost(const std::string& URL);
  virtual bool CheckOnline();
  int64_t GetContentLength(const std::string& URL);
  virtual bool URLExists(const std::string& URL);
  // Path, when given, receives the file written (data folder, Folder and the file's safe name).
  bool DownloadToCache(const std::string& URL, const std::string& Folder, const std::string& FileName,
                       std::string* Path = nullptr);
  // The answer's lines. A positive MaxLines refuses (a failed download, logged) an answer of more
  // lines than that before they are made: each line costs the list far more than its bytes, so
  // megabytes of line breaks would make gigabytes of list.
  bool DownloadToList(const std::string& URL, const std::string& FileName, base::TStringList* List,
                      size_t MaxLines = 0);
  // The answer's bytes for a provider that reads a document at once and deletes its cache file
  // unless Keep (KeepFiles, or a file that always stays): with Keep, DownloadToCache into the
  // cache folder as FileName and the file's bytes; without it the same request, checks, limits
  // and log, with the answer kept in memory and no file written (one that would be deleted at
  // once is not worth the disk). False for a failed request or an empty answer.
  bool FetchDocument(const std::string& URL, const std::string& FileName, bool Keep, std::string& Bytes);
  // Posts List's lines as form fields and puts the answer's lines in their place; a positive
  // MaxLines refuses an answer of more lines, as DownloadToList does.
  bool PostForm(const std::string& URL, base::TStringList* List, size_t MaxLines = 0);
  bool LoadImage(const std::string& URL, const std::string& FileName, TWxPicture* Picture);
  virtual std::string GetCacheFolder();
  std::string GetDataFolder();
  virtual std::string GetProgramFolder();
  // Empties the cache folder, except the station list (kStationsFile), which is fetched once.
  virtual void PurgeCache();
  // The status text of the last HEAD request.
  const base::TStringList& ResponseText() const { return FResponseText; }
  const std::string& IconFile() const { return FIconFile; }
  const std::string& IconURL() const { return FIconURL; }

  // --- location search results (wx_service_ops.cpp) ---
  virtual void SearchLocations(const std::string& Query);
  void AddLocation(const std::string& Name, const std::string& ID);
  // Searches again for CityName when the two lists have come apart.
  base::TStringList* LocationIDs();
  base::TStringList* LocationNames() const { return FLocationNames.get(); }

  // --- the overridable operations, in their fixed order (wx_service_ops.cpp) ---
  virtual std::string GetLocationCaption();
  virtual TWxPicture* GetConditionIcon();
  virtual TWxPicture* GetLogo();
  virtual TWxPicture* GetRadarThumbnail();
  virtual void SetRadarThumbnail(const TWxPicture* Picture);
  virtual int32_t GetTemperature();
  virtual int32_t GetFeelsLike();
  virtual int32_t GetHumidity();
  virtual std::string GetDewPoint();
  virtual std::string GetPressure();
  virtual std::string GetPrecipitation();
  virtual std::string GetWindSpeed();
  virtual int32_t GetWindDirection();
  virtual std::string GetWindGust();
  virtual std::string GetSunrise();
  virtual std::string GetSunset();
  virtual std::string GetMoonPhase();
  virtual std::string GetConditions();
  virtual std::string GetVisibility();
  virtual std::string GetApparentText();
  virtual std::string GetWindText();
  virtual std::string GetObservationTime();
  virtual std::string GetForecastTime();
  virtual int32_t GetMaxDays();
  virtual std::string GetWebPageURL();
  virtual std::string GetForecastPageURL();
  virtual std::string GetHistoryURL();
  virtual void LoadForecasts();
  virtual void LoadAlerts();
  virtual bool CheckLanguage(std::string& Language);
  virtual void GetLocationInfo(const std::string& Query, TWxLocationRec& Location);
  virtual void GetLocationItem(int Index, TWxLocationRec& Location);
  virtual void HTTPRedirect(TObject* Sender, std::string& Dest, int& NumRedirect, bool& Handled, std::string& Method);
  virtual void UpdateCurrent();
  virtual void UpdateForecast();
  virtual void UpdateAlerts();
  // The last UpdateCurrent asked the service for nothing because the readings held are as fresh
  // as it gives them: they did not go out of date, and nothing failed.
  virtual bool CurrentUpToDate() const { return false; }

protected:
  // The getter rule: with a settings file and the service's section, the key (default for a
  // missing key) replaces the field; otherwise the field stays.
  std::string ReadServiceString(const char* Key, std::string& Field);
  int32_t ReadServiceInteger(const char* Key, int32_t Default, int32_t& Field);
  // The setter rule: store a changed value, write it through, report the change; false when the
  // settings file refused the value as it stands.
  bool WriteServiceString(const char* Key, std::string& Field, const std::string& Value);

  uint8_t FServiceID = 0;
  std::string FName;
  std::string FDescription;
  std::string FHttpBase;
  int32_t FPort = 80;
  std::string FXML;
  std::string FHTML;
  std::string FSeek;
  bool FOnline = false;
  std::string FLocation;
  std::string FLatitude;
  std::string FLongitude;
  std::string FLanguage = "ENU";
  std::string FStateCode;
  std::string FCountyCode;
  std::string FCityName;
  base::TMemIniFile* FIniFile = nullptr;  // borrowed from the main window
  int32_t FNumDays = 0;
  bool FPeriods12 = false;
  bool FAuxFlag = false;
  uint8_t FScale = 0;
  uint8_t FSpeed = 0;
  int32_t FRadar = 0;
  std::unique_ptr<TForecasts> FForecasts;
  std::unique_ptr<TAlerts> FAlerts;  // made and replaced by the provider's alert loading
  bool FKeepFiles = false;
  bool FAvailable = false;
  std::string FIconFile;
  std::string FIconURL;
  std::unique_ptr<base::TStringList> FLocationIDs;
  std::unique_ptr<base::TStringList> FLocationNames;
  base::TStringList FResponseText;
  std::unique_ptr<TWxPicture> FConditionIcon;  // made by the provider
  std::unique_ptr<TWxPicture> FLogo;           // made by the provider
  std::unique_ptr<TWxPicture> FRadarThumbnail;
  std::shared_ptr<base::IHttpTransport> FTransport;

private:
  friend class TRequestDeadlineScope;
  // Set while a TRequestDeadlineScope is in force.
  base::THttpDeadline FRequestDeadline;
  std::string FLastServerFailure;
  // The two download bounds as the settings file gave them at its version Version (0: not read);
  // every request asks for them, and they change only with the file.
  struct TDownloadBounds {
    uint64_t Version = 0;
    int64_t MaxBytes = 0;
    int32_t DeadlineMs = 0;
  };
  mutable TDownloadBounds FDownloadBounds;
  const TDownloadBounds& DownloadBounds() const;

  // The request conventions of downloads and posts: the suite's user agent, up to 8 redirects,
  // a 9 s connect and a 60 s receive time-out, the size limit and the whole-transfer deadline.
  base::HttpRequest NetRequest(base::THttpMethod Method, const std::string& URL) const;
  // Sends a request whose answer goes to Store, which stops taking it beyond the size limit
  // whatever the transport does; an answer cut there fails with the limit's message.
  base::HttpResponse SendLimited(const base::HttpRequest& Request, const base::HttpBodySink& Store);
  base::HttpWorkEvents WorkEvents();
  // Logs the outcome ("URL : status text") and says whether it counts as success.
  bool LogResult(const std::string& URL, const base::HttpResponse& Response);
};

// One deadline (base::THttpDeadline) for the service's requests of a sequence the user waits for as
// one action. A scope inside another keeps the earlier deadline.
class TRequestDeadlineScope : public base::THttpDeadlineScope {
public:
  // The transfer deadline ([Wx] DownloadTimeout) from now.
  explicit TRequestDeadlineScope(TCustomWxService& Service)
      : TRequestDeadlineScope(Service, Service.GetDownloadDeadlineMs()) {}
  TRequestDeadlineScope(TCustomWxService& Service, int32_t Milliseconds)
      : THttpDeadlineScope(Service.FRequestDeadline, Milliseconds) {}
};

}  // namespace service
