// The main window's life in the tray: the tray icon with its temperature picture, hover notice and
// clicks, the tray menu, the page tabs and page changes, the utility bar's provider and location
// buttons, the shell actions, minimising and closing, and what the window does when it goes.
#include <algorithm>
#include <memory>

#include "app/current_page.h"
#include "app/built_in_png_win.h"
#include "app/language_texts.h"
#include "app/license_dlg_win.h"
#include "app/splash_win.h"
#include "app/setup_model.h"
#include "app/tray_logic.h"
#include "app/tray_picture_win.h"
#include "app/help_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/wx_form_win.h"
#include "base/files.h"
#include "base/graphics/color_blend.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/popup.h"
#include "controls/popup_list_ex.h"
#include "controls/resample.h"
#include "service/data_module.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/graphics/graphic.h"
#include "win/graphics/png_image.h"
#include "win/image_list.h"
#include "win/menus.h"
#include "win/shell.h"
#include "win/timer.h"
#include "win/tray_icon.h"
#include "win/wide.h"
#include "win/windows_version.h"

namespace {

// The caption of a component the window may have (pages of other parts add them), "" otherwise.
std::string CaptionOf(const TWxForm& Form, std::string_view Name) {
  if (auto* c = dynamic_cast<TControl*>(Form.FindComponent(Name))) return c->Caption();
  return {};
}

// Transparent colour of the tray bitmap.
constexpr TColor kTrayTransparent = clGray;

}  // namespace

