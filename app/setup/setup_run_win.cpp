#include "app/setup/setup_run_win.h"

#include <memory>

#include "app/language/language_dlg_win.h"
#include "app/language/language_texts.h"
#include "app/language/translate_form_win.h"
#include "app/program/splash_win.h"
#include "app/setup/setup_model.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "app/tray/tray_picture_win.h"
#include "base/ini_file.h"
#include "base/scope_exit.h"
#include "base/ui_texts.h"
#include "controls/balloon_hint.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/font.h"

namespace app {

void TSetupRun::Run(int Page) {
  base::TMemIniFile& settings = FHost.Settings();
  FHost.PauseRefreshTimers();
  // They run again however the run ends, unless the program is closing by then.
  base::TScopeExit timersBack([this] {
    if (!FHost.Closing()) FHost.ResumeRefreshTimers();
  });
  // The provider stays alive while the dialog holds it, whatever the dialog switches to: a
  // provider retired meanwhile is freed once the dialog is gone.
  FHost.BeginServiceCall();
  base::TScopeExit callEnd([this] { FHost.EndServiceCall(); });
  // The balloons of the dialog's controls say what a click does; the window's own header comes
  // back afterwards, in the language applied meanwhile if there was one.
  TBalloonHints* hints = TBalloonHints::Instance();
  const std::string savedHeader = hints ? hints->Header : std::string();
  const std::string clickHeader = base::UIText(base::TUIText::CLICK_HINT_HDR);
  if (hints) hints->Header = clickHeader;
  base::TScopeExit headerBack([savedHeader, clickHeader] {
    const std::string now = base::UIText(base::TUIText::CLICK_HINT_HDR);
    if (TBalloonHints* h = TBalloonHints::Instance()) h->Header = now != clickHeader ? now : savedHeader;
  });
  // Retired providers live until the dialog is gone, so this address names no other one meanwhile.
  service::TCustomWxService* const serviceBefore = FHost.Service();
  // The undo covers everything the dialog does, its own search while it is filled included.
  TSettingsSnapshot snapshot(settings);
  // The dialog shows its image set through the option row, which the imagery page's set list
  // shows too: unless the provider is loaded again (which selects the imagery anew), the row is
  // put back to the set the imagery holds.
  FServiceLoaded = false;
  TOptionImage imageBefore = TOptionImage::Read();
  auto dialog = base::MakeUnowned<TWxSetupDlg>();
  FDialog = dialog.get();
  base::TScopeExit dialogGone([this] { FDialog = nullptr; });
  dialog->ProgramFolder = FHost.ProgramPath();
  dialog->SelectPage(Page);
  if (DataModule) {
    try {
      base::TClientDataSet& table = DataModule->ResourceSet;
      TranslateForm(&table.FieldByName("Name"), &table.FieldByName("ID"), LanguageBase(FHost.ProgramPath()),
                    settings.ReadString("Options", "Language", "ENU"), dialog.get());
    } catch (const std::exception&) {
    }
  }
  dialog->ApplyTexts(FHost.Texts());
  dialog->SetService(FHost.Service());
  dialog->PageChange();
  dialog->OnServiceChange = [this](TObject*) { ServiceChange(); };
  dialog->LanguageChooser = [](const std::string& Current) { return ChooseLanguage(Current); };
  if (const std::optional<std::string> temperature = FHost.TemperatureCaption())
    dialog->TempSample->SetCaption(*temperature);
  dialog->TempSample->TrayFont()->Assign(FHost.WindowFont());
  if (Splash()) Splash()->Hide();
  TModalResult result = mrNone;
  {
    FHost.SetDialogProgress(true);
    base::TScopeExit progressBack([this] { FHost.SetDialogProgress(false); });
    result = SetupRunner ? SetupRunner(*dialog) : dialog->ShowModal();
  }
  const TSetupFlags flags = dialog->Flags();
  const bool filled = dialog->Service() != nullptr;
  const std::array<TColor, 3> colors = {dialog->WindowColor(0), dialog->WindowColor(1), dialog->WindowColor(2)};
  FDialog = nullptr;
  dialog.reset();
  if (result != mrOk) {
    const std::string chosen = settings.ReadString("Options", "Language", "");
    snapshot.Restore(settings);
    // A language applied while the dialog ran is taken back with the rest, first: what is said
    // from here on is said in the language in force again.
    const std::string restored = settings.ReadString("Options", "Language", "");
    if (!FHost.Closing() && !restored.empty() && restored != chosen) FHost.ApplyLanguage(restored);
    // The dialog writes the file when it closes after a change: the file takes the undo too.
    if (flags.Any()) FHost.SaveSettings();
    if (Splash()) {
      // Cancelled during the first start: there is nothing to show, the program ends.
      FHost.EndProgram();
      return;
    }
    // The dialog switched providers: the restored settings name the first one again. A provider
    // keeps a coordinate whose key the undo removed: it is made again from the settings.
    if (FHost.Service() != serviceBefore || !ServiceMatchesSettings()) {
      FHost.LoadService();
      FServiceLoaded = true;
    }
  } else {
    if (Splash()) Splash()->Show();
    // Only a dialog that showed the settings holds the window's colours.
    if (filled) FHost.ApplyWindowColors(colors);
    // The dialog may have been opened by a refresh that asked for the location: that refresh is
    // still running, so its part runs again once it has ended.
    bool refreshLater = false;
    for (TSetupAction step : SetupActions(flags)) {
      switch (step) {
        case TSetupAction::SaveSettings:
          if (FHost.Service()) FHost.Service()->SaveSettings();
          break;
        case TSetupAction::LoadService:
          FHost.LoadService();
          FServiceLoaded = true;
          break;
        case TSetupAction::RefreshCurrent:
          if (FHost.RefreshingCurrent())
            refreshLater = true;
          else
            FHost.RefreshCurrent();
          break;
        case TSetupAction::RefreshForecast:
          if (FHost.RefreshingForecast())
            refreshLater = true;
          else
            FHost.RefreshForecast();
          break;
        case TSetupAction::RefreshAlerts: FHost.RefreshAlerts(); break;
        case TSetupAction::ReadOptions: FHost.ReadOptions(); break;
        case TSetupAction::RequestUpdate:
          // Asking for an update turns the offers back on, which "No Thanks!" may have turned off.
          settings.WriteBool("Options", "Update", true);
          FHost.CheckForUpdate();
          break;
        case TSetupAction::ApplyImageFilter: FHost.ApplyImageFilter(); break;
        case TSetupAction::RefreshImagery: FHost.RefreshImagery(); break;
        case TSetupAction::RedrawTray: FHost.RedrawTray(); break;
        case TSetupAction::RefreshInset: FHost.RefreshInset(); break;
      }
    }
    if (refreshLater) FHost.RefreshLater();
  }
  if (!FServiceLoaded && !FHost.Closing()) imageBefore.Restore();
}

TSetupRun::TOptionImage TSetupRun::TOptionImage::Read() {
  TOptionImage image;
  if (!DataModule || !DataModule->OptionSet.Active() || DataModule->OptionSet.IsEmpty()) return image;
  base::TClientDataSet& options = DataModule->OptionSet;
  image.Held = true;
  image.Service = options.FieldByName("Key").AsString();
  image.Location = DataModule->OptionSetImage().AsString();
  if (base::TField* id = options.FindField("ID")) image.ID = id->AsString();
  if (base::TField* filter = options.FindField("Filter")) image.Filter = filter->AsString();
  image.TableFilter = DataModule->ImageSet.Filter();
  image.TableFiltered = DataModule->ImageSet.Filtered();
  try {
    if (!DataModule->ImageSet.IsEmpty()) image.TableKey = DataModule->ImageSet.FieldByName("Key").AsString();
  } catch (const base::EDatabaseError&) {
  }
  return image;
}

void TSetupRun::TOptionImage::Restore() const {
  if (!Held || !DataModule || !DataModule->OptionSet.Active() || DataModule->OptionSet.IsEmpty()) return;
  base::TClientDataSet& options = DataModule->OptionSet;
  try {
    // Another provider's row is not this one's to put back.
    if (options.FieldByName("Key").AsString() != Service) return;
    // The page's set list lists the table under the filter it had (the dialog shows the
    // configured set under that set's own).
    base::TClientDataSet& images = DataModule->ImageSet;
    if (images.Filter() != TableFilter || images.Filtered() != TableFiltered)
      DataModule->SetImageFilter(TableFilter, TableFiltered);
    // The dialog's lists moved the table's current row; the imagery fetches the set of that row,
    // so it goes back to the set the page shows.
    if (!TableKey.empty() && (images.IsEmpty() || images.FieldByName("Key").AsString() != TableKey))
      images.Locate("Key", base::TFieldValue{TableKey});
    base::TField* id = options.FindField("ID");
    base::TField* filter = options.FindField("Filter");
    const bool same = DataModule->OptionSetImage().AsString() == Location && (!id || id->AsString() == ID) &&
                      (!filter || filter->AsString() == Filter);
    if (same && options.State() == base::TDataSetState::Browse) return;
    if (options.State() == base::TDataSetState::Browse) options.Edit();
    DataModule->OptionSetImage().SetAsString(Location);
    if (id) id->SetAsString(ID);
    if (filter) filter->SetAsString(Filter);
    options.Post();
  } catch (const base::EDatabaseError&) {
  }
}

void TSetupRun::ServiceChange() {
  if (!FDialog) return;
  if (FDialog->Flags().OptionsChanged && FHost.Service()) FHost.Service()->SaveSettings();
  FDialog->SetService(nullptr);
  FHost.LoadService();
  FServiceLoaded = true;
  FDialog->SetService(FHost.Service());
}

bool TSetupRun::ServiceMatchesSettings() {
  service::TCustomWxService* s = FHost.Service();
  if (!s) return true;
  base::TMemIniFile& settings = FHost.Settings();
  FHost.BeginServiceCall();
  base::TScopeExit callEnd([this] { FHost.EndServiceCall(); });
  const std::string section = s->GetSectionName();
  return s->GetLocation() == settings.ReadString(section, "Location", "") &&
         s->GetCityName() == settings.ReadString(section, "CityName", "") &&
         s->GetLatitude() == settings.ReadString(section, "Latitude", "") &&
         s->GetLongitude() == settings.ReadString(section, "Longitude", "");
}

}  // namespace app
