#pragma once
// Pop-up menus: TMenuItem (a caption or a separator, an image of the menu's list, a click event,
// and owner drawing through OnMeasureItem/OnDrawItem) and TPopupMenu, which builds a Win32 menu
// from its items each time it opens and shows it with the pop-up list's window as its owner, so
// the menu's commands, measuring and drawing come back through TPopupList.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/component.h"
#include "base/events.h"
#include "base/graphics/types.h"
#include "win/popup_list.h"

class TCanvas;
class TCustomImageList;

using TMenuMeasureItemEvent = std::function<void(base::TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent =
    std::function<void(base::TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool Selected)>;

class TPopupMenu;

class TMenuItem : public base::TComponent {
public:
  explicit TMenuItem(base::TComponent* AOwner);
  ~TMenuItem() override;

  // "-" makes a separator.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool IsLine() const { return FCaption == "-"; }
  int ImageIndex = -1;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  // The command identifier the item's Win32 menu entry carries (unique in the process).
  WORD Command() const { return FCommand; }

  // Raises OnClick (what choosing the item does).
  void Click();

  base::TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;

private:
  std::string FCaption;
  WORD FCommand;
};

class TPopupMenu : public base::TComponent, public TPopupListMenu {
public:
  explicit TPopupMenu(base::TComponent* AOwner);
  ~TPopupMenu() override;

  // The items in menu order; the menu owns them.
  const std::vector<TMenuItem*>& Items() const { return FItems; }
  TMenuItem* Add(const std::string& Caption, base::TNotifyEvent OnClick = {});
  TMenuItem* AddSeparator() { return Add("-"); }
  TMenuItem* FindItem(WORD Command) const;
  void Clear();

  // Pictures drawn beside the captions (by ImageIndex); not owned.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // True: the menu opens upwards from the point (its bottom edge at Y), as a tray menu does.
  bool BottomUp = false;
  // True: every item is measured and drawn by the menu (OnMeasureItem/OnDrawItem or the default
  // look); the default is drawn by the system unless an item has a drawing event.
  bool OwnerDraw = false;

  // Raises OnPopup, builds the menu and shows it at the screen point (X, Y); returns when it
  // closes. A chosen item's OnClick runs from the command the menu posts to the pop-up list.
  void Popup(int X, int Y);
  // The Win32 menu of the last Popup (rebuilt on every opening; null before the first).
  HMENU Handle() const { return FHandle; }
  // Builds the Win32 menu without showing it (Popup does this itself).
  HMENU Build();

  base::TNotifyEvent OnPopup;

  // TPopupListMenu
  bool DispatchCommand(WORD Command) override;
  bool DispatchPopup(HMENU Menu) override;
  bool DispatchMeasureItem(MEASUREITEMSTRUCT& Item) override;
  bool DispatchDrawItem(const DRAWITEMSTRUCT& Item) override;

private:
  bool IsOwnerDrawn(const TMenuItem* Item) const;
  void DefaultDraw(TMenuItem* Item, TCanvas* ACanvas, const TRect& ARect, bool Selected);
  void DestroyMenu();

  std::vector<TMenuItem*> FItems;
  TCustomImageList* FImages = nullptr;
  HMENU FHandle = nullptr;
};
