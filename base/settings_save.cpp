#include "base/settings_save.h"

#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"

namespace base {
namespace {

bool& Reported() {
  static bool reported = false;
  return reported;
}

}  // namespace

std::string SettingsNotSavedMessage(const std::string& FileName) {
  return ReplaceAll(UIText(TUIText::SETTINGS_NOT_SAVED), "%s", FileName);
}

std::string SettingsNotSavedDetail(const std::string& Reason) {
  return ReplaceAll(UIText(TUIText::SETTINGS_NOT_SAVED_DETAIL), "%s", Reason);
}

bool SaveSettings(TMemIniFile& Ini, TComponent* Owner) {
  if (Ini.UpdateFile()) return true;
  // A file without a name lives in memory only, as its maker chose: nothing was lost.
  if (Reported() || Ini.FileName().empty()) return false;
  // Set first: the box pumps messages, and a save from inside it is not told twice.
  Reported() = true;
  ShowMsgDetail(Owner, SettingsNotSavedMessage(Ini.FileName()), SettingsNotSavedDetail(Ini.LastError()),
                UIText(TUIText::WxForm), "", MsgButtonHidden, MsgIconWarning);
  return false;
}

TSettingsSaveReportScope::TSettingsSaveReportScope() : previous_(Reported()) { Reported() = false; }
TSettingsSaveReportScope::~TSettingsSaveReportScope() { Reported() = previous_; }

}  // namespace base
