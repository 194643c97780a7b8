// Brisa's tray icon: the temperature picture, the hover notice and clicks, the menu, and the
// advisory animation.
#include "app/tray/tray_win.h"

#include <memory>

#include "app/common/built_in_png_win.h"
#include "app/language/language_texts.h"
#include "app/tray/tray_picture_win.h"
#include "base/event_sounds.h"
#include "base/flag_scope.h"
#include "base/ini_file.h"
#include "base/string_list.h"
#include "base/ui_texts.h"
#include "controls/popup_list_ex.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/graphics/png_image.h"
#include "win/image_list.h"
#include "win/menus.h"
#include "win/tray_icon.h"
#include "win/windows_version.h"

namespace app {

namespace {

// Transparent colour of the tray bitmap.
constexpr TColor kTrayTransparent = clGray;

// Separators are 8 pixels high, against 20 for ordinary items.
void MeasureSeparator(TObject*, TCanvas*, int&, int& Height) { Height = 8; }

}  // namespace

TTray::TTray(TForm& Form, TTrayHost& Host) : FForm(Form), FHost(Host) {}

TTray::~TTray() {
  // The form frees the icon, the menu and the frames after this object: none of them may call
  // into it any more.
  if (TrayIcon) {
    TrayIcon->OnMouseMove = nullptr;
    TrayIcon->OnClick = nullptr;
    TrayIcon->OnMouseDown = nullptr;
    TrayIcon->OnAnimate = nullptr;
  }
  if (PopupMenu) {
    PopupMenu->OnPopup = nullptr;
    // Only OnClick and OnDrawItem are cleared on the items. The OnMeasureItem handlers capture
    // nothing that this object owns.
    for (TMenuItem* m : PopupMenu->Items()) {
      m->OnClick = nullptr;
      m->OnDrawItem = nullptr;
    }
  }
}

// Until this runs every control pointer is null. Activate, Deactivate, UpdateTrayIcon and both
// animation methods return early when there is no icon.
void TTray::Create(TPngImageList* Glyphs) {
  FGlyphs = Glyphs;
  controls::InstallPopupListEx();

  PopupMenu = base::MakeOwned<TPopupMenu>(&FForm);
  PopupMenu->SetName("PopupMenu");
  PopupMenu->BottomUp = true;
  PopupMenu->OwnerDraw = true;
  // The menu carries no image list: only the title draws a picture, and it draws it itself.
  PopupMenu->SetImages(nullptr);
  PopupMenu->OnPopup = [this](TObject* Sender) { PopupMenuPopup(Sender); };
  // Every item gets a height of 20. A null Click leaves OnClick unset, as for the title.
  auto item = [this](const char* Name, const char* Caption, base::TNotifyEvent Click) {
    TMenuItem* m = PopupMenu->Add(Caption);
    m->SetName(Name);
    if (Click) m->OnClick = std::move(Click);
    m->OnMeasureItem = [](TObject*, TCanvas*, int&, int& Height) { Height = 20; };
    return m;
  };
  mTitle = item("mTitle", "Weather", nullptr);
  mTitle->ImageIndex = 0;
  mTitle->OnMeasureItem = [](TObject*, TCanvas*, int& Width, int& Height) {
    Width = 96;
    Height = 32;
  };
  // The first glyph is stretched over the whole 96 x 32 item. Without glyphs the title draws
  // nothing.
  mTitle->OnDrawItem = [this](TObject*, TCanvas* ACanvas, const TRect& ARect, bool) {
    if (auto* png = FGlyphs && FGlyphs->Count() > 0 ? FGlyphs->Png(0) : nullptr) ACanvas->StretchDraw(ARect, png);
  };
  mMinMax = item("mMinMax", "Minimize", [this](TObject* Sender) { MinMaxClick(Sender); });
  mRefresh = item("mRefresh", "Refresh", [this](TObject*) { FHost.RefreshAll(); });
  PopupMenu->AddSeparator()->OnMeasureItem = MeasureSeparator;
  mWeatherView = item("mWeatherView", "Gadget", [this](TObject*) { FHost.ToggleGadget(); });
  PopupMenu->AddSeparator()->OnMeasureItem = MeasureSeparator;
  mAbout = item("mAbout", "About Brisa", [this](TObject*) { FHost.ShowAbout(); });
  mSetup = item("mSetup", "Preferences", [this](TObject*) { FHost.ShowSetup(); });
  PopupMenu->AddSeparator()->OnMeasureItem = MeasureSeparator;
  mExit = item("mExit", "Exit", [this](TObject* Sender) { mExitClick(Sender); });

  TrayIcons = base::MakeOwned<TPngImageList>(&FForm);
  TrayIcons->SetName("TrayIcons");
  TrayIcons32 = base::MakeOwned<TPngImageList>(&FForm);
  TrayIcons32->SetName("TrayIcons32");
  // The frames TRAYALERT0 to TRAYALERT7 are loaded, and any that fail to load are skipped, so
  // TrayIcons32 can hold fewer than eight.
  for (int i = 0; i < 8; ++i)
    if (auto frame = BuiltInPng("TRAYALERT" + std::to_string(i) + ".PNG")) TrayIcons32->AddPng(frame.get());

  TrayIcon = base::MakeOwned<TTrayIcon>(&FForm);
  TrayIcon->SetName("TrayIcon");
  TrayIcon->SetHint("Brisa");
  TrayIcon->PopupMenu = PopupMenu;
  TrayIcon->AutoHide = true;
  // TrayIcons is the animation list. It stays empty until StartTrayAnimation fills it.
  TrayIcon->SetIcons(TrayIcons);
  TrayIcon->SetAnimateInterval(192);
  TrayIcon->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    TrayIconMouseMove(Sender, Shift, X, Y);
  };
  TrayIcon->OnClick = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TrayIconClick(Sender, Button, Shift, X, Y);
  };
  TrayIcon->OnAnimate = [this](TObject* Sender, int ImageIndex) { TrayIconAnimate(Sender, ImageIndex); };
  // The default reports no position until the icon knows where it sits.
  TrayIconPosition = [this](TPoint& Position) {
    if (!TrayIcon || !TrayIcon->PositionKnown()) return false;
    Position = TrayIcon->LastPosition();
    return true;
  };
  TrayIcon->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TrayIconMouseDown(Sender, Button, Shift, X, Y);
  };

  // One 64 x 64 bitmap is reused for every redraw of the icon.
  FTrayBitmap = std::make_unique<TBitmap>(64, 64);
  FTrayBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  FTrayBitmap->SetTransparentColor(kTrayTransparent);
}

