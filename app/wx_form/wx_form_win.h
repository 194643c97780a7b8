#pragma once
// Brisa's main window (window class "TWxForm", by which the clients find it): the owner of the
// settings file, the current weather provider, the refresh timers and the language texts. It
// creates the provider named in the settings, receives its events and applies its language.
//
// Lifetime rule: a provider is never freed while one of its calls is on the stack. Every call
// into the provider goes through a TServiceCall guard; FreeService only retires the provider, and
// retired providers are freed when no call is running any more.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/update/update_client.h"
#include "app/wx_form/progress_rules.h"
#include "app/wx_form/wx_settings.h"
#include "base/graphics/pixel_buffer.h"
#include "app/common/page.h"
#include "base/http_transport.h"
#include "base/ini_file.h"
#include "base/string_list.h"
#include "controls/gif_object.h"
// The page tabs are image buttons; every part of the window reaches them.
#include "controls/image_label.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"

namespace service {
class TCustomWxService;
}  // namespace service
class TnControl;
class TgLabel;
class TImage;
class TImageButton;
class TImageLabel;
class TCustomImageList;
class TTimer;
class TPngImageList;
class TBitmap;
class TPrintPreview;
class TSplashForm;
class TnPopUp;
namespace app {
class TClientDataService;
class TAdvisoryHost;
class TAdvisoryPage;
class TTrayHost;
class TTray;
class TCurrentPageHost;
class TCurrentPage;
class TSetupRun;
class TImageryPage;
class TPageNavigator;
}  // namespace app
namespace service {
class GadgetDataRecord;
}
class TWxSetupDlg;
class TBalloonHints;
class THistoryForm;

class TWxForm : public TForm {
public:
  explicit TWxForm(TComponent* AOwner);
  ~TWxForm() override;

  // Completion of construction: loads the provider, starts the timers and the first refresh.
  void Loaded() override;

  TColor Color1() const;
  void SetColor1(TColor Value);
  TColor Color2() const;
  void SetColor2(TColor Value);
  const std::string& ProgramPath() const { return FProgramPath; }
  const std::string& ProfilePath() const { return FProfilePath; }

  base::TMemIniFile* Settings() const { return FSettings.get(); }
  service::TCustomWxService* Service() const { return FService; }
  const base::TStringList& Texts() const { return FTexts; }
  bool Closing() const { return FClosing; }
  // The program ends while the window loads (a cancelled first set-up).
  void SetClosing(bool Value) { FClosing = Value; }

  // --- settings ---
  // The refresh intervals, advisory choices and colours; with SelectImagery, the imagery goes to
  // the provider's configured set too (as a provider loads).
  void ReadOptions(bool SelectImagery = true);
  void ReadAlertOptions();
  void ReadPopupColors();
  void WriteDefaultWxOptions();
  void RegisterServices();
  void ResetServices();
  std::string GetServiceSection();

  // --- provider hosting ---
  void LoadService();
  // Probe false leaves the host probe to the caller.
  service::TCustomWxService* CreateService(const std::string& Name, int Number, bool Probe = true);
  void FreeService();

  // --- provider events ---
  void ServiceChange(TObject* Sender);
  void ServiceConnectFailure(const std::string& Caption, const std::string& Text);
  void ProgressBegin(TObject* Sender, base::TWorkMode Mode, int64_t Max);
  void ProgressStep(TObject* Sender, base::TWorkMode Mode, int64_t Count);
  void ProgressEnd(TObject* Sender, base::TWorkMode Mode);
  void ServiceLanguageChange(TObject* Sender, const std::string& Language);

