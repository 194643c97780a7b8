// The main window's life in the tray: the tray icon with its temperature picture, hover notice and
// clicks, the tray menu, the page tabs and page changes, the utility bar's provider and location
// buttons, the shell actions, minimising and closing, and what the window does when it goes.
#include <algorithm>
#include <memory>

#include "app/current/current_page.h"
#include "app/common/built_in_png_win.h"
#include "app/language/language_texts.h"
#include "app/program/license_dlg_win.h"
#include "app/program/splash_win.h"
#include "app/setup/setup_model.h"
#include "app/tray/tray_logic.h"
#include "app/tray/tray_picture_win.h"
#include "app/common/help_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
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
  TgLabel* temperature = FCurrent ? FCurrent->glTemperature : nullptr;
  if (!TrayIcon || !temperature || temperature->Caption().empty()) return;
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
      app::TrayTemperatureText(FCurrent && FCurrent->glTemperature ? FCurrent->glTemperature->Caption() : std::string(),
                               FService != nullptr, 0),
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
  const app::TShownValues shown = FCurrent->ShownValues();
  app::TNoticeFields f;
  f.CurrentTab = CurrentTab ? CurrentTab->Caption() : std::string();
  f.Weather = shown.Weather;
  f.HeatIndex = shown.HeatIndex;
  f.HumidityLabel = shown.HumidityLabel;
  f.Humidity = shown.Humidity;
  f.BarometerLabel = shown.BarometerLabel;
  f.Barometer = shown.Barometer;
  f.SunRiseText = FTexts.Values("SunRiseLabel");
  f.SunRise = shown.SunRise;
  f.SunsetText = FTexts.Values("SunsetLabel");
  f.SunDown = shown.SunDown;
  f.Wind = shown.Wind;
  f.ForecastHeader = base::UIText(base::TUIText::FCC_HINT_HDR);
  f.Detail = shown.Detail;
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
  const std::string header = app::WeatherNoticeHeader(shown.Temperature, shown.Scale);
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

void TWxForm::RefreshAll() {
  switch (FPages->ShownPage()) {
    case app::TPage::Imagery: FImageryPage->RefreshImagery(); break;
    case app::TPage::Advisory: RefreshAlerts(); break;
    case app::TPage::Current:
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
  FImageryPage->StopImageryAnimation();
  FImageryPage->FreeImagery();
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
