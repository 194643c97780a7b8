// The machine identifier from the system's UUID call, and the running module's version.
#include <cstring>

#include "app/program/app_identity.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "win/version_info.h"
#include "win/win32.h"

namespace app {

namespace {

// Turns the thread's last error code into the system's message text. Line breaks are dropped and
// characters above 127 become '?', so the text stays single-byte. When the system gives no text it
// answers "System error <code>.".
std::string LastErrorText() {
  DWORD code = GetLastError();
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n && text) {
    for (DWORD i = 0; i < n; ++i)
      if (text[i] != L'\r' && text[i] != L'\n') out += static_cast<char>(text[i] < 128 ? text[i] : '?');
  }
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the buffer, which must be released
  // with LocalFree.
  if (text) LocalFree(text);
  return out.empty() ? "System error " + std::to_string(code) + "." : out;
}

// The system library, freed on every path.
class TSystemLibrary {
public:
  // LOAD_LIBRARY_SEARCH_SYSTEM32 loads only from the system folder. The copy operations are
  // deleted, so FreeLibrary runs once per load.
  explicit TSystemLibrary(const wchar_t* Name) : FModule(LoadLibraryExW(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
  ~TSystemLibrary() {
    if (FModule) FreeLibrary(FModule);
  }
  TSystemLibrary(const TSystemLibrary&) = delete;
  TSystemLibrary& operator=(const TSystemLibrary&) = delete;
  HMODULE Handle() const { return FModule; }

private:
  HMODULE FModule;
};

int MajorVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  // When the version cannot be read it answers 6, which still picks the sequential UUID call
  // below.
  if (!GetVersionExW(&info)) return 6;
  return static_cast<int>(info.dwMajorVersion);
}

}  // namespace

TMachineID ReadMachineID() {
  TMachineID result;
  try {
    TSystemLibrary rpc(L"RPCRT4.DLL");
    if (!rpc.Handle()) throw base::Exception(LastErrorText());
    using TUuidCreate = long(WINAPI*)(GUID*);
    // Major version 5 and above use UuidCreateSequential, whose node part carries the adapter
    // address; older systems use UuidCreate.
    const char* entry = MajorVersion() >= 5 ? "UuidCreateSequential" : "UuidCreate";
    auto create = reinterpret_cast<TUuidCreate>(reinterpret_cast<void*>(GetProcAddress(rpc.Handle(), entry)));
    if (!create) throw base::Exception(LastErrorText());
    GUID guid{};
    long status = create(&guid);
    if (!UuidStatusSucceeded(status)) {
      // The RPC status goes into the last error so that LastErrorText words it as a system
      // message.
      SetLastError(static_cast<DWORD>(status));
      throw base::Exception(LastErrorText());
    }
    TUuid uuid;
    uuid.Data1 = guid.Data1;
    uuid.Data2 = guid.Data2;
    uuid.Data3 = guid.Data3;
    std::memcpy(uuid.Data4.data(), guid.Data4, 8);
    result.ID = MachineIDFromUuid(uuid);
  } catch (const std::exception& e) {
    // Any failure leaves the zeros and keeps the reason for the main thread to show; this function
    // shows nothing.
    result.ID = EmptyMachineID;
    result.Error = e.what();
    // An empty message still yields a non-empty Error, because ShownMachineID treats an empty
    // Error as success.
    if (result.Error.empty()) result.Error = "Unknown error.";
  }
  return result;
}

namespace {

// Shows a stored failure as a warning, then answers the identifier, which is the zeros after a
// failure.
std::string ShownMachineID(const TMachineID& Machine) {
  if (!Machine.Error.empty())
    base::ShowMsg(nullptr, Machine.Error, base::UIText(base::TUIText::MACHINE_ID_ERROR), "", base::MsgButtonHidden,
                  base::MsgIconWarning);
  return Machine.ID;
}

}  // namespace

std::string GetMachineID() { return ShownMachineID(ReadMachineID()); }

std::optional<TFileVersion> GetFileVersion() {
  std::optional<win::TVersionNumbers> v = win::ModuleVersion();
  if (!v) return std::nullopt;
  return TFileVersion{v->Major, v->Minor, v->Release, v->Build};
}

std::string ApplicationIDFrom(const TMachineID& Machine) {
  std::string machine = ShownMachineID(Machine);
  std::optional<TFileVersion> version = GetFileVersion();
  // A missing version resource drops the whole identifier after a warning. A failed UUID call
  // alone still gives an identifier, built on the zeros.
  if (!version) {
    base::ShowMsg(nullptr, base::UIText(base::TUIText::NO_VERSION), base::UIText(base::TUIText::APP_ID_ERROR), "",
                  base::MsgButtonHidden, base::MsgIconWarning);
    return {};
  }
  return MakeApplicationID(machine, version);
}

}  // namespace app
