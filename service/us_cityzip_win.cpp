#include <string>

#include "service/us_cityzip.h"
#include "win/win32.h"

namespace {

// The folder of the running program, with a trailing backslash.
std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

bool TUSCityZip::LoadLookupLibrary() {
  if (library_) return lookUp_ != nullptr;
  std::wstring folder = ProgramFolder();
  if (folder.empty()) return false;
  // By full path only: a library of that name elsewhere on the search path is never loaded.
  HMODULE module = LoadLibraryExW((folder + L"Locarune.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return false;
  library_ = std::shared_ptr<void>(module, [](void* m) { FreeLibrary(static_cast<HMODULE>(m)); });
  auto lookUp = reinterpret_cast<TCityZipLookUp>(reinterpret_cast<void*>(GetProcAddress(module, "CityZipLookUp")));
  auto setEnum = reinterpret_cast<TSetCityZipEnum>(reinterpret_cast<void*>(GetProcAddress(module, "SetCityZipEnum")));
  void* getData = reinterpret_cast<void*>(GetProcAddress(module, "GetData"));
  return BindLookupLibrary(lookUp, setEnum, getData);
}
