#include "gadget/weather_panel_win.h"

#include <algorithm>
#include <exception>

#include "base/flag_scope.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "controls/g_label.h"
#include "controls/gradients.h"
#include "controls/n_label.h"
#include "controls/system_helpers.h"
#include "gadget/panel_text.h"
#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/peer_windows.h"
#include "win/std_controls.h"
#include "win/timer.h"

HINSTANCE FrameworkInstance();

namespace {

using namespace gadget;

constexpr int kExpandedHeight = 156;
constexpr int kWidth = 120;
constexpr unsigned kStartInterval = 500;
constexpr unsigned kFoundInterval = 1499;
constexpr unsigned kPanelLaunchInterval = 5999;
constexpr unsigned kUpdateInterval = 360000;
constexpr unsigned kBoxInterval = 250000;
// After a failed start of the main program: the next try, unless its path changes before.
constexpr int kRetryMinutes = 6;
constexpr unsigned kWatchInterval = 1000;
// How long the watch waits for a main window that appeared to handle a message.
constexpr unsigned kProbeTimeout = 100;
constexpr TColor kTempColor = 3991551;    // red 255, green 231, blue 60
constexpr TColor kShadowColor = 2565927;  // a dark grey
constexpr const char* kServiceError = "A Weather service error has occured.";
// What the panel says while no main program feeds it: what to start (the status line has room
// for little more), and why in its hint.
constexpr const char* kNoServiceCaption = "Start Brisa.";
constexpr const char* kNoServiceHint = "No Service: Brisa is not running. Start Brisa to see its weather here.";

// The panel's own pictures, carried as RCDATA resources (gadget/panel_images.rc).
constexpr const char* kInfoImages[] = {"PANEL_GREEN.PNG", "PANEL_ALARM.PNG", "PANEL_STATEMENT.PNG",
                                       "PANEL_WATCH.PNG", "PANEL_ALERT.PNG", "PANEL_WARNING.PNG"};
constexpr const char* kWindImages[] = {
    "PANEL_COMPASS.PNG",  "PANEL_WIND_N.PNG",   "PANEL_WIND_NNE.PNG", "PANEL_WIND_NE.PNG",  "PANEL_WIND_ENE.PNG",
    "PANEL_WIND_E.PNG",   "PANEL_WIND_ESE.PNG", "PANEL_WIND_SE.PNG",  "PANEL_WIND_SSE.PNG", "PANEL_WIND_S.PNG",
    "PANEL_WIND_SSW.PNG", "PANEL_WIND_SW.PNG",  "PANEL_WIND_WSW.PNG", "PANEL_WIND_W.PNG",   "PANEL_WIND_WNW.PNG",
    "PANEL_WIND_NW.PNG",  "PANEL_WIND_NNW.PNG"};
constexpr const char* kConditionPlaceholder = "PANEL_CONDITION.PNG";

void UseFont(TFont* font, const char* name, int pixels, TColor color, bool bold = false) {
  font->SetName(name);
  font->SetHeight(-pixels);
  font->SetColor(color);
  if (bold) font->SetStyle(TFontStyles{TFontStyle::fsBold});
}

std::unique_ptr<TPngImage> ResourcePng(HINSTANCE instance, const char* name) {
  auto png = std::make_unique<TPngImage>();
  png->LoadFromResourceName(instance, name, RT_RCDATA);
  return png;
}

// The rounded label look every tile and strip of the panel shares.
TnLabel* MakeTile(TWeatherPanel* form, TWinControl* parent, const char* name) {
  auto* l = base::MakeOwned<TnLabel>(form, false);
  l->SetName(name);
  l->SetCaption("");
  l->SetRadius(16);
  l->SetRoundCorners(false);
  l->SetVertical(true);
  l->SetDropshadow(true);
  l->SetShadowColor(kShadowColor);
  l->SetShadowWidth(1);
  l->SetParent(parent);
  return l;
}

TgLabel* MakeLabel(TWeatherPanel* form, TWinControl* parent, const char* name) {
  auto* l = base::MakeOwned<TgLabel>(form);
  l->SetName(name);
  l->SetCaption("");
  l->SetTransparent(true);
  l->SetAutoSize(false);
  l->SetParent(parent);
  return l;
}

TImage* MakeImage(TWeatherPanel* form, TWinControl* parent, const char* name, int x, int y, int size) {
  auto* i = base::MakeOwned<TImage>(form);
  i->SetName(name);
  i->SetBounds(x, y, size, size);
  i->SetTransparent(true);
  i->SetParent(parent);
  return i;
}

// Straight-alpha "over": Top drawn onto Bottom (same size).
void DrawOver(base::PixelBuffer& Bottom, const base::PixelBuffer& Top) {
  const int w = std::min(Bottom.Width(), Top.Width());
  const int h = std::min(Bottom.Height(), Top.Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const base::Bgra s = Top.At(x, y);
      base::Bgra& d = Bottom.At(x, y);
      const int sa = s.a, da = d.a * (255 - sa) / 255;
      const int a = sa + da;
      if (a == 0) {
        d = {};
        continue;
      }
      d.b = static_cast<uint8_t>((s.b * sa + d.b * da) / a);
      d.g = static_cast<uint8_t>((s.g * sa + d.g * da) / a);
      d.r = static_cast<uint8_t>((s.r * sa + d.r * da) / a);
      d.a = static_cast<uint8_t>(a);
    }
  }
}