void TWxForm::CreateTray() {
  controls::InstallPopupListEx();

  PopupMenu = base::MakeOwned<TPopupMenu>(this);
  PopupMenu->SetName("PopupMenu");
  PopupMenu->BottomUp = true;
  PopupMenu->OwnerDraw = true;
  PopupMenu->SetImages(nullptr);
  PopupMenu->OnPopup = [this](TObject* Sender) { PopupMenuPopup(Sender); };
  auto item = [this](const char* Name, const char* Caption, void (TWxForm::*Click)(TObject*)) {
    TMenuItem* m = PopupMenu->Add(Caption);
    m->SetName(Name);
    if (Click) m->OnClick = [this, Click](TObject* Sender) { (this->*Click)(Sender); };
    m->OnMeasureItem = [](TObject*, TCanvas*, int&, int& Height) { Height = 20; };
    return m;
  };
  mTitle = item("mTitle", "Weather", nullptr);
  mTitle->ImageIndex = 0;
  mTitle->OnMeasureItem = [](TObject*, TCanvas*, int& Width, int& Height) {
    Width = 96;
    Height = 32;
  };
  mTitle->OnDrawItem = [this](TObject*, TCanvas* ACanvas, const TRect& ARect, bool) {
    if (auto* png = GlyphImages->Count() > 0 ? GlyphImages->Png(0) : nullptr) ACanvas->StretchDraw(ARect, png);
  };
  mMinMax = item("mMinMax", "Minimize", &TWxForm::MinMaxClick);
  mRefresh = item("mRefresh", "Refresh", &TWxForm::mRefreshClick);
  PopupMenu->AddSeparator()->OnMeasureItem = [](TObject*, TCanvas*, int&, int& Height) { Height = 8; };
  mWeatherView = item("mWeatherView", "Gadget", &TWxForm::mWeatherViewClick);
  PopupMenu->AddSeparator()->OnMeasureItem = [](TObject*, TCanvas*, int&, int& Height) { Height = 8; };
  mAbout = item("mAbout", "About Brisa", &TWxForm::mAboutClick);
  mSetup = item("mSetup", "Preferences", &TWxForm::mSetupClick);
  PopupMenu->AddSeparator()->OnMeasureItem = [](TObject*, TCanvas*, int&, int& Height) { Height = 8; };
  mExit = item("mExit", "Exit", &TWxForm::mExitClick);

  TrayIcons = base::MakeOwned<TPngImageList>(this);
  TrayIcons->SetName("TrayIcons");
  TrayIcons32 = base::MakeOwned<TPngImageList>(this);
  TrayIcons32->SetName("TrayIcons32");
  for (int i = 0; i < 8; ++i)
    if (auto frame = app::BuiltInPng("TRAYALERT" + std::to_string(i) + ".PNG")) TrayIcons32->AddPng(frame.get());

  TrayIcon = base::MakeOwned<TTrayIcon>(this);
  TrayIcon->SetName("TrayIcon");
  TrayIcon->SetHint("Brisa");
  TrayIcon->PopupMenu = PopupMenu;
  TrayIcon->AutoHide = true;
  TrayIcon->SetIcons(TrayIcons);
  TrayIcon->SetAnimateInterval(192);
  TrayIcon->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    TrayIconMouseMove(Sender, Shift, X, Y);
  };
  TrayIcon->OnClick = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TrayIconClick(Sender, Button, Shift, X, Y);
  };
  TrayIcon->OnAnimate = [this](TObject* Sender, int ImageIndex) { TrayIconAnimate(Sender, ImageIndex); };
  TrayIconPosition = [this](TPoint& Position) {
    if (!TrayIcon || !TrayIcon->PositionKnown()) return false;
    Position = TrayIcon->LastPosition();
    return true;
  };
  TrayIcon->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TrayIconMouseDown(Sender, Button, Shift, X, Y);
  };

  FTrayBitmap = std::make_unique<TBitmap>(64, 64);
  FTrayBitmap->SetPixelFormat(TPixelFormat::pf32bit);
  FTrayBitmap->SetTransparentColor(kTrayTransparent);

  for (TImageButton* tab : {CurrentTab, ImageryTab, AdvisoryTab})
    if (tab) tab->OnClick = [this](TObject* Sender) { btnTabMouseUp(Sender); };
  if (iBtnService) iBtnService->OnClick = [this](TObject*) { ServiceNextClick(); };
  if (iBtnNext) iBtnNext->OnClick = [this](TObject*) { LocationNextClick(); };
  if (iBtnHelp) iBtnHelp->OnClick = [this](TObject*) { ShowHelp(); };
  if (iBtnRefresh) iBtnRefresh->OnClick = [this](TObject*) { RefreshAll(); };
  if (glLocation) glLocation->OnClick = [this](TObject*) { ShowSetup(0); };
  if (iBtnSetup) iBtnSetup->OnClick = [this](TObject*) { ShowSetup(1); };
  if (glService) glService->OnClick = [this](TObject*) { OpenServicePage(); };
  if (Logo1) Logo1->OnClick = [this](TObject*) { OpenServicePage(); };
  if (OrvikLogo) OrvikLogo->OnClick = [this](TObject* Sender) { OrvikLogoClick(Sender); };
  if (iLanguage) iLanguage->OnClick = [this](TObject* Sender) { iLanguageClick(Sender); };

  CreateImageryPage();
  SetKeyPreview(true);
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  Application().OnMessage = [this](MSG& Msg, bool& Handled) { ApplicationMessage(Msg, Handled); };
  FPreviousOnException = Application().OnException;
  Application().OnException = [this](TObject*, const std::exception& E) {
    base::ShowMsg(this, E.what(), base::UIText(base::TUIText::WxForm), "", base::MsgButtonHidden, base::MsgIconError);
  };
}

void TWxForm::ActivateTray() {
  if (!TrayIcon) return;
  const bool on = FSettings && FSettings->ReadBool("Options", "Tray", true);
  TrayIcon->SetActive(on);
  // Without the icon a window hidden in the tray could not be reached any more.
  if (!on && !TrayIcon->ApplicationVisible()) TrayIcon->ShowApplication();
}

void TWxForm::TrayDestroy() {
  // The application's hooks must not reach this window once it is gone.
  Application().OnMessage = nullptr;
  Application().OnException = FPreviousOnException;
  if (TrayIcon) TrayIcon->SetActive(false);
  ClearCache();
}

