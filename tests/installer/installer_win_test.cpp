// The installer on a machine of its own, as a user gets it: run_installer_tests.sh makes a fresh
// Wine prefix and runs these tests in it, in this order. They install silently, look at what was
// installed (the program folder, the Start-menu entry, the uninstall entry and the registered
// weather panel), start Brisa from its Start-menu entry against the fixture server, install again
// over it while it runs, remove it, and let the update check offer, verify, start and install the
// signed installer.
#include "win/win32.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/update/update_client.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/signature_format.h"
#include "service/gadget_record.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/run_program_win.h"
#include "tests/support/test_paths.h"
#include "win/ecdsa_verify.h"
#include "win/http_client.h"
#include "win/shell_launch.h"
#include "win/wide.h"

namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brisa";

std::string Narrow(const std::wstring& Text) { return win::Utf8(Text); }

std::string KnownFolder(REFKNOWNFOLDERID Id) {
  PWSTR path = nullptr;
  std::string out;
  if (SUCCEEDED(SHGetKnownFolderPath(Id, 0, nullptr, &path))) out = Narrow(path) + "\\";
  CoTaskMemFree(path);
  return out;
}
std::string InstallFolder() { return KnownFolder(FOLDERID_ProgramFiles) + "Brisa\\"; }
std::string ProfileFolder() { return KnownFolder(FOLDERID_LocalAppData) + "Brisa\\"; }
std::string StartMenuEntry() { return KnownFolder(FOLDERID_CommonPrograms) + "Brisa.lnk"; }
// The program folder the build laid out, which the installer packs.
std::string StagedFolder() { return testsupport::BuildPath("installer/Brisa") + "\\"; }
std::string Installer() { return testsupport::BuildPath("installer/BrisaSetup.exe"); }