void ClearPicture(TPicture* Picture) { Picture->SetGraphic(std::unique_ptr<TGraphic>()); }

}  // namespace

TWeatherPanel::TWeatherPanel(TComponent* AOwner, TPanelParams Params) : TForm(AOwner), FParams(std::move(Params)) {
  SetName("WeatherPanel");
  SetCaption("Orvik");
  SetBorderIcons(TBorderIcons{});
  SetColor(clWindow);
  UseFont(Font(), "Tahoma", 11, clWindowText);
  SetClientSize(kWidth, kExpandedHeight);
  const HINSTANCE instance = FrameworkInstance();

  Condition = MakeTile(this, this, "Condition");
  Condition->SetAlign(TAlign::alTop);
  Condition->SetHeight(82);
  Condition->SetAlignment(TAlignment::taRightJustify);
  Condition->SetWordWrap(true);
  UseFont(Condition->Font(), "Verdana", 12, clHighlightText);
  Condition->SetClientColor(clBackground);
  Condition->SetClientColor2(clActiveCaption);
  Condition->SetShowHint(true);
  Condition->HintColor = FParams.BlackHints ? clBlack : cl3DLight;
  Condition->HintMaxWidth = 160;
  Condition->SetDoubleBuffered(true);
  Condition->SetMargin(-4);

  iCondition = MakeImage(this, Condition, "iCondition", 0, 0, 72);
  iCondition->SetStretch(true);
  iCondition->SetProportional(true);
  iCondition->Picture()->SetGraphic(ResourcePng(instance, kConditionPlaceholder));

  Location = MakeLabel(this, Condition, "Location");
  Location->SetAlign(TAlign::alBottom);
  Location->SetHeight(16);
  UseFont(Location->Font(), "Verdana", 12, clYellow);
  Location->SetDropShadow(true);
  Location->SetLayout(TTextLayout::tlCenter);
  Location->SetMargin(4);
  Location->SetShowHint(true);

  // The compass lies under the alert picture and the wind speed written in its middle.
  iDirection = MakeImage(this, Condition, "iDirection", 79, 30, 42);
  iInfo = MakeImage(this, Condition, "iInfo", 80, 32, 40);
  iInfo->SetCenter(true);

  WindSpeed = MakeLabel(this, Condition, "WindSpeed");
  WindSpeed->SetBounds(87, 38, 27, 26);
  UseFont(WindSpeed->Font(), "Verdana", 11, clBtnHighlight, true);
  WindSpeed->SetAlignment(TAlignment::taCenter);
  WindSpeed->SetLayout(TTextLayout::tlCenter);
  WindSpeed->SetWordWrap(true);

  Temp = MakeLabel(this, Condition, "Temp");
  Temp->SetBounds(41, 9, 80, 35);
  UseFont(Temp->Font(), "Verdana", 29, kTempColor, true);
  Temp->SetAlignment(TAlignment::taCenter);
  Temp->SetShowHint(true);

  Status = MakeTile(this, this, "Status");
  Status->SetAlign(TAlign::alBottom);
  Status->SetHeight(14);
  Status->SetCaption("Forecast");
  UseFont(Status->Font(), "Verdana", 12, kTempColor);
  Status->SetAlignment(TAlignment::taCenter);
  Status->SetClientColor(clBtnHighlight);
  Status->SetClientColor2(clActiveCaption);
  Status->SetShowHint(true);
  Status->HintColor = FParams.BlackHints ? clBlack : 0;

  btnSize = base::MakeOwned<TButton>(this);
  btnSize->SetName("btnSize");
  btnSize->SetCaption(FParams.SizeButtonCaption);
  btnSize->SetAlign(TAlign::alRight);
  btnSize->SetWidth(12);
  btnSize->SetParent(Status);
  btnSize->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { FSizeButtonPressed = true; };
  btnSize->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    BtnSizeMouseUp(s, b, sh, x, y);
  };
  btnSize->OnClick = [this](TObject* s) { BtnSizeClick(s); };

  const std::pair<TColor, TColor> dayColours[] = {{clInfoBk, clActiveCaption}, {clBtnHighlight, clBtnHighlight}};
  for (int k = 0; k < 2; ++k) {
    TnLabel* day = MakeTile(this, this, k == 0 ? "Day1" : "Day2");
    day->SetAlign(TAlign::alLeft);
    day->SetWidth(60);
    day->SetAlignment(TAlignment::taCenter);
    UseFont(day->Font(), "Verdana", 11, dayColours[k].first);
    day->SetClientColor(clActiveCaption);
    day->SetClientColor2(k == 0 ? clBtnHighlight : cl3DDkShadow);
    TImage* image = MakeImage(this, day, k == 0 ? "iForecast1" : "iForecast2", 10, 10, 40);
    image->SetStretch(true);
    image->SetProportional(true);
    TgLabel* temp = MakeLabel(this, day, k == 0 ? "Temp1" : "Temp2");
    temp->SetAlign(TAlign::alBottom);
    temp->SetHeight(13);
    temp->SetAlignment(TAlignment::taCenter);
    (k == 0 ? Day1 : Day2) = day;
    (k == 0 ? iForecast1 : iForecast2) = image;
    (k == 0 ? Temp1 : Temp2) = temp;
  }

  InfoImages = base::MakeOwned<TPngImageList>(this);
  InfoImages->SetName("InfoImages");
  for (const char* name : kInfoImages) InfoImages->AddPng(ResourcePng(instance, name).get());
  WindImages = base::MakeOwned<TPngImageList>(this);
  WindImages->SetName("WindImages");
  for (const char* name : kWindImages) WindImages->AddPng(ResourcePng(instance, name).get());
  iDirection->Picture()->SetGraphic(WindImages->Image(0));

  Timer = base::MakeOwned<TTimer>(this);
  Timer->SetName("Timer");
  Timer->SetInterval(kStartInterval);
  Timer->SetOnTimer([this](TObject* s) { TimerEvent(s); });
  WatchTimer = base::MakeOwned<TTimer>(this);
  WatchTimer->SetName("WatchTimer");
  WatchTimer->SetInterval(kWatchInterval);
  WatchTimer->SetOnTimer([this](TObject*) { WatchService(); });
}

