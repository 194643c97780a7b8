#pragma once
// One run of the setup dialog for the main window: the dialog opened on a page with the provider,
// the undo of the settings when it is cancelled, and what the window reloads and refreshes after
// OK; the provider switch made inside the dialog. It talks to the window only through
// TSetupRunHost.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/graphics/types.h"
#include "win/forms.h"

namespace base {
class TMemIniFile;
class TStringList;
}  // namespace base
namespace service {
class TCustomWxService;
}
class TFont;
class TWxSetupDlg;

namespace app {

// What a run of the setup dialog asks of the window that opens it.
class TSetupRunHost {
public:
  virtual ~TSetupRunHost() = default;
  virtual base::TMemIniFile& Settings() = 0;
  // The provider shown (null: none); a call into it begins and ends: it is not freed meanwhile.
  virtual service::TCustomWxService* Service() = 0;
  virtual void BeginServiceCall() = 0;
  virtual void EndServiceCall() = 0;
  virtual const base::TStringList& Texts() = 0;
  virtual const std::string& ProgramPath() = 0;
  virtual bool Closing() = 0;
  // The program ends (a cancelled first set-up).
  virtual void EndProgram() = 0;
  // The refresh timers wait while the dialog is open; smaller downloads show their progress then.
  virtual void PauseRefreshTimers() = 0;
  virtual void ResumeRefreshTimers() = 0;
  virtual void SetDialogProgress(bool Open) = 0;
  // The temperature the window shows (none without its caption) and its font, for the tray sample.
  virtual std::optional<std::string> TemperatureCaption() = 0;
  virtual TFont* WindowFont() = 0;
  // The language applied again after a cancelled dialog; the settings file written.
  virtual void ApplyLanguage(const std::string& Language) = 0;
  virtual void SaveSettings() = 0;
  // The window's colour and its two gradient colours, as the dialog chose them.
  virtual void ApplyWindowColors(const std::array<TColor, 3>& Colors) = 0;

  // What the window does after OK, as the dialog's changes ask for it.
  virtual void LoadService() = 0;
  virtual void ReadOptions() = 0;
  // A refresh is running (the dialog may have been opened by it): its part runs again later.
  virtual bool RefreshingCurrent() = 0;
  virtual bool RefreshingForecast() = 0;
  virtual void RefreshCurrent() = 0;
  virtual void RefreshForecast() = 0;
  virtual void RefreshAlerts() = 0;
  virtual void RefreshLater() = 0;
  virtual void CheckForUpdate() = 0;
  virtual void ApplyImageFilter() = 0;
  virtual void RefreshImagery() = 0;
  virtual void RedrawTray() = 0;
  virtual void RefreshInset() = 0;
};

class TSetupRun {
public:
  explicit TSetupRun(TSetupRunHost& Host) : FHost(Host) {}
  TSetupRun(const TSetupRun&) = delete;
  TSetupRun& operator=(const TSetupRun&) = delete;

  // Runs the dialog on Page, then undoes or applies what it changed.
  void Run(int Page);
  // The dialog while it is open (null before and after).
  TWxSetupDlg* Dialog() const { return FDialog; }
  // Handler of the dialog's service change: hands it the newly loaded provider.
  void ServiceChange();
  // The provider holds what the settings say of its place (a Cancel restored them behind its back).
  bool ServiceMatchesSettings();

  // Runs the setup dialog and gives its result: the dialog's ShowModal unless set (tests answer
  // the dialog through it, before the window that opens it at start exists).
  inline static std::function<TModalResult(TWxSetupDlg&)> SetupRunner;

private:
  TSetupRunHost& FHost;
  TWxSetupDlg* FDialog = nullptr;
  bool FServiceLoaded = false;  // the provider was loaded again during or after the dialog
  // The image set and area filter of the provider's option row, and the filter and current row of
  // the image table (the row the imagery reads as it fetches), as they stood before the dialog.
  struct TOptionImage {
    bool Held = false;
    std::string Service, Location, ID, Filter;
    std::string TableFilter, TableKey;
    bool TableFiltered = false;
    static TOptionImage Read();
    void Restore() const;
  };
};

}  // namespace app
