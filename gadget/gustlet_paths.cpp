/*
 * Derives the gadget's program folder, data folder and settings file from its executable path and
 * the user's profile, then turns those paths into panel parameters. PanelParams reuses
 * GustletPaths on a library path to find a main program beside it.
 */
#include "gadget/gustlet_paths.h"

#include "base/files.h"

namespace gadget {

TGustletPaths GustletPaths(std::string_view ExePath, std::string_view UserProfile) {
  TGustletPaths p;
  const size_t slash = ExePath.find_last_of("\\/");
  // Keeping slash + 1 leaves the trailing separator, so "C:\Apps\Ventra\Gustlet.exe" gives
  // "C:\Apps\Ventra\" and the name "Gustlet"; a path without any separator gives an empty folder.
  p.ProgramFolder = slash == std::string_view::npos ? std::string() : std::string(ExePath.substr(0, slash + 1));
  std::string name(slash == std::string_view::npos ? ExePath : ExePath.substr(slash + 1));
  const size_t dot = name.rfind('.');
  // Only the last extension goes: "a.b.exe" becomes "a.b".
  if (dot != std::string::npos) name.erase(dot);
  const bool ventra = p.ProgramFolder.find("Ventra") != std::string::npos;
  p.DataFolder =
      ventra ? "\\Local Settings\\Application Data\\Ventra\\" : "\\Local Settings\\Application Data\\Brisa\\";
  p.DataPath = std::string(UserProfile) + p.DataFolder;
  p.SettingsPath = p.DataPath + name + ".ini";
  p.DefaultServicePath = p.ProgramFolder + (ventra ? "Ventra.exe" : "Brisa.exe");
  p.ResourcePath = p.ProgramFolder + "Services.dll";
  return p;
}

TPanelParams GustletParams(const TGustletPaths& Paths) {
  TPanelParams params;
  params.SettingsPath = Paths.SettingsPath;
  params.DefaultServicePath = Paths.DefaultServicePath;
  params.ResourcePath = Paths.ResourcePath;
  return params;
}

TPanelParams PanelParams(std::string SettingsPath, std::string_view LibraryPath) {
  TPanelParams params;
  params.Rules = PanelTextRules();
  params.Cadence = TPanelCadence::Panel;
  params.LaunchFailureBox = false;
  params.FetchFailureBoxAlways = true;
  params.ActivateFailureCaption = "Update Conditions";
  params.LayoutByFormHeight = true;
  params.CompactExtraHeight = 0;
  params.SizeButtonCaption = "-";
  params.BlackHints = true;
  params.SettingsPath = std::move(SettingsPath);
  // The empty profile only spoils the data and settings paths, which are not used here.
  const TGustletPaths beside = GustletPaths(LibraryPath, "");
  // A bare library name has no folder, so it never counts as installed.
  const bool installed = !beside.ProgramFolder.empty() && base::FileExists(beside.DefaultServicePath);
  params.DefaultServicePath = installed ? beside.DefaultServicePath : "C:\\Program Files\\Ventra\\Ventra.exe";
  params.ResourcePath = installed ? beside.ResourcePath : "C:\\Program Files\\Ventra\\Services.dll";
  return params;
}

}  // namespace gadget
