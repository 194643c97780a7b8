#pragma once
// What the program does once before any window exists: the names it runs under, the profile
// folder, the first-run set-up (the seed settings file) and the first language choice.
#include <functional>
#include <string>
#include <string_view>

namespace app {

// Appended to the version in the update request's user agent.
inline constexpr std::string_view EditionLetter = "C";
inline constexpr std::string_view HelpFileName = "Brisa.chm";
inline constexpr std::string_view LicenseFileName = "License.txt";

struct TStartupNames {
  std::string ExecutableName;    // "Brisa.exe"
  std::string SettingsFileName;  // "Brisa.ini"
};
// The names for the running executable's path.
TStartupNames StartupNames(std::string_view ExePath);

// The profile folder below %USERPROFILE% for a Windows major version.
std::string ProfileSubFolder(int MajorVersion);

struct TStartupFolders {
  std::string Program;  // ends with a separator
  std::string Profile;  // ends with a separator
};

// A first start: neither the licence marker nor a seed settings file lies in the program folder.
bool IsFirstRun(const TStartupFolders& Folders, const TStartupNames& Names);

// Copies the program folder's seed settings file into the profile folder when the profile has
// none. Never overwrites (the copy fails rather than replace a file that appeared meanwhile); a
// missing seed or a failed copy leaves the profile without one. True when a copy was made.
bool CopySeedSettings(const TStartupFolders& Folders, const TStartupNames& Names);

struct TStartupSeams {
  // Shows the licence agreement at a first start; false when the user declined. None: accepted.
  std::function<bool()> ShowAgreement;
  // Asks the user for a language code once (the language dialog).
  std::function<std::string()> ChooseLanguage;
  // Puts the program's own words in the language settled, before anything more is said (the box
  // of settings that could not be kept, the errors of the rest of the start).
  std::function<void(const std::string&)> ApplyLanguage;
};

// The settings file's [Options] Language; without one, the chosen language (or "ENU"), stored in
// the file. Either is applied (Seams.ApplyLanguage) before the file is written.
std::string StartupLanguage(const std::string& SettingsPath, const TStartupSeams& Seams);

// The user accepted the agreement before ([Options] LicenseAccepted in the profile's settings).
bool AgreementAccepted(const TStartupFolders& Folders, const TStartupNames& Names);

// True unless the user declined the agreement; the seed is copied either way. An acceptance is
// remembered in the profile's settings, so a folder without markers asks each user once.
bool FirstRunSetup(const TStartupFolders& Folders, const TStartupNames& Names, const TStartupSeams& Seams);

// Creates the profile folder, runs the first-run set-up and settles the language. False when the
// program must not start.
bool StartupChecks(const TStartupFolders& Folders, const TStartupNames& Names, const TStartupSeams& Seams);

}  // namespace app

namespace app {

// The names the program runs under, recorded at start ("Brisa.exe" and "Brisa.ini" until then).
// The name one running copy of the program holds for a profile folder ("Brisa." and 16 hex
// digits): the same for every spelling of the folder's name in letter case or trailing separator.
std::string InstanceKey(std::string_view ProfileFolder);

const TStartupNames& RecordedNames();
void RecordNames(TStartupNames Names);

}  // namespace app