void TTray::Activate() {
  if (!TrayIcon) return;
  base::TMemIniFile* settings = FHost.Settings();
  // With no settings object the icon is switched off.
  const bool on = settings && settings->ReadBool("Options", "Tray", true);
  TrayIcon->SetActive(on);
  // Without the icon a window hidden in the tray could not be reached any more.
  if (!on && !TrayIcon->ApplicationVisible()) TrayIcon->ShowApplication();
}

void TTray::Deactivate() {
  if (TrayIcon) TrayIcon->SetActive(false);
}

// Without an icon the window counts as shown, so neither hover notices nor a click try to restore
// it.
bool TTray::ApplicationShown() const { return !TrayIcon || TrayIcon->ApplicationVisible(); }

// --- the icon ---

void TTray::UpdateTrayIcon() {
  // An empty caption leaves the icon's current picture in place.
  if (!TrayIcon || FHost.TemperatureCaption().empty()) return;
  try {
    TColor colour = clBlack;
    // A missing TempColor key defaults to black on Windows 5.x and to the highlight-text colour
    // otherwise. With no settings object the colour stays black.
    if (base::TMemIniFile* settings = FHost.Settings())
      colour = static_cast<TColor>(settings->ReadInteger(
          "Options", "TempColor", WindowsVersion().Major == 5 ? 0 : static_cast<int>(ColorToRGB(clHighlightText))));
    DrawTemperatureIcon(FTrayBitmap.get(), colour);
    std::unique_ptr<TBitmap> small = TrayIconBitmap(FTrayBitmap.get());
    // The mask colour comes from the same colour that filled the bitmap. The icon changes only
    // when MakeIcon returns a handle.
    if (HICON icon = MakeIcon(small.get(), TrayMaskColor(colour))) TrayIcon->SetIcon(icon);
  } catch (const std::exception&) {
    // The icon keeps its last picture: a drawing fault must not reach the error box at every
    // refresh.
  }
}

void TTray::DrawTemperatureIcon(TBitmap* Bitmap, TColor Colour) {
  DrawTrayTemperature(Bitmap, FForm.Font(), TrayTemperatureText(FHost.TemperatureCaption(), FHost.HasService(), 0),
                      Colour);
}

