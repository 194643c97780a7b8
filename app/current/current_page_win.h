#pragma once
// The current-conditions page: the conditions panel (thermometer, day panel, humidity dial,
// compass, moon and values) and the forecast panel (the day tiles and the worded-forecast inset).
// It holds the readings it shows with the provider they came from, the inset's place and the
// condition pictures' library while one is read. It talks to the window only through
// TCurrentPageHost; its controls are the window's (their names are what the language files
// translate), created with the window as their owner.
#include <memory>
#include <string>

#include "app/current/shown_values.h"
#include "base/datetime.h"
#include "base/graphics/types.h"
#include "win/control.h"

namespace base {
class TMemIniFile;
class TStringList;
}  // namespace base
namespace service {
class TCustomWxService;
}
namespace win {
class TResourceModule;
}
class TWinControl;
class TnControl;
class TnLabel;
class TgLabel;
class TImage;
class TPicture;
class TTemperature;
class TImageGauge;
class TCompass;
class TnScrollBox;
class TScrollBar;
class TCustomImageList;
class TDayControl;

namespace app {

struct TWindowOptions;
struct TWxOptions;

// What the current-conditions page asks of the window that hosts it.
class TCurrentPageHost {
public:
  virtual ~TCurrentPageHost() = default;
  // The provider whose readings the page shows (null: none), and its number: each provider made
  // gets its own, so readings held for one are never shown for another.
  virtual service::TCustomWxService* Service() = 0;
  virtual unsigned ServiceSerial() = 0;
  // A call into the provider begins and ends: the provider is not freed while one runs.
  virtual void BeginServiceCall() = 0;
  virtual void EndServiceCall() = 0;
  virtual bool Closing() = 0;
  virtual const base::TStringList& Texts() = 0;
  virtual base::TMemIniFile* Settings() = 0;
  virtual const std::string& ProgramPath() = 0;
  virtual const TWindowOptions& WindowOptions() = 0;
  virtual const TWxOptions& WxOptions() = 0;
  // The window's colour, which the page's text colours are blended from.
  virtual TColor FormColor() = 0;
  // The glyphs (the pressure trend's) and the message pictures (the sixth is the forecast
  // balloon's icon).
  virtual TCustomImageList* GlyphPictures() = 0;
  virtual TCustomImageList* MessagePictures() = 0;

  // The refreshes the page's clicks ask for; the number of conditions refreshes begun so far.
  virtual void RefreshCurrent() = 0;
  virtual void RefreshForecast() = 0;
  virtual int CurrentRefreshes() = 0;
  // The provider and location whose readings are shown (empty: none).
  virtual std::string PlaceKey() = 0;

  // The rest of the window shows its part of the readings: the header's captions, the status
  // line's forecast time, the history button, the tray icon and the refresh sound.
  virtual void ShowHeaderCaptions() = 0;
  virtual void ShowForecastTime() = 0;
  virtual void EnableHistory(bool Enabled) = 0;
  virtual void UpdateTrayIcon() = 0;
  virtual void PlayRefreshSound() = 0;
  // The status line tells this page's time: it is the page shown. Title is the header's title,
  // which the line starts with.
  virtual bool StatusForCurrentPage() = 0;
  virtual std::string Title() = 0;
  virtual void ShowStatus(const std::string& Caption) = 0;
  // The clients' record: the wind's part, or nothing of the old place.
  virtual void StoreClientWind(const std::string& Speed, int Direction) = 0;
  virtual void ClearClientRecord() = 0;
};

// A call into the host's provider, for as long as the scope lasts.
class TServiceCallScope {
public:
  explicit TServiceCallScope(TCurrentPageHost& Host) : FHost(Host) { FHost.BeginServiceCall(); }
  ~TServiceCallScope() { FHost.EndServiceCall(); }
  TServiceCallScope(const TServiceCallScope&) = delete;
  TServiceCallScope& operator=(const TServiceCallScope&) = delete;

private:
  TCurrentPageHost& FHost;
};

// The current conditions shown, as the provider gave them, and the provider they came from.
struct TCurrentReadings {
  unsigned For = 0;
  std::string Latitude, Longitude, Description, LocationCaption;
  int Temperature = 0, FeelsLike = 0, WindDirection = 0;
  std::string WindSpeed, WindGust, Conditions, WindText, Visibility;
  bool Metric = false;
  std::string Sunrise, Sunset, MoonPhase, ObservationTime;
  base::TDateTime Received = 0;  // when they came
  bool Stale = false;            // a refresh since then brought nothing
};

class TCurrentPage {
public:
  explicit TCurrentPage(TCurrentPageHost& Host);
  TCurrentPage(const TCurrentPage&) = delete;
  TCurrentPage& operator=(const TCurrentPage&) = delete;
  // Clears the events it set on the controls the window still owns, and the balloon's hold on
  // the window's texts and pictures.
  ~TCurrentPage();

  // Makes the page's controls on Page, owned by Owner, in their tab order.
  void Create(TComponent* Owner, TWinControl* Page);
  // Form is the window's colour, Color1 and Color2 the panels' gradient.
  void ApplyColors(TColor Form, TColor Color1, TColor Color2);