TWeatherPanel::~TWeatherPanel() = default;

void TWeatherPanel::OpenSettings() { FIniFile = std::make_unique<base::TMemIniFile>(FParams.SettingsPath); }

void TWeatherPanel::ResetServiceState() {
  FWxService = nullptr;
  FResourceLib.reset();
  FWxServiceLoaded = false;
  FWxServiceLoading = false;
  OpenSettings();
}

void TWeatherPanel::ResetShownState() {
  FImageName.clear();
  FForecastIcons.clear();
  FForecasts.clear();
  FImageType = 0;
  FResourcePath = FParams.ResourcePath;
  FLarger = true;
  FFailedPath.clear();
}

int TWeatherPanel::LayoutHeight() const { return FParams.LayoutByFormHeight ? Height() : ClientHeight(); }

void TWeatherPanel::SetLayoutHeight(int Value) {
  if (FParams.LayoutByFormHeight)
    SetHeight(Value);
  else
    SetClientHeight(Value);
}

void TWeatherPanel::Resize() {
  FLarger = FParams.LayoutByFormHeight ? Height() > 88 : ClientHeight() >= 90;
  // A host gives the panel the size it likes: the components follow it, so a panel is never
  // half one layout and half the other.
  if (FLarger != FLayoutLarger) ApplyLayout(FLarger);
  TForm::Resize();
}