  // --- the setup dialog, the notice and the refreshes the other parts ask for ---
  // One run of the setup dialog (app/setup/setup_run_win.h) on Page, unless one is open.
  void ShowSetup(int Page);
  // The user's setup button, location caption or tray item: the run, unless another action of
  // the user that loads a provider is still running (SwitchRunning).
  void SetupClick(int Page);
  // A setup run, a provider or location switch or a language choice is running. Each downloads or
  // runs a modal loop, and pumps messages meanwhile; a second one started from a click handled
  // then would load or replace the provider under the first, so the clicks are refused until it
  // has ended.
  bool SwitchRunning() const { return FSwitches > 0; }
  // The setup dialog while it is open (null otherwise).
  TWxSetupDlg* SetupDialog() const;
  void ShowNotice(int X, int Y, const std::string& Body, const std::string& Header, int Style, int MaxWidth);
  void RefreshCurrent();
  void RefreshForecast();
  void RefreshAlerts();

  // Translates this window's captions, texts and hints into Code from the language files.
  void TranslateTo(const std::string& Code);
  void ApplyColors();

  // Components, by the names the language files use.
  TnControl* nHeader = nullptr;
  TgLabel* glTitle = nullptr;
  TgLabel* glService = nullptr;
  TImage* Logo1 = nullptr;
  TgLabel* glLocation = nullptr;
  TgLabel* glLatitude = nullptr;
  TgLabel* glLongitude = nullptr;
  TImageButton* iBtnSetup = nullptr;
  TImageButton* iBtnHelp = nullptr;
  TnControl* Current = nullptr;
  TnControl* Imagery = nullptr;
  TnControl* Advisory = nullptr;
  TnControl* Tabs = nullptr;
  TImageButton* CurrentTab = nullptr;
  TImageButton* ImageryTab = nullptr;
  TImageButton* AdvisoryTab = nullptr;
  TnControl* nStatus = nullptr;
  TgLabel* glCurrentTime = nullptr;
  TgLabel* glForecastTime = nullptr;
  TgLabel* iConnected = nullptr;
  TnControl* nUtility = nullptr;
  TImageButton* iBtnRefresh = nullptr;
  TImageButton* iBtnHistory = nullptr;
  TImageButton* iBtnNext = nullptr;
  TImageButton* iBtnService = nullptr;
  TImageButton* iBtnWxView = nullptr;
  TImageButton* iBtnPrint = nullptr;
  TImageButton* iBtnAbout = nullptr;
  TImageLabel* iLanguage = nullptr;
  TImage* WorkImage = nullptr;
  TCustomImageList* ButtonImages = nullptr;
  TTimer* CurrentTimer = nullptr;
  TTimer* ForecastTimer = nullptr;
  TTimer* AlertTimer = nullptr;
  TTimer* InsetTimer = nullptr;

  // --- refreshes and the current-conditions page (wx_form_refresh_win.cpp; the page is
  // app/current/current_page_win.h) ---
  app::TCurrentPage& CurrentPage() const { return *FCurrent; }
  // Closes the start-up splash once (the first forecast refresh, whatever came of it).
  void EndSplash();
  // The status bar's forecast time, in the user's time format, when the provider has one.
  void ShowForecastTime();
  void ScheduleForecastTimer(int ExtraMinutes);
  bool UpdateConnectionState();
  void Wait(int Milliseconds);
  void ServiceCurrentUpdate(TObject* Sender);
  void ServiceForecastUpdate(TObject* Sender);
  // The header's provider, location and co-ordinates in the window's language.
  void ShowHeaderCaptions();
  // Fills the shown page again from what the provider holds for its place, in the language now
  // applied: no download, nothing that was not received for that place.
  void ShowHeldReadings();
  // The provider and location whose readings the page shows (empty: none).
  std::string PlaceKey();
  // The refresh sound of [Options] NotifySound, unless an advisory is being shown.
  void PlayRefreshSound();
  // Plays a sound file the user chose (or the default one): a file that is missing or is no wave
  // sound plays nothing, and the user is told so once a run for each file.
  void PlayChosenSound(const std::string& File);
  // --- print preview and update check (wx_form_preview_win.cpp, wx_form_update_win.cpp) ---
  // Shows Lines in the print preview, modally; Title names the print job.
  void ShowPrintPreview(const std::vector<std::string>& Lines, const std::string& Title);
  // The print button: the shown advisory into the preview (or why there is nothing to print).
  void PrintClick(TObject* Sender);
  // Runs the shown preview instead of its ShowModal when set (tests).
  inline static std::function<void(TPrintPreview&)> PreviewRunner;
  // Runs the shown about box instead of its ShowModal when set (tests).
  inline static std::function<TModalResult(TSplashForm&)> AboutRunner;
  void DailyUpdateCheck();
  void CheckForUpdate(bool Silent);
  app::TUpdateClient& UpdateClient();
  // The provider's host answers (asked before each update download).
  bool UpdateHostOnline();
  bool RequestProgress() const { return FRequestProgress; }

