#pragma once
// The pop-up list that also tells the application's main form when a pop-up menu (the tray menu)
// opens and closes, which the pop-up list itself does not report.
#include "win/popup_list.h"

namespace controls {

// Sent to the main form with the original message's WParam and LParam.
constexpr UINT kPopupMenuClosedMsg = 46057;  // WM_MENUSELECT with no menu and flags 0xFFFF
constexpr UINT kMenuLoopEnteredMsg = 46058;  // WM_ENTERMENULOOP
constexpr UINT kMenuLoopLeftMsg = 46059;     // WM_EXITMENULOOP

class TPopupListEx : public TPopupList {
protected:
  void WndProc(TMessage& Message, bool& Handled) override;
};

// Replaces the process's pop-up list with a TPopupListEx; the programs call it at start-up.
void InstallPopupListEx();

}  // namespace controls
