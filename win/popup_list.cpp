/*
 * Keeps one process-wide pop-up list, created on first use, whose hidden window is created on the
 * first call to Window and feeds each message to WndProc. WndProc offers a menu message to the
 * registered menus in order and stops at the first that claims it. SetPopupList swaps in a
 * replacement list that inherits the registered menus.
 */
#include "win/popup_list.h"

#include <algorithm>

#include "win/utility_window.h"

namespace {

std::unique_ptr<TPopupList>& GlobalPopupList() {
  static std::unique_ptr<TPopupList> list;
  return list;
}

}  // namespace

TPopupList::TPopupList() = default;
TPopupList::~TPopupList() = default;

HWND TPopupList::Window() {
  if (!FWindow) {
    // A hidden top-level window: TrackPopupMenu wants an owner that can be made foreground.
    FWindow = std::make_unique<TUtilityWindow>(
        [this](TMessage& m) {
          bool handled = false;
          WndProc(m, handled);
          return handled;
        },
        L"TPopupListWindow", false);
  }
  return FWindow->Handle();
}

void TPopupList::Add(TPopupListMenu* Menu) {
  // Null and duplicate menus are ignored, so each menu is asked once per message.
  if (Menu && std::find(FMenus.begin(), FMenus.end(), Menu) == FMenus.end()) FMenus.push_back(Menu);
}

void TPopupList::Remove(TPopupListMenu* Menu) { std::erase(FMenus, Menu); }

void TPopupList::WndProc(TMessage& Message, bool& Handled) {
  switch (Message.Msg) {
    case WM_COMMAND:
      // Menu commands carry 0 in the high word and no control handle; accelerator commands and
      // control notifications are left alone.
      if (HIWORD(Message.WParam) != 0 || Message.LParam != 0) return;  // not a menu command
      // Iterates a copy, so a menu may add or remove menus while it handles the message.
      for (TPopupListMenu* menu : std::vector<TPopupListMenu*>(FMenus))
        if (menu->DispatchCommand(LOWORD(Message.WParam))) {
          Handled = true;
          return;
        }
      return;
    case WM_INITMENUPOPUP:
      for (TPopupListMenu* menu : std::vector<TPopupListMenu*>(FMenus))
        if (menu->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam))) {
          Handled = true;
          return;
        }
      return;
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      if (!item || item->CtlType != ODT_MENU) return;
      for (TPopupListMenu* menu : std::vector<TPopupListMenu*>(FMenus))
        if (menu->DispatchMeasureItem(*item)) {
          // TRUE tells the system that the item was measured.
          Message.Result = TRUE;
          Handled = true;
          return;
        }
      return;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
      if (!item || item->CtlType != ODT_MENU) return;
      for (TPopupListMenu* menu : std::vector<TPopupListMenu*>(FMenus))
        if (menu->DispatchDrawItem(*item)) {
          Message.Result = TRUE;
          Handled = true;
          return;
        }
      return;
    }
    default: return;
  }
}

TPopupList& PopupList() {
  auto& list = GlobalPopupList();
  if (!list) list = std::make_unique<TPopupList>();
  return *list;
}

void SetPopupList(std::unique_ptr<TPopupList> List) {
  if (!List) return;
  auto& list = GlobalPopupList();
  // Menus registered with the old list move over before the assignment frees it.
  if (list)
    for (TPopupListMenu* menu : list->Menus()) List->Add(menu);
  list = std::move(List);
}
