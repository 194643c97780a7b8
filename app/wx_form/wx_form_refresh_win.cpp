// The main window's refreshes: the timer ticks, the forecast schedule, the connection indicator,
// and the current-conditions display that reads the provider into the page.
#include <cmath>

#include "app/clients/client_data_service_win.h"
#include "app/clients/client_record.h"
#include "app/current/current_page.h"
#include "app/language/language_texts.h"
#include "app/setup/setup_model.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/common/page_navigator_win.h"
#include "base/datetime.h"
#include "base/event_sounds.h"
#include "base/files.h"
#include "base/flag_scope.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/resource_module.h"
#include "win/scroll_bar.h"
#include "win/timer.h"

using service::TCustomWxService;

namespace {

std::string Format1(std::string_view Pattern, std::string_view Value) { return base::ReplaceAll(Pattern, "%s", Value); }

// The picture of image Index of List, or none.
void ShowListImage(TImage* Target, TCustomImageList* List, int Index) {
  if (!Target || !List || Index < 0 || Index >= List->Count()) return;
  Target->Picture()->SetGraphic(List->Image(Index));
}

}  // namespace

// --- timer ticks ---

void TWxForm::CurrentTimerTick(TObject*) { RefreshCurrent(); }
void TWxForm::ForecastTimerTick(TObject*) { RefreshForecast(); }

// Each refresh's flag is cleared before its busy work ends: EndBusy handles what is queued, and a
// refresh queued while this one ran (a setup dialog opened from inside it asks for one) must find
// the way free.
void TWxForm::RefreshCurrent() {
  if (FRefreshingCurrent || FClosing || Application().Terminated()) return;
  ++FCurrentRefreshes;
  {
    base::TFlagScope running(FRefreshingCurrent);
    BeginBusy();
    try {
      const int displays = FCurrentDisplays;
      if (FService && UpdateConnectionState()) {
        TServiceCall call(*this);
        if (FService) FService->UpdateCurrent();
      }
      if (FCurrentDisplays == displays) ShowReadingsStale();
      DailyUpdateCheck();
    } catch (...) {
      SetBusy(false);
      throw;
    }
  }
  EndBusy();
}

void TWxForm::RefreshForecast() {
  if (FRefreshingForecast || FClosing || Application().Terminated()) return;
  // The first forecast refresh ends the start-up splash whatever it brings: a forecast, a failure,
  // an offline host or no provider at all.
  struct TSplashEnd {
    TWxForm* Form;
    ~TSplashEnd() { Form->EndSplash(); }
  } splashEnd{this};
  if (!FService) return;
  {
    base::TFlagScope running(FRefreshingForecast);
    BeginBusy();
    try {
      ScheduleForecastTimer(15);
      Application().ProcessMessages();
      // Hidden in the tray the forecast is fetched only when the tray tip shows it.
      const bool shown = HandleAllocated() && IsWindowVisible(Handle());
      if (FService && !FClosing && (shown || !FSettings || FSettings->ReadBool("Options", "trForecast", true))) {
        TServiceCall call(*this);
        // The host is asked first: after an outage the provider stays offline, and its downloads
        // fail, until a probe finds the host again. The update runs either way, so a provider
        // without a location still asks for one.
        UpdateConnectionState();
        if (FService && !FClosing) FService->UpdateForecast();
      }
    } catch (...) {
      SetBusy(false);
      throw;
    }
  }
  EndBusy();
}

void TWxForm::EndSplash() {
  if (FSplashDone || FClosing) return;
  FSplashDone = true;
  PostMessageW(Handle(), WM_WX_CLOSESPLASH, 0, 0);
}

void TWxForm::ScheduleForecastTimer(int ExtraMinutes) {
  if (!ForecastTimer) return;
  ForecastTimer->SetInterval(
      static_cast<unsigned>(app::NextForecastIntervalMs(FWxOptions.ForecastIntervalMs, ExtraMinutes)));
}

void TWxForm::RefreshInset() {
  if (!nInset) return;
  // Shown again once a provider is back.
  nInset->SetVisible(FService && FService->Available());
}

std::string TWxForm::InsetPlace() {
  if (!FService) return {};
  return FService->GetSectionName() + "|" + FService->GetName() + "|" + FService->GetLocation() + "|" +
         FService->GetLatitude() + "|" + FService->GetLongitude();
}