bool TWxForm::ApplicationShown() const { return !TrayIcon || TrayIcon->ApplicationVisible(); }

// --- the tray icon ---

void TWxForm::UpdateTrayIcon() {
  if (!TrayIcon || !glTemperature || glTemperature->Caption().empty()) return;
  try {
    TColor colour = clBlack;
    if (FSettings)
      colour = static_cast<TColor>(FSettings->ReadInteger(
          "Options", "TempColor", WindowsVersion().Major == 5 ? 0 : static_cast<int>(ColorToRGB(clHighlightText))));
    DrawTemperatureIcon(FTrayBitmap.get(), colour);
    std::unique_ptr<TBitmap> small = app::TrayIconBitmap(FTrayBitmap.get());
    if (HICON icon = MakeIcon(small.get(), app::TrayMaskColor(colour))) TrayIcon->SetIcon(icon);
  } catch (const std::exception&) {
    // The icon keeps its last picture: a drawing fault must not reach the error box at every
    // refresh.
  }
}

void TWxForm::DrawTemperatureIcon(TBitmap* Bitmap, TColor Colour) {
  app::DrawTrayTemperature(
      Bitmap, Font(),
      app::TrayTemperatureText(glTemperature ? glTemperature->Caption() : std::string(), FService != nullptr, 0),
      Colour);
}

HICON TWxForm::MakeIcon(TBitmap* Bitmap, TColor MaskColour) {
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

void TWxForm::TrayIconMouseMove(TObject*, TShiftState, int X, int Y) {
  Application().ProcessMessages();
  if (FClosing && Application().Terminated()) return;
  if (!FHoverCounter.Move()) return;
  const bool mayNotify = !FMenuLoop && !NoticeShowing() && !ApplicationShown() &&
                         (!FSettings || FSettings->ReadBool("Options", "Notify", true));
  if (!mayNotify) return;
  app::TNoticeFields f;
  f.CurrentTab = CurrentTab ? CurrentTab->Caption() : std::string();
  f.Weather = CaptionOf(*this, "glWeather");
  f.HeatIndex = CaptionOf(*this, "glHeatIndex");
  f.HumidityLabel = CaptionOf(*this, "HumidityLabel");
  f.Humidity = CaptionOf(*this, "glHumidity");
  f.BarometerLabel = CaptionOf(*this, "BarometerLabel");
  f.Barometer = CaptionOf(*this, "glBarometer");
  f.SunRiseText = FTexts.Values("SunRiseLabel");
  f.SunRise = CaptionOf(*this, "glSunRise");
  f.SunsetText = FTexts.Values("SunsetLabel");
  f.SunDown = CaptionOf(*this, "glSunDown");
  f.Wind = CaptionOf(*this, "glWind");
  f.ForecastHeader = base::UIText(base::TUIText::FCC_HINT_HDR);
  f.Detail = CaptionOf(*this, "glDetail");
  f.Location = glLocation ? glLocation->Caption() : std::string();
  f.ProductName = base::UIText(base::TUIText::WxForm);
  app::TNoticeOptions o;
  if (FSettings) {
    o.FeelsLike = FSettings->ReadBool("Options", "trFeelsLike", true);
    o.Humidity = FSettings->ReadBool("Options", "trHumidity", true);
    o.Pressure = FSettings->ReadBool("Options", "trPressure", true);
    o.SunUp = FSettings->ReadBool("Options", "trSunUp", true);
    o.SunDown = FSettings->ReadBool("Options", "trSunDown", true);
    o.Wind = FSettings->ReadBool("Options", "trWind", true);
    o.Forecast = FSettings->ReadBool("Options", "trForecast", true);
  }
  const std::string header =
      app::WeatherNoticeHeader(glTemperature ? glTemperature->Caption() : "", Scale ? Scale->Caption() : "");
  FHoverCounter.Reset();
  ShowNotice(X, Y, app::WeatherNoticeBody(f, o), header, base::ikCustom, 280);
}

void TWxForm::TrayIconClick(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != TMouseButton::mbLeft || ApplicationShown() || FTrayClicking) return;
  FTrayClicking = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FTrayClicking};
  TrayIcon->HideBalloon();
  TrayIcon->ShowApplication();
  SetForegroundWindow(Handle());
  RefreshForecast();
}

