/*
 * Wraps the system LISTBOX control. Its items live in a string list whose every change tells the
 * owner through ItemInserted, ItemDeleted, ItemChanged or ItemsReset, and these mirror the change
 * into the window with LB_ messages. While there is no window the selection is kept in FItemIndex
 * and shifted as items come and go. CreateHandleDone fills a new window and applies item height,
 * scroll width and selection, and DestroyWnd saves the selection back. Owner-drawn rows arrive as
 * CN_DRAWITEM and are painted through the control's canvas.
 */
#include "win/list_box.h"

#include <algorithm>

#include "win/graphics/canvas.h"
#include "win/graphics/font.h"
#include "win/wide.h"

// ---- TListBoxStrings -------------------------------------------------------------------------

void TListBoxStrings::SetStrings(int Index, const std::string& Value) {
  // Each edit runs the base list's change first and then tells the owner, which reads the new text
  // from the items.
  base::TStringList::SetStrings(Index, Value);
  FOwner->ItemChanged(Index);
}

int TListBoxStrings::Add(const std::string& S) { return AddObject(S, 0); }

int TListBoxStrings::AddObject(const std::string& S, intptr_t Object) {
  int before = Count();
  int index = base::TStringList::AddObject(S, Object);
  // When the base list adds nothing the count stays the same and the owner is not told.
  if (Count() > before) FOwner->ItemInserted(index);
  return index;
}

void TListBoxStrings::Insert(int Index, const std::string& S) {
  base::TStringList::Insert(Index, S);
  FOwner->ItemInserted(Index);
}

void TListBoxStrings::Delete(int Index) {
  base::TStringList::Delete(Index);
  FOwner->ItemDeleted(Index);
}

void TListBoxStrings::Clear() {
  base::TStringList::Clear();
  FOwner->ItemsReset();
}

void TListBoxStrings::Assign(const base::TStringList& Source) {
  if (&Source == this) return;
  base::TStringList::Assign(Source);
  FOwner->ItemsReset();
}

void TListBoxStrings::SetValues(std::string_view Name, const std::string& Value) {
  int before = Count();
  int old = IndexOfName(Name);
  base::TStringList::SetValues(Name, Value);
  // Comparing counts tells whether the line was added, removed or replaced; an added line's index
  // is read after the change, a removed one's before it.
  if (Count() > before)
    FOwner->ItemInserted(IndexOfName(Name));
  else if (Count() < before)
    FOwner->ItemDeleted(old);
  else if (old >= 0)
    FOwner->ItemChanged(old);
}

void TListBoxStrings::SetText(std::string_view Value) {
  // Bulk changes rebuild the whole window instead of tracking each line.
  base::TStringList::SetText(Value);
  FOwner->ItemsReset();
}

void TListBoxStrings::SetDelimitedText(std::string_view Value) {
  base::TStringList::SetDelimitedText(Value);
  FOwner->ItemsReset();
}

void TListBoxStrings::SetCommaText(std::string_view Value) {
  base::TStringList::SetCommaText(Value);
  FOwner->ItemsReset();
}

bool TListBoxStrings::LoadFromFile(const std::string& FileName) {
  bool ok = base::TStringList::LoadFromFile(FileName);
  FOwner->ItemsReset();
  return ok;
}

void TListBoxStrings::SetSorted(bool Value) {
  base::TStringList::SetSorted(Value);
  FOwner->ItemsReset();
}

void TListBoxStrings::Sort() {
  base::TStringList::Sort();
  FOwner->ItemsReset();
}

// ---- TCustomListBox --------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  // Clicks come from the selection notice, not from the mouse.
  ControlStyle() = TControlStyle{TControlStyleFlag::csDoubleClicks, TControlStyleFlag::csOpaque};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() { DestroyHandle(); }

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"LISTBOX");
  // LBS_NOTIFY makes the window send the LBN_SELCHANGE notice that WndProc turns into Click.
  Params.Style |= WS_VSCROLL | WS_HSCROLL | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  if (FStyle == TListBoxStyle::lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftAlignment()) Params.ExStyle |= WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
}

