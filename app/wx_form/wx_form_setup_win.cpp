// The main window's hosting of the setup dialog (app/setup/setup_run_win.h runs it): what a run
// asks of the window, and the run in progress.
#include <array>
#include <optional>

#include "app/current/current_page_win.h"
#include "app/setup/setup_run_win.h"
#include "app/wx_form/progress_rules.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/scope_exit.h"
#include "app/imagery/imagery_page_win.h"
#include "base/settings_save.h"
#include "controls/g_label.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/timer.h"

#include "app/program/splash_win.h"

// What a run of the setup dialog asks of the window.
class TWxForm::TSetupLink : public app::TSetupRunHost {
public:
  explicit TSetupLink(TWxForm& Form) : F(Form) {}

  base::TMemIniFile& Settings() override { return *F.FSettings; }
  service::TCustomWxService* Service() override { return F.FService; }
  void BeginServiceCall() override { TServiceCall::Begin(F); }
  void EndServiceCall() override { TServiceCall::End(F); }
  const base::TStringList& Texts() override { return F.FTexts; }
  const std::string& ProgramPath() override { return F.FProgramPath; }
  bool Closing() override { return F.FClosing; }
  void EndProgram() override {
    F.FClosing = true;
    app::CloseSplash();
    Application().Terminate();
  }
  void PauseRefreshTimers() override {
    if (F.CurrentTimer) F.CurrentTimer->SetEnabled(false);
    if (F.AlertTimer) F.AlertTimer->SetEnabled(false);
  }
  void ResumeRefreshTimers() override {
    if (F.AlertTimer) F.AlertTimer->SetEnabled(F.FWxOptions.AlAuto);
    if (F.ForecastTimer) F.ForecastTimer->SetEnabled(true);
    if (F.CurrentTimer) F.CurrentTimer->SetEnabled(true);
  }
  void SetDialogProgress(bool Open) override {
    F.FProgressThreshold = Open ? app::SetupProgressThreshold : app::ProgressThreshold;
  }
  std::optional<std::string> TemperatureCaption() override {
    TgLabel* temperature = F.FCurrent ? F.FCurrent->glTemperature : nullptr;
    if (!temperature) return std::nullopt;
    return temperature->Caption();
  }
  TFont* WindowFont() override { return F.Font(); }
  void ApplyLanguage(const std::string& Language) override { F.ServiceLanguageChange(nullptr, Language); }
  void SaveSettings() override { base::SaveSettings(*F.FSettings, &F); }
  void ApplyWindowColors(const std::array<TColor, 3>& Colors) override {
    if (Colors[0] != F.Color()) F.SetColor(Colors[0]);
    if (Colors[1] != F.Color1()) F.SetColor1(Colors[1]);
    if (Colors[2] != F.Color2()) F.SetColor2(Colors[2]);
  }

  void LoadService() override { F.LoadService(); }
  // The provider and its image set stay (another set is a change of place, which loads the
  // provider and selects its imagery): the imagery page keeps the set and area the user left it
  // on, and the picture keeps the name the page shows.
  void ReadOptions() override { F.ReadOptions(false); }
  bool RefreshingCurrent() override { return F.FRefreshingCurrent; }
  bool RefreshingForecast() override { return F.FRefreshingForecast; }
  void RefreshCurrent() override { F.RefreshCurrent(); }
  void RefreshForecast() override { F.RefreshForecast(); }
  void RefreshAlerts() override { F.RefreshAlerts(); }
  void RefreshLater() override {
    if (F.HandleAllocated()) PostMessageW(F.Handle(), WM_WX_FIRSTREFRESH, 0, 0);
  }
  void CheckForUpdate() override { F.CheckForUpdate(false); }
  void ApplyImageFilter() override { F.FImageryPage->dbFiltersCloseUp(); }
  void RefreshImagery() override { F.FImageryPage->RefreshImagery(); }
  void RedrawTray() override {
    F.FTray->Activate();
    F.FTray->UpdateTrayIcon();
  }
  void RefreshInset() override { F.FCurrent->RefreshInset(); }

private:
  TWxForm& F;
};

void TWxForm::ShowSetup(int Page) {
  if (FClosing || SetupDialog()) return;
  TSwitchScope running(*this);
  TSetupLink link(*this);
  app::TSetupRun run(link);
  // A run started from inside this one (after its dialog closed) is the one in progress until it
  // ends.
  app::TSetupRun* const outer = FSetupRun;
  FSetupRun = &run;
  base::TScopeExit runEnd([this, outer] { FSetupRun = outer; });
  run.Run(Page);
}

void TWxForm::SetupClick(int Page) {
  if (!SwitchRunning()) ShowSetup(Page);
}

TWxSetupDlg* TWxForm::SetupDialog() const { return FSetupRun ? FSetupRun->Dialog() : nullptr; }
