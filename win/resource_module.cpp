/*
 * Loads a module by full path as a data file and reads resources from it: string table entries as
 * UTF-8, the bytes of a named resource, and the first language a resource exists in.
 */
#include "win/resource_module.h"

#include "base/files.h"
#include "win/wide.h"

namespace win {

TResourceModule::TResourceModule(const std::string& FileName) {
  // Only a full path: a bare name would be searched for along the system's search path.
  if (!base::IsAbsolutePath(FileName)) return;
  FModule = LoadLibraryExW(Wide(FileName).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

TResourceModule::~TResourceModule() {
  if (FModule) FreeLibrary(FModule);
}

std::optional<std::string> TResourceModule::String(unsigned Id) const {
  if (!FModule) return std::nullopt;
  wchar_t buffer[512];
  // LoadStringW returns the characters copied without the terminator, 0 when the table has no such
  // string; longer strings are cut to 511.
  int n = LoadStringW(FModule, Id, buffer, 512);
  if (n <= 0) return std::nullopt;
  return Utf8(std::wstring_view(buffer, static_cast<size_t>(n)));
}

std::optional<std::string> ResourceBytes(HMODULE Module, const wchar_t* Name, const wchar_t* Type) {
  if (!Module) return std::nullopt;
  HRSRC info = FindResourceW(Module, Name, Type);
  if (!info) return std::nullopt;
  HGLOBAL data = LoadResource(Module, info);
  DWORD size = SizeofResource(Module, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return std::nullopt;
  // The resource data stays mapped with the module; it is copied out so the result outlives it.
  return std::string(static_cast<const char*>(bytes), size);
}

std::optional<std::string> TResourceModule::RCData(const std::string& Name) const {
  std::wstring name = Wide(Name);
  return ResourceBytes(FModule, name.c_str(), MAKEINTRESOURCEW(10));
}

namespace {

BOOL CALLBACK FirstLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD Language, LONG_PTR Param) {
  *reinterpret_cast<LANGID*>(Param) = Language;
  // FALSE stops the enumeration after the first language; the call's result is not checked, so no
  // language leaves 0.
  return FALSE;
}

}  // namespace

LANGID TResourceModule::ResourceLanguage(const wchar_t* Type, const std::string& Name) const {
  if (!FModule) return 0;
  LANGID language = 0;
  std::wstring name = Wide(Name);
  EnumResourceLanguagesW(FModule, Type, name.c_str(), FirstLanguage, reinterpret_cast<LONG_PTR>(&language));
  return language;
}

std::string LanguageName(LANGID Language) {
  wchar_t name[128];
  DWORD n = VerLanguageNameW(Language, name, 128);
  // The count excludes the terminator; a result that fills the buffer is treated as no name.
  if (n == 0 || n >= 128) return {};
  return Utf8(std::wstring_view(name, n));
}

}  // namespace win