  // The provider's current conditions came: they are held with their provider and shown.
  void CurrentUpdate();
  // The displays of the provider's readings; Fresh false shows the same readings again (after a
  // language change) without their sound and without fetching the condition picture again.
  void ShowCurrentReadings(bool Fresh);
  void ShowForecastReadings(bool Fresh);
  void ShowFeelsLike(int Temperature, int FeelsLike);
  void ShowWind(int Direction, const std::string& Speed, const std::string& Gust);
  void ShowCompassDirection(int Direction);
  void ShowHumidity(int Humidity, const std::string& DewPoint, const std::string& Pressure);
  void ShowMoonPhase();
  // Readings belong to a place: before the first display, and when the provider or its location
  // changed, the values read as not available until the new place's display.
  void ShowReadingsNotAvailable();
  // A conditions refresh brought no readings: the status line says since when the shown ones
  // were not updated.
  void ShowReadingsStale();
  // The page's status line: the observation time of the shown readings, or after a refresh that
  // brought none, since when they were not updated.
  std::string CurrentStatusCaption();
  // The readings held, whether they are shown, and the places (PlaceKey) the shown conditions and
  // forecast were received for: a dialog may move the provider before it is made again, and
  // readings shown again meanwhile (in another language) stay those of the place they came for.
  const TCurrentReadings& Readings() const { return FShownReadings; }
  bool ReadingsShown() const { return FReadingsShown; }
  const std::string& ShownPlace() const { return FShownPlace; }
  const std::string& ForecastPlace() const { return FForecastPlace; }
  // What the page shows, for the tray's notice and the clients' record.
  TShownValues ShownValues() const;

  // The inset: shown while a provider is available; emptied, as its detail belongs to the place
  // and provider it came for (also when the provider's place is no longer that one).
  void RefreshInset();
  void ClearInset();
  void ClearInsetOfOtherPlace();

  // The condition pictures' library (Services.dll), held only while pictures are read.
  void LoadIconLibrary();
  void FreeIconLibrary();
  bool IconLibraryLoaded() const { return FIconLibrary != nullptr; }
  std::string GetIconName(const std::string& Summary, const std::string& BaseName);
  void LoadIconPicture(const std::string& Summary, const std::string& FileName, TPicture* Picture);
  // The icon name of the last current conditions (for the clients' record).
  const std::string& CurrentIconName() const { return FCurrentIconName; }

  // The day tiles.
  TDayControl* GetTile(int Index);
  void FillForecastTile(TDayControl* Tile, int Index);
  void LayoutForecastTiles();
  void TrimTiles(int Count);
  // No forecast tiles: those shown belong to another place.
  void ClearForecastTiles();
  int TileCount() const;
  // The wheel over the tile box: 32 pixels along the tiles.
  void ScrollTiles(int WheelDelta);

  TnControl* nConditions = nullptr;
  TTemperature* Temperature = nullptr;
  TgLabel* Scale = nullptr;
  TnControl* glDay = nullptr;
  TImage* CurrentPic = nullptr;
  TgLabel* glTemperature = nullptr;
  TgLabel* glWeather = nullptr;
  TgLabel* glVisibility = nullptr;
  TgLabel* glHeatIndex = nullptr;
  TgLabel* glWind = nullptr;
  TgLabel* glSunRise = nullptr;
  TgLabel* glSunDown = nullptr;
  TImage* iSunRise = nullptr;
  TImage* iSunDown = nullptr;
  TImageGauge* HumidityGauge = nullptr;
  TCompass* Compass = nullptr;
  TImage* iMoon = nullptr;
  TgLabel* glMoonPhase = nullptr;
  TgLabel* glConstellation = nullptr;
  TgLabel* glHumidity = nullptr;
  TgLabel* glDewPoint = nullptr;
  TgLabel* glBarometer = nullptr;
  TImage* iPressure = nullptr;
  TgLabel* glPrecipAmount = nullptr;
  TgLabel* glWindSpeed = nullptr;
  TgLabel* glWindGust = nullptr;
  TgLabel* HumidityLabel = nullptr;
  TgLabel* DewPointLabel = nullptr;
  TgLabel* BarometerLabel = nullptr;
  TgLabel* PrecipLabel = nullptr;
  TgLabel* WindSpeedLabel = nullptr;
  TgLabel* WindGustLabel = nullptr;
  TgLabel* glForecast = nullptr;
  TnControl* nForecast = nullptr;
  TnScrollBox* nForecasts = nullptr;
  TnControl* nInset = nullptr;
  TgLabel* glDetail = nullptr;
  TImage* InsetImage = nullptr;
  TScrollBar* InsetScrollBar = nullptr;
  TnLabel* btnInset = nullptr;
  TImage* iDayEdge = nullptr;
  // The eight moon phases.
  TCustomImageList* MoonImages = nullptr;

private:
  // No temperature shown: the mercury and its marks rest at the foot of the scale (0 would read
  // as a temperature).
  void RestThermometer();
  void ShowConditionPicture();
  void ShowMoonPhase(const std::string& Phase);
  // Pictures not needed for the first paint are read on first use: the eight moon phases when
  // the first phase is shown.
  void LoadMoonImages();
  // The provider and place the inset's forecast would come for now.
  std::string InsetPlace();
  void InsetClick(TObject* Sender);
  void InsetTextResize();
  void ScaleClick(TObject* Sender);
  void SpeedClick(TObject* Sender);

  TCurrentPageHost& FHost;
  TCurrentReadings FShownReadings;
  bool FReadingsShown = false;
  std::string FShownPlace;
  std::string FForecastPlace;
  // The provider and place the inset's forecast came for ("" while it shows none).
  std::string FInsetPlace;
  bool FInsetScrollShown = false;
  std::unique_ptr<win::TResourceModule> FIconLibrary;
  std::string FCurrentIconName;
};

}  // namespace app
