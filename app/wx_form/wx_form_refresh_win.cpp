// The main window's refreshes: the timer ticks, the forecast schedule, the connection indicator,
// and the current-conditions display that reads the provider into the page.
#include <cmath>

#include "app/clients/client_data_service_win.h"
#include "app/clients/client_record.h"
#include "app/current/current_page.h"
#include "app/current/current_page_win.h"
#include "app/current/forecast_tiles.h"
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
#include "base/scope_exit.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/system_helpers.h"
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

// What the current-conditions page asks of the window.
class TWxForm::TCurrentLink : public app::TCurrentPageHost {
public:
  explicit TCurrentLink(TWxForm& Form) : F(Form) {}

  TCustomWxService* Service() override { return F.FService; }
  unsigned ServiceSerial() override { return F.FServiceSerial; }
  void BeginServiceCall() override { TServiceCall::Begin(F); }
  void EndServiceCall() override { TServiceCall::End(F); }
  bool Closing() override { return F.FClosing; }
  const base::TStringList& Texts() override { return F.FTexts; }
  base::TMemIniFile* Settings() override { return F.FSettings.get(); }
  const std::string& ProgramPath() override { return F.FProgramPath; }
  const app::TWindowOptions& WindowOptions() override { return F.FWindowOptions; }
  const app::TWxOptions& WxOptions() override { return F.FWxOptions; }
  TColor FormColor() override { return F.Color(); }
  TCustomImageList* GlyphPictures() override { return F.GlyphImages; }
  TCustomImageList* MessagePictures() override { return F.MsgImages; }

  void RefreshCurrent() override { F.RefreshCurrent(); }
  void RefreshForecast() override { F.RefreshForecast(); }
  int CurrentRefreshes() override { return F.FCurrentRefreshes; }
  std::string PlaceKey() override { return F.PlaceKey(); }

  void ShowHeaderCaptions() override { F.ShowHeaderCaptions(); }
  void ShowForecastTime() override { F.ShowForecastTime(); }
  void EnableHistory(bool Enabled) override {
    if (F.iBtnHistory) F.iBtnHistory->SetEnabled(Enabled);
  }
  void UpdateTrayIcon() override {
    if (F.FTray) F.FTray->UpdateTrayIcon();
  }
  void PlayRefreshSound() override { F.PlayRefreshSound(); }
  bool StatusForCurrentPage() override {
    return F.FPages->ShownPage() == app::TPage::Current && F.glCurrentTime && F.glTitle;
  }
  std::string Title() override { return F.glTitle ? F.glTitle->Caption() : std::string(); }
  void ShowStatus(const std::string& Caption) override {
    if (F.glCurrentTime) F.glCurrentTime->SetCaption(Caption);
  }
  void StoreClientWind(const std::string& Speed, int Direction) override {
    if (F.FClientService) F.StoreClientWind(Speed, Direction);
  }
  void ClearClientRecord() override {
    if (F.FClientService) F.FClientService->Record() = service::GadgetDataRecord{};
  }

private:
  TWxForm& F;
};

void TWxForm::CreateCurrentPage() {
  FCurrentLink = std::make_unique<TCurrentLink>(*this);
  FCurrent = std::make_unique<app::TCurrentPage>(*FCurrentLink);
  FCurrent->Create(this, Current);
}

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
      // A provider that asked for nothing because its readings are fresh leaves them current.
      bool upToDate = false;
      if (FService && UpdateConnectionState()) {
        TServiceCall call(*this);
        if (FService) FService->UpdateCurrent();
        upToDate = FService && FService->CurrentUpToDate();
      }
      if (FCurrentDisplays == displays && !upToDate) FCurrent->ShowReadingsStale();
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
  base::TScopeExit splashEnd([this] { EndSplash(); });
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
  ++FCurrentDisplays;
  FCurrent->CurrentUpdate();
}

void TWxForm::ServiceForecastUpdate(TObject*) {
  if (FClosing || !FService) return;
  TServiceCall call(*this);
  ++FForecastDisplays;
  FForecastShownFor = FServiceSerial;
  FCurrent->ShowForecastReadings(true);
  // The first forecast ends the start-up splash.
  EndSplash();
  controls::TrimWorkingSet();
}

void TWxForm::ShowForecastTime() {
  if (!FService || !glForecastTime) return;
  const std::string time = FService->GetForecastTime();
  if (time.empty()) return;
  const std::string caption = app::ForecastTimeCaption(time, base::UIText(base::TUIText::FCC_HINT_HDR), FTexts);
  if (!caption.empty()) glForecastTime->SetCaption(caption);
}

void TWxForm::ShowHeaderCaptions() {
  if (!FService) return;
  TCustomWxService* s = FService;
  const app::TCurrentReadings& shown = FCurrent->Readings();
  const bool held = shown.For == FServiceSerial;
  const bool fewTexts = FTexts.Count() < 11;
  auto pattern = [&](const char* Key, const char* Default) {
    return fewTexts ? std::string(Default) : app::TextOr(FTexts, Key, Default);
  };
  glLatitude->SetCaption(base::Format1(pattern("glLatitude", "Latitude: %s"), s->GetLatitude()));
  glLongitude->SetCaption(base::Format1(pattern("glLongitude", "Longitude: %s"), s->GetLongitude()));
  glService->SetCaption(base::Format1(pattern("glService", "From %s"), s->Description()));
  glLocation->SetCaption(
      base::Format1(pattern("glLocation", "For %s"), held ? shown.LocationCaption : s->GetLocationCaption()));
}

std::string TWxForm::PlaceKey() {
  if (!FService) return {};
  TServiceCall call(*this);
  return FService->GetSectionName() + "\n" + FService->GetLocation() + "\n" + FService->GetLatitude() + "\n" +
         FService->GetLongitude();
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
  base::ShowMsg(this, base::Format1(app::TextOr(FTexts, "SoundNotPlayed", "The sound %s cannot be played."), File),
                base::UIText(base::TUIText::WxForm), "", base::MsgButtonHidden, base::MsgIconWarning);
}