void TCustomListBox::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // The items go in before LB_SETCURSEL so the saved selection can be found; an FItemIndex of -1
  // leaves nothing selected.
  FillWindow();
  ApplyItemHeight();
  SendMessageW(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FScrollWidth), 0);
  SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
}

void TCustomListBox::DestroyWnd() {
  // The selection outlives a re-created window.
  if (HandleAllocated()) FItemIndex = ItemIndex();
  TWinControl::DestroyWnd();
}

void TCustomListBox::FillWindow() {
  if (!HandleAllocated()) return;
  HWND wnd = Handle();
  // Redraw is off while the content is rebuilt, so the window does not repaint once per added
  // string.
  SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
  SendMessageW(wnd, LB_RESETCONTENT, 0, 0);
  for (const auto& item : FItems) {
    std::wstring w = win::Wide(item.S);
    SendMessageW(wnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(wnd, nullptr, TRUE);
}

void TCustomListBox::ApplyItemHeight() {
  // A standard list box keeps its own item height; only owner-drawn styles take FItemHeight.
  if (HandleAllocated() && FStyle != TListBoxStyle::lbStandard)
    SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, MAKELPARAM(FItemHeight, 0));
}

void TCustomListBox::ItemInserted(int Index) {
  if (!HandleAllocated()) {
    // Example: with item 3 selected, inserting at 1 or 3 moves the selection to 4, while inserting
    // at 4 leaves it at 3.
    if (FItemIndex >= Index) ++FItemIndex;
    return;
  }
  std::wstring w = win::Wide(FItems[Index]);
  SendMessageW(Handle(), LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(w.c_str()));
}

void TCustomListBox::ItemDeleted(int Index) {
  if (!HandleAllocated()) {
    // Deleting the selected item clears the selection; deleting one above it moves it up by one.
    if (FItemIndex == Index)
      FItemIndex = -1;
    else if (FItemIndex > Index)
      --FItemIndex;
    return;
  }
  // With a window the selection is read from the window, so FItemIndex is not updated here.
  SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
}

void TCustomListBox::ItemChanged(int Index) {
  if (!HandleAllocated()) return;
  int selected = ItemIndex();
  HWND wnd = Handle();
  std::wstring w = win::Wide(FItems[Index]);
  // The string is replaced by deleting it and inserting the new text at the same index, then
  // reselected when it was the selection.
  SendMessageW(wnd, LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
  SendMessageW(wnd, LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(w.c_str()));
  if (selected == Index) SendMessageW(wnd, LB_SETCURSEL, static_cast<WPARAM>(Index), 0);
}

void TCustomListBox::ItemsReset() {
  // A bulk change drops the selection.
  FItemIndex = -1;
  FillWindow();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // The owner-draw style is part of the window style given at creation, so a change needs a new
  // window.
  RecreateWnd();
}

int TCustomListBox::ItemHeight() {
  if (HandleAllocated() && FStyle == TListBoxStyle::lbStandard)
    return static_cast<int>(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
  if (Value <= 0 || FItemHeight == Value) return;
  FItemHeight = Value;
  ApplyItemHeight();
  Invalidate();
}

int TCustomListBox::ItemIndex() const {
  if (!HandleAllocated()) return FItemIndex;
  return static_cast<int>(SendMessageW(const_cast<TCustomListBox*>(this)->Handle(), LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value) {
  // Values out of range, including those below -1, clear the selection.
  if (Value < -1 || Value >= Count()) Value = -1;
  if (!HandleAllocated()) {
    FItemIndex = Value;
    return;
  }
  if (ItemIndex() != Value) SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

TRect TCustomListBox::ItemRect(int Index) const {
  if (!HandleAllocated() || Index < 0 || Index >= Count()) return {};
  RECT r{};
  if (SendMessageW(const_cast<TCustomListBox*>(this)->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index),
                   reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return {};
  return {r.left, r.top, r.right, r.bottom};
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  if (!HandleAllocated()) return -1;
  // LB_ITEMFROMPOINT returns the nearest item in the low word and a nonzero high word when the
  // point is outside the client area.
  LRESULT r = SendMessageW(const_cast<TCustomListBox*>(this)->Handle(), LB_ITEMFROMPOINT, 0, MakeXY(Pos.X, Pos.Y));
  int index = LOWORD(r);
  bool outside = HIWORD(r) != 0;
  // Outside the items, Existing asks for -1; otherwise Count() is returned, the place just past
  // the last item.
  if (outside) return Existing ? -1 : Count();
  return index < Count() ? index : -1;
}

void TCustomListBox::SetScrollWidth(int Value) {
  Value = std::max(Value, 0);
  if (FScrollWidth == Value) return;
  FScrollWidth = Value;
  if (HandleAllocated()) SendMessageW(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(Value), 0);
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  // The default fills the row with the brush CNDrawItem set and writes the text 2 pixels in; an
  // OnDrawItem handler replaces all of it.
  FCanvas->FillRect(Rect);
  if (Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems[Index]);
}

namespace {

TOwnerDrawState DrawStateOf(UINT itemState) {
  TOwnerDrawState s;
  if (itemState & ODS_SELECTED) s.Include(TOwnerDrawStateFlag::odSelected);
  if (itemState & ODS_GRAYED) s.Include(TOwnerDrawStateFlag::odGrayed);
  if (itemState & ODS_DISABLED) s.Include(TOwnerDrawStateFlag::odDisabled);
  if (itemState & ODS_CHECKED) s.Include(TOwnerDrawStateFlag::odChecked);
  if (itemState & ODS_FOCUS) s.Include(TOwnerDrawStateFlag::odFocused);
  if (itemState & ODS_DEFAULT) s.Include(TOwnerDrawStateFlag::odDefault);
  if (itemState & ODS_HOTLIGHT) s.Include(TOwnerDrawStateFlag::odHotLight);
  if (itemState & ODS_INACTIVE) s.Include(TOwnerDrawStateFlag::odInactive);
  if (itemState & ODS_NOACCEL) s.Include(TOwnerDrawStateFlag::odNoAccel);
  if (itemState & ODS_NOFOCUSRECT) s.Include(TOwnerDrawStateFlag::odNoFocusRect);
  if (itemState & ODS_COMBOBOXEDIT) s.Include(TOwnerDrawStateFlag::odComboBoxEdit);
  return s;
}

}  // namespace

void TCustomListBox::CNDrawItem(TMessage& Message) {
  auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  TOwnerDrawState state = DrawStateOf(dis->itemState);
  TRect rect{dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom};
  // The device context belongs to the list box, so its state is saved and restored around the
  // canvas and the fonts and brushes set here do not stay in it.
  int saved = SaveDC(dis->hDC);
  {
    TCanvasPaintScope scope(FCanvas.get(), dis->hDC);
    FCanvas->SetFont(Font());
    FCanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    FCanvas->Brush()->SetColor(Color());
    if (state.Contains(TOwnerDrawStateFlag::odSelected)) {
      FCanvas->Brush()->SetColor(clHighlight);
      FCanvas->Font()->SetColor(clHighlightText);
    }
    // A negative itemID names no item, so only the background is filled.
    if (static_cast<int>(dis->itemID) >= 0)
      DrawItem(static_cast<int>(dis->itemID), rect, state);
    else
      FCanvas->FillRect(rect);
    if (state.Contains(TOwnerDrawStateFlag::odFocused) && !state.Contains(TOwnerDrawStateFlag::odNoFocusRect))
      DrawFocusRect(dis->hDC, &dis->rcItem);
  }
  RestoreDC(dis->hDC, saved);
  // Result 1 tells the system the item was drawn.
  Message.Result = 1;
}

void TCustomListBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_DRAWITEM: CNDrawItem(Message); return;
    case CN_COMMAND:
      // Only LBN_SELCHANGE raises Click; other command notices are consumed without action.
      if (HIWORD(Message.WParam) == LBN_SELCHANGE) Click();
      return;
    case CN_CTLCOLORLISTBOX:
      Message.Result = FCtlBrush.Answer(reinterpret_cast<HDC>(Message.WParam), Color(), Font()->Color());
      return;
    case WM_ERASEBKGND:
      // The list box paints its own background (and rows) in one go, without flicker.
      DefaultHandler(Message);
      return;
    default: TWinControl::WndProc(Message); return;
  }
}