void TWxForm::ShowUp() {
  if (FClosing) return;
  if (TrayIcon && !ApplicationShown()) TrayIcon->ShowApplication();
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
  if (!IsWindowVisible(Handle())) ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
}

void TWxForm::TrayIconMouseDown(TObject*, TMouseButton, TShiftState, int, int) { HideNotice(); }

// --- the tray menu ---

void TWxForm::PopupMenuPopup(TObject*) {
  FHoverCounter.Reset();
  ShowMenuCaptions();
  HideNotice();
}

void TWxForm::ShowMenuCaptions() {
  if (!mTitle) return;
  mTitle->SetCaption(app::TextOr(FTexts, "mTitle", "Weather"));
  mMinMax->SetCaption(ApplicationShown() ? app::TextOr(FTexts, "mMinMax", "Minimize")
                                         : app::TextOr(FTexts, "mMinMaxRestore", "Restore"));
  mRefresh->SetCaption(app::TextOr(FTexts, "mRefresh", "Refresh"));
  mWeatherView->SetCaption(FGadgetOn ? app::TextOr(FTexts, "mWeatherViewOn", "Gadget (ON)")
                                     : app::TextOr(FTexts, "mWeatherView", "Gadget"));
  mAbout->SetCaption(app::TextOr(FTexts, "mAbout", "About Brisa"));
  mSetup->SetCaption(app::TextOr(FTexts, "mSetup", "Preferences"));
  mExit->SetCaption(app::TextOr(FTexts, "mExit", "Exit"));
}

void TWxForm::MinMaxClick(TObject*) {
  if (ApplicationShown())
    TrayIcon->HideApplication();
  else
    TrayIcon->ShowApplication();
}

void TWxForm::mRefreshClick(TObject*) { RefreshAll(); }
void TWxForm::mWeatherViewClick(TObject*) { ToggleGadgetView(); }
void TWxForm::mSetupClick(TObject*) { ShowSetup(1); }
void TWxForm::mAboutClick(TObject* Sender) { AboutClick(Sender); }

void TWxForm::mExitClick(TObject*) {
  FHoverCounter.Reset();
  FClosing = true;
  TrayIcon->HideApplication();
  Application().Terminate();
}

// --- pages ---

std::string TWxForm::PageTitle(int Page) const {
  switch (Page) {
    case 1: return app::TextOr(FTexts, "ImageryTab", "Imagery");
    case 2: return app::TextOr(FTexts, "nAdvisories", "Advisories");
    default: return app::TextOr(FTexts, "glTitle", "Current Conditions");
  }
}

bool TWxForm::PageAvailable(int Page) const {
  switch (Page) {
    case 0: return true;
    case 1: return FService && ImageryTab && ImageryTab->Enabled();
    // The advisory page fetches the alert list when it is shown, and says so when none came: it
    // can be shown whenever there is a provider to ask.
    case 2: return FService && AdvisoryTab && AdvisoryTab->Enabled();
    default: return false;
  }
}

void TWxForm::btnTabMouseUp(TObject* Sender) {
  TImageButton* tabs[] = {CurrentTab, ImageryTab, AdvisoryTab};
  for (int page = 0; page < 3; ++page)
    if (Sender == tabs[page]) {
      if (!PageAvailable(page)) {
        // A page that cannot be shown is not selected: the shown page's tab stays down.
        if (FShownPage >= 0 && FShownPage < 3) PressTab(tabs[FShownPage]);
        return;
      }
      FRequestedPage = page;
      PressTab(tabs[page]);
    }
  if (FRequestedPage != FShownPage) PageChange();
}

