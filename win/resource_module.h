#pragma once
// A module loaded only for its resources (a language file, a resource library beside the
// program): by full path, as a data file, so none of its code ever runs. Freed with the object.
#include <optional>
#include <string>

#include "win/win32.h"

namespace win {

class TResourceModule {
public:
  // Loads FileName; Loaded() is false for a relative path or a file that cannot be loaded.
  explicit TResourceModule(const std::string& FileName);
  ~TResourceModule();
  TResourceModule(const TResourceModule&) = delete;
  TResourceModule& operator=(const TResourceModule&) = delete;

  bool Loaded() const { return FModule != nullptr; }
  HMODULE Handle() const { return FModule; }

  // The string Id of the module's string table, read into a buffer of 512 characters (at most
  // 511 are kept); nullopt when the table has no such string.
  std::optional<std::string> String(unsigned Id) const;
  // The bytes of the RCDATA resource Name; nullopt when there is none.
  std::optional<std::string> RCData(const std::string& Name) const;
  // The language identifier of the resource Name of Type (the first one), or 0.
  LANGID ResourceLanguage(const wchar_t* Type, const std::string& Name) const;

private:
  HMODULE FModule = nullptr;
};

// The bytes of a resource of a loaded module; nullopt when it is missing.
std::optional<std::string> ResourceBytes(HMODULE Module, const wchar_t* Name, const wchar_t* Type);
// The system's name of a language identifier ("German (Germany)"); empty when it has none.
std::string LanguageName(LANGID Language);

}  // namespace win
