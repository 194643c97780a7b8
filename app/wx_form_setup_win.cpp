// The main window's hosting of the setup dialog: opening it on a page with the provider, the undo
// snapshot of the settings, what it reloads and refreshes after OK, and the provider switch made
// inside the dialog.
#include <functional>
#include <memory>

#include "app/setup_model.h"
#include "app/program_win.h"
#include "app/splash_win.h"
#include "app/translate_form_win.h"
#include "app/wx_form_win.h"
#include "app/wx_setup_dlg_win.h"
#include "base/ui_texts.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/edit.h"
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
  auto dialog = base::MakeUnowned<TWxSetupDlg>();
  FSetupDialog = dialog.get();
  dialog->ProgramFolder = FProgramPath;
  dialog->SelectPage(Page);
  if (DataModule) {
    try {
      base::TClientDataSet& table = DataModule->ResourceSet;
      app::TranslateForm(&table.FieldByName("Name"), &table.FieldByName("ID"), FProgramPath + "Lang\\Data",
                         FSettings->ReadString("Options", "Language", "ENU"), dialog.get());
    } catch (const std::exception&) {
    }
  }
  dialog->SetService(FService);
  dialog->PageChange();
  dialog->OnServiceChange = [this](TObject*) { SetupServiceChange(); };
  if (auto* url = dynamic_cast<TCustomEdit*>(dialog->SettingControls["URL"]))
    url->SetText(FSettings->ReadString("Options", "URL", url->Text()));
  app::TSettingsSnapshot snapshot(*FSettings);
  if (app::Splash()) app::Splash()->Hide();
  TModalResult result = SetupRunner ? SetupRunner(*dialog) : dialog->ShowModal();
  app::TSetupFlags flags = dialog->Flags();
  FSetupDialog = nullptr;
  dialog.reset();
  if (result != mrOk) {
    snapshot.Restore(*FSettings);
    if (app::Splash()) {
      // Cancelled during the first start: there is nothing to show, the program ends.
      FClosing = true;
      app::CloseSplash();
      Application().Terminate();
      return;
    }
  } else {
    if (app::Splash()) app::Splash()->Show();
    for (app::TSetupAction step : app::SetupActions(flags)) {
      switch (step) {
        case app::TSetupAction::SaveSettings:
          if (FService) FService->SaveSettings();
          break;
        case app::TSetupAction::LoadService: LoadService(); break;
        case app::TSetupAction::RefreshCurrent: RefreshCurrent(); break;
        case app::TSetupAction::RefreshForecast: RefreshForecast(); break;
        case app::TSetupAction::RefreshAlerts: RefreshAlerts(); break;
        case app::TSetupAction::ReadOptions: ReadOptions(); break;
        case app::TSetupAction::RequestUpdate:
          // The update check joins here; until then the request is remembered for it.
          FSettings->WriteBool("Options", "Update", true);
          break;
        // The tray icon, the inset and the imagery join here with their parts.
        case app::TSetupAction::ApplyImageFilter:
        case app::TSetupAction::RedrawTray:
        case app::TSetupAction::RefreshInset:
        case app::TSetupAction::RefreshImagery: break;
      }
    }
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
