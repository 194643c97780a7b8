/*
 * Builds and runs pop-up menus. A menu joins the pop-up list when constructed and leaves it when
 * destroyed. Popup raises OnPopup, rebuilds a Win32 menu from the visible items and tracks it with
 * the list's window as owner; the Dispatch methods then find an item by the command identifier
 * stored in its entry. Owner-drawn items are measured on a screen DC and painted through a
 * temporary canvas, with DefaultDraw serving items that have no drawing event.
 */
#include "win/menus.h"

#include <algorithm>

#include "win/graphics/brush.h"
#include "win/graphics/canvas.h"
#include "win/graphics/font.h"
#include "win/graphics/graphic.h"
#include "win/image_list.h"
#include "win/wide.h"

namespace {

// Command identifiers of menu items: unique in the process, so one owner window (the pop-up
// list's) can tell every menu's items apart. Zero is never used (it means "no command").
WORD NextCommand() {
  // Starting at 0x100 makes the first identifier 0x101; when the counter wraps past 0xFFFF to 0,
  // it restarts at 0x100, so identifiers stay at or above 0x100.
  static WORD next = 0x100;
  if (++next < 0x100) next = 0x100;
  return next;
}

}  // namespace

TMenuItem::TMenuItem(base::TComponent* AOwner) : base::TComponent(AOwner), FCommand(NextCommand()) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::Click() { base::Fire(OnClick, this); }

TPopupMenu::TPopupMenu(base::TComponent* AOwner) : base::TComponent(AOwner) { PopupList().Add(this); }

TPopupMenu::~TPopupMenu() {
  PopupList().Remove(this);
  if (FImages) FImages->RemoveFreeNotify(this);
  DestroyMenu();
}

TMenuItem* TPopupMenu::Add(const std::string& Caption, base::TNotifyEvent OnClick) {
  TMenuItem* item = base::MakeOwned<TMenuItem>(this);
  item->SetCaption(Caption);
  item->OnClick = std::move(OnClick);
  FItems.push_back(item);
  return item;
}

TMenuItem* TPopupMenu::FindItem(WORD Command) const {
  for (TMenuItem* item : FItems)
    if (item->Command() == Command) return item;
  return nullptr;
}

void TPopupMenu::Clear() {
  // The list is taken out and left empty before any item is freed, so nothing reached while
  // freeing sees items already gone.
  auto items = std::move(FItems);
  FItems.clear();
  for (TMenuItem* item : items) base::FreeComponent(item);
}

void TPopupMenu::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotify(this);
  FImages = Value;
  // If the image list is freed first, this callback clears FImages, so measuring and drawing skip
  // the images instead of using a freed list.
  if (FImages) FImages->AddFreeNotify(this, [this] { FImages = nullptr; });
}

bool TPopupMenu::IsOwnerDrawn(const TMenuItem* Item) const {
  return OwnerDraw || Item->OnDrawItem || Item->OnMeasureItem;
}

void TPopupMenu::DestroyMenu() {
  if (FHandle) ::DestroyMenu(FHandle);
  FHandle = nullptr;
}

