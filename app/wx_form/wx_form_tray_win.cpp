// The main window's side of the tray (app/tray/tray_win.h) and its life around it: the tray's
// host, the page tabs and page changes, the utility bar's provider and location buttons, the
// shell actions, minimising and closing, and what the window does when it goes.
#include <algorithm>
#include <memory>

#include "app/current/current_page.h"
#include "app/language/language_texts.h"
#include "app/program/license_dlg_win.h"
#include "app/program/splash_win.h"
#include "app/setup/setup_model.h"
#include "app/tray/tray_logic.h"
#include "app/common/help_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/files.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/popup.h"
#include "controls/popup_list_ex.h"
#include "service/data_module.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/font.h"
#include "win/shell.h"
#include "win/timer.h"
#include "win/tray_icon.h"
#include "win/wide.h"
#include "win/windows_version.h"

class TWxForm::TTrayLink : public app::TTrayHost {
public:
  explicit TTrayLink(TWxForm& Form) : F(Form) {}

  base::TMemIniFile* Settings() override { return F.FSettings.get(); }
  const base::TStringList& Texts() override { return F.FTexts; }
  bool Closing() override { return F.FClosing; }
  void BeginExit() override { F.FClosing = true; }
  bool HasService() override { return F.FService != nullptr; }
  std::string TemperatureCaption() override {
    return F.FCurrent && F.FCurrent->glTemperature ? F.FCurrent->glTemperature->Caption() : std::string();
  }
  std::string ScaleCaption() override {
    return F.FCurrent && F.FCurrent->Scale ? F.FCurrent->Scale->Caption() : std::string();
  }
  app::TNoticeFields NoticeFields() override {
    const app::TShownValues shown = F.FCurrent->ShownValues();
    app::TNoticeFields f;
    f.CurrentTab = F.CurrentTab ? F.CurrentTab->Caption() : std::string();
    f.Weather = shown.Weather;
    f.HeatIndex = shown.HeatIndex;
    f.HumidityLabel = shown.HumidityLabel;
    f.Humidity = shown.Humidity;
    f.BarometerLabel = shown.BarometerLabel;
    f.Barometer = shown.Barometer;
    f.SunRiseText = F.FTexts.Values("SunRiseLabel");
    f.SunRise = shown.SunRise;
    f.SunsetText = F.FTexts.Values("SunsetLabel");
    f.SunDown = shown.SunDown;
    f.Wind = shown.Wind;
    f.ForecastHeader = base::UIText(base::TUIText::FCC_HINT_HDR);
    f.Detail = shown.Detail;
    f.Location = F.glLocation ? F.glLocation->Caption() : std::string();
    f.ProductName = base::UIText(base::TUIText::WxForm);
    return f;
  }
  bool GadgetOn() override { return F.FGadgetOn; }
  bool NoticeShowing() override { return F.NoticeShowing(); }
  void HideNotice() override { F.HideNotice(); }
  void ShowNotice(int X, int Y, const std::string& Body, const std::string& Header, int Style, int MaxWidth) override {
    F.ShowNotice(X, Y, Body, Header, Style, MaxWidth);
  }
  void RefreshAll() override { F.RefreshAll(); }
  void RefreshForecast() override { F.RefreshForecast(); }
  void ToggleGadget() override { F.ToggleGadget(); }
  void ShowSetup() override { F.SetupClick(1); }
  void ShowAbout() override { F.AboutClick(nullptr); }

private:
  TWxForm& F;
};

void TWxForm::CreateTray() {
  FTrayLink = std::make_unique<TTrayLink>(*this);
  FTray = std::make_unique<app::TTray>(*this, *FTrayLink);
  FTray->Create(GlyphImages);
}

void TWxForm::HookControls() {
  if (iBtnService) iBtnService->OnClick = [this](TObject*) { ServiceNextClick(); };
  if (iBtnNext) iBtnNext->OnClick = [this](TObject*) { LocationNextClick(); };
  if (iBtnHelp) iBtnHelp->OnClick = [this](TObject*) { ShowHelp(); };
  if (iBtnRefresh) iBtnRefresh->OnClick = [this](TObject*) { RefreshAll(); };
  if (glLocation) glLocation->OnClick = [this](TObject*) { SetupClick(0); };
  if (iBtnSetup) iBtnSetup->OnClick = [this](TObject*) { SetupClick(1); };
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

void TWxForm::UnhookApplication() {
  // The application's hooks must not reach this window once it is gone.
  Application().OnMessage = nullptr;
  Application().OnException = FPreviousOnException;
}

bool TWxForm::ApplicationShown() const { return !FTray || FTray->ApplicationShown(); }

void TWxForm::ShowUp() {
  if (FClosing) return;
  if (FTray && !ApplicationShown()) FTray->TrayIcon->ShowApplication();
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
  if (!IsWindowVisible(Handle())) ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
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
  if (!FService || !FSettings || FClosing || SwitchRunning()) return;
  TSwitchScope running(*this);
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
  if (!FService || !DataModule || FClosing || SwitchRunning()) return;
  base::TClientDataSet& saved = DataModule->LocationSet;
  if (saved.RecordCount() == 0) return;
  TSwitchScope running(*this);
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
          FTray->TrayIcon->HideApplication();
          Message.Result = 0;
          return true;
        case SC_RESTORE:
          if (WindowsVersion().Major < 6)
            FTray->TrayIcon->ShowApplication();
          else
            ShowWindow(Handle(), SW_RESTORE);
          Message.Result = 0;
          return true;
        default: return false;
      }
    case WM_QUERYENDSESSION: FClosing = true; return false;
    case controls::kMenuLoopEnteredMsg:
      if (FTray) FTray->SetMenuLoop(true);
      return true;
    case controls::kMenuLoopLeftMsg:
    case controls::kPopupMenuClosedMsg:
      if (FTray) FTray->SetMenuLoop(false);
      return true;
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
    base::TMsgRequest question = base::MakeMsgRequest(
        this, app::TextOr(FTexts, "MINIMIZE_MSG", base::UIText(base::TUIText::MINIMIZE_MSG)),
        app::TextOr(FTexts, "MINIMIZE_MSG_QUERY", base::UIText(base::TUIText::MINIMIZE_MSG_QUERY)),
        base::UITextWith(base::TUIText::MINIMIZE_CAPTION, base::UIText(base::TUIText::WxForm)),
        base::UIText(base::TUIText::BTN_YES), base::UIText(base::TUIText::BTN_NO), base::MsgIconQuestion);
    // Twelve seconds for this question only: a box shown while it waits keeps its usual time.
    question.AutoCloseTime = 12000;
    bool dontAsk = false;
    const int answer = base::ShowMsgRequest(std::move(question), dontAsk);
    FClosing = answer == base::MsgCancel;
    if (!FClosing) FTray->TrayIcon->HideApplication();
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