void TWeatherPanel::BtnSizeMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  FSizeButtonPressed = false;
  ToggleLayout();
}

void TWeatherPanel::BtnSizeClick(TObject*) {
  // A mouse press clicks the button on its release too, just before the release toggles; the
  // keyboard (space on the focused button) clicks it without any mouse event.
  if (!FSizeButtonPressed) ToggleLayout();
}

void TWeatherPanel::ToggleLayout() {
  if (FLarger) {
    ApplyLayout(false);
    const int base = FParams.LayoutByFormHeight ? Condition->Height() : iCondition->Height();
    SetLayoutHeight(base + Status->Height() + FParams.CompactExtraHeight);
  } else {
    ApplyLayout(true);
    SetLayoutHeight(kExpandedHeight);
  }
  LayoutToggled();
}

void TWeatherPanel::ApplyLayout(bool Larger) {
  FLayoutLarger = Larger;
  if (!Condition || !Status) return;  // the form's first sizing, before its components exist
  if (Larger) {
    Location->Show();
    if (!FNoService) {
      Day1->Show();
      // A forecast of one period fills the first tile; the second has nothing to show.
      Day2->SetVisible(FForecasts.empty() || FForecasts.find(',') != std::string::npos);
    }
    Condition->SetHeight(82);
    Status->SetClientColor(clBtnHighlight);
  } else {
    Day2->Hide();
    Day1->Hide();
    Location->Hide();
    Condition->SetHeight(74);
    Status->SetClientColor(BlendColors(ColorToRGB(clActiveCaption), ColorToRGB(clBackground), 8, 0, 24));
  }
  ShowLayoutStatus();
}

void TWeatherPanel::ShowLayoutStatus() {
  if (FNoService) return;
  if (FLayoutLarger) {
    Status->SetCaption("Forecast");
    Status->SetHint("");
  } else {
    Status->SetCaption(Location->Caption());
    Status->SetHint(Location->Hint());
  }
}

void TWeatherPanel::ShowLive() {
  const bool wasNoService = FNoService;
  FNoService = false;
  Condition->Show();
  btnSize->Show();
  if (wasNoService)
    ApplyLayout(FLayoutLarger);
  else
    ShowLayoutStatus();
}

// The client.

void TWeatherPanel::TimerEvent(TObject*) {
  if (FParams.Cadence == TPanelCadence::Panel && FWxServiceLoaded && Timer->Interval() < 6000)
    Timer->SetInterval(kUpdateInterval);
  UpdateData();
}

// While the main program's setup or language dialog is open it is left alone.
bool TWeatherPanel::ServiceInDialog() {
  return win::FindTopLevelWindow(L"TWxSetupDlg") || win::FindTopLevelWindow(L"TLanguageDlg");
}

bool TWeatherPanel::GetServiceLoaded() {
  if (ServiceInDialog()) return FWxServiceLoaded;
  bool found = false;
  try {
    FWxService = win::FindTopLevelWindow(L"TWxForm");
    found = FWxService != nullptr;
    FWxServiceLoaded = found;
    if (FParams.Cadence == TPanelCadence::Gadget) {
      if (found || LoadService()) Timer->SetInterval(kFoundInterval);
    } else if (!found && LoadService()) {
      Timer->SetInterval(kPanelLaunchInterval);
    }
  } catch (const std::exception& e) {
    base::ShowMsg(this, e.what(), "Weather Service discovery", "", base::MsgButtonHidden, base::MsgIconInformation);
  }
  return FParams.Cadence == TPanelCadence::Gadget ? FWxServiceLoaded : found;
}

std::string TWeatherPanel::ServicePath() {
  return FIniFile->ReadString("Options", "Service", FParams.DefaultServicePath);
}

bool TWeatherPanel::LaunchAllowed() {
  if (FFailedPath.empty()) return true;
  // The user may have named another program in the settings file meanwhile: it is tried at once.
  if (!FParams.SettingsPath.empty()) {
    const base::TMemIniFile disk(FParams.SettingsPath);
    const std::string named = disk.ReadString("Options", "Service", "");
    if (!named.empty() && named != FFailedPath) {
      FIniFile->WriteString("Options", "Service", named);
      return true;
    }
  }
  if (ServicePath() != FFailedPath) return true;
  return base::SpanPassed(FFailedAt, base::NowUtc(), kRetryMinutes / base::kMinutesPerDay);
}

