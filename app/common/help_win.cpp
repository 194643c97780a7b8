#include "app/common/help_win.h"

#include "base/files.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "win/shell.h"

namespace app {

bool OpenHelpOrSay(base::TComponent* Owner, const std::string& HelpFile) {
  if (!HelpFile.empty() && win::OpenHelpContents(HelpFile)) return true;
  const std::string name = base::ExtractFileName(HelpFile);
  const std::string shown = name.empty() ? std::string("Brisa.chm") : name;
  // A file that is not there is not installed; one that is there and does not open says so.
  const bool missing = HelpFile.empty() || !base::FileExists(HelpFile);
  base::ShowMsgDetail(
      Owner,
      base::ReplaceAll(base::UIText(missing ? base::TUIText::HELP_MISSING : base::TUIText::HELP_NOT_OPENED), "%s",
                       shown),
      missing ? base::UIText(base::TUIText::HELP_MISSING_DETAIL) : std::string(), base::UIText(base::TUIText::WxForm),
      "", base::MsgButtonHidden, base::MsgIconError);
  return false;
}

}  // namespace app