// The image list is sized to the bitmap, and AddMasked turns the mask-colour pixels transparent.
// Any failure, including an exception, gives nullptr.
HICON TTray::MakeIcon(TBitmap* Bitmap, TColor MaskColour) {
  if (!Bitmap || Bitmap->Empty()) return nullptr;
  try {
    auto list = base::MakeUnowned<TCustomImageList>();
    list->SetSize(Bitmap->Width(), Bitmap->Height());
    if (list->AddMasked(Bitmap, MaskColour) < 0) return nullptr;
    return list->GetIcon(0);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TTray::TrayIconMouseMove(TObject*, TShiftState, int X, int Y) {
  // Pending messages are handled first, because they may begin the shutdown that the next check
  // looks for.
  Application().ProcessMessages();
  if (FHost.Closing() && Application().Terminated()) return;
  // The counter starts at 8, so the first notice comes on move 25 (8 + 25 = 33 > 32), and after a
  // reset it comes on move 33.
  if (!FHoverCounter.Move()) return;
  base::TMemIniFile* settings = FHost.Settings();
  // A refused notice leaves the counter as it is. Every further move then returns true, so the
  // notice is tried again on each move until it can show.
  const bool mayNotify = !FMenuLoop && !FHost.NoticeShowing() && !ApplicationShown() &&
                         (!settings || settings->ReadBool("Options", "Notify", true));
  if (!mayNotify) return;
  const TNoticeFields f = FHost.NoticeFields();
  TNoticeOptions o;
  if (settings) {
    o.FeelsLike = settings->ReadBool("Options", "trFeelsLike", true);
    o.Humidity = settings->ReadBool("Options", "trHumidity", true);
    o.Pressure = settings->ReadBool("Options", "trPressure", true);
    o.SunUp = settings->ReadBool("Options", "trSunUp", true);
    o.SunDown = settings->ReadBool("Options", "trSunDown", true);
    o.Wind = settings->ReadBool("Options", "trWind", true);
    o.Forecast = settings->ReadBool("Options", "trForecast", true);
  }
  const std::string header = WeatherNoticeHeader(FHost.TemperatureCaption(), FHost.ScaleCaption());
  // The counter is reset before the notice shows, so counting restarts from 0.
  FHoverCounter.Reset();
  FHost.ShowNotice(X, Y, WeatherNoticeBody(f, o), header, base::ikCustom, 280);
}

void TTray::TrayIconClick(TObject*, TMouseButton Button, TShiftState, int, int) {
  // Only a left click acts, and only while the window is hidden. FTrayClicking is held by the
  // scope object for the rest of this call and drops a click that arrives while this one is still
  // running.
  if (Button != TMouseButton::mbLeft || ApplicationShown() || FTrayClicking) return;
  base::TFlagScope clicking(FTrayClicking);
  TrayIcon->HideBalloon();
  TrayIcon->ShowApplication();
  SetForegroundWindow(FForm.Handle());
  FHost.RefreshForecast();
}

// Pressing any button on the icon hides the notice.
void TTray::TrayIconMouseDown(TObject*, TMouseButton, TShiftState, int, int) { FHost.HideNotice(); }

// --- the menu ---

void TTray::PopupMenuPopup(TObject*) {
  // Opening the menu restarts the hover count and rebuilds the captions, so they follow the
  // current language and window state.
  FHoverCounter.Reset();
  ShowMenuCaptions();
  FHost.HideNotice();
}

void TTray::ShowMenuCaptions() {
  if (!mTitle) return;
  const base::TStringList& texts = FHost.Texts();
  mTitle->SetCaption(TextOr(texts, "mTitle", "Weather"));
  // The caption names the action a click would take now: Minimize while shown, Restore while
  // hidden.
  mMinMax->SetCaption(ApplicationShown() ? TextOr(texts, "mMinMax", "Minimize")
                                         : TextOr(texts, "mMinMaxRestore", "Restore"));
  mRefresh->SetCaption(TextOr(texts, "mRefresh", "Refresh"));
  mWeatherView->SetCaption(FHost.GadgetOn() ? TextOr(texts, "mWeatherViewOn", "Gadget (ON)")
                                            : TextOr(texts, "mWeatherView", "Gadget"));
  mAbout->SetCaption(TextOr(texts, "mAbout", "About Brisa"));
  mSetup->SetCaption(TextOr(texts, "mSetup", "Preferences"));
  mExit->SetCaption(TextOr(texts, "mExit", "Exit"));
}

void TTray::MinMaxClick(TObject*) {
  if (ApplicationShown())
    TrayIcon->HideApplication();
  else
    TrayIcon->ShowApplication();
}

void TTray::mExitClick(TObject*) {
  FHoverCounter.Reset();
  // BeginExit runs before the window hides and the application terminates, so the host knows the
  // exit came from the menu.
  FHost.BeginExit();
  TrayIcon->HideApplication();
  Application().Terminate();
}

// --- the advisory animation ---

void TTray::StartTrayAnimation() {
  if (!TrayIcon || !TrayIcons || !TrayIcons32) return;
  TrayIcons->Clear();
  // The advisory frames are copied into the animation list.
  for (int i = 0; i < TrayIcons32->Count(); ++i) TrayIcons->AddPng(TrayIcons32->Png(i));
  // Resetting the pass count gives each new advisory the full four passes.
  FTrayAnimationPasses = 0;
  TrayIcon->SetAnimate(false);
  TrayIcon->SetAnimate(true);
}

void TTray::StopTrayAnimation() {
  if (!TrayIcon) return;
  // The temperature picture is drawn back before the animation stops and its frames are cleared.
  UpdateTrayIcon();
  TrayIcon->SetAnimate(false);
  if (TrayIcons) TrayIcons->Clear();
}

void TTray::TrayIconAnimate(TObject*, int ImageIndex) {
  // The animation ends after its fourth pass through the last frame.
  if (!TrayIcons || ImageIndex != TrayIcons->Count() - 1) return;
  // Passes count 1 to 4, and the fourth pass (4 > 3) stops the animation.
  if (++FTrayAnimationPasses > 3) {
    FTrayAnimationPasses = 0;
    TrayIcon->SetAnimate(false);
  }
}

}  // namespace app