bool TWeatherPanel::LoadService() {
  if (FWxServiceLoaded || FWxServiceLoading || !FIniFile) return FWxServiceLoaded;
  // One launch at a time: the main program shows its licence, language and splash before its
  // window exists, and starting it again meanwhile would start a second one.
  if (FLaunched.Running()) return FWxServiceLoaded;
  // A start that failed is not repeated (with its box) at every tick.
  if (!LaunchAllowed()) return FWxServiceLoaded;
  FLaunched.Reset();
  FWxServiceLoading = true;
  try {
    const std::string path = ServicePath();
    win::TShellResult launch = win::ShellOpenTracked(Handle(), path, SW_MINIMIZE);
    FWxServiceLoaded = launch.Code > 32;
    if (FWxServiceLoaded) {
      FFailedPath.clear();
      FLaunched = std::move(launch.Process);
      FIniFile->WriteString("Options", "Service", path);
    } else {
      FFailedPath = path;
      FFailedAt = base::NowUtc();
      // The ticks that follow only look for the main window; no need to look twice a second.
      if (FParams.Cadence == TPanelCadence::Gadget && Timer->Interval() < kFoundInterval)
        Timer->SetInterval(kFoundInterval);
    }
    if (!FWxServiceLoaded && FParams.LaunchFailureBox) {
      base::ShowMsgDetail(this, kServiceError,
                          "The Service was not found. Brisa must be running to use this application.", "Load Service",
                          "", base::MsgButtonHidden, base::MsgIconWarning);
    }
  } catch (...) {
    FWxServiceLoading = false;
    throw;
  }
  FWxServiceLoading = false;
  return FWxServiceLoaded;
}

int32_t TWeatherPanel::SendServiceCommand(uint32_t Code) {
  if (!FWxService || Code >= 2) return 0;
  // The main program ignores the data; the system copies cbData bytes from the pointer, so it
  // points at that many bytes.
  static const uint8_t request[service::kCopyDataRequestSize] = {0, 0};
  COPYDATASTRUCT block{};
  block.dwData = Code;
  block.cbData = service::kCopyDataRequestSize;
  block.lpData = const_cast<uint8_t*>(request);
  const LRESULT r = win::SendMessageAbortIfHung(FWxService, WM_COPYDATA, reinterpret_cast<WPARAM>(Handle()),
                                                reinterpret_cast<LPARAM>(&block), 1000);
  return r != 0 ? 1 : 0;
}

bool TWeatherPanel::ServiceWindowKnown() {
  // A main program the panel started is loaded before its window exists, and while its first
  // language or setup dialog is open the search waits: with no window to ask, nobody failed to
  // answer, and the panel goes on saying what to start until the window is there.
  return GetServiceLoaded() && FWxService;
}

void TWeatherPanel::UpdateData() {
  if (!ServiceWindowKnown()) {
    NoService();
    return;
  }
  try {
    if (SendServiceCommand(service::CopyDataFetch) > 0) {
      ShowLive();
      if (FParams.Cadence == TPanelCadence::Gadget) Timer->SetInterval(kUpdateInterval);
    } else if (FParams.FetchFailureBoxAlways || Timer->Interval() > kBoxInterval) {
      base::ShowMsgDetail(this, kServiceError,
                          "Error Code: " + std::to_string(win::LastErrorCode()) + ", Service did not respond.",
                          "Update Conditions", "", base::MsgButtonHidden, base::MsgIconInformation);
    }
    controls::TrimWorkingSet();
  } catch (const std::exception& e) {
    base::ShowMsg(this, e.what(), "Weather Service Error: Get Current", "", base::MsgButtonHidden,
                  base::MsgIconInformation);
  }
}

void TWeatherPanel::NoService() {
  FNoService = true;
  Condition->Hide();
  Day1->Hide();
  Day2->Hide();
  btnSize->Hide();
  Status->SetCaption(kNoServiceCaption);
  Status->SetHint(kNoServiceHint);
}