void TWxForm::ClearInset() {
  FInsetPlace.clear();
  if (InsetImage) InsetImage->Picture()->SetGraphic(nullptr);
  if (!glDetail) return;
  if (InsetScrollBar) InsetScrollBar->SetPosition(0);
  glDetail->SetCaption(app::LanguageText(FTexts, "glDetail", ""));
  InsetTextResize();
}

bool TWxForm::UpdateConnectionState() {
  if (!FService) return false;
  bool online = false;
  {
    TServiceCall call(*this);
    online = FService->CheckOnline();
  }
  if (iConnected) iConnected->Font()->SetColor(online ? TColor(0x008000) : clRed);
  ShowConnectionGlyph(online);
  return online;
}

void TWxForm::Wait(int Milliseconds) {
  if (FClosing || Application().Terminated() || Milliseconds <= 0) {
    Application().ProcessMessages();
    return;
  }
  const DWORD start = GetTickCount();
  try {
    while (!Application().Terminated() && GetTickCount() - start < static_cast<DWORD>(Milliseconds)) {
      Application().ProcessMessages();
      Sleep(5);
    }
  } catch (...) {
    // A failing message ends the wait; the handler already reported it.
  }
}

// --- the current-conditions display ---

void TWxForm::ServiceCurrentUpdate(TObject*) {
  if (FClosing || !FService) return;
  TServiceCall call(*this);
  TCustomWxService* s = FService;
  ++FCurrentDisplays;
  // The provider lets its document go after this event: what is shown is kept with the provider
  // it came from, to be shown again in another language.
  TCurrentReadings& r = FShownReadings;
  r.For = FServiceSerial;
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

void TWxForm::ShowHeaderCaptions() {
  if (!FService) return;
  TCustomWxService* s = FService;
  const bool held = FShownReadings.For == FServiceSerial;
  const bool fewTexts = FTexts.Count() < 11;
  auto pattern = [&](const char* Key, const char* Default) {
    return fewTexts ? std::string(Default) : app::TextOr(FTexts, Key, Default);
  };
  glLatitude->SetCaption(Format1(pattern("glLatitude", "Latitude: %s"), s->GetLatitude()));
  glLongitude->SetCaption(Format1(pattern("glLongitude", "Longitude: %s"), s->GetLongitude()));
  glService->SetCaption(Format1(pattern("glService", "From %s"), s->Description()));
  glLocation->SetCaption(
      Format1(pattern("glLocation", "For %s"), held ? FShownReadings.LocationCaption : s->GetLocationCaption()));
}

void TWxForm::ShowCurrentReadings(bool Fresh) {
  if (FClosing || !FService || FShownReadings.For != FServiceSerial) return;
  TServiceCall call(*this);
  TCustomWxService* s = FService;
  const TCurrentReadings& r = FShownReadings;
  // 1. Captions.
  ShowHeaderCaptions();

  // 2. The condition picture (kept when the same readings are only shown again).
  if (Fresh) ShowConditionPicture();

  // 3. - 10. The values.
  ShowFeelsLike(r.Temperature, r.FeelsLike);
  if (FTray) FTray->UpdateTrayIcon();
  if (Fresh && FWindowOptions.CurrentSound) PlayRefreshSound();
  ShowWind(r.WindDirection, r.WindSpeed, r.WindGust);
  // The humidity values hold no language text, and the same pressure shown again would lose its
  // trend.
  if (Fresh) ShowHumidity(s->GetHumidity(), s->GetDewPoint(), s->GetPressure());
  glWeather->SetCaption(r.Conditions);
  glWind->SetCaption(r.WindText);
  glVisibility->SetCaption(app::VisibilityText(FTexts, r.Visibility, r.Metric));
  glSunRise->SetCaption(r.Sunrise);
  glSunDown->SetCaption(r.Sunset);
  ShowMoonPhase(r.MoonPhase);
  // The status bar tells the shown page's time: the observation's only on the current page (the
  // other pages' times come with their own refreshes).
  if (FPages->ShownPage() == app::TPage::Current) glCurrentTime->SetCaption(CurrentStatusCaption());
  if (Fresh && iBtnHistory) iBtnHistory->SetEnabled(!s->GetHistoryURL().empty());
  FReadingsShown = true;
  if (Fresh) FShownPlace = PlaceKey();
}

void TWxForm::ShowConditionPicture() {
  TCustomWxService* s = FService;
  CurrentPic->Picture()->SetGraphic(nullptr);
  service::TWxPicture* icon = s->GetConditionIcon();
  if (FWindowOptions.ServiceIcons && icon) {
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

std::string TWxForm::CurrentStatusCaption() {
  const TCurrentReadings& r = FShownReadings;
  // The observation shown for this provider, or none: a time the page's readings did not come
  // with is not shown.
  const bool held = FService && r.For == FServiceSerial && !r.ObservationTime.empty();
  // Readings a refresh could not update say since when they stand instead of their observation
  // time (the line has no room for both).
  if (held && r.Stale && r.Received != 0)
    return glTitle->Caption() + ": " +
           Format1(app::TextOr(FTexts, "NotUpdatedSince", "not updated since %s"),
                   base::FormatDateTime("h:nn AM/PM", r.Received));
  return glTitle->Caption() + ": " + (held ? r.ObservationTime : std::string(app::kNotAvailable));
}

void TWxForm::ShowReadingsStale() {
  // Only readings of the place shown can be out of date; "not available" says enough.
  if (!FReadingsShown || FShownReadings.For != FServiceSerial || FShownPlace != PlaceKey()) return;
  FShownReadings.Stale = true;
  if (FPages->ShownPage() == app::TPage::Current && glCurrentTime && glTitle)
    glCurrentTime->SetCaption(CurrentStatusCaption());
}

std::string TWxForm::PlaceKey() {
  if (!FService) return {};
  TServiceCall call(*this);
  return FService->GetSectionName() + "\n" + FService->GetLocation() + "\n" + FService->GetLatitude() + "\n" +
         FService->GetLongitude();
}

void TWxForm::ShowReadingsNotAvailable() {
  FReadingsShown = false;
  FShownPlace.clear();
  // Nothing of the old place is shown again after a change of language either.
  FShownReadings = TCurrentReadings{};
  if (!glTemperature) return;
  const std::string na(app::kNotAvailable);
  CurrentPic->Picture()->SetGraphic(nullptr);
  glTemperature->SetCaption(na);
  Temperature->SetValue(0);
  Temperature->SetAlpha(0);
  Temperature->SetBeta(0);
  glHeatIndex->SetCaption(app::TextOr(FTexts, "glFeelsLike", "Feels Like") + " " + na);
  glWeather->SetCaption(na);
  glWind->SetCaption(na);
  glVisibility->SetCaption(app::LanguageText(FTexts, "glVisibility", "Visibility") + ": " + na);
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
  if (glCurrentTime && glTitle && FPages->ShownPage() == app::TPage::Current)
    glCurrentTime->SetCaption(glTitle->Caption() + ": " + na);
  if (iBtnHistory) iBtnHistory->SetEnabled(false);
  // The clients hear nothing of the old place either.
  if (FClientService) FClientService->Record() = service::GadgetDataRecord{};
  // The old place's forecast goes with its conditions.
  ClearForecastTiles();
  if (FTray) FTray->UpdateTrayIcon();
}

void TWxForm::ClearForecastTiles() {
  FForecastPlace.clear();
  TrimTiles(0);
  LayoutForecastTiles();
}

void TWxForm::ShowFeelsLike(int Temp, int FeelsLike) {
  glTemperature->SetCaption(std::to_string(Temp) + "\xC2\xB0");
  Temperature->SetValue(Temp);
  Temperature->SetAlpha(Temp);
  Temperature->SetBeta(FeelsLike == 0 ? Temp : FeelsLike);
  glHeatIndex->SetCaption(app::FeelsLikeText(FTexts, Temp, FeelsLike));
}

void TWxForm::ShowCompassDirection(int Direction) {
  // 0 is a calm (north reads 360) or no reading: the face without a needle, never a north wind.
  Compass->SetDegree(Direction);
  Compass->SetPointerSize(Direction == 0 ? 0 : TCompass::kPointerSize);
}

void TWxForm::ShowWind(int Direction, const std::string& Speed, const std::string& Gust) {
  const bool kph = FService && FService->GetSpeed() != 0;
  ShowCompassDirection(Direction);
  FCurrentWindSpeed = Speed.substr(0, 48);
  FCurrentWindDirection = Direction;
  if (FClientService) StoreClientWind(FCurrentWindSpeed, Direction);
  // Without a language the caption is the English text, as the page's built-in captions are.
  const std::string label = FTexts.Count() == 0 ? std::string() : FTexts.Values("WindGustLabel");
  const app::TWindTexts t = app::WindTexts(label.empty() ? app::kBuiltInGustLabel : label, Speed, Gust, kph);
  glWindSpeed->SetCaption(t.Speed);
  WindGustLabel->SetCaption(t.GustLabel);
  glWindGust->SetCaption(t.Gust);
}

void TWxForm::ShowHumidity(int Humidity, const std::string& DewPoint, const std::string& Pressure) {
  HumidityGauge->SetValue(Humidity);
  HumidityGauge->SetAlpha(Humidity);
  glHumidity->SetCaption(std::to_string(Humidity) + "%");
  glDewPoint->SetCaption(app::DewPointText(DewPoint));
  const double before = app::ParsePressure(glBarometer->Caption());
  const double now = app::ParsePressure(Pressure);
  ShowListImage(iPressure, GlyphImages, app::PressureTrendGlyph(before, now, Pressure));
  glBarometer->SetCaption(app::PressureCaption(now));
  iPressure->SetLeft(glBarometer->Left() + glBarometer->Width() + 4);
  glPrecipAmount->SetCaption(FService ? FService->GetPrecipitation() : std::string());
}

void TWxForm::ShowMoonPhase() {
  if (FService) ShowMoonPhase(FService->GetMoonPhase());
}

void TWxForm::ShowMoonPhase(const std::string& phase) {
  if (phase.empty()) return;
  const std::optional<app::TMoonRule> rule = app::MoonPhaseRule(phase);
  if (!rule) {
    glMoonPhase->SetCaption(phase);
    return;
  }
  glMoonPhase->SetCaption(app::LanguageText(FTexts, rule->Key, rule->Default));
  LoadMoonImages();
  ShowListImage(iMoon, MoonImages, rule->Image);
}

// --- condition icons ---

void TWxForm::LoadIconLibrary() {
  if (FIconLibrary) return;
  const std::string path = FProgramPath + "Services.dll";
  if (!base::FileExists(path)) return;
  try {
    auto library = std::make_unique<win::TResourceModule>(path);
    if (library->Loaded()) FIconLibrary = std::move(library);
  } catch (const std::exception&) {
    // Without the library the pictures stay empty.
  }
}

void TWxForm::FreeIconLibrary() { FIconLibrary.reset(); }

std::string TWxForm::GetIconName(const std::string& Summary, const std::string& BaseName) {
  return app::GetIconName(DataModule ? &DataModule->ConditionSet : nullptr, Summary, BaseName);
}

void TWxForm::LoadIconPicture(const std::string& Summary, const std::string& FileName, TPicture* Picture) {
  if (!FIconLibrary || !Picture) return;
  try {
    const std::string name = GetIconName(Summary, app::IconBaseName(FileName));
    if (std::optional<std::string> bytes = FIconLibrary->RCData(name)) {
      auto png = std::make_unique<TPngImage>();
      png->LoadFromStream(*bytes);
      Picture->SetGraphic(std::move(png));
    }
  } catch (const std::exception&) {
    // A broken picture leaves the old one.
  }
}

void TWxForm::PlayRefreshSound() {
  if (FAdvisories && FAdvisories->Displaying()) return;
  const std::optional<app::TRefreshSound> sound = app::RefreshSoundOf(
      FSettings ? FSettings->ReadString("Options", "NotifySound", "Connect") : "Connect", FProgramPath);
  if (!sound) return;
  // An alias goes through the program's player as a file does: the player plays both, and a
  // muted or swapped player must hear every sound.
  if (sound->Alias)
    base::PlaySoundFile(sound->Name);
  else
    PlayChosenSound(sound->Name);
}

void TWxForm::PlayChosenSound(const std::string& File) {
  if (app::SoundFilePlayable(File)) {
    base::PlaySoundFile(File);
    return;
  }
  // Said once: the next refresh or advisory would ask again, and the answer stays the same until
  // the user picks another sound in the setup dialog.
  if (FClosing || !FUnplayableSounds.insert(File).second) return;
  base::ShowMsg(this, Format1(app::TextOr(FTexts, "SoundNotPlayed", "The sound %s cannot be played."), File),
                base::UIText(base::TUIText::WxForm), "", base::MsgButtonHidden, base::MsgIconWarning);
}