void TWxForm::RequestPage(int Page) {
  Page = std::clamp(Page, 0, 2);
  if (!PageAvailable(Page)) return;
  FRequestedPage = Page;
  if (FRequestedPage != FShownPage) PageChange();
}

void TWxForm::PageChange() {
  // The page asked for may have gone meanwhile (a provider without alert list): the current
  // conditions are shown, and counted as shown, instead.
  if (!PageAvailable(FRequestedPage)) FRequestedPage = 0;
  FShownPage = FRequestedPage;
  auto press = [this](TImageButton* Tab) { PressTab(Tab); };
  auto hideImagery = [this] {
    if (Imagery) Imagery->SetVisible(false);
    StopImageryAnimation();
    ReleaseImageryPictures();
  };
  switch (FShownPage) {
    case 0:
      if (Current) Current->SetVisible(true);
      if (Advisory) Advisory->SetVisible(false);
      hideImagery();
      if (glForecastTime) glForecastTime->SetVisible(true);
      glTitle->SetCaption(PageTitle(0));
      if (FService) {
        glCurrentTime->SetCaption(CurrentStatusCaption());
        ShowForecastTime();
      }
      press(CurrentTab);
      break;
    case 1:
      if (Imagery) Imagery->SetVisible(true);
      if (Current) Current->SetVisible(false);
      if (Advisory) Advisory->SetVisible(false);
      if (glForecastTime) glForecastTime->SetVisible(false);
      glTitle->SetCaption(PageTitle(1));
      RefreshImagery();
      press(ImageryTab);
      break;
    default:
      if (Advisory) Advisory->SetVisible(true);
      if (Current) Current->SetVisible(false);
      hideImagery();
      if (glForecastTime) glForecastTime->SetVisible(false);
      glTitle->SetCaption(PageTitle(2));
      press(AdvisoryTab);
      Application().ProcessMessages();
      // The list is fetched now when there is none yet (or it is stale); then the page shows its
      // own time, or says that no list came (also when this switch came from inside an alert
      // refresh, which then does not run again).
      RefreshAlerts();
      FAdvisories->ShowAdvisoryStatus();
      break;
  }
  // Without the forecast time beside it, the page's own line has the status bar up to the
  // connection label (an imagery failure names its image set there).
  if (glCurrentTime && glForecastTime && iConnected)
    glCurrentTime->SetWidth(glForecastTime->Visible() ? glForecastTime->Left() - glCurrentTime->Left() - 4
                                                      : iConnected->Left() - glCurrentTime->Left() - 8);
}

void TWxForm::RefreshAll() {
  switch (FShownPage) {
    case 1: RefreshImagery(); break;
    case 2: RefreshAlerts(); break;
    default:
      RefreshCurrent();
      RefreshForecast();
      RefreshAlerts();
      break;
  }
}

// --- the utility bar ---

void TWxForm::ServiceNextClick() {
  if (!FService || !FSettings || FClosing) return;
  const int number = FService->ServiceID();
  base::TStringList names;
  FSettings->ReadSection("Services", names);
  FSettings->WriteString("Service", "Default", app::NextServiceSection(number, names.Count()));
  LoadService();
  RefreshForecast();
  RefreshCurrent();
  RefreshAlerts();
}

void TWxForm::LocationNextClick() {
  if (!FService || !DataModule || FClosing) return;
  base::TClientDataSet& saved = DataModule->LocationSet;
  if (saved.RecordCount() == 0) return;
  saved.Next();
  if (saved.Eof()) saved.First();
  FService->OnChange = nullptr;
  FService->SetCityName(saved.FieldByName("City").AsString());
  FService->SetLocation(saved.FieldByName("Code").AsString());
  FService->SetLatitude(saved.FieldByName("Lat").AsString());
  FService->SetLongitude(saved.FieldByName("Lon").AsString());
  // The record's state and county, its station's office and an image set of that place: the
  // alerts, the office page and the imagery of the last place must not stay with the new one.
  const std::string code = saved.FieldByName("Code").AsString();
  app::SettlePlace(*FService,
                   {app::PlaceStateCode(saved.FieldByName("State").AsString()), saved.FieldByName("County").AsString(),
                    app::PlaceOffice(*FService, DataModule->Station, code)},
                   &DataModule->ImageSet, false);
  LoadService();
  RefreshForecast();
  RefreshCurrent();
  RefreshAlerts();
}