void TWeatherPanel::WatchService() {
  if (FNoService) {
    // "Start Brisa." must not stand while a main window is there: one that appeared since the
    // last discovery is asked at the next short tick, not at the long interval the timer may have,
    // once it handles messages (a main program still starting would let the fetch time out).
    if (ServiceInDialog()) return;
    const HWND found = win::FindTopLevelWindow(L"TWxForm");
    if (found && found != FWxService && win::SendMessageAbortIfHung(found, WM_NULL, 0, 0, kProbeTimeout) != 0)
      Timer->SetInterval(kStartInterval);
    return;
  }
  if (!FWxService || IsWindow(FWxService)) return;
  NoService();
}

void TWeatherPanel::ActivateService() {
  if (!ServiceWindowKnown()) {
    NoService();
    return;
  }
  try {
    if (SendServiceCommand(service::CopyDataShow) < 1 &&
        (FParams.FetchFailureBoxAlways || Timer->Interval() > kBoxInterval)) {
      base::ShowMsgDetail(this, kServiceError,
                          "Error Code: " + std::to_string(win::LastErrorCode()) + ", Service did not respond.",
                          FParams.ActivateFailureCaption, "", base::MsgButtonHidden, base::MsgIconInformation);
    }
  } catch (const std::exception& e) {
    base::ShowMsg(this, e.what(), "Weather Service Error: Activate", "", base::MsgButtonHidden,
                  base::MsgIconInformation);
  }
}

void TWeatherPanel::WMCopyData(TMessage& Message) {
  Message.Result = 0;
  const auto sender = reinterpret_cast<HWND>(Message.WParam);
  const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
  // Only the main window found by the last discovery, with the whole record. The record is
  // copied before it is read: the sender's block is valid only during this call.
  if (!sender || sender != FWxService || !block || block->dwData != service::CopyDataReply) return;
  service::GadgetDataRecord record;
  if (!record.Assign(block->lpData, block->cbData)) return;
  Message.Result = 1;
  if (FPainting) {
    FPending = record;  // painted when the paint under way is done
    return;
  }
  base::TFlagScope painting(FPainting);
  PaintRecord(record);
  while (FPending) {
    const service::GadgetDataRecord next = *FPending;
    FPending.reset();
    PaintRecord(next);
  }
}

void TWeatherPanel::PaintRecord(const service::GadgetDataRecord& Record) {
  const service::TGadgetData d = service::ReadGadgetData(Record);

  const TCutText location = CutLocation(d.LocationText, FParams.Rules);
  Location->SetHint(location.Hint);
  Location->SetCaption(location.Caption);

  const TCutText temperature = TemperatureCaption(d.TemperatureText);
  Temp->SetHint(temperature.Hint);
  Temp->SetCaption(temperature.Caption);

  const TCutText condition = CutCondition(d.ConditionText, FParams.Rules);
  Condition->SetHint(condition.Hint);
  Condition->SetCaption(condition.Caption);

  if (d.IconName != FImageName) {
    FImageName = d.IconName;
    FImageType = d.ImageType;
    if (UsableResourcePath(d.ResourcePath)) FResourcePath = d.ResourcePath;
    // A record without a picture (the main program has no readings for its place) shows the
    // placeholder again, never the picture of the last place or time.
    if (FImageName.empty())
      iCondition->Picture()->SetGraphic(ResourcePng(FrameworkInstance(), kConditionPlaceholder));
    else
      LoadResourceImage(FImageName, iCondition->Picture());
  }

  WindSpeed->SetCaption(WindSpeedCaption(d.WindSpeedText));
  WindSpeed->SetVisible(d.AlertLevel < 1);

  if (d.AlertLevel == 0)
    ClearPicture(iInfo->Picture());
  else if (d.AlertLevel >= 1 && d.AlertLevel <= 5)
    iInfo->Picture()->SetGraphic(InfoImages->Image(d.AlertLevel));

  if (iInfo->Picture()->Graphic() && !iInfo->Picture()->Graphic()->Empty()) {
    ClearPicture(iDirection->Picture());
    FCompassCleared = true;
  } else {
    DrawWindDirection(d.WindDirection, iDirection->Picture());
  }

  if (d.Forecasts != FForecasts) {
    FForecasts = d.Forecasts;
    ShowForecasts(FForecasts);
  }
  if (d.ForecastIcons != FForecastIcons) {
    FForecastIcons = d.ForecastIcons;
    ShowForecastIcons(FForecastIcons);
  }
  // The main program answered: whatever the panel said before, it now shows live data.
  ShowLive();
}

