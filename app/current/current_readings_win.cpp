// The current-conditions page's readings: what the provider's conditions event brought, held with
// the provider it came from and shown in the window's language, the "not available" and "not
// updated since" states, the inset's place and the condition pictures' library.
#include <optional>
#include <string>

#include "app/clients/client_record.h"
#include "app/current/current_page.h"
#include "app/current/current_page_win.h"
#include "app/current/day_control_win.h"
#include "app/language/language_texts.h"
#include "app/wx_form/wx_settings.h"
#include "base/datetime.h"
#include "base/files.h"
#include "base/strings.h"
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "controls/n_control.h"
#include "controls/n_scroll_box.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/resource_module.h"
#include "win/scroll_bar.h"

using service::TCustomWxService;

namespace {

// The picture of image Index of List, or none.
void ShowListImage(TImage* Target, TCustomImageList* List, int Index) {
  if (!Target || !List || Index < 0 || Index >= List->Count()) return;
  Target->Picture()->SetGraphic(List->Image(Index));
}

std::string CaptionOf(const TControl* Control) { return Control ? Control->Caption() : std::string(); }

}  // namespace

namespace app {

void TCurrentPage::CurrentUpdate() {
  TCustomWxService* s = FHost.Service();
  if (!s) return;
  // The provider lets its document go after this event: what is shown is kept with the provider
  // it came from, to be shown again in another language.
  TCurrentReadings& r = FShownReadings;
  r.For = FHost.ServiceSerial();
  r.Latitude = s->GetLatitude();
  r.Longitude = s->GetLongitude();
  r.Description = s->Description();
  r.LocationCaption = s->GetLocationCaption();
  r.Temperature = s->GetTemperature();
  r.FeelsLike = s->GetFeelsLike();
  r.WindDirection = s->GetWindDirection();
  r.WindSpeed = s->GetWindSpeed();
  r.WindGust = s->GetWindGust();
  r.Conditions = s->GetConditions();
  r.WindText = s->GetWindText();
  r.Visibility = s->GetVisibility();
  r.Metric = s->GetSpeed() != 0;
  r.Sunrise = s->GetSunrise();
  r.Sunset = s->GetSunset();
  r.MoonPhase = s->GetMoonPhase();
  r.ObservationTime = s->GetObservationTime();
  r.Received = base::Now();
  r.Stale = false;
  ShowCurrentReadings(true);
}

void TCurrentPage::ShowCurrentReadings(bool Fresh) {
  if (FHost.Closing() || !FHost.Service() || FShownReadings.For != FHost.ServiceSerial()) return;
  TServiceCallScope call(FHost);
  TCustomWxService* s = FHost.Service();
  const TCurrentReadings& r = FShownReadings;
  const base::TStringList& texts = FHost.Texts();
  // 1. Captions.
  FHost.ShowHeaderCaptions();

  // 2. The condition picture (kept when the same readings are only shown again).
  if (Fresh) ShowConditionPicture();

  // 3. - 10. The values.
  ShowFeelsLike(r.Temperature, r.FeelsLike);
  FHost.UpdateTrayIcon();
  if (Fresh && FHost.WindowOptions().CurrentSound) FHost.PlayRefreshSound();
  ShowWind(r.WindDirection, r.WindSpeed, r.WindGust);
  // The humidity values hold no language text, and the same pressure shown again would lose its
  // trend.
  if (Fresh) ShowHumidity(s->GetHumidity(), s->GetDewPoint(), s->GetPressure());
  glWeather->SetCaption(r.Conditions);
  glWind->SetCaption(r.WindText);
  glVisibility->SetCaption(VisibilityText(texts, r.Visibility, r.Metric));
  glSunRise->SetCaption(r.Sunrise);
  glSunDown->SetCaption(r.Sunset);
  ShowMoonPhase(r.MoonPhase);
  // The status bar tells the shown page's time: the observation's only on the current page (the
  // other pages' times come with their own refreshes).
  if (FHost.StatusForCurrentPage()) FHost.ShowStatus(CurrentStatusCaption());
  if (Fresh) FHost.EnableHistory(!s->GetHistoryURL().empty());
  FReadingsShown = true;
  if (Fresh) FShownPlace = FHost.PlaceKey();
}

void TCurrentPage::ShowConditionPicture() {
  TCustomWxService* s = FHost.Service();
  CurrentPic->Picture()->SetGraphic(nullptr);
  service::TWxPicture* icon = s->GetConditionIcon();
  if (FHost.WindowOptions().ServiceIcons && icon) {
    auto* picture = dynamic_cast<service::TWxPictureOf<TPicture>*>(icon);
    if (picture && picture->Picture().Graphic() && !picture->Picture().Graphic()->Empty()) {
      CurrentPic->Picture()->Assign(&picture->Picture());
    } else if (!s->IconURL().empty()) {
      try {
        service::TWxPictureOf<TPicture> fetched;
        if (s->LoadImage(s->IconURL(), s->IconFile(), &fetched)) CurrentPic->Picture()->Assign(&fetched.Picture());
      } catch (const std::exception&) {
        // The picture stays empty.
      }
    }
    FCurrentIconName = s->IconFile();
  } else if (icon) {
    LoadIconLibrary();
    const service::TForecasts* f = s->Forecasts();
    const std::string summary = f && f->Count() > 0 ? f->Items(0)->Detail : s->GetConditions();
    LoadIconPicture(summary, s->IconFile(), CurrentPic->Picture());
    FreeIconLibrary();
    FCurrentIconName = s->IconFile();
  } else {
    LoadIconLibrary();
    FCurrentIconName = "54.png";
    LoadIconPicture(s->GetConditions(), "54.png", CurrentPic->Picture());
    FreeIconLibrary();
  }
  if (icon) icon->Assign(nullptr);
}

std::string TCurrentPage::CurrentStatusCaption() {
  const TCurrentReadings& r = FShownReadings;
  // The observation shown for this provider, or none: a time the page's readings did not come
  // with is not shown.
  const bool held = FHost.Service() && r.For == FHost.ServiceSerial() && !r.ObservationTime.empty();
  // Readings a refresh could not update say since when they stand instead of their observation
  // time (the line has no room for both).
  if (held && r.Stale && r.Received != 0)
    return FHost.Title() + ": " +
           base::Format1(TextOr(FHost.Texts(), "NotUpdatedSince", "not updated since %s"),
                         base::FormatDateTime("h:nn AM/PM", r.Received));
  return FHost.Title() + ": " + (held ? r.ObservationTime : std::string(kNotAvailable));
}

void TCurrentPage::ShowReadingsStale() {
  // Only readings of the place shown can be out of date; "not available" says enough.
  if (!FReadingsShown || FShownReadings.For != FHost.ServiceSerial() || FShownPlace != FHost.PlaceKey()) return;
  FShownReadings.Stale = true;
  if (FHost.StatusForCurrentPage()) FHost.ShowStatus(CurrentStatusCaption());
}

void TCurrentPage::ShowReadingsNotAvailable() {
  FReadingsShown = false;
  FShownPlace.clear();
  // Nothing of the old place is shown again after a change of language either.
  FShownReadings = TCurrentReadings{};
  if (!glTemperature) return;
  const base::TStringList& texts = FHost.Texts();
  const std::string na(kNotAvailable);
  CurrentPic->Picture()->SetGraphic(nullptr);
  glTemperature->SetCaption(na);
  RestThermometer();
  glHeatIndex->SetCaption(TextOr(texts, "glFeelsLike", "Feels Like") + " " + na);
  glWeather->SetCaption(na);
  glWind->SetCaption(na);
  glVisibility->SetCaption(LanguageText(texts, "glVisibility", "Visibility") + ": " + na);
  glSunRise->SetCaption(na);
  glSunDown->SetCaption(na);
  HumidityGauge->SetValue(0);
  HumidityGauge->SetAlpha(0);
  glHumidity->SetCaption(na);
  glDewPoint->SetCaption(na);
  // The next reading has nothing to compare with: no trend.
  glBarometer->SetCaption(na);
  if (iPressure) iPressure->Picture()->SetGraphic(nullptr);
  glPrecipAmount->SetCaption(na);
  ShowCompassDirection(0);
  glWindSpeed->SetCaption(na);
  glWindGust->SetCaption("");
  if (FHost.StatusForCurrentPage()) FHost.ShowStatus(FHost.Title() + ": " + na);
  FHost.EnableHistory(false);
  // The clients hear nothing of the old place either.
  FHost.ClearClientRecord();
  // The old place's forecast goes with its conditions.
  ClearForecastTiles();
  FHost.UpdateTrayIcon();
}

void TCurrentPage::ClearForecastTiles() {
  FForecastPlace.clear();
  TrimTiles(0);
  LayoutForecastTiles();
}

void TCurrentPage::ShowFeelsLike(int Temp, int FeelsLike) {
  glTemperature->SetCaption(std::to_string(Temp) + "\xC2\xB0");
  Temperature->SetValue(Temp);
  Temperature->SetAlpha(Temp);
  Temperature->SetBeta(FeelsLike == 0 ? Temp : FeelsLike);
  glHeatIndex->SetCaption(FeelsLikeText(FHost.Texts(), Temp, FeelsLike));
}

void TCurrentPage::RestThermometer() {
  Temperature->SetValue(Temperature->Min());
  Temperature->SetAlpha(Temperature->Min());
  Temperature->SetBeta(Temperature->Min());
}

void TCurrentPage::ShowCompassDirection(int Direction) {
  // 0 is a calm (north reads 360) or no reading: the face without a needle, never a north wind.
  Compass->SetDegree(Direction);
  Compass->SetPointerSize(Direction == 0 ? 0 : TCompass::kPointerSize);
}

void TCurrentPage::ShowWind(int Direction, const std::string& Speed, const std::string& Gust) {
  const bool kph = FHost.Service() && FHost.Service()->GetSpeed() != 0;
  ShowCompassDirection(Direction);
  FHost.StoreClientWind(Speed.substr(0, 48), Direction);
  // Without a language the caption is the English text, as the page's built-in captions are.
  const base::TStringList& texts = FHost.Texts();
  const std::string label = texts.Count() == 0 ? std::string() : texts.Values("WindGustLabel");
  const TWindTexts t = WindTexts(label.empty() ? kBuiltInGustLabel : label, Speed, Gust, kph);
  glWindSpeed->SetCaption(t.Speed);
  WindGustLabel->SetCaption(t.GustLabel);
  glWindGust->SetCaption(t.Gust);
}

void TCurrentPage::ShowHumidity(int Humidity, const std::string& DewPoint, const std::string& Pressure) {
  HumidityGauge->SetValue(Humidity);
  HumidityGauge->SetAlpha(Humidity);
  glHumidity->SetCaption(std::to_string(Humidity) + "%");
  glDewPoint->SetCaption(DewPointText(DewPoint));
  const double before = ParsePressure(glBarometer->Caption());
  const double now = ParsePressure(Pressure);
  ShowListImage(iPressure, FHost.GlyphPictures(), PressureTrendGlyph(before, now, Pressure));
  glBarometer->SetCaption(PressureCaption(now));
  iPressure->SetLeft(glBarometer->Left() + glBarometer->Width() + 4);
  glPrecipAmount->SetCaption(FHost.Service() ? FHost.Service()->GetPrecipitation() : std::string());
}

void TCurrentPage::ShowMoonPhase() {
  if (FHost.Service()) ShowMoonPhase(FHost.Service()->GetMoonPhase());
}

void TCurrentPage::ShowMoonPhase(const std::string& phase) {
  if (phase.empty()) return;
  const std::optional<TMoonRule> rule = MoonPhaseRule(phase);
  if (!rule) {
    glMoonPhase->SetCaption(phase);
    return;
  }
  glMoonPhase->SetCaption(LanguageText(FHost.Texts(), rule->Key, rule->Default));
  LoadMoonImages();
  ShowListImage(iMoon, MoonImages, rule->Image);
}

TShownValues TCurrentPage::ShownValues() const {
  TShownValues v;
  v.Temperature = CaptionOf(glTemperature);
  v.Scale = CaptionOf(Scale);
  v.Weather = CaptionOf(glWeather);
  v.HeatIndex = CaptionOf(glHeatIndex);
  v.Visibility = CaptionOf(glVisibility);
  v.Wind = CaptionOf(glWind);
  v.HumidityLabel = CaptionOf(HumidityLabel);
  v.Humidity = CaptionOf(glHumidity);
  v.BarometerLabel = CaptionOf(BarometerLabel);
  v.Barometer = CaptionOf(glBarometer);
  v.SunRise = CaptionOf(glSunRise);
  v.SunDown = CaptionOf(glSunDown);
  v.Detail = CaptionOf(glDetail);
  for (int i = 0; nForecasts && i < nForecasts->ControlCount(); ++i) {
    TShownTile tile;
    if (auto* day = dynamic_cast<TDayControl*>(nForecasts->Controls(i))) {
      tile.Period = CaptionOf(day->OfWeek());
      tile.High = CaptionOf(day->HighLabel());
      tile.Low = CaptionOf(day->LowLabel());
      tile.HighShown = day->HighLabel() && day->HighLabel()->Visible();
      tile.LowShown = day->LowLabel() && day->LowLabel()->Visible();
    }
    v.Tiles.push_back(std::move(tile));
  }
  return v;
}

// --- the inset ---

void TCurrentPage::RefreshInset() {
  if (!nInset) return;
  // Shown again once a provider is back.
  nInset->SetVisible(FHost.Service() && FHost.Service()->Available());
}

std::string TCurrentPage::InsetPlace() {
  TCustomWxService* s = FHost.Service();
  if (!s) return {};
  return s->GetSectionName() + "|" + s->GetName() + "|" + s->GetLocation() + "|" + s->GetLatitude() + "|" +
         s->GetLongitude();
}

void TCurrentPage::ClearInset() {
  FInsetPlace.clear();
  if (InsetImage) InsetImage->Picture()->SetGraphic(nullptr);
  if (!glDetail) return;
  if (InsetScrollBar) InsetScrollBar->SetPosition(0);
  glDetail->SetCaption(LanguageText(FHost.Texts(), "glDetail", ""));
  InsetTextResize();
}

void TCurrentPage::ClearInsetOfOtherPlace() {
  if (InsetPlace() != FInsetPlace) ClearInset();
}

// --- condition pictures ---

void TCurrentPage::LoadIconLibrary() {
  if (FIconLibrary) return;
  const std::string path = FHost.ProgramPath() + "Services.dll";
  if (!base::FileExists(path)) return;
  try {
    auto library = std::make_unique<win::TResourceModule>(path);
    if (library->Loaded()) FIconLibrary = std::move(library);
  } catch (const std::exception&) {
    // Without the library the pictures stay empty.
  }
}

void TCurrentPage::FreeIconLibrary() { FIconLibrary.reset(); }

std::string TCurrentPage::GetIconName(const std::string& Summary, const std::string& BaseName) {
  return app::GetIconName(DataModule ? &DataModule->ConditionSet : nullptr, Summary, BaseName);
}

void TCurrentPage::LoadIconPicture(const std::string& Summary, const std::string& FileName, TPicture* Picture) {
  if (!FIconLibrary || !Picture) return;
  try {
    const std::string name = GetIconName(Summary, IconBaseName(FileName));
    if (std::optional<std::string> bytes = FIconLibrary->RCData(name)) {
      auto png = std::make_unique<TPngImage>();
      png->LoadFromStream(*bytes);
      Picture->SetGraphic(std::move(png));
    }
  } catch (const std::exception&) {
    // A broken picture leaves the old one.
  }
}

}  // namespace app