  // Test and benchmark hooks: the number of current, forecast and alert displays so far.
  int CurrentDisplays() const { return FCurrentDisplays; }
  int ForecastDisplays() const { return FForecastDisplays; }
  int AlertDisplays() const { return FAlertDisplays; }

  // --- tray icon, menus, pages, close and shut-down (wx_form_tray_win.cpp) ---
  // The tray icon and its menu (app/tray/tray_win.h).
  app::TTray& Tray() const { return *FTray; }
  TPngImageList* GlyphImages = nullptr;
  void RefreshAll();
  // The keyboard ring (app/wx_form/key_ring.h): Tab, the arrows, Enter and Space inside the window; true
  // when the key was taken. The picture button that has the keyboard (null: none, or a control
  // of the page holds the focus itself).
  bool RingKey(WPARAM Key, bool Shift);
  TControl* KeyButton() const { return FKeyButton; }
  void ServiceNextClick();
  void LocationNextClick();
  // The shell's "open" on Target (its result); 2 when refused or closing.
  int OpenDocument(const std::string& Target);
  std::string HelpFilePath() const;
  void ShowHelp();
  // Opens the help file instead of the help viewer when set (tests).
  inline static std::function<void(const std::string&)> HelpOpener;
  void ShowLicense();
  void ClearCache();
  void ClearCacheFolder(const std::string& Folder);
  // Shown in the window (true) or hidden in the tray.
  bool ApplicationShown() const;

  // --- page tabs, links and the language label (wx_form_tabs_win.cpp) ---
  TPngImageList* TabImages = nullptr;
  TImage* OrvikLogo = nullptr;
  // The pages, their tabs and the shown page's status line (app/common/page_navigator_win.h).
  app::TPageNavigator& Pages() const { return *FPages; }
  // The language label: the language dialog for the provider's language; OK applies the choice.
  void iLanguageClick(TObject* Sender);
  // Opens Target instead of the shell when set (tests); OpenDocument's policy applies first.
  inline static std::function<int(const std::string&)> DocumentOpener;
  // The service caption and the provider logo: the page the shown page comes from.
  void OpenServicePage();
  void OrvikLogoClick(TObject* Sender);

