// The main window's side of the client data service: the record built from what the window
// shows, the WM_COPYDATA requests, the pushes, and the gadget menu item.
#include <exception>

#include "app/clients/client_data_service_win.h"
#include "app/clients/client_record.h"
#include "app/current/forecast_tiles.h"
#include "app/language/language_texts.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "win/menus.h"
#include "win/tray_icon.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "service/data_module.h"
#include "service/gadget_record.h"
#include "service/wx_items.h"
#include "service/wx_service.h"
#include "win/application.h"

namespace {

// Form is the Context handed over with the seams below, cast back to the window. It gives nullptr
// until the window's handle exists, so no handle is asked for before then.
HWND MainWindowOf(void* Form) {
  auto* form = static_cast<TWxForm*>(Form);
  return form->HandleAllocated() ? form->Handle() : nullptr;
}

}  // namespace

void TWxForm::CreateClientService() {
  app::TClientDataService::TSeams seams;
  seams.MainWindow = MainWindowOf;
  seams.Context = this;
  // Reports whether a provider exists. Without one, BuildClientRecord returns at once, Record
  // keeps what it held, and the answer is false.
  seams.BuildRecord = [this](service::GadgetDataRecord& Record) {
    BuildClientRecord(Record);
    return FService != nullptr;
  };
  // Showing the application goes through the tray icon, which knows it is shown.
  seams.Show = [this] {
    if (FClosing) return;
    // The tray path returns before Show, so the window is shown through the icon alone. The other
    // path restores a minimised window before bringing it forward.
    if (FTray && FTray->TrayIcon) {
      FTray->TrayIcon->ShowApplication();
      SetForegroundWindow(Handle());
      return;
    }
    Show();
    if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
    SetForegroundWindow(Handle());
  };
  seams.GadgetChanged = [this](bool On) {
    // The flag is stored first, so the tray menu's captions are redrawn after it has changed.
    FGadgetOn = On;
    if (FTray) FTray->ShowMenuCaptions();
  };
  // The error code is not used. The message names Gustlet.exe in its caption, and again in its
  // detail, where the text's %s is replaced.
  seams.StartFailed = [this](unsigned long) {
    base::ShowMsgDetail(this, base::Trim(base::UIText(base::TUIText::EXECUTE_ERR)) + ": Gustlet.exe",
                        base::ReplaceAll(base::UIText(base::TUIText::EXECUTE_ERR_EXIST), "%s", "Gustlet.exe"),
                        base::UIText(base::TUIText::WxForm), "", base::MsgButtonHidden, base::MsgIconError);
  };
  // The seams are moved into the service, and their lambdas capture this, so the service must not
  // outlive the window.
  FClientService = std::make_unique<app::TClientDataService>(FProgramPath, std::move(seams));
  if (iBtnWxView) iBtnWxView->OnClick = [this](TObject*) { ToggleGadget(); };
}

void TWxForm::CopyDataReceived(TMessage& Message) {
  // Result starts at 0, so every early return answers 0. The service's value goes back only when
  // it reports the message as handled.
  Message.Result = 0;
  if (FClosing || !FClientService) return;
  bool handled = false;
  const LRESULT result = FClientService->CopyData(Message.WParam, Message.LParam, handled);
  Message.Result = handled ? result : 0;
}

void TWxForm::NotifyClients() {
  if (FClientService) FClientService->NotifyClients();
}

void TWxForm::ToggleGadget() {
  if (FClosing || !FClientService) return;
  const bool wasRunning = FClientService->GadgetRunning();
  FClientService->ToggleGadget();
  // The setting follows what actually happened. Stopping a running gadget writes false, a start
  // writes true only when the gadget runs afterwards, and a failed start leaves UseGadget as it
  // was.
  if (wasRunning)
    FSettings->WriteBool("Options", "UseGadget", false);
  else if (FClientService->GadgetRunning())
    FSettings->WriteBool("Options", "UseGadget", true);
}

void TWxForm::StoreClientWind(const std::string& Speed, int Direction) {
  // FClientService is used without a check, so this needs CreateClientService to have run first.
  app::SetClientWind(FClientService->Record(), Speed, Direction);
}

void TWxForm::BuildClientRecord(service::GadgetDataRecord& Record) {
  // Before the place's first display the captions say "not available": the record stays as it
  // was (zeros).
  if (!FService || !FCurrent->ReadingsShown()) return;
  const app::TShownValues shown = FCurrent->ShownValues();
  app::TClientDisplay d;
  d.ServiceCaption = glService ? glService->Caption() : std::string();
  d.LocationText = glLocation ? glLocation->Caption() : std::string();
  d.TemperatureText = shown.Temperature;
  // The temperature is a number of degrees for the clients, with its sign.
  if (!d.TemperatureText.empty() && d.TemperatureText.find("\xC2\xB0") == std::string::npos)
    d.TemperatureText += "\xC2\xB0";
  d.HumidityText = shown.Humidity;
  d.FeelsLikeText = shown.HeatIndex;
  d.VisibilityText = shown.Visibility;
  d.ConditionText = shown.Weather;
  d.WindText = shown.Wind;
  base::TClientDataSet* conditions = DataModule ? &DataModule->ConditionSet : nullptr;
  // A provider with no icon file falls back to 54.png, and its base name goes to GetIconName.
  const std::string iconFile = FService->IconFile().empty() ? std::string("54.png") : FService->IconFile();
  d.IconName = app::GetIconName(conditions, d.ConditionText, app::IconBaseName(iconFile));
  d.AlertLevel = FAdvisories->AlertLevel();

  // The first two forecast periods, as their tiles show them.
  if (const service::TForecasts* forecasts = FService->Forecasts()) {
    // At most two tiles are built, and fewer when the provider has fewer forecasts.
    for (int i = 0; i < forecasts->Count() && i < 2; ++i) {
      const service::TForecastItem* item = forecasts->Items(i);
      app::TClientTile tile;
      tile.IconName = app::GetIconName(conditions, item->Summary, app::IconBaseName(item->IconFile));
      // A period counts as night when its display name contains "ight", as "Tonight" does.
      const bool night = base::FindText(item->GetDisplayName(), "ight") != std::string::npos;
      if (i < static_cast<int>(shown.Tiles.size())) {
        const app::TShownTile& t = shown.Tiles[i];
        tile.Period = t.Period;
        tile.Temperature = app::ClientTileTemperature(t, night);
      } else {
        tile.Period = item->GetDisplayName();
        tile.Temperature = night ? app::TextOr(FTexts, "LOW", "Low") + ": " + app::TemperatureFigure(item->Low)
                                 : app::TextOr(FTexts, "HIGH", "High") + ": " + app::TemperatureFigure(item->High);
      }
      d.Tiles.push_back(std::move(tile));
    }
  }
  // The collected display values, including the tiles and the alert level, are written into Record
  // in one step.
  app::BuildClientRecord(Record, d);
}
