// The main window's life from creation to the end of its construction, its settings, and the
// hosting of the provider with its change, failure and progress events.
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"

#include "app/clients/client_data_service_win.h"
#include "app/language/language_texts.h"
#include "app/program/splash_win.h"
#include "app/program/startup.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/files.h"
#include "base/flag_scope.h"
#include "base/msg_box.h"
#include "base/scope_exit.h"
#include "base/settings_save.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "providers/accuweather/acu_service.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/picture.h"
#include "win/resource_module.h"
#include "win/timer.h"
#include "win/tray_icon.h"

using service::TCustomWxService;

TWxForm::TWxForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("WxForm");
  FProgramPath = service::ProgramFolder();
  FProfilePath = service::DataFolder();
  CreateComponents();
  CreatePageNavigator();
  CreateGlyphImages();
  CreateAdvisoryPage();
  CreateClientService();
  FormCreate();
  CreateTray();
  HookControls();
  HookPageInput();
}

TWxForm::~TWxForm() {
  FClosing = true;
  for (TTimer* t : {CurrentTimer, ForecastTimer, AlertTimer, InsetTimer})
    if (t) t->SetEnabled(false);
  if (FAdvisories) FAdvisories->DurationTimer->SetEnabled(false);
  // Gadgets this window tracks end with it; other clients are only forgotten.
  if (FClientService) FClientService->ShutDown();
  FreeService();
  FServiceCalls = 0;
  FreeRetired();
  if (FSettings) base::SaveSettings(*FSettings);
  UnhookApplication();
  FTray->Deactivate();
  ClearCache();
  // The window's collaborators go before the controls they hold, each clearing the events it set
  // on them and each before the host it calls: the pages first (a tab's click reaches the imagery
  // page), then the imagery page, the current-conditions page (which also takes its loans off the
  // forecast balloon), the tray and the advisory page.
  FPages.reset();
  FImageryPage.reset();
  FCurrent.reset();
  FCurrentLink.reset();
  FTray.reset();
  FTrayLink.reset();
  FAdvisories.reset();
  FAdvisoryLink.reset();
}

void TWxForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  // Its own taskbar button, while the hidden application window stays off the taskbar.
  Params.ExStyle = (Params.ExStyle | WS_EX_APPWINDOW) & ~static_cast<DWORD>(WS_EX_TOOLWINDOW);
}