// --- the shell ---

int TWxForm::OpenDocument(const std::string& Target) {
  if (FClosing || Application().Terminated() || Target.empty()) return 2;
  if (!app::MayOpenDocument(Target, HelpFilePath())) return 2;
  if (DocumentOpener) return DocumentOpener(Target);
  return win::ShellOpen(Target, SW_SHOWNORMAL);
}

std::string TWxForm::HelpFilePath() const { return FProgramPath + Application().HelpFile; }

void TWxForm::ShowHelp() {
  if (FClosing) return;
  const std::string help = Application().HelpFile.empty() ? std::string() : HelpFilePath();
  if (HelpOpener && !help.empty() && base::FileExists(help)) {
    HelpOpener(help);
    return;
  }
  app::OpenHelpOrSay(this, help);
}

void TWxForm::ShowLicense() {
  auto dlg = base::MakeUnowned<TLicenseDlg>();
  dlg->Execute(base::UIText(base::TUIText::WxForm), false);
}

// --- window messages, closing and shut-down ---

bool TWxForm::TrayWndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SYSCOMMAND:
      switch (Message.WParam & 0xFFF0) {
        case SC_MINIMIZE:
          TrayIcon->HideApplication();
          Message.Result = 0;
          return true;
        case SC_RESTORE:
          if (WindowsVersion().Major < 6)
            TrayIcon->ShowApplication();
          else
            ShowWindow(Handle(), SW_RESTORE);
          Message.Result = 0;
          return true;
        default: return false;
      }
    case WM_QUERYENDSESSION: FClosing = true; return false;
    case controls::kMenuLoopEnteredMsg: FMenuLoop = true; return true;
    case controls::kMenuLoopLeftMsg:
    case controls::kPopupMenuClosedMsg: FMenuLoop = false; return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Message.WParam == VK_F10) {
        ShowLicense();
        return true;
      }
      if (Message.WParam == VK_F1) {
        ShowHelp();
        return true;
      }
      return false;
    default: return false;
  }
}

void TWxForm::ApplicationMessage(MSG& Msg, bool& Handled) {
  // The keys go to the control that has the focus, so the window's own keys are taken here,
  // wherever the focus is inside the window. F10 is a system key (WM_SYSKEYDOWN).
  const bool inWindow = HandleAllocated() && Msg.hwnd && GetAncestor(Msg.hwnd, GA_ROOT) == Handle();
  if (inWindow && (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN)) {
    if (Msg.wParam == VK_F10 || Msg.wParam == VK_F1) {
      Handled = true;
      Msg.wParam == VK_F10 ? ShowLicense() : ShowHelp();
      return;
    }
    // The picture buttons take no focus: the window hands Tab, the arrows, Enter and Space on.
    if (Msg.message == WM_KEYDOWN && RingKey(Msg.wParam, GetKeyState(VK_SHIFT) < 0)) {
      Handled = true;
      return;
    }
    // Alt+F4 is the user's close, as the close button is: it asks the same question. The system
    // would post it as a close command, which counts as one from another program.
    if (Msg.message == WM_SYSKEYDOWN && Msg.wParam == VK_F4 && (Msg.lParam & (1 << 29))) {
      Handled = true;
      PostMessageW(Handle(), WM_CLOSE, 0, 0);
      return;
    }
  }
  // A close command queued for this window (an installer, the gadget) ends the program without
  // the minimise question. It is turned into a close of the window: the system ignores the
  // command while a modal dialog has the window disabled.
  if (Msg.message == WM_SYSCOMMAND && (Msg.wParam & 0xFFF0) == SC_CLOSE && HandleAllocated() && Msg.hwnd == Handle()) {
    FClosing = true;
    PostMessageW(Handle(), WM_CLOSE, 0, 0);
    Handled = true;
  }
}

