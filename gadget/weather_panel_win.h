#pragma once
// The weather panel: a form showing the main program's current conditions, wind, alert level
// and two forecast days, which finds or starts the main program on a timer, asks it for the data
// record over WM_COPYDATA and paints the reply. The gadget program and the ActiveX panel are
// both this form, with their own TPanelParams and what they add around it.
//
// The reply arrives inside the panel's own send (and the main program pushes records between
// ticks), so painting can be reached again while a message box of an earlier paint is open: a
// record that arrives then waits and is painted after that one, never inside it.
#include <memory>
#include <optional>
#include <string>

#include "base/datetime.h"
#include "base/ini_file.h"
#include "gadget/panel_params.h"
#include "service/gadget_record.h"
#include "win/forms.h"
#include "win/resource_library.h"
#include "win/shell_launch.h"

class TnLabel;
class TgLabel;
class TImage;
class TButton;
class TPngImageList;
class TPicture;
class TTimer;

class TWeatherPanel : public TForm {
public:
  TWeatherPanel(TComponent* AOwner, gadget::TPanelParams Params);
  ~TWeatherPanel() override;

  const gadget::TPanelParams& Params() const { return FParams; }

  TnLabel* Condition = nullptr;
  TImage* iCondition = nullptr;
  TgLabel* Location = nullptr;
  TImage* iDirection = nullptr;
  TImage* iInfo = nullptr;
  TgLabel* WindSpeed = nullptr;
  TgLabel* Temp = nullptr;
  TnLabel* Status = nullptr;
  TButton* btnSize = nullptr;
  TnLabel* Day1 = nullptr;
  TnLabel* Day2 = nullptr;
  TImage* iForecast1 = nullptr;
  TImage* iForecast2 = nullptr;
  TgLabel* Temp1 = nullptr;
  TgLabel* Temp2 = nullptr;
  TPngImageList* InfoImages = nullptr;
  TPngImageList* WindImages = nullptr;
  TTimer* Timer = nullptr;
  // Looks every second whether the main program's window is still there: its display has no
  // source once it is gone, long before the next fetch (six minutes) would find out.
  TTimer* WatchTimer = nullptr;

  // Discovery (and a launch when needed): reading it searches for the main program.
  bool ServiceLoaded() { return GetServiceLoaded(); }

  // The client (see the file comment).
  void TimerEvent(TObject* Sender);
  void UpdateData();
  bool GetServiceLoaded();
  bool LoadService();
  int32_t SendServiceCommand(uint32_t Code);
  void NoService();
  // The watch's tick: the main program's window went, so the panel says so and what to start.
  // While it says so, a main window that appears brings the next tick forward, so the panel
  // asks it at once instead of at the interval it has.
  void WatchService();
  void ActivateService();

  // Opens the settings file of the parameters in memory (it is not written here).
  void OpenSettings();
  // A form's creation step in two parts (the gadget checks its file between them): no main
  // program found yet and the settings opened in memory; then no picture or forecast shown, the
  // resource path of the parameters and the large layout.
  void ResetServiceState();
  void ResetShownState();

  // The layout toggle (the size button's release, or its click from the keyboard).
  void ToggleLayout();
  bool Larger() const { return FLarger; }
  // Which layout the components show (they follow the height on every resize).
  bool LayoutLarger() const { return FLayoutLarger; }
  // Whether the panel shows "Start Brisa." (no service) in place of the main program's display.
  bool ShowsNoService() const { return FNoService; }

  // State the tests look at.
  HWND WxService() const { return FWxService; }
  bool WxServiceLoaded() const { return FWxServiceLoaded; }
  const std::string& ResourcePath() const { return FResourcePath; }
  const std::string& ImageName() const { return FImageName; }
  int32_t ImageType() const { return FImageType; }
  int32_t WindDirection() const { return FWindDirection; }
  base::TMemIniFile* IniFile() const { return FIniFile.get(); }

protected:
  void Resize() override;
  void WMCopyData(TMessage& Message) override;
  // After the layout toggle changed the height (the gadget writes it, the panel tells its host).
  virtual void LayoutToggled() {}
  // The height the layouts are measured on.
  int LayoutHeight() const;
  void SetLayoutHeight(int Value);
  // Arranges the components for the expanded or the compact layout without changing the height.
  void ApplyLayout(bool Larger);
  // The status line of the layout shown: "Forecast", or the location in the compact layout.
  void ShowLayoutStatus();
  // A fetch succeeded or a record arrived: the display replaces "Start Brisa.".
  void ShowLive();

  // Painting helpers.
  void PaintRecord(const service::GadgetDataRecord& Record);
  void LoadResourceImage(const std::string& Name, TPicture* Picture);
  bool LoadResourceLib();
  void FreeResourceLib();
  void DrawWindDirection(int Degrees, TPicture* Picture);
  void ShowForecasts(const std::string& Text);
  void ShowForecastIcons(const std::string& Text);
  void SplitForecastText(const std::string& Item, TnLabel* DayTile, TgLabel* TempLabel);

  gadget::TPanelParams FParams;
  HWND FWxService = nullptr;
  std::unique_ptr<win::TResourceLibrary> FResourceLib;
  bool FWxServiceLoaded = false;
  bool FWxServiceLoading = false;
  std::unique_ptr<base::TMemIniFile> FIniFile;
  std::string FImageName;
  int32_t FImageType = 0;
  int32_t FWindDirection = 0;
  bool FCompassCleared = false;
  std::string FForecastIcons;
  std::string FForecasts;
  std::string FResourcePath;
  bool FLarger = true;
  bool FLayoutLarger = true;
  bool FNoService = false;
  int32_t FTransparency = 0;

private:
  void BtnSizeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void BtnSizeClick(TObject* Sender);

  // Discovery, and whether it knows a main window to send the command to.
  bool ServiceWindowKnown();
  // Whether a start may be tried now. After a failed start the panel waits for the long interval
  // (or a new "Service" path in its settings file) before it tries, and says so only once.
  bool LaunchAllowed();
  // Whether the main program's setup or language dialog is open (the panel leaves it alone then).
  static bool ServiceInDialog();
  std::string ServicePath();

  // The process the last launch started, while it may still be starting the main program.
  win::TProcessHandle FLaunched;
  // The path of the last failed start and when it failed (no failure: empty).
  std::string FFailedPath;
  base::TDateTime FFailedAt = 0;
  // A mouse button went down on the size button and its release (which toggles) is to come.
  bool FSizeButtonPressed = false;
  bool FPainting = false;
  std::optional<service::GadgetDataRecord> FPending;
};
