#pragma once
// The folders a weather service reads and writes: the program folder (the running executable's)
// and the data folder (the user's profile folder of the main program). Both end with the
// platform's separator. Tests and the programs may set either once; an empty value restores the
// system's answer.
#include <string>
#include <string_view>

namespace service {

std::string ProgramFolder();
std::string DataFolder();
// Both return the folder set before ("" when it was the system's).
std::string SetProgramFolder(std::string Folder);
std::string SetDataFolder(std::string Folder);
// The data folder's path below %USERPROFILE%, chosen once by the main program for every user of
// it; "\AppData\Local\Brisa\" by default on Windows Vista and later.
void SetProfileSubFolder(std::string SubFolder);

// Sets the program or the data folder for a scope and puts the one before back at its end (tests).
class TProgramFolderScope {
public:
  explicit TProgramFolderScope(std::string Folder) : previous_(SetProgramFolder(std::move(Folder))) {}
  ~TProgramFolderScope() { SetProgramFolder(std::move(previous_)); }
  TProgramFolderScope(const TProgramFolderScope&) = delete;
  TProgramFolderScope& operator=(const TProgramFolderScope&) = delete;

private:
  std::string previous_;
};

class TDataFolderScope {
public:
  explicit TDataFolderScope(std::string Folder) : previous_(SetDataFolder(std::move(Folder))) {}
  ~TDataFolderScope() { SetDataFolder(std::move(previous_)); }
  TDataFolderScope(const TDataFolderScope&) = delete;
  TDataFolderScope& operator=(const TDataFolderScope&) = delete;

private:
  std::string previous_;
};

// A name from a server document or a setting reduced to a safe base name: the part after the
// last "\" or "/", without ":" and control characters, with bytes that are not UTF-8 read as
// Windows-1252 (the system names files in Unicode); "" when nothing usable (nothing, or dots
// only) remains.
std::string SafeBaseName(std::string_view Name);
// A relative folder ("Images\NWS\") made of safe base names only, ending with "\" unless empty.
std::string SafeRelativeFolder(std::string_view Folder);
// True when Path, once "." and ".." are resolved, lies inside Folder.
bool PathInside(const std::string& Path, const std::string& Folder);

}  // namespace service