// A string value of the 64-bit registry; empty when there is none.
std::string RegString(HKEY Root, const std::wstring& Key, const wchar_t* Name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(Root, Key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return {};
  wchar_t value[1024] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  DWORD type = 0;
  const LONG rc = RegQueryValueExW(key, Name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return Narrow(value);
}

// Runs a command line and waits for its end; its exit code, or -1 when it did not start or end.
long RunProgram(const std::string& CommandLine, DWORD TimeoutMs = 120000) {
  return static_cast<long>(testsupport::RunProgram(win::Wide(CommandLine), TimeoutMs));
}

// Polls Done every 100 ms for at most Ms milliseconds, handling this thread's messages meanwhile.
bool WaitFor(const std::function<bool()>& Done, DWORD Ms) {
  const DWORD start = GetTickCount();
  while (!Done()) {
    if (GetTickCount() - start > Ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  return true;
}

// The files below Folder (relative names with "\"), sorted.
void ListFiles(const std::string& Folder, const std::string& Prefix, std::vector<std::string>& Out) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(win::Wide(Folder + Prefix + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ListFiles(Folder, Prefix + name + "\\", Out);
    else
      Out.push_back(Prefix + name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
}
std::vector<std::string> FilesBelow(const std::string& Folder) {
  std::vector<std::string> out;
  ListFiles(Folder, "", out);
  std::sort(out.begin(), out.end());
  return out;
}

// What the Start-menu entry starts.
std::string LinkTarget(const std::string& Link) {
  IShellLinkW* link = nullptr;
  std::string target;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return target;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(win::Wide(Link).c_str(), STGM_READ)) &&
        SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
      target = Narrow(path);
    file->Release();
  }
  link->Release();
  return target;
}

// Creates the weather panel by its ProgID in the project's container, in a process of its own
// (panecast_host.exe); true when it was created and activated. Beside the installed Brisa the
// panel would start it at its first tick; its settings name a main program that is not there, so
// this look at the registration starts no Brisa in the middle of the tests' own starts.
bool PanelCreatedByProgId() {
  const std::string settings = KnownFolder(FOLDERID_LocalAppData) + "Ventra\\";
  base::ForceDirectories(settings);
  testsupport::WriteFileBytes(settings + "Panecast.ini",
                              "[Options]\r\nService=" + testsupport::BuildPath("installer-test/none.exe") + "\r\n");
  const std::string log = testsupport::BuildPath("installer-test/panel.log");
  base::DeleteFile(log);
  RunProgram("\"" + testsupport::BuildPath("tests/activex/panecast_host.exe") + "\" 1 \"" + log + "\" 1", 60000);
  return testsupport::ReadFileBytes(log).find("ready pid=") != std::string::npos;
}

// Where the class of the ProgID is served from; empty when it is not registered.
std::string PanelServer() {
  const std::string clsid = RegString(HKEY_CLASSES_ROOT, L"Panecast.FormX\\CLSID", nullptr);
  if (clsid.empty()) return {};
  return RegString(HKEY_CLASSES_ROOT, L"CLSID\\" + win::Wide(clsid) + L"\\InprocServer32", nullptr);
}

// A path in its long form (the registration and the running program may give the short one).
std::string LongPath(const std::string& Path) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = GetLongPathNameW(win::Wide(Path).c_str(), buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? Narrow(buffer) : Path;
}

std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return Text;
}

// Clicks the default button (Next, I Agree, Install, Close) of the installer's windows, as a user
// does, until the installer ends; its exit code, or -1 when it did not end within two minutes.
long ClickThrough(HANDLE Process) {
  const DWORD pid = GetProcessId(Process);
  const DWORD start = GetTickCount();
  while (WaitForSingleObject(Process, 200) == WAIT_TIMEOUT) {
    if (GetTickCount() - start > 120000) return -1;
    struct Search {
      DWORD Pid;
      std::vector<HWND> Found;
    } search{pid, {}};
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(Param);
          DWORD owner = 0;
          GetWindowThreadProcessId(Wnd, &owner);
          if (owner == s->Pid && IsWindowVisible(Wnd)) s->Found.push_back(Wnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND wnd : search.Found) {
      HWND next = GetDlgItem(wnd, IDOK);
      if (next && IsWindowEnabled(next) && IsWindowVisible(next))
        SendMessageTimeoutW(next, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    }
  }
  DWORD code = static_cast<DWORD>(-1);
  GetExitCodeProcess(Process, &code);
  return static_cast<long>(code);
}

// A client of Brisa's data service: asks the main window for its data record.
class TDataClient {
public:
  TDataClient() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"InstallerTestDataClient";
    RegisterClassW(&wc);
    FWindow = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TDataClient() { DestroyWindow(FWindow); }
  TDataClient(const TDataClient&) = delete;
  TDataClient& operator=(const TDataClient&) = delete;

  // The record Main sends back, when it sends one.
  std::optional<service::TGadgetData> Fetch(HWND Main) {
    FRecord.reset();
    COPYDATASTRUCT block{};
    block.dwData = service::CopyDataFetch;
    char request[service::kCopyDataRequestSize] = {};
    block.cbData = sizeof request;
    block.lpData = request;
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(Main, WM_COPYDATA, reinterpret_cast<WPARAM>(FWindow), reinterpret_cast<LPARAM>(&block),
                        SMTO_ABORTIFHUNG, 5000, &answer);
    WaitFor([this] { return FRecord.has_value(); }, 2000);
    return FRecord;
  }

private:
  static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_COPYDATA) {
      auto* self = reinterpret_cast<TDataClient*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
      const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(LParam);
      service::GadgetDataRecord record;
      if (self && block && block->dwData == service::CopyDataReply && record.Assign(block->lpData, block->cbData))
        self->FRecord = service::ReadGadgetData(record);
      return 1;
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
  }
  HWND FWindow = nullptr;
  std::optional<service::TGadgetData> FRecord;
};

// Asks a running Brisa to end as an installer does (a queued close command) and waits for it.
void EndBrisa(HANDLE Process) {
  if (HWND main = FindWindowW(L"TWxForm", nullptr)) PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (Process && WaitForSingleObject(Process, 30000) == WAIT_TIMEOUT) TerminateProcess(Process, 1);
}

struct InstallerTest : ::testing::Test {
  static void SetUpTestSuite() { CoInitialize(nullptr); }

  // The user's own settings and a saved location, as Brisa keeps them in the profile.
  static void WriteProfile() {
    base::ForceDirectories(ProfileFolder());
    const std::string live = testsupport::ReadFileBytes(testsupport::BuildPath("installer-test/live.ini"));
    ASSERT_FALSE(live.empty()) << "run_installer_tests.sh writes the settings of the live set";
    testsupport::WriteFileBytes(ProfileFolder() + "Brisa.ini", live);
    testsupport::WriteFileBytes(ProfileFolder() + "Locations.txt", "Springfield, MO\r\n");
  }

  // Everything the installer leaves on the machine is there.
  static void ExpectInstalled() {
    std::vector<std::string> expected = FilesBelow(StagedFolder());
    expected.push_back("Uninstall.exe");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesBelow(InstallFolder()), expected);
    for (const std::string& name : expected) {
      if (name == "Uninstall.exe") continue;
      EXPECT_TRUE(testsupport::ReadFileBytes(InstallFolder() + name) ==
                  testsupport::ReadFileBytes(StagedFolder() + name))
          << name << " differs from the build's";
    }
    EXPECT_EQ(Lower(LinkTarget(StartMenuEntry())), Lower(InstallFolder() + "Brisa.exe"));
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"), BRISA_VERSION);
    EXPECT_EQ(Lower(RegString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString")),
              Lower("\"" + InstallFolder() + "Uninstall.exe\""));
    EXPECT_EQ(Lower(LongPath(PanelServer())), Lower(InstallFolder() + "Panecast.ocx"));
    EXPECT_TRUE(PanelCreatedByProgId()) << "Panecast.FormX in the project's container";
  }

  static void ExpectRemoved() {
    EXPECT_FALSE(base::DirectoryExists(InstallFolder()))
        << "left: " << ::testing::PrintToString(FilesBelow(InstallFolder()));
    EXPECT_FALSE(base::FileExists(StartMenuEntry()));
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"), "");
    EXPECT_EQ(PanelServer(), "");
    EXPECT_FALSE(PanelCreatedByProgId());
  }

  // Runs the installed uninstaller silently; it goes on from a copy of itself, so this waits
  // until its last step is done: the program folder goes before the menu entry and the
  // uninstall key, so a folder gone alone says nothing of those.
  static void Uninstall() {
    ASSERT_EQ(RunProgram("\"" + InstallFolder() + "Uninstall.exe\" /S"), 0);
    WaitFor(
        [] {
          return !base::DirectoryExists(InstallFolder()) &&
                 RegString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName").empty();
        },
        60000);
  }
};

// Every file the build puts beside the programs is in the installed program folder.
TEST_F(InstallerTest, TheProgramFolderHoldsEveryDataFileOfTheBuild) {
  const std::vector<std::string> staged = FilesBelow(StagedFolder());
  const std::vector<std::string> data = FilesBelow(testsupport::BuildPath("program") + "\\");
  ASSERT_FALSE(data.empty());
  for (const std::string& name : data)
    EXPECT_TRUE(std::find(staged.begin(), staged.end(), name) != staged.end())
        << name << " is missing from the list in installer/CMakeLists.txt";
}

TEST_F(InstallerTest, InstallsSilentlyIntoAFreshMachine) {
  ASSERT_FALSE(base::DirectoryExists(InstallFolder())) << "the prefix is not fresh";
  EXPECT_FALSE(PanelCreatedByProgId()) << "the panel is registered before the installation";
  ASSERT_EQ(RunProgram("\"" + Installer() + "\" /S"), 0);
  ExpectInstalled();
}

TEST_F(InstallerTest, InstalledBrisaShowsTheWeatherAndAnUpgradeKeepsTheSettings) {
  WriteProfile();
  // Started from the Start-menu entry, as a user starts it.
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  const std::wstring link = win::Wide(StartMenuEntry());
  info.lpFile = link.c_str();
  info.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExW(&info)) << GetLastError();
  if (info.hProcess) CloseHandle(info.hProcess);  // the shell's, which may be another process
  HWND main = nullptr;
  std::optional<service::TGadgetData> data;
  TDataClient client;
  const bool weather = WaitFor(
      [&] {
        main = FindWindowW(L"TWxForm", nullptr);
        if (main) data = client.Fetch(main);
        return data && !data->TemperatureText.empty() && !data->ConditionText.empty();
      },
      120000);
  ASSERT_TRUE(weather) << "no weather in Brisa's window";
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  struct TEndScope {
    HANDLE Process;
    ~TEndScope() {
      EndBrisa(Process);
      if (Process) CloseHandle(Process);
    }
  } brisa{OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid)};
  ASSERT_NE(brisa.Process, nullptr);
  wchar_t image[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  ASSERT_TRUE(QueryFullProcessImageNameW(brisa.Process, 0, image, &size));
  EXPECT_EQ(Lower(LongPath(Narrow(image))), Lower(InstallFolder() + "Brisa.exe"));
  EXPECT_NE(data->LocationText.find("Springfield"), std::string::npos) << data->LocationText;
  WaitFor([] { return false; }, 3000);  // the pictures of the first refresh are painted
  showcase::SaveWindow(main, testsupport::ShotPath("installed_brisa.png"));

  // Installing again while Brisa runs: the installer has it close, and installs.
  ASSERT_EQ(RunProgram("\"" + Installer() + "\" /S"), 0);
  EXPECT_EQ(WaitForSingleObject(brisa.Process, 10000), WAIT_OBJECT_0) << "the installer left Brisa running";
  ExpectInstalled();
  // And again: the user's settings and saved locations are as they were.
  const std::string settings = testsupport::ReadFileBytes(ProfileFolder() + "Brisa.ini");
  const std::string locations = testsupport::ReadFileBytes(ProfileFolder() + "Locations.txt");
  ASSERT_NE(settings.find("Location=KSGF"), std::string::npos) << settings;
  ASSERT_EQ(RunProgram("\"" + Installer() + "\" /S"), 0);
  ExpectInstalled();
  EXPECT_EQ(testsupport::ReadFileBytes(ProfileFolder() + "Brisa.ini"), settings);
  EXPECT_EQ(testsupport::ReadFileBytes(ProfileFolder() + "Locations.txt"), locations);
}

TEST_F(InstallerTest, RemovesWhatItInstalledAndKeepsTheProfile) {
  const std::string settings = testsupport::ReadFileBytes(ProfileFolder() + "Brisa.ini");
  ASSERT_FALSE(settings.empty());
  Uninstall();
  ExpectRemoved();
  EXPECT_EQ(testsupport::ReadFileBytes(ProfileFolder() + "Brisa.ini"), settings);
  EXPECT_EQ(testsupport::ReadFileBytes(ProfileFolder() + "Locations.txt"), "Springfield, MO\r\n");
}

// The main window as the update check sees it; the offered installer is started through the shell
// and clicked through as a user does.
class TUpdateHost : public app::TUpdateHost {
public:
  explicit TUpdateHost(std::string Folder) : FFolder(std::move(Folder)) {}
  bool Closing() const override { return false; }
  bool Terminated() const override { return false; }
  bool HasProvider() const override { return true; }
  bool ProbeHost() override { return true; }
  std::string Location() const override { return "Springfield, MO"; }
  std::optional<std::string> FileVersion() const override { return std::string(BRISA_VERSION) + ".0"; }
  std::string LanguageCode() const override { return "ENU"; }
  std::string ProfileFolder() const override { return FFolder; }
  bool UpdateEnabled() const override { return true; }
  void SetUpdateEnabled(bool) override {}
  base::TComponent* BoxOwner() const override { return nullptr; }
  bool SplashShown() const override { return false; }
  void ShowPromotion(const std::string&, const std::string&, const std::string&) override {}
  int OpenUpdater(const std::string& Path) override {
    win::TShellResult r = win::ShellOpenTracked(nullptr, Path, SW_SHOWNORMAL);
    ++Started;
    if (r.Process) ExitCode = ClickThrough(r.Process.Get());
    return static_cast<int>(r.Code);
  }
  void CloseForUpdate() override { Closed = true; }

  int Started = 0;
  long ExitCode = -2;
  bool Closed = false;

private:
  std::string FFolder;
};

TEST_F(InstallerTest, TheUpdateCheckInstallsTheSignedInstaller) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "needs the test bed's fixture server";
  const std::string key =
      base::EcdsaP256KeyFromSpki(testsupport::ReadFileBytes(testsupport::BuildPath("installer-test/keys/public.der")))
          .value_or("");
  ASSERT_EQ(key.size(), 64u) << "run_installer_tests.sh makes the key and signs the installer";
  testsupport::ScratchDir profile;
  TUpdateHost host(profile.Path());
  app::TUpdateClient client(host);
  client.SetTransport(std::make_shared<win::WinHttpTransport>());
  client.SetUpdaterCheck(key, win::VerifyEcdsaP256Sha256);
  client.SetUpdateBase(testsupport::FixtureUrl("/scratch/installer-update/"));
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgOk);  // the offer is taken
  client.CheckForUpdate(true);
  ASSERT_FALSE(boxes.Shown.empty()) << "no update was offered";
  EXPECT_EQ(host.Started, 1) << "the verified installer was not started";
  EXPECT_TRUE(host.Closed);
  EXPECT_EQ(host.ExitCode, 0) << "the installer did not end as installed";
  ExpectInstalled();
  Uninstall();
  ExpectRemoved();
}

}  // namespace