bool TWeatherPanel::LoadResourceLib() {
  if (!FResourceLib || !FResourceLib->Loaded()) FResourceLib = std::make_unique<win::TResourceLibrary>(FResourcePath);
  return FResourceLib->Loaded();
}

void TWeatherPanel::FreeResourceLib() { FResourceLib.reset(); }

void TWeatherPanel::LoadResourceImage(const std::string& Name, TPicture* Picture) {
  if (LoadResourceLib()) {
    try {
      auto png = std::make_unique<TPngImage>();
      png->LoadFromResourceName(FResourceLib->Handle(), Name, RT_RCDATA);
      Picture->SetGraphic(std::move(png));
    } catch (const std::exception& e) {
      // The library stays loaded while the box is open; a record arriving meanwhile waits.
      base::ShowMsgDetail(this, "An Error Occured loading a resource.", e.what(), "Load Resource Image", "",
                          base::MsgButtonHidden, base::MsgIconError);
    }
  }
  FreeResourceLib();
}

void TWeatherPanel::DrawWindDirection(int Degrees, TPicture* Picture) {
  if (Degrees == FWindDirection && !FCompassCleared) return;
  const int k = CompassIndex(Degrees);
  if (Degrees == 0) {
    // A calm: the compass without a marker, as before the first wind (after an advisory too).
    Picture->SetGraphic(WindImages->Image(0));
    FWindDirection = Degrees;
    FCompassCleared = false;
    return;
  }
  if (k < 1 || k >= WindImages->Count()) {
    // No marker for this direction: the compass is cleared, as a failed draw leaves it.
    ClearPicture(Picture);
    FCompassCleared = true;
    return;
  }
  try {
    auto compass = std::make_unique<TPngImage>();
    compass->Assign(WindImages->Png(0));
    DrawOver(compass->Data().pixels, WindImages->Png(k)->Data().pixels);
    compass->DataChanged();
    Picture->SetGraphic(std::move(compass));
    FWindDirection = Degrees;
    FCompassCleared = false;
  } catch (const std::exception&) {
    ClearPicture(Picture);
    FCompassCleared = true;
  }
}

void TWeatherPanel::ShowForecasts(const std::string& Text) {
  // A record without forecast (the main program has none for its place yet): the tiles keep
  // nothing of the last one.
  if (Text.empty()) {
    SplitForecastText("", Day1, Temp1);
    SplitForecastText("", Day2, Temp2);
    return;
  }
  if (Text.find(',') == std::string::npos) {
    Day2->Hide();
    Day1->SetWidth(ClientWidth());
    SplitForecastText(Text, Day1, Temp1);
    return;
  }
  Day1->SetWidth(Day2->Width());
  if (LayoutHeight() > 147) Day2->Show();
  const std::vector<std::string> items = SplitForecastList(Text);
  SplitForecastText(items[0], Day1, Temp1);
  SplitForecastText(items[1], Day2, Temp2);
}

void TWeatherPanel::ShowForecastIcons(const std::string& Text) {
  if (Text.empty()) {
    ClearPicture(iForecast1->Picture());
    ClearPicture(iForecast2->Picture());
    return;
  }
  if (Text.find(',') == std::string::npos) {
    Day2->Hide();
    Day1->SetWidth(ClientWidth());
    LoadResourceImage(Text, iForecast1->Picture());
    return;
  }
  Day1->SetWidth(Day2->Width());
  if (LayoutHeight() > 147) Day2->Show();
  const std::vector<std::string> items = SplitForecastList(Text);
  LoadResourceImage(items[0], iForecast1->Picture());
  LoadResourceImage(items[1], iForecast2->Picture());
}

void TWeatherPanel::SplitForecastText(const std::string& Item, TnLabel* DayTile, TgLabel* TempLabel) {
  const TForecastTile tile = gadget::SplitForecastText(Item);
  DayTile->SetCaption(tile.Day);
  TempLabel->SetCaption(tile.Temperature);
  DayTile->SetClientColor2(tile.Night ? cl3DDkShadow : clBtnHighlight);
  TempLabel->SetDropShadow(tile.Night);
  TempLabel->Font()->SetColor(tile.Night ? clBtnHighlight : clBtnText);
}
