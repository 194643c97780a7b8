#pragma once
// The pop-up list: the hidden window that owns every pop-up menu while it is shown, so the menu's
// messages (commands, opening of sub-menus, selection, the menu loop) arrive in one place, and the
// list of menus those messages are handed to. The one global list can be replaced by a descendant
// that wants to see the menu messages too (SetPopupList, at start-up).
#include <memory>
#include <vector>

#include "win/messages.h"

class TUtilityWindow;

// A menu that pops up with the pop-up list's window as its owner.
class TPopupListMenu {
public:
  virtual ~TPopupListMenu() = default;
  // A command of one of its items was chosen; true when the item is its own.
  virtual bool DispatchCommand(WORD Command) = 0;
  // One of its (sub-)menus opens; true when the menu is its own.
  virtual bool DispatchPopup(HMENU Menu) = 0;
  // An owner-drawn item of one of its menus is measured or drawn; true when the item is its own.
  virtual bool DispatchMeasureItem(MEASUREITEMSTRUCT& Item) { return false; }
  virtual bool DispatchDrawItem(const DRAWITEMSTRUCT& Item) { return false; }
};

class TPopupList {
public:
  TPopupList();
  virtual ~TPopupList();
  TPopupList(const TPopupList&) = delete;
  TPopupList& operator=(const TPopupList&) = delete;

  // The owner window to pass to TrackPopupMenu (created on first use).
  HWND Window();
  void Add(TPopupListMenu* Menu);
  void Remove(TPopupListMenu* Menu);
  int Count() const { return static_cast<int>(FMenus.size()); }
  const std::vector<TPopupListMenu*>& Menus() const { return FMenus; }

protected:
  // Every message of the window; the default hands commands and sub-menu openings to the menus and
  // leaves the rest to the default window procedure (Message.Result 0 and not handled).
  virtual void WndProc(TMessage& Message, bool& Handled);

private:
  std::unique_ptr<TUtilityWindow> FWindow;
  std::vector<TPopupListMenu*> FMenus;
};

// The process's pop-up list (a plain TPopupList until one is installed).
TPopupList& PopupList();
// Puts List in place of the current pop-up list, which is freed; the menus it held move over.
void SetPopupList(std::unique_ptr<TPopupList> List);
