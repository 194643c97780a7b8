#pragma once
// Putting a settings file on disk where the user hears when it fails. A settings file that cannot
// be written (its folder gone or read-only, its name taken by a folder, a file that could not be
// read) would otherwise lose every choice at the next start without a word: the first failure of
// a session is told, with the reason and the file's path, and the program goes on with the
// settings it holds in memory.
#include <string>

#include "base/ini_file.h"

namespace base {

class TComponent;

// Writes Ini to its file (TMemIniFile::UpdateFile). On failure, the first of the session shows a
// message box (above Owner's window when given) naming the file and the reason. True when written;
// a file without a name (one that lives in memory only) is never written and never told about.
bool SaveSettings(TMemIniFile& Ini, TComponent* Owner = nullptr);

// The message and detail the box shows for a file that could not be written.
std::string SettingsNotSavedMessage(const std::string& FileName);
std::string SettingsNotSavedDetail(const std::string& Reason);

// A session of its own for a test: the failure is told again once within the scope.
class TSettingsSaveReportScope {
public:
  TSettingsSaveReportScope();
  ~TSettingsSaveReportScope();
  TSettingsSaveReportScope(const TSettingsSaveReportScope&) = delete;
  TSettingsSaveReportScope& operator=(const TSettingsSaveReportScope&) = delete;

private:
  bool previous_;
};

}  // namespace base
