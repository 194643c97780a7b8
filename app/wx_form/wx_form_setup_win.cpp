// The main window's hosting of the setup dialog: opening it on a page with the provider, the undo
// snapshot of the settings, what it reloads and refreshes after OK, and the provider switch made
// inside the dialog.
#include <functional>
#include <memory>

#include "app/language/language_dlg_win.h"
#include "app/language/language_texts.h"
#include "app/setup/setup_model.h"
#include "app/program/splash_win.h"
#include "app/tray/tray_picture_win.h"
#include "app/language/translate_form_win.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "app/imagery/imagery_page_win.h"
#include "base/settings_save.h"
#include "base/ui_texts.h"
#include "controls/balloon_hint.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/timer.h"

void TWxForm::ShowSetup(int Page) {
  if (FClosing || FSetupDialog) return;
  if (CurrentTimer) CurrentTimer->SetEnabled(false);
  if (AlertTimer) AlertTimer->SetEnabled(false);
  // The provider stays alive while the dialog holds it, whatever the dialog switches to: a
  // provider retired meanwhile is freed once the dialog is gone.
  ++FServiceCalls;
  struct TCallEnd {
    std::function<void()> End;
    ~TCallEnd() { End(); }
  } callEnd{[this] {
    if (--FServiceCalls == 0) FreeRetired();
  }};
  // The balloons of the dialog's controls say what a click does; the window's own header comes
  // back afterwards, in the language applied meanwhile if there was one.
  TBalloonHints* hints = TBalloonHints::Instance();
  const std::string savedHeader = hints ? hints->Header : std::string();
  const std::string clickHeader = base::UIText(base::TUIText::CLICK_HINT_HDR);
  if (hints) hints->Header = clickHeader;
  struct THeaderBack {
    std::function<void()> Back;
    ~THeaderBack() { Back(); }
  } headerBack{[savedHeader, clickHeader] {
    const std::string now = base::UIText(base::TUIText::CLICK_HINT_HDR);
    if (TBalloonHints* h = TBalloonHints::Instance()) h->Header = now != clickHeader ? now : savedHeader;
  }};
  // Retired providers live until the dialog is gone, so this address names no other one meanwhile.
  service::TCustomWxService* const serviceBefore = FService;
  // The undo covers everything the dialog does, its own search while it is filled included.
  app::TSettingsSnapshot snapshot(*FSettings);
  auto dialog = base::MakeUnowned<TWxSetupDlg>();
  FSetupDialog = dialog.get();
  dialog->ProgramFolder = FProgramPath;
  dialog->SelectPage(Page);
  if (DataModule) {
    try {
      base::TClientDataSet& table = DataModule->ResourceSet;
      app::TranslateForm(&table.FieldByName("Name"), &table.FieldByName("ID"), app::LanguageBase(FProgramPath),
                         FSettings->ReadString("Options", "Language", "ENU"), dialog.get());
    } catch (const std::exception&) {
    }
  }
  dialog->ApplyTexts(FTexts);
  dialog->SetService(FService);
  dialog->PageChange();
  dialog->OnServiceChange = [this](TObject*) { SetupServiceChange(); };
  dialog->LanguageChooser = [](const std::string& Current) { return app::ChooseLanguage(Current); };
  if (glTemperature) dialog->TempSample->SetCaption(glTemperature->Caption());
  dialog->TempSample->TrayFont()->Assign(Font());
  if (app::Splash()) app::Splash()->Hide();
  FProgressThreshold = 48000;
  TModalResult result = SetupRunner ? SetupRunner(*dialog) : dialog->ShowModal();
  FProgressThreshold = 430080;
  const app::TSetupFlags flags = dialog->Flags();
  const bool filled = dialog->Service() != nullptr;
  const TColor colors[3] = {dialog->WindowColor(0), dialog->WindowColor(1), dialog->WindowColor(2)};
  FSetupDialog = nullptr;
  dialog.reset();
  if (result != mrOk) {
    const std::string chosen = FSettings->ReadString("Options", "Language", "");
    snapshot.Restore(*FSettings);
    // A language applied while the dialog ran is taken back with the rest, first: what is said
    // from here on is said in the language in force again.
    const std::string restored = FSettings->ReadString("Options", "Language", "");
    if (!FClosing && !restored.empty() && restored != chosen) ServiceLanguageChange(nullptr, restored);
    // The dialog writes the file when it closes after a change: the file takes the undo too.
    if (flags.Any()) base::SaveSettings(*FSettings, this);
    if (app::Splash()) {
      // Cancelled during the first start: there is nothing to show, the program ends.
      FClosing = true;
      app::CloseSplash();
      Application().Terminate();
      return;
    }
    // The dialog switched providers: the restored settings name the first one again. A provider
    // keeps a coordinate whose key the undo removed: it is made again from the settings.
    if (FService != serviceBefore || !ServiceMatchesSettings()) LoadService();
  } else {
    if (app::Splash()) app::Splash()->Show();
    // Only a dialog that showed the settings holds the window's colours.
    if (filled) {
      if (colors[0] != Color()) SetColor(colors[0]);
      if (colors[1] != Color1()) SetColor1(colors[1]);
      if (colors[2] != Color2()) SetColor2(colors[2]);
    }
    // The dialog may have been opened by a refresh that asked for the location: that refresh is
    // still running, so its part runs again once it has ended.
    bool refreshLater = false;
    for (app::TSetupAction step : app::SetupActions(flags)) {
      switch (step) {
        case app::TSetupAction::SaveSettings:
          if (FService) FService->SaveSettings();
          break;
        case app::TSetupAction::LoadService: LoadService(); break;
        case app::TSetupAction::RefreshCurrent:
          if (FRefreshingCurrent)
            refreshLater = true;
          else
            RefreshCurrent();
          break;
        case app::TSetupAction::RefreshForecast:
          if (FRefreshingForecast)
            refreshLater = true;
          else
            RefreshForecast();
          break;
        case app::TSetupAction::RefreshAlerts: RefreshAlerts(); break;
        case app::TSetupAction::ReadOptions: ReadOptions(); break;
        case app::TSetupAction::RequestUpdate:
          // Asking for an update turns the offers back on, which "No Thanks!" may have turned off.
          if (FSettings) FSettings->WriteBool("Options", "Update", true);
          CheckForUpdate(false);
          break;
        case app::TSetupAction::ApplyImageFilter: FImageryPage->dbFiltersCloseUp(); break;
        case app::TSetupAction::RefreshImagery: FImageryPage->RefreshImagery(); break;
        case app::TSetupAction::RedrawTray:
          FTray->Activate();
          FTray->UpdateTrayIcon();
          break;
        case app::TSetupAction::RefreshInset: RefreshInset(); break;
      }
    }
    if (refreshLater && HandleAllocated()) PostMessageW(Handle(), WM_WX_FIRSTREFRESH, 0, 0);
  }
  if (!FClosing) {
    if (AlertTimer) AlertTimer->SetEnabled(FWxOptions.AlAuto);
    if (ForecastTimer) ForecastTimer->SetEnabled(true);
    if (CurrentTimer) CurrentTimer->SetEnabled(true);
  }
}

void TWxForm::SetupServiceChange() {
  if (!FSetupDialog) return;
  if (FSetupDialog->Flags().OptionsChanged && FService) FService->SaveSettings();
  FSetupDialog->SetService(nullptr);
  LoadService();
  FSetupDialog->SetService(FService);
}

bool TWxForm::ServiceMatchesSettings() {
  if (!FService || !FSettings) return true;
  TServiceCall call(*this);
  const std::string section = FService->GetSectionName();
  return FService->GetLocation() == FSettings->ReadString(section, "Location", "") &&
         FService->GetCityName() == FSettings->ReadString(section, "CityName", "") &&
         FService->GetLatitude() == FSettings->ReadString(section, "Latitude", "") &&
         FService->GetLongitude() == FSettings->ReadString(section, "Longitude", "");
}
