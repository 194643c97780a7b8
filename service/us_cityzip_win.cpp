/*
 * Loads the city/ZIP lookup library from the program folder on Windows and passes its entry points
 * to BindLookupLibrary, which decides whether the library can be used.
 */
#include <cstring>
#include <string>

#include "base/codepage.h"
#include "service/us_cityzip.h"
#include "service/wx_folders.h"
#include "win/win32.h"

bool TUSCityZip::LoadLookupLibrary() {
  // A later call loads nothing; it reports whether the earlier binding kept a lookup entry point.
  if (library_) return lookUp_ != nullptr;
  const std::string folder = service::ProgramFolder();
  if (folder.empty() || !base::IsValidUtf8(folder)) return false;
  // By full path only: a library of that name elsewhere on the search path is never loaded.
  const std::string bytes = base::Utf8ToUtf16(folder + "Locarune.dll", false);
  // Utf8ToUtf16 gives UTF-16 units as bytes; one Windows wchar_t holds one unit, so half the byte
  // count fills the wide string.
  std::wstring path(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(path.data(), bytes.data(), path.size() * sizeof(wchar_t));
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return false;
  // The module is held from here on, even if binding fails, and freed with the object.
  library_ = std::shared_ptr<void>(module, [](void* m) { FreeLibrary(static_cast<HMODULE>(m)); });
  auto lookUp = reinterpret_cast<TCityZipLookUp>(reinterpret_cast<void*>(GetProcAddress(module, "CityZipLookUp")));
  auto setEnum = reinterpret_cast<TSetCityZipEnum>(reinterpret_cast<void*>(GetProcAddress(module, "SetCityZipEnum")));
  void* getData = reinterpret_cast<void*>(GetProcAddress(module, "GetData"));
  return BindLookupLibrary(lookUp, setEnum, getData);
}
