/*
 * Writes a control's class and ProgID keys under HKEY_CLASSES_ROOT and removes them again.
 * Registration walks a table of subkey, value name and value triples and stops at the first write
 * that fails. Each write goes through SetValue, which creates the key and closes it through
 * TRegKey. Removal deletes whole trees, and deletes the ProgID tree only when its CLSID still
 * names this class. The type library is registered from the module and unregistered by id and
 * version.
 */
#include "win/com/registration.h"

#include "win/com/com_headers.h"

#include "win/com/com_ptr.h"

namespace win::com {
namespace {

// A registry key that closes itself.
class TRegKey {
public:
  TRegKey() = default;
  ~TRegKey() {
    if (key_) RegCloseKey(key_);
  }
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;
  HKEY* Put() { return &key_; }
  HKEY Get() const { return key_; }

private:
  HKEY key_ = nullptr;
};

LSTATUS SetValue(HKEY Root, const std::wstring& SubKey, const wchar_t* Name, const std::wstring& Value) {
  TRegKey key;
  LSTATUS rc = RegCreateKeyExW(Root, SubKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.Put(),
                               nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  // The byte count includes the terminating null: "abc" gives (3 + 1) * 2 = 8 bytes.
  return RegSetValueExW(key.Get(), Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                        static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)));
}

std::wstring ReadDefault(HKEY Root, const std::wstring& SubKey) {
  wchar_t buffer[128] = {};
  // One character is held back so the buffer always ends in a null. A longer value or any error
  // yields an empty string, which never matches a class id.
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  if (RegGetValueW(Root, SubKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return {};
  return buffer;
}

// The short (8.3) form of a path when the file system has one: some hosts split the server path
// at blanks.
std::wstring DosPath(const std::wstring& Path) {
  // The first call returns the needed length including the null. The second returns the copied
  // length without it, so a result at or above the buffer size means the buffer was too small. Any
  // failure keeps the long path.
  DWORD n = GetShortPathNameW(Path.c_str(), nullptr, 0);
  if (n == 0) return Path;
  std::wstring shortPath(n, L'\0');
  n = GetShortPathNameW(Path.c_str(), shortPath.data(), n);
  if (n == 0 || n >= shortPath.size()) return Path;
  shortPath.resize(n);
  return shortPath;
}

HRESULT FromStatus(LSTATUS Status) {
  return Status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(Status));
}

}  // namespace

std::wstring GuidText(REFGUID Guid) {
  wchar_t text[40] = {};
  // Forty characters hold the 38-character braced GUID plus its null.
  StringFromGUID2(Guid, text, 40);
  return text;
}

HRESULT RegisterControl(const TControlRegistration& Info, const std::wstring& ModulePath) {
  const std::wstring clsid = GuidText(Info.Clsid);
  const std::wstring key = L"CLSID\\" + clsid;
  const std::wstring path = DosPath(ModulePath);
  const struct {
    std::wstring SubKey;
    const wchar_t* Name;
    std::wstring Value;
  } values[] = {
      {key, nullptr, Info.Description},
      {key + L"\\InprocServer32", nullptr, path},
      {key + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {key + L"\\Control", nullptr, L""},
      {key + L"\\MiscStatus", nullptr, std::to_wstring(Info.MiscStatus)},
      {key + L"\\ToolboxBitmap32", nullptr, path + L"," + std::to_wstring(Info.ToolboxBitmap)},
      {key + L"\\TypeLib", nullptr, GuidText(Info.TypeLibId)},
      {key + L"\\Version", nullptr, Info.Version},
      {key + L"\\ProgID", nullptr, Info.ProgId},
      {Info.ProgId, nullptr, Info.Description},
      {Info.ProgId + L"\\CLSID", nullptr, clsid},
  };
  // Stops at the first failed write. Keys already written stay in place.
  for (const auto& v : values) {
    LSTATUS rc = SetValue(HKEY_CLASSES_ROOT, v.SubKey, v.Name, v.Value);
    if (rc != ERROR_SUCCESS) return FromStatus(rc);
  }
  return S_OK;
}

HRESULT UnregisterControl(const TControlRegistration& Info) {
  const std::wstring clsid = GuidText(Info.Clsid);
  HRESULT result = S_OK;
  // The comparison ignores case, so a ProgID taken over by another class is left alone.
  if (!Info.ProgId.empty() &&
      _wcsicmp(ReadDefault(HKEY_CLASSES_ROOT, Info.ProgId + L"\\CLSID").c_str(), clsid.c_str()) == 0) {
    LSTATUS rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, Info.ProgId.c_str());
    // A key that is already gone counts as removed. Any other error is remembered, but the class
    // key is still deleted.
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) result = FromStatus(rc);
  }
  LSTATUS rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsid).c_str());
  // A failure here replaces an earlier error from the ProgID delete.
  if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) result = FromStatus(rc);
  return result;
}

HRESULT RegisterModuleTypeLib(const std::wstring& ModulePath) {
  TComPtr<ITypeLib> lib;
  // Registers as it loads. The loaded library is released when lib goes out of scope.
  return LoadTypeLibEx(ModulePath.c_str(), REGKIND_REGISTER, lib.Put());
}

HRESULT UnregisterModuleTypeLib(REFGUID LibId, WORD Major, WORD Minor) {
  HRESULT hr = UnRegisterTypeLib(LibId, Major, Minor, 0x409, SYS_WIN64);
  // Nothing registered is what was asked for.
  if (hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED) return S_OK;
  return hr;
}

}  // namespace win::com
