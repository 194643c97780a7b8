#include "controls/popup_list_ex.h"

#include <memory>

#include "win/application.h"
#include "win/forms.h"

namespace controls {

namespace {

UINT ForwardedMessage(const TMessage& Message) {
  switch (Message.Msg) {
    case WM_MENUSELECT:
      // Only the closing form: no menu and the flags all set. A highlighted item is no news.
      return Message.LParam == 0 && HIWORD(Message.WParam) == 0xFFFF ? kPopupMenuClosedMsg : 0;
    case WM_ENTERMENULOOP: return kMenuLoopEnteredMsg;
    case WM_EXITMENULOOP: return kMenuLoopLeftMsg;
    default: return 0;
  }
}

}  // namespace

void TPopupListEx::WndProc(TMessage& Message, bool& Handled) {
  if (UINT forward = ForwardedMessage(Message)) {
    // During start-up there is no main form yet; the menu still works as usual.
    TCustomForm* main = Application().MainForm();
    if (main && main->HandleAllocated()) SendMessageW(main->Handle(), forward, Message.WParam, Message.LParam);
  }
  TPopupList::WndProc(Message, Handled);
}

void InstallPopupListEx() { SetPopupList(std::make_unique<TPopupListEx>()); }

}  // namespace controls
