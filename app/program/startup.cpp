/*
 * Runs once before any window exists: it settles the executable and settings names, the profile
 * sub-folder, the first-run agreement and seed copy, the start-up language and the per-profile
 * instance key. StartupChecks is the entry point: it creates the profile folder, then
 * FirstRunSetup, then StartupLanguage, all working on the profile's settings file. The recorded
 * names live in a function-local static that RecordNames replaces.
 */
#include "app/program/startup.h"

#include <cstdint>
#include <cstdio>

#include "base/files.h"
#include "base/settings_save.h"
#include "base/strings.h"

namespace app {

TStartupNames StartupNames(std::string_view ExePath) {
  TStartupNames names;
  names.ExecutableName = base::ExtractFileName(ExePath);
  // For "C:\Apps\Brisa.exe" this gives "Brisa.exe" and "Brisa.ini"; a renamed executable gets a
  // settings file of its own name.
  names.SettingsFileName = base::ChangeFileExt(names.ExecutableName, ".ini");
  return names;
}

std::string ProfileSubFolder(int MajorVersion) {
  return MajorVersion > 5 ? "\\AppData\\Local\\Brisa\\" : "\\Local Settings\\Application Data\\Brisa\\";
}

bool IsFirstRun(const TStartupFolders& Folders, const TStartupNames& Names) {
  return !base::FileExists(Folders.Program + std::string(LicenseFileName)) &&
         !base::FileExists(Folders.Program + Names.SettingsFileName);
}

bool CopySeedSettings(const TStartupFolders& Folders, const TStartupNames& Names) {
  const std::string target = Folders.Profile + Names.SettingsFileName;
  const std::string seed = Folders.Program + Names.SettingsFileName;
  return base::FileExists(seed) && base::CopyNewFile(seed, target);
}

bool AgreementAccepted(const TStartupFolders& Folders, const TStartupNames& Names) {
  const std::string settings = Folders.Profile + Names.SettingsFileName;
  return base::FileExists(settings) && base::TMemIniFile(settings).ReadBool("Options", "LicenseAccepted", false);
}

bool FirstRunSetup(const TStartupFolders& Folders, const TStartupNames& Names, const TStartupSeams& Seams) {
  bool accepted = true;
  // A folder without the licence marker and the seed asks once per user: the acceptance is kept in
  // the user's settings (after the seed copy, which never overwrites a file).
  const bool ask = IsFirstRun(Folders, Names) && Seams.ShowAgreement && !AgreementAccepted(Folders, Names);
  if (ask) accepted = Seams.ShowAgreement();
  CopySeedSettings(Folders, Names);
  // Written only when the dialog was shown and accepted, so an earlier acceptance or a missing
  // seam leaves the file as it is.
  if (ask && accepted) {
    base::TMemIniFile settings(Folders.Profile + Names.SettingsFileName);
    settings.WriteBool("Options", "LicenseAccepted", true);
    settings.UpdateFile();
  }
  return accepted;
}

std::string StartupLanguage(const std::string& SettingsPath, const TStartupSeams& Seams) {
  base::TMemIniFile ini(SettingsPath);
  const bool stored = ini.ValueExists("Options", "Language");
  // With no stored value the code is "ENU", and an empty answer from the dialog keeps it.
  std::string code = stored ? ini.ReadString("Options", "Language", "ENU") : "ENU";
  if (!stored && Seams.ChooseLanguage) {
    std::string chosen = Seams.ChooseLanguage();
    if (!chosen.empty()) code = chosen;
  }
  if (Seams.ApplyLanguage) Seams.ApplyLanguage(code);
  // A stored language returns without writing, so the file is written only when the language is
  // first settled.
  if (stored) return code;
  ini.WriteString("Options", "Language", code);
  base::SaveSettings(ini);
  return code;
}

bool StartupChecks(const TStartupFolders& Folders, const TStartupNames& Names, const TStartupSeams& Seams) {
  base::ForceDirectories(Folders.Profile);
  if (!FirstRunSetup(Folders, Names, Seams)) return false;
  // The language result is not checked, so it can never stop the start.
  StartupLanguage(Folders.Profile + Names.SettingsFileName, Seams);
  return true;
}

}  // namespace app

namespace app {

namespace {
TStartupNames& Names() {
  // These defaults are used until RecordNames is called.
  static TStartupNames names{"Brisa.exe", "Brisa.ini"};
  return names;
}
}  // namespace

const TStartupNames& RecordedNames() { return Names(); }
void RecordNames(TStartupNames Value) { Names() = std::move(Value); }

std::string InstanceKey(std::string_view ProfileFolder) {
  std::string folder = base::LowerCase(ProfileFolder);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // FNV-1a: a name of fixed length whatever the folder's (object names are limited).
  uint64_t hash = 14695981039346656037ULL;
  // Each byte is XORed in, then multiplied by the prime, with unsigned wrap-around modulo 2^64.
  for (const char c : folder) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char text[24];
  // The zero padding always gives 16 hex digits, so the key is 22 characters long, and the buffer
  // also holds the terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return "Brisa." + std::string(text);
}

}  // namespace app