  // --- imagery page (app/imagery/imagery_page_win.h; the window's side in wx_form_imagery_win.cpp) ---
  app::TImageryPage& ImageryPage() const { return *FImageryPage; }
  // --- advisories, notices and the client data service (wx_form_advisory_win.cpp,
  // wx_form_clients_win.cpp, wx_form_notice_win.cpp) ---
  // The advisory page (app/advisories/advisory_page_win.h).
  app::TAdvisoryPage& Advisories() const { return *FAdvisories; }
  // The record of the display as the clients get it; the wind display stores its part.
  void BuildClientRecord(service::GadgetDataRecord& Record);
  void StoreClientWind(const std::string& Speed, int Direction);
  void NotifyClients();
  void ToggleGadget();
  app::TClientDataService& ClientService() const { return *FClientService; }
  // Hidden in the tray, or not visible at all.
  bool HiddenInTray();
  TnPopUp* Notice() const { return FNotice; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Activate() override;
  void Deactivate() override;

private:
  friend class TServiceCall;
  friend class TSwitchScope;
  void FormCreate();
  void CreateComponents();
  void CreateTabs();
  void HookService();
  void ApplyDataModuleChoice();
  void ShowAlerts(TObject* Sender);
  void ShowLanguageFlag(const std::string& Language);
  void SetBusy(bool Busy);
  void FreeRetired();
  void AboutClick(TObject* Sender);
  bool FAboutShowing = false;
  bool FGadgetOn = false;
  void CurrentTimerTick(TObject* Sender);
  void ForecastTimerTick(TObject* Sender);
  void AlertTimerTick(TObject* Sender);

  std::string FProgramPath;
  std::string FProfilePath;
  std::unique_ptr<base::TMemIniFile> FSettings;
  base::TStringList FTexts;
  service::TCustomWxService* FService = nullptr;
  std::vector<service::TCustomWxService*> FRetired;
  int FServiceCalls = 0;
  bool FClosing = false;
  bool FActive = false;
  int64_t FProgressThreshold = app::ProgressThreshold;
  bool FRequestProgress = false;
  // The update check (wx_form_update_win.cpp).
  std::unique_ptr<app::TUpdateHost> FUpdateHost;
  std::unique_ptr<app::TUpdateClient> FUpdateClient;
  app::TWxOptions FWxOptions;
  app::TWindowOptions FWindowOptions;
  app::TPopupColors FPopupColors;
  // The setup dialog's run in progress and what it asks of the window (wx_form_setup_win.cpp).
  class TSetupLink;
  app::TSetupRun* FSetupRun = nullptr;
  // The user's actions that load a provider, running (SwitchRunning); a setup run asked for by the
  // provider from inside one of them counts too.
  int FSwitches = 0;
  bool FSplashDone = false;
  bool FRefreshingCurrent = false;
  // Current-conditions refreshes begun so far: a step that may have refreshed through the
  // provider's change event asks this before it refreshes again.
  int FCurrentRefreshes = 0;
  bool FRefreshingForecast = false;
  bool FRefreshingAlerts = false;
  int FBusy = 0;
  int FCurrentDisplays = 0;
  int FForecastDisplays = 0;
  int FAlertDisplays = 0;
  // --- refreshes and the current-conditions page ---
  // The current-conditions page and its host (wx_form_refresh_win.cpp), which outlives it.
  class TCurrentLink;
  std::unique_ptr<app::TCurrentPageHost> FCurrentLink;
  std::unique_ptr<app::TCurrentPage> FCurrent;
  void CreateCurrentPage();
  // Which provider the shown readings came from: each provider made gets its own number.
  unsigned FServiceSerial = 0;
  unsigned FForecastShownFor = 0;
  unsigned FAlertsShownFor = 0;
  TColor FColor1 = 15703937;
  TColor FColor2 = 16049092;

  // --- tray icon, menus, pages, close and shut-down ---
  void CreateTray();
  // The clicks of the header, tabs and utility bar, the imagery page, and the window's close and
  // the application's message and exception hooks, which UnhookApplication takes back.
  void HookControls();
  void UnhookApplication();
  bool TrayWndProc(TMessage& Message);
  // Out of the tray or the task bar and in front: another start on this profile asked.
  void ShowUp();
  void ApplicationMessage(MSG& Msg, bool& Handled);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  bool NoticeShowing();
  void HideNotice();
  TExceptionEvent FPreviousOnException;
  TControl* FKeyButton = nullptr;
  // The stops of the keyboard ring in their order, usable or not.
  std::vector<TControl*> KeyStops() const;
  void GiveKeyboard(TControl* Stop);
  // The tray and its host (wx_form_tray_win.cpp), which outlives it.
  class TTrayLink;
  std::unique_ptr<app::TTrayHost> FTrayLink;
  std::unique_ptr<app::TTray> FTray;
  // --- the pages and their tabs (wx_form_tabs_win.cpp) ---
  void CreatePageNavigator();
  std::unique_ptr<app::TPageNavigator> FPages;

  // --- imagery page ---
  void CreateImageryPage();
  std::unique_ptr<app::TImageryPage> FImageryPage;
  // --- advisories, notices and the client data service ---
  void CreateAdvisoryPage();
  void CreateClientService();
  void CopyDataReceived(TMessage& Message);
  std::unique_ptr<app::TClientDataService> FClientService;
  // The advisory page and its host (wx_form_advisory_win.cpp), which outlives it.
  class TAdvisoryLink;
  std::unique_ptr<app::TAdvisoryHost> FAdvisoryLink;
  std::unique_ptr<app::TAdvisoryPage> FAdvisories;
  // The sound files the user was told cannot be played.
  std::set<std::string> FUnplayableSounds;
  TnPopUp* FNotice = nullptr;

  // --- start-up: the work that waits until the window is on screen (wx_form_startup_win.cpp) ---
public:
  // Runs once after construction, from the window's queue: the host probes and the imagery
  // set-up that construction left out, then the first refresh when FirstRefresh.
  void FinishStartup(bool FirstRefresh);
  // True from construction until FinishStartup ran.
  bool StartupPending() const { return FStartupPending; }
  // Work of the program's own that can wait until the window is on screen: FinishStartup runs it
  // first, before the probes. Given after FinishStartup ran, it runs at once.
  void SetStartupWork(std::function<void()> Work);

private:
  bool FStartupPending = false;
  std::function<void()> FStartupWork;
  // Set only around the construction's own LoadService: its probes (which wait on the network
  // and pump messages) and the imagery component are put off to FinishStartup.
  bool FStartupLoading = false;
  bool FStartupImagery = false;

  // --- history window, hovered captions and the mouse wheel (wx_form_history_win.cpp,
  // wx_form_page_input_win.cpp) ---
public:
  // The history button: the provider's history page in its window (modal).
  void ShowHistory();
  void ShowHistoryPage(const std::string& URL);
  // Runs the shown history window instead of its ShowModal when set (tests).
  inline static std::function<void(THistoryForm&)> HistoryRunner;
  // The six message pictures (5: the forecast balloon's) and the connection glyph's picture
  // (wx_form_glyphs_win.cpp).
  TPngImageList* MsgImages = nullptr;
  TImage* iConnectedGlyph = nullptr;
  void ShowConnectionGlyph(bool Online);

private:
  void HookPageInput();
  void CreateGlyphImages();
  void FormMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
  bool FWheeling = false;
  bool FShowingHistory = false;

  // --- busy animation and balloon hints (wx_form_progress_win.cpp, wx_form_hints_win.cpp) ---
public:
  // The refresh work's busy animation: it nests with the downloads' own (SetBusy), and each
  // pumps messages once so the picture changes at once.
  void BeginBusy();
  void EndBusy();
  bool BusyAnimating() const;
  TBalloonHints* BalloonHints = nullptr;

private:
  void CreateBusyAnimation();
  void UseBalloonHints();
  std::unique_ptr<TGifObject> FBusyAnimation;
};

// The main window's message that starts the first refresh once the window is on screen.
constexpr UINT WM_WX_FIRSTREFRESH = WM_APP + 0x101;
// Finishes the start-up once the window is on screen (wParam 1: with the first refresh).
constexpr UINT WM_WX_STARTUP = WM_APP + 0x103;
// Begins (wParam 1) or ends (any other wParam) a piece of busy work.
constexpr UINT WM_WX_BUSYANIMATION = 0x05F4;
// Closes the start-up splash once nothing of it runs any more.
constexpr UINT WM_WX_CLOSESPLASH = WM_APP + 0x102;
// Another start on the same profile asks the running copy to come up (from the tray, too).
constexpr UINT WM_WX_SHOWUP = WM_APP + 0x104;
