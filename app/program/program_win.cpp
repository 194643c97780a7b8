#include "app/program/program_win.h"

#include "app/program/app_identity.h"
#include "app/language/language_dlg_win.h"
#include "app/language/language_texts.h"
#include "app/program/license_dlg_win.h"
#include "app/common/locale_format.h"
#include "app/imagery/img_option_form_win.h"
#include "app/program/program_imagery_win.h"
#include "app/common/progress_window_win.h"
#include "app/program/single_instance_win.h"
#include "app/program/splash_win.h"
#include "app/program/startup.h"
#include "app/language/translate_form_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/wx_form/wx_settings.h"
#include "base/http_transport.h"
#include "base/msg_box.h"
#include "base/numbers.h"
#include "base/ui_texts.h"
#include "controls/event_sounds_win.h"
#include "controls/msg_dialog.h"
#include "service/rx_timer.h"
#include "service/wx_folders.h"
#include "service/wx_picture.h"
#include "win/ansi_codec.h"
#include "win/application.h"
#include "win/graphics/picture.h"
#include "win/http_client.h"
#include "win/wide.h"

namespace app {

namespace {

std::unique_ptr<TSplashForm>& SplashHolder() {
  static std::unique_ptr<TSplashForm> splash;
  return splash;
}

int MajorVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExW(&info) ? static_cast<int>(info.dwMajorVersion) : 6;
}

std::string LocaleText(LCTYPE Type) {
  wchar_t buffer[128];
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, Type, buffer, 128);
  return n > 1 ? win::Utf8(std::wstring_view(buffer, static_cast<size_t>(n - 1))) : std::string();
}

std::string ExePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return win::Utf8(std::wstring_view(path.data(), n));
    path.resize(path.size() * 2);
  }
}

}  // namespace

void InstallProgramSeams() {
  base::SetDefaultHttpTransport(std::make_shared<win::WinHttpTransport>());
  service::SetWxPictureFactory([] { return std::make_unique<service::TWxPictureOf<TPicture>>(); });
  controls::InstallMsgDialog();
  controls::LoadEventSounds();
  // The clients read the record's texts in the system's ANSI code page.
  base::SetAnsiCodec(win::SystemAnsiCodec());
  service::SetProfileSubFolder(ProfileSubFolder(MajorVersion()));
  base::TFormatSettings& formats = base::FormatSettings();
  if (std::string time = LocaleText(LOCALE_STIMEFORMAT); !time.empty())
    formats.LongTimeFormat = TimeFormatFromLocale(time);
  if (std::string sep = LocaleText(LOCALE_SDECIMAL); sep.size() == 1) formats.DecimalSeparator = sep[0];
  if (std::string sep = LocaleText(LOCALE_STHOUSAND); sep.size() == 1) formats.ThousandSeparator = sep[0];
  InstallLanguageFiles();
  service::SetRxTimerFactory(service::NewWindowsRxTimer);
  SetServiceRegistrars(ProviderRegistrars());
  Application().OnException = [](base::TObject*, const std::exception& E) {
    // The title in the language in force (the application's own is set once, at start).
    base::ShowMsg(nullptr, E.what(), base::UIText(base::TUIText::APPLICATION_TITLE), "", base::MsgButtonHidden,
                  base::MsgIconError);
  };
}

TProgram::~TProgram() {
  CloseSplash();
  // The main window first: its imagery lets go of the options form and its downloads of the
  // progress dialog as it goes.
  if (Main) base::FreeComponent(Main);
  Main = nullptr;
  SetImageOptionsForm(nullptr);
  if (ImgOptions) base::FreeComponent(ImgOptions);
  ImgOptions = nullptr;
  FreeProgressDialog();
  DataModule = nullptr;
  Data.reset();
}

TSplashForm* Splash() { return SplashHolder().get(); }

void CloseSplash() {
  if (SplashHolder()) SplashHolder()->Hide();
  SplashHolder().reset();
}

bool StartProgram(TProgram& Program, bool ShowSplash) {
  const TStartupFolders folders{service::ProgramFolder(), service::DataFolder()};
  TStartupSeams seams;
  seams.ChooseLanguage = [] { return ShowLanguageDlg(std::string(DefaultLanguage)).Code; };
  seams.ApplyLanguage = [](const std::string& Code) { LoadUITexts(LanguageBase(service::ProgramFolder()), Code); };
  // The agreement at the first start; declining ends the program.
  seams.ShowAgreement = [] {
    auto dlg = base::MakeUnowned<TLicenseDlg>();
    return dlg->Execute(base::UIText(base::TUIText::WxForm), true);
  };
  if (!StartupChecks(folders, RecordedNames(), seams)) return false;
  if (ShowSplash) {
    SplashHolder() = std::make_unique<TSplashForm>(nullptr);
    SplashHolder()->Loaded();
    SplashHolder()->ShowSplash();
  }
  Application().Initialize();
  Application().SetTitle(base::UIText(base::TUIText::APPLICATION_TITLE));
  Application().HelpFile = std::string(HelpFileName);
  Program.Data = std::make_unique<TData>(folders.Profile);
  Program.Data->LoadAllDataSets();
  DataModule = Program.Data.get();
  Program.Main = Application().CreateForm<TWxForm>();
  EnsureProgressDialog();
  Program.ImgOptions = Application().CreateForm<TImgOptionForm>();
  SetImageOptionsForm(Program.ImgOptions);
  return !Program.Main->Closing();
}

int RunProgram() {
  InstallProgramSeams();
  // One copy per profile: a second start brings the first one's window up and ends before it
  // shows or changes anything.
  TInstanceLock instance(InstanceKey(service::DataFolder()));
  if (!instance.First()) {
    ShowRunningCopy(InstanceKey(service::DataFolder()));
    return 0;
  }
  RecordNames(StartupNames(ExePath()));
  TProgram program;
  // The machine identifier takes a while and loads the network libraries (the UUID call looks at
  // the adapters), and nothing before the message loop uses the atom: it is registered once the
  // main window is on screen.
  auto registerAtom = [&program] { program.Atom.Register(ApplicationIDFrom(ReadMachineID())); };
  if (StartProgram(program)) {
    instance.MarkMainWindow(program.Main->Handle());
    program.Main->SetStartupWork(registerAtom);
    // A window that starts in the tray is not shown by the loop.
    Application().ShowMainForm = program.Main->ApplicationShown();
    Application().Run();
  } else {
    registerAtom();
  }
  return 0;
}

}  // namespace app
