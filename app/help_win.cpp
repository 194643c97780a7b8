/*
 * Opens the help contents, or tells the user in an error box that it could not.
 */
#include "app/help_win.h"

#include "base/files.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "win/shell.h"

namespace app {

// Returns true only when the help opened. With an empty HelpFile nothing is tried, and the message
// says "Help" and "the help file" where the file's name would be.
bool OpenHelpOrSay(base::TComponent* Owner, const std::string& HelpFile) {
  if (!HelpFile.empty() && win::OpenHelpContents(HelpFile)) return true;
  const std::string name = base::ExtractFileName(HelpFile);
  base::ShowMsgDetail(Owner,
                      base::Trim(base::UIText(base::TUIText::EXECUTE_ERR)) + ": " + (name.empty() ? "Help" : name),
                      base::ReplaceAll(base::UIText(base::TUIText::EXECUTE_ERR_EXIST), "%s",
                                       name.empty() ? std::string("the help file") : name),
                      base::UIText(base::TUIText::WxForm), "", base::MsgButtonHidden, base::MsgIconError);
  return false;
}

}  // namespace app