void TWxForm::FormCreate() {
  HWND app = Application().Handle();
  LONG ex = GetWindowLongW(app, GWL_EXSTYLE);
  SetWindowLongW(app, GWL_EXSTYLE, (ex | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW);
  Application().SetTitle(base::UIText(base::TUIText::WxForm));

  FClosing = false;
  FSettings = std::make_unique<base::TMemIniFile>(FProfilePath + app::RecordedNames().SettingsFileName);
  FProgressThreshold = app::ProgressThreshold;
  ApplyColors();
  CreateBusyAnimation();
  RegisterServices();
  FRequestProgress = true;
  UseBalloonHints();
}

void TWxForm::Loaded() {
  TForm::Loaded();
  if (FClosing || Application().Terminated()) return;
  FStartupPending = true;
  try {
    FStartupLoading = true;
    LoadService();
  } catch (...) {
    Application().HandleException(this);
  }
  if (FClosing) return;
  for (TTimer* t : {CurrentTimer, ForecastTimer, AlertTimer, InsetTimer}) t->SetEnabled(true);
  AlertTimer->SetEnabled(FWxOptions.AlAuto);
  FImageryPage->PositionImageSet();
  FPages->PressTab(CurrentTab);
  FTray->Activate();
  // [Options] Minimize: the window starts in the tray; the icon brings it up when the user asks.
  if (FTray->TrayIcon->Active() && app::StartsInTray(*FSettings)) FTray->TrayIcon->HideApplication();
  // The rest of the start-up, and the first refresh, run once the window is on screen: the probes
  // and downloads never hold up its paint.
  const bool firstRefresh = !FCurrent->ReadingsShown();
  PostMessageW(Handle(), WM_WX_STARTUP, firstRefresh ? 1 : 0, 0);
  // The gadget that ran at the last exit starts again.
  try {
    if (base::FileExists(FProfilePath + "Gustlet.ini") && FSettings->ReadBool("Options", "UseGadget", false) &&
        !FClientService->GadgetRunning())
      ToggleGadget();
  } catch (...) {
  }
}

void TWxForm::WndProc(TMessage& Message) {
  if (TrayWndProc(Message)) return;
  // The frame of the picture button with the keyboard shows while the window has the focus.
  if ((Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) && FKeyButton)
    FKeyButton->SetKeyFocus(Message.Msg == WM_SETFOCUS);
  if (Message.Msg == WM_COPYDATA) {
    CopyDataReceived(Message);
    return;
  }
  if (Message.Msg == WM_WX_FIRSTREFRESH) {
    RefreshCurrent();
    RefreshForecast();
    return;
  }
  if (Message.Msg == WM_WX_STARTUP) {
    FinishStartup(Message.WParam == 1);
    return;
  }
  if (Message.Msg == WM_WX_BUSYANIMATION) {
    Message.WParam == 1 ? BeginBusy() : EndBusy();
    return;
  }
  if (Message.Msg == WM_WX_SHOWUP) {
    ShowUp();
    return;
  }
  if (Message.Msg == WM_WX_CLOSESPLASH) {
    if (app::Splash() && app::Splash()->Sliding())
      PostMessageW(Handle(), WM_WX_CLOSESPLASH, 0, 0);
    else
      app::CloseSplash();
    return;
  }
  TForm::WndProc(Message);
}

void TWxForm::Activate() {
  if (!FClosing) {
    FActive = true;
    SetAlphaBlendValue(255);
  }
  TForm::Activate();
}

void TWxForm::Deactivate() {
  FActive = false;
  TForm::Deactivate();
}

// --- settings ---

void TWxForm::RegisterServices() { app::RegisterServices(*FSettings); }

// The update address in force stays the one written (the file's own, else the built-in one).
void TWxForm::WriteDefaultWxOptions() { app::WriteDefaultWxOptions(*FSettings, app::UpdateBaseOf(*FSettings)); }

void TWxForm::ResetServices() { app::ResetServices(*FSettings); }

std::string TWxForm::GetServiceSection() {
  return app::GetServiceSection(*FSettings, GetUserDefaultLCID(), FService != nullptr, [this] { ShowSetup(0); });
}

void TWxForm::ReadAlertOptions() {
  FWxOptions = app::ReadWxOptions(*FSettings);
  if (AlertTimer) AlertTimer->SetEnabled(FWxOptions.AlAuto);
}

void TWxForm::ReadPopupColors() { FPopupColors = app::ReadPopupColors(*FSettings); }

void TWxForm::ReadOptions(bool SelectImagery) {
  if (!FService || !FSettings) return;
  if (SelectImagery) FImageryPage->SelectImagery(FSettings->ReadInteger(FService->GetSectionName(), "Radar", 0));
  if (FSettings->SectionExists("Wx")) {
    FWxOptions = app::ReadWxOptions(*FSettings);
    CurrentTimer->SetInterval(FWxOptions.CurrentIntervalMs);
    ForecastTimer->SetInterval(FWxOptions.ForecastIntervalMs);
    ReadAlertOptions();
    // Choosing the imagery above may download, and what is handled meanwhile (another setup run
    // that loads a provider) may have taken the provider away.
    if (FCurrent->Scale && FService) FCurrent->Scale->SetCaption(FService->GetScale() != 0 ? "Celsius" : "Fahrenheit");
  } else {
    WriteDefaultWxOptions();
  }
  FWindowOptions = app::ReadWindowOptions(*FSettings);
  SetColor(FWindowOptions.FormColor);
  SetColor1(FWindowOptions.Color1);
  SetColor2(FWindowOptions.Color2);
  ApplyColors();
  ReadPopupColors();
}

// --- colours ---

TColor TWxForm::Color1() const { return FColor1; }
TColor TWxForm::Color2() const { return FColor2; }

void TWxForm::SetColor1(TColor Value) {
  if (FColor1 == Value) return;
  FColor1 = Value;
  ApplyColors();
}

void TWxForm::SetColor2(TColor Value) {
  if (FColor2 == Value) return;
  FColor2 = Value;
  ApplyColors();
}

// --- provider hosting ---

void TWxForm::LoadService() {
  // Only the construction's own call puts its probes off; a call from inside it (a setup dialog
  // opened for a missing location) probes as always.
  const bool atStartup = FStartupLoading;
  FStartupLoading = false;
  FStartupImagery = false;
  if (app::NeedsServiceReset(*FSettings)) ResetServices();
  if (FSettings->ValueExists("Service", "Default")) {
    const std::string description = FSettings->ReadString("Services", GetServiceSection(), "");
    glService->SetCaption(base::Format1(app::TextOr(FTexts, "glService", "From %s"), description));
    const std::string section = GetServiceSection();
    const std::string name = FSettings->ReadString(section, "Name", "NWS");
    const int number = app::ServiceNumberOf(section);
    // At construction the new provider's probe waits for FinishStartup (nothing downloads before).
    CreateService(name, number, !atStartup);
    if (FService) {
      TServiceCall call(*this);
      ApplyDataModuleChoice();
      HookService();
      if (DataModule) {
        app::ConvertRadarChoice(*FSettings, section, number, [](const std::string& id) -> std::optional<int> {
          base::TClientDataSet& images = DataModule->ImageSet;
          if (!images.Locate("ID", base::TFieldValue{id}, {.caseInsensitive = true})) return std::nullopt;
          return images.FieldByName("Key").AsInteger();
        });
      }
      if (service::TWxPicture* logo = FService->GetLogo()) {
        if (auto* picture = dynamic_cast<service::TWxPictureOf<TPicture>*>(logo))
          Logo1->Picture()->Assign(&picture->Picture());
      } else {
        Logo1->Picture()->SetGraphic(nullptr);
      }
      // The inset's forecast belongs to the provider and place it came for.
      FCurrent->ClearInsetOfOtherPlace();
      if (ImageryTab) ImageryTab->SetEnabled(FService->GetRadar() != 0);
      FService->SetKeepFiles(FSettings->ReadBool("Options", "AllowTemp", false));
      // The language is the program's ([Options] Language, chosen at the first start or in the
      // dialogs since): a provider whose own key names another one (or none) takes it, so that
      // neither the window nor the settings written at the end fall back to the provider's.
      std::string language = FSettings->ReadString("Options", "Language", "");
      if (language.empty()) language = FService->GetLanguage();
      if (FService->GetLanguage() != language) FSettings->WriteString(section, "Language", language);
      ServiceLanguageChange(FService, language);
      // After the language: the translated captions are the patterns these fill.
      glService->SetCaption(base::Format1(app::TextOr(FTexts, "glService", "From %s"), description));
      glLatitude->SetCaption(base::Format1(app::TextOr(FTexts, "glLatitude", "Latitude: %s"), FService->GetLatitude()));
      glLongitude->SetCaption(
          base::Format1(app::TextOr(FTexts, "glLongitude", "Longitude: %s"), FService->GetLongitude()));
      glLocation->SetCaption(
          base::Format1(app::TextOr(FTexts, "glLocation", "For %s"), FService->GetLocationCaption()));
    }
    // Another provider or place: the readings shown so far are not its own.
    if (!FCurrent->ReadingsShown() || PlaceKey() != FCurrent->ShownPlace())
      FCurrent->ShowReadingsNotAvailable();
    else if (PlaceKey() != FCurrent->ForecastPlace())
      FCurrent->ClearForecastTiles();
    if (!FService) FCurrent->ClearInset();
    FAdvisories->ClearAdvisoriesOfOtherPlace();
    // The imagery probes its hosts as it is made; at construction it waits for FinishStartup.
    FStartupImagery = atStartup && FService;
    if (FStartupImagery)
      FImageryPage->FreeImagery();
    else
      FImageryPage->SetupImagery();
  }
  ReadOptions();
}

void TWxForm::ApplyDataModuleChoice() {
  if (!DataModule || !FService) return;
  try {
    const int key = app::ProviderKindOf(FService->GetName()) == app::TProviderKind::Acu ? 1 : 0;
    base::TClientDataSet& options = DataModule->OptionSet;
    if (options.Locate("Key", base::TFieldValue{std::to_string(key)})) {
      options.Edit();
      base::TClientDataSet& filters = DataModule->FilterSet;
      if (filters.Locate("Key", base::TFieldValue{options.FieldByName("Filter").AsInteger()})) {
        DataModule->ImageSet.SetFilter(filters.FieldByName("Filter").AsString());
      }
    }
  } catch (const std::exception&) {
    // The imagery choice is a convenience; a broken table leaves the provider working.
  }
}

void TWxForm::HookService() {
  TCustomWxService* s = FService;
  s->OnConnectFailure = [this](const std::string& Caption, const std::string& Text) {
    ServiceConnectFailure(Caption, Text);
  };
  s->OnLanguageChange = [this](TObject* Sender, const std::string& Language) {
    ServiceLanguageChange(Sender, Language);
  };
  s->OnSearchDone = [](TObject*, int) {};
  s->OnChange = [this](TObject* Sender) { ServiceChange(Sender); };
  s->OnWorkBegin = [this](TObject* Sender, base::TWorkMode Mode, int64_t Max) { ProgressBegin(Sender, Mode, Max); };
  s->OnWork = [this](TObject* Sender, base::TWorkMode Mode, int64_t Count) { ProgressStep(Sender, Mode, Count); };
  s->OnWorkEnd = [this](TObject* Sender, base::TWorkMode Mode) { ProgressEnd(Sender, Mode); };
  s->OnCurrentUpdate = [this](TObject* Sender) {
    // The clients get every display, whatever happens in it.
    base::TScopeExit push([this] { NotifyClients(); });
    ServiceCurrentUpdate(Sender);
  };
  // A client started before the first forecast would otherwise wait for the next conditions
  // refresh to see any forecast days.
  s->OnForecastUpdate = [this](TObject* Sender) {
    base::TScopeExit push([this] { NotifyClients(); });
    ServiceForecastUpdate(Sender);
  };
  s->OnAlertsUpdate = [this](TObject* Sender) { ShowAlerts(Sender); };
  s->OnLocationRequired = [this](TObject*) { ShowSetup(0); };
}

TCustomWxService* TWxForm::CreateService(const std::string& Name, int Number, bool Probe) {
  FreeService();
  ++FServiceSerial;
  try {
    switch (app::ProviderKindOf(Name)) {
      case app::TProviderKind::NWS:
        FService =
            TCustomWxService::CreateService<nws::TNWxService>(this, static_cast<uint8_t>(Number), FSettings.get());
        break;
      case app::TProviderKind::Acu:
        FService =
            TCustomWxService::CreateService<acu::TAcuService>(this, static_cast<uint8_t>(Number), FSettings.get());
        break;
      case app::TProviderKind::None: break;
    }
    if (FService && Probe) {
      TServiceCall call(*this);
      FService->CheckOnline();
    }
  } catch (const std::exception& e) {
    base::ShowMsg(this, e.what(), base::UIText(base::TUIText::SERVICE_METHOD), "", base::MsgButtonHidden,
                  base::MsgIconError);
  }
  return FService;
}

void TWxForm::FreeService() {
  if (!FService) return;
  TCustomWxService* old = FService;
  FService = nullptr;
  // Its events must not reach this window any more, whatever it still finishes.
  old->OnConnectFailure = nullptr;
  old->OnConnectSuccess = nullptr;
  old->OnLanguageChange = nullptr;
  old->OnChange = nullptr;
  old->OnWorkBegin = nullptr;
  old->OnWork = nullptr;
  old->OnWorkEnd = nullptr;
  old->OnCurrentUpdate = nullptr;
  old->OnForecastUpdate = nullptr;
  old->OnAlertsUpdate = nullptr;
  old->OnLocationRequired = nullptr;
  old->OnSearchDone = nullptr;
  // The imagery component reads the provider it was made for: it goes with it, before a download
  // of the next provider's probe lets a click on the imagery page reach it. (A closing window frees
  // it itself.)
  if (FImageryPage && !FClosing) FImageryPage->FreeImagery();
  FRetired.push_back(old);
  if (FServiceCalls == 0) FreeRetired();
}

void TWxForm::FreeRetired() {
  std::vector<TCustomWxService*> retired;
  retired.swap(FRetired);
  for (TCustomWxService* s : retired) base::FreeComponent(s);
}

// --- provider events ---

void TWxForm::ServiceChange(TObject*) {
  // While the setup dialog is open its edits are not final: nothing is saved or fetched for them.
  if (!FService || SetupDialog()) return;
  {
    TServiceCall call(*this);
    FService->SaveSettings();
  }
  RefreshCurrent();
  RefreshForecast();
}

void TWxForm::ServiceConnectFailure(const std::string& Caption, const std::string& Text) {
  // A notice sits beside the tray icon while the window is hidden there; without the icon's
  // position nothing is shown.
  (void)Text;
  if (!HiddenInTray() || SetupDialog() || !FSettings || !FSettings->ReadBool("Options", "Notify", true)) return;
  TPoint icon{};
  if (!FTray || !FTray->TrayIconPosition || !FTray->TrayIconPosition(icon)) return;
  // A server that answered is named for what it answered, not as one that could not be reached.
  const std::string answered = FService ? FService->LastServerFailure() : std::string();
  ShowNotice(icon.X + 8, icon.Y, answered.empty() ? base::UIText(base::TUIText::SERVER_NO_CON) : answered,
             base::UIText(base::TUIText::WxForm) + "\n" + Caption, base::ikError, 296);
}

// The progress events and the busy animation are in wx_form_progress_win.cpp.

// --- the advisory refresh ---

void TWxForm::RefreshAlerts() {
  if (FClosing || Application().Terminated() || FRefreshingAlerts) return;
  base::TFlagScope running(FRefreshingAlerts);
  // [Wx] AlAuto switches the alert timer at every tick.
  ReadAlertOptions();
  if (!FService) {
    if (AdvisoryTab) AdvisoryTab->SetVisible(false);
    if (FPages->ShownPage() == app::TPage::Advisory) FPages->RequestPage(app::TPage::Current);
    return;
  }
  SetBusy(true);
  base::TScopeExit endBusy([this] { SetBusy(false); });
  FAdvisories->RecordNotifiedAlerts();
  TServiceCall call(*this);
  const service::TAlerts* alerts = FService->Alerts();
  if (app::AlertsDue(alerts != nullptr, alerts ? alerts->LoadTime : 0, base::NowUtc())) {
    // The host is asked first: after an outage the provider stays offline, and the advisories
    // stop, until a probe finds the host again (the conditions refresh was the only one that
    // asked). The update runs either way, so a provider without a location still asks for one.
    UpdateConnectionState();
    if (FService) FService->UpdateAlerts();
  }
  if (!FService) return;
  // The tab stays while its page is shown: that page says when no list came.
  if (AdvisoryTab) AdvisoryTab->SetVisible(FService->Alerts() || FPages->ShownPage() == app::TPage::Advisory);
  if (FPages->ShownPage() == app::TPage::Advisory) {
    if (!FPages->PageAvailable(app::TPage::Advisory))
      FPages->RequestPage(app::TPage::Current);
    else
      FAdvisories->ShowAdvisoryStatus();
  }
}

void TWxForm::AlertTimerTick(TObject*) { RefreshAlerts(); }

void TWxForm::ShowAlerts(TObject* Sender) {
  if (FClosing) return;
  ++FAlertDisplays;
  FAlertsShownFor = FServiceSerial;
  FAdvisories->ServiceAlertsUpdate();
}