void TWxForm::FormCloseQuery(TObject*, bool& CanClose) {
  if (!FClosing && ApplicationShown()) {
    base::TMsgRequest question =
        base::MakeMsgRequest(this, app::TextOr(FTexts, "MINIMIZE_MSG", base::UIText(base::TUIText::MINIMIZE_MSG)),
                             app::TextOr(FTexts, "MINIMIZE_MSG_QUERY", base::UIText(base::TUIText::MINIMIZE_MSG_QUERY)),
                             base::UIText(base::TUIText::WxForm) + " Interface", base::UIText(base::TUIText::BTN_YES),
                             base::UIText(base::TUIText::BTN_NO), base::MsgIconQuestion);
    // Twelve seconds for this question only: a box shown while it waits keeps its usual time.
    question.AutoCloseTime = 12000;
    bool dontAsk = false;
    const int answer = base::ShowMsgRequest(std::move(question), dontAsk);
    FClosing = answer == base::MsgCancel;
    if (!FClosing) TrayIcon->HideApplication();
  }
  CanClose = FClosing;
}

void TWxForm::FormClose(TObject*, TCloseAction&) {
  FreeService();
  HideNotice();
  StopImageryAnimation();
  FreeImagery();
  FBusy = 0;
  if (WorkImage) WorkImage->SetVisible(false);
}

void TWxForm::ClearCacheFolder(const std::string& Folder) {
  WIN32_FIND_DATAW found{};
  const std::wstring folder = win::Wide(base::IncludeTrailingPathDelimiter(Folder));
  HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = win::Utf8(found.cFileName);
    if (app::KeepInCache(name)) continue;
    const std::wstring path = folder + found.cFileName;
    const bool dir = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    const bool link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (dir && link)
      RemoveDirectoryW(path.c_str());  // the link goes; what it points to is never touched
    else if (!dir) {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

void TWxForm::ClearCache() {
  if (FProfilePath.empty()) return;
  const std::string cache = FProfilePath + "Cache\\";
  const std::string images = cache + "Images\\";
  const DWORD attributes = GetFileAttributesW(win::Wide(images).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // A link in place of the folder is removed as a link, never emptied through.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) ClearCacheFolder(images);
    RemoveDirectoryW(win::Wide(images).c_str());
  }
  ClearCacheFolder(cache);
}

// --- notices, the gadget and the advisory animation ---

bool TWxForm::NoticeShowing() { return FNotice && FNotice->Visible(); }

void TWxForm::HideNotice() {
  if (FNotice) FNotice->HidePopUp();
}

void TWxForm::ToggleGadgetView() { ToggleGadget(); }

void TWxForm::StartTrayAnimation() {
  if (!TrayIcon || !TrayIcons || !TrayIcons32) return;
  TrayIcons->Clear();
  for (int i = 0; i < TrayIcons32->Count(); ++i) TrayIcons->AddPng(TrayIcons32->Png(i));
  FTrayAnimationPasses = 0;
  TrayIcon->SetAnimate(false);
  TrayIcon->SetAnimate(true);
}

void TWxForm::StopTrayAnimation() {
  if (!TrayIcon) return;
  UpdateTrayIcon();
  TrayIcon->SetAnimate(false);
  if (TrayIcons) TrayIcons->Clear();
}

void TWxForm::TrayIconAnimate(TObject*, int ImageIndex) {
  // The animation ends after its fourth pass through the last frame.
  if (!TrayIcons || ImageIndex != TrayIcons->Count() - 1) return;
  if (++FTrayAnimationPasses > 3) {
    FTrayAnimationPasses = 0;
    TrayIcon->SetAnimate(false);
  }
}
