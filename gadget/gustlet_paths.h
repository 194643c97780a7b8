#pragma once
// Where the gadget program keeps its settings and finds the main program, from the path of its
// own executable and the user's profile folder.
#include <string>
#include <string_view>

#include "gadget/panel_params.h"

namespace gadget {

struct TGustletPaths {
  std::string ProgramFolder;  // the executable's folder, with a trailing backslash
  // "\Local Settings\Application Data\Ventra\" when the program folder contains "Ventra"
  // (case-sensitive), else the same with "Brisa"; on every Windows version.
  std::string DataFolder;
  std::string DataPath;            // the user profile followed by DataFolder
  std::string SettingsPath;        // DataPath + the executable's name with ".ini"
  std::string DefaultServicePath;  // ProgramFolder + "Ventra.exe" or "Brisa.exe"
  std::string ResourcePath;        // ProgramFolder + "Services.dll"
};

TGustletPaths GustletPaths(std::string_view ExePath, std::string_view UserProfile);

// The gadget's panel parameters for those paths.
TPanelParams GustletParams(const TGustletPaths& Paths);

}  // namespace gadget
