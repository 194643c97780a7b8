#pragma once
// The file version of a module or an executable file, read from its version resource.
#include <cstdint>
#include <optional>
#include <string>

#include "win/win32.h"

namespace win {

struct TVersionNumbers {
  uint16_t Major = 0;
  uint16_t Minor = 0;
  uint16_t Release = 0;
  uint16_t Build = 0;
};

// The version resource (identifier 1) of a loaded module (the running program for nullptr);
// nullopt when it has none or its fixed part cannot be read.
std::optional<TVersionNumbers> ModuleVersion(HMODULE Module = nullptr);
// The version of a file on disk; nullopt when it has no version resource.
std::optional<TVersionNumbers> FileVersion(const std::string& FileName);

}  // namespace win