HMENU TPopupMenu::Build() {
  DestroyMenu();
  FHandle = CreatePopupMenu();
  if (!FHandle) return nullptr;
  for (TMenuItem* item : FItems) {
    // Hidden items get no entry, so menu positions can differ from item indices; every lookup goes
    // by command identifier instead.
    if (!item->Visible) continue;
    if (item->IsLine()) {
      AppendMenuW(FHandle, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = item->Enabled ? MF_ENABLED : MF_GRAYED;
    if (item->Checked) flags |= MF_CHECKED;
    const std::wstring caption = win::Wide(item->Caption());
    if (IsOwnerDrawn(item))
      // The item's data is its command: the drawing code finds the item by it.
      AppendMenuW(FHandle, flags | MF_OWNERDRAW, item->Command(),
                  reinterpret_cast<LPCWSTR>(uintptr_t{item->Command()}));
    else
      AppendMenuW(FHandle, flags | MF_STRING, item->Command(), caption.c_str());
  }
  return FHandle;
}

void TPopupMenu::Popup(int X, int Y) {
  base::Fire(OnPopup, this);
  if (!Build()) return;
  HWND owner = PopupList().Window();
  // A tray menu closes when the user clicks elsewhere only when its owner is the foreground window.
  SetForegroundWindow(owner);
  UINT flags = TPM_LEFTBUTTON | TPM_RIGHTBUTTON | TPM_LEFTALIGN;
  flags |= BottomUp ? TPM_BOTTOMALIGN : TPM_TOPALIGN;
  // Without TPM_RETURNCMD the call hands back no choice; a chosen entry arrives as WM_COMMAND at
  // the owner window, which leads to DispatchCommand.
  TrackPopupMenu(FHandle, flags, X, Y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
}

bool TPopupMenu::DispatchCommand(WORD Command) {
  TMenuItem* item = FindItem(Command);
  if (!item) return false;
  item->Click();
  return true;
}

bool TPopupMenu::DispatchPopup(HMENU Menu) { return Menu && Menu == FHandle; }

bool TPopupMenu::DispatchMeasureItem(MEASUREITEMSTRUCT& Item) {
  TMenuItem* item = FindItem(static_cast<WORD>(Item.itemID));
  if (!item) return false;
  TCanvas canvas;
  // The screen DC is only for measuring; it is released on the normal path and before a handler's
  // exception is rethrown.
  HDC dc = GetDC(nullptr);
  canvas.SetHandle(dc);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    canvas.Font()->SetName(win::Utf8(metrics.lfMenuFont.lfFaceName));
  // Example: a caption 60 pixels wide with 16-by-16 images gives 60 + 32 + 16 = 108 wide; a text
  // height of 16 gives max(22, 20) = 22 high. The handler may change both.
  int width = canvas.TextWidth(item->Caption()) + 32 + (FImages ? FImages->Width() : 0);
  int height = std::max(canvas.TextHeight("Wg") + 6, FImages ? FImages->Height() + 4 : 0);
  try {
    base::Fire(item->OnMeasureItem, item, &canvas, width, height);
  } catch (...) {
    canvas.SetHandle(nullptr);
    ReleaseDC(nullptr, dc);
    throw;
  }
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  // Clamped to at least 1, so a handler that sets zero or a negative size never yields zero or a
  // wrapped unsigned value.
  Item.itemWidth = static_cast<UINT>(std::max(width, 1));
  Item.itemHeight = static_cast<UINT>(std::max(height, 1));
  return true;
}

bool TPopupMenu::DispatchDrawItem(const DRAWITEMSTRUCT& Item) {
  TMenuItem* item = FindItem(static_cast<WORD>(Item.itemID));
  if (!item) return false;
  TCanvas canvas;
  // The DC belongs to the system; saving and restoring its state undoes whatever the handler or
  // DefaultDraw selects into it, also when a handler throws.
  const int saved = SaveDC(Item.hDC);
  canvas.SetHandle(Item.hDC);
  const TRect rect{Item.rcItem.left, Item.rcItem.top, Item.rcItem.right, Item.rcItem.bottom};
  const bool selected = (Item.itemState & ODS_SELECTED) != 0;
  try {
    if (item->OnDrawItem)
      item->OnDrawItem(item, &canvas, rect, selected);
    else
      DefaultDraw(item, &canvas, rect, selected);
  } catch (...) {
    canvas.SetHandle(nullptr);
    RestoreDC(Item.hDC, saved);
    throw;
  }
  canvas.SetHandle(nullptr);
  RestoreDC(Item.hDC, saved);
  return true;
}

void TPopupMenu::DefaultDraw(TMenuItem* Item, TCanvas* ACanvas, const TRect& ARect, bool Selected) {
  ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
  ACanvas->FillRect(ARect);
  // Layout: a 4-pixel margin, then an image column as wide as the list's images plus 6, or 16
  // pixels without a list; with 16-pixel images the text starts at Left + 26.
  int x = ARect.Left + 4;
  if (FImages) {
    if (Item->ImageIndex >= 0 && Item->ImageIndex < FImages->Count())
      FImages->Draw(ACanvas, x, ARect.Top + (ARect.Height() - FImages->Height()) / 2, Item->ImageIndex, Item->Enabled);
    x += FImages->Width() + 6;
  } else {
    x += 16;
  }
  ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
  ACanvas->Font()->SetColor(!Item->Enabled ? clGrayText : Selected ? clHighlightText : clMenuText);
  const std::string text = Item->Caption();
  ACanvas->TextOut(x, ARect.Top + (ARect.Height() - ACanvas->TextHeight("Wg")) / 2, text);
}
