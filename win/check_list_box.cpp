/*
 * Keeps a state for each row (check state, header flag, enabled flag) beside the list box's items,
 * and draws a check strip in front of each non-header row. ItemInserted, ItemDeleted and
 * ItemsReset keep FStates index-aligned with the items, and ItemState grows it lazily for rows
 * that arrived without them. Drawing runs CNDrawItem first, which narrows the row rectangle by
 * CheckWidth, then DrawItem, which paints the strip outside it and hands the rest to the base.
 * Clicks and the space bar go through ToggleClickCheck, which stores the new state and raises
 * OnClickCheck.
 */
#include "win/check_list_box.h"

#include "win/graphics/canvas.h"
#include "win/graphics/font.h"
#include "win/themes.h"

// Owner-drawn rows are needed because without them the list box sends no draw-item messages, so
// CNDrawItem and DrawItem would never run.
TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) { SetStyle(TListBoxStyle::lbOwnerDrawFixed); }

TCheckListBox::~TCheckListBox() { DestroyHandle(); }

TSize TCheckListBox::CheckSize() {
  // Computed once for the whole process. For example, a 52 by 39 picture gives 13 by 13 boxes. If
  // the picture cannot be loaded or is too small to divide, the theme's check-box size measured on
  // the screen DC is used instead.
  static const TSize size = [] {
    // The system's check-box picture holds the boxes four across and three down.
    HBITMAP boxes = LoadBitmapW(nullptr, MAKEINTRESOURCEW(32759));
    BITMAP bm{};
    if (boxes && GetObjectW(boxes, sizeof bm, &bm) && bm.bmWidth >= 4 && bm.bmHeight >= 3) {
      DeleteObject(boxes);
      return TSize{bm.bmWidth / 4, bm.bmHeight / 3};
    }
    if (boxes) DeleteObject(boxes);
    HDC screen = GetDC(nullptr);
    TSize s = ThemeServices().CheckBoxSize(screen);
    ReleaseDC(nullptr, screen);
    return s;
  }();
  return size;
}

TCheckListBox::TItemState* TCheckListBox::ItemState(int Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  // Rows the base added without calling ItemInserted get default states here; this only ever grows
  // the vector.
  if (FStates.size() < static_cast<size_t>(Count())) FStates.resize(static_cast<size_t>(Count()));
  return &FStates[static_cast<size_t>(Index)];
}

const TCheckListBox::TItemState* TCheckListBox::ItemState(int Index) const {
  // The const form never grows the vector, so a row without a stored state reads as unchecked, not
  // a header, and enabled.
  if (Index < 0 || Index >= Count() || static_cast<size_t>(Index) >= FStates.size()) return nullptr;
  return &FStates[static_cast<size_t>(Index)];
}

TCheckBoxState TCheckListBox::State(int Index) const {
  const TItemState* s = ItemState(Index);
  return s ? s->State : TCheckBoxState::cbUnchecked;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
  TItemState* s = ItemState(Index);
  // Out-of-range indexes and unchanged values return without repainting.
  if (!s || s->State == Value) return;
  s->State = Value;
  InvalidateItem(Index);
}

void TCheckListBox::SetChecked(int Index, bool Value) {
  SetState(Index, Value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

bool TCheckListBox::Header(int Index) const {
  const TItemState* s = ItemState(Index);
  return s && s->Header;
}

void TCheckListBox::SetHeader(int Index, bool Value) {
  TItemState* s = ItemState(Index);
  if (!s || s->Header == Value) return;
  s->Header = Value;
  InvalidateItem(Index);
}

bool TCheckListBox::ItemEnabled(int Index) const {
  const TItemState* s = ItemState(Index);
  return !s || s->Enabled;
}

void TCheckListBox::SetItemEnabled(int Index, bool Value) {
  TItemState* s = ItemState(Index);
  if (!s || s->Enabled == Value) return;
  s->Enabled = Value;
  InvalidateItem(Index);
}

void TCheckListBox::SetHeaderColor(TColor Value) {
  if (StoreChanged(FHeaderColor, Value)) Invalidate();
}

void TCheckListBox::SetHeaderBackgroundColor(TColor Value) {
  if (StoreChanged(FHeaderBackgroundColor, Value)) Invalidate();
}

void TCheckListBox::SetFlat(bool Value) {
  if (StoreChanged(FFlat, Value)) Invalidate();
}

void TCheckListBox::InvalidateItem(int Index) {
  // Without a window handle there is nothing to repaint. The row is invalidated without erasing
  // its background first.
  if (!HandleAllocated()) return;
  TRect r = ItemRect(Index);
  RECT rr{r.Left, r.Top, r.Right, r.Bottom};
  InvalidateRect(Handle(), &rr, FALSE);
}

void TCheckListBox::ItemInserted(int Index) {
  // A default state is inserted only when the vector reaches the index; a shorter vector stays
  // short and ItemState fills the gap later.
  if (FStates.size() >= static_cast<size_t>(Index)) FStates.insert(FStates.begin() + Index, TItemState{});
  TCustomListBox::ItemInserted(Index);
}

void TCheckListBox::ItemDeleted(int Index) {
  // States past the vector's end were never stored, so nothing is erased for them.
  if (static_cast<size_t>(Index) < FStates.size()) FStates.erase(FStates.begin() + Index);
  TCustomListBox::ItemDeleted(Index);
}

void TCheckListBox::ItemsReset() {
  // A reset puts every row's check, header and enabled state back to the defaults.
  FStates.assign(static_cast<size_t>(Count()), TItemState{});
  TCustomListBox::ItemsReset();
}

void TCheckListBox::ToggleClickCheck(int Index) {
  // Disabled rows and headers never toggle. The cycle is unchecked, checked, unchecked; with
  // AllowGrayed it is unchecked, grayed, checked, unchecked. Each step differs from the current
  // state, so SetState always stores it before OnClickCheck is raised.
  if (Index < 0 || Index >= Count() || !ItemEnabled(Index) || Header(Index)) return;
  TCheckBoxState next = TCheckBoxState::cbChecked;
  switch (State(Index)) {
    case TCheckBoxState::cbUnchecked: next = FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked; break;
    case TCheckBoxState::cbChecked: next = TCheckBoxState::cbUnchecked; break;
    case TCheckBoxState::cbGrayed: next = TCheckBoxState::cbChecked; break;
  }
  SetState(Index, next);
  ClickCheck();
}

void TCheckListBox::ClickCheck() { base::Fire(OnClickCheck, this); }

void TCheckListBox::KeyPress(wchar_t& Key) {
  // Space toggles the focused row before the base sees the key; an ItemIndex of -1 fails
  // ToggleClickCheck's range check.
  if (Key == L' ') ToggleClickCheck(ItemIndex());
  TCustomListBox::KeyPress(Key);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == TMouseButton::mbLeft) {
    int index = ItemAtPos({X, Y});
    if (index >= 0 && ItemEnabled(index)) {
      TRect r = ItemRect(index);
      // The check area is the first CheckWidth pixels of the row, or the last ones in
      // right-to-left layout. For example, with CheckWidth 15 and a row starting at 0, clicks at X
      // 0 to 14 toggle.
      bool onCheck = UseRightToLeftAlignment() ? X >= r.Right - CheckWidth() : X - r.Left < CheckWidth();
      if (onCheck) ToggleClickCheck(index);
    }
  }
  // The OnClickCheck handler can run any code, so the base handler is called only if ControlAlive
  // still reports this control.
  if (ControlAlive(this)) TCustomListBox::MouseDown(Button, Shift, X, Y);
}

void TCheckListBox::CNDrawItem(TMessage& Message) {
  auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  int index = static_cast<int>(dis->itemID);
  // Non-header rows lose CheckWidth pixels on the check side before the base draws, so it paints
  // only the remaining area. For example, CheckWidth 15 moves rcItem.left from 0 to 15.
  if (index >= 0 && index < Count() && !Header(index)) {
    if (UseRightToLeftAlignment())
      dis->rcItem.right -= CheckWidth();
    else
      dis->rcItem.left += CheckWidth();
  }
  TCustomListBox::CNDrawItem(Message);
}

void TCheckListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  if (Index < Count()) {
    bool enabled = Enabled() && ItemEnabled(Index);
    if (!Header(Index)) {
      // Rect is already narrowed by CNDrawItem, so the strip lies just outside it. For a rect
      // starting at 15 with CheckWidth 15, the strip spans 0 to 15.
      TRect strip = UseRightToLeftAlignment() ? TRect{Rect.Right, Rect.Top, Rect.Right + CheckWidth(), Rect.Bottom}
                                              : TRect{Rect.Left - CheckWidth(), Rect.Top, Rect.Left, Rect.Bottom};
      // The strip is filled in the control's colour. The brush colour is then restored, so the
      // base paints the row with the brush it had.
      TColor brush = Canvas()->Brush()->Color();
      Canvas()->Brush()->SetColor(Color());
      Canvas()->FillRect(strip);
      Canvas()->Brush()->SetColor(brush);
      DrawCheck(strip, this->State(Index), enabled);
    } else {
      // Header rows have no strip; they pass the header font and background colours on to the base
      // drawing.
      Canvas()->Font()->SetColor(FHeaderColor);
      Canvas()->Brush()->SetColor(FHeaderBackgroundColor);
    }
    // Rows that are disabled, or that belong to a disabled control, get gray text over any other
    // font colour.
    if (!enabled) Canvas()->Font()->SetColor(clGrayText);
  }
  TCustomListBox::DrawItem(Index, Rect, State);
}

void TCheckListBox::DrawCheck(const TRect& R, TCheckBoxState AState, bool AEnabled) {
  // The box is centred in R. For example, R 15 wide and 20 high with a 13 by 13 box gives offsets
  // of 1 and 3.
  const TSize size = CheckSize();
  const TRect box{R.Left + (R.Width() - size.cx) / 2, R.Top + (R.Height() - size.cy) / 2,
                  R.Left + (R.Width() - size.cx) / 2 + size.cx, R.Top + (R.Height() - size.cy) / 2 + size.cy};
  HDC dc = Canvas()->Handle();
  HRGN saved = nullptr;
  if (FFlat) {
    saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the DC has its own clip region. Otherwise saved becomes null,
    // and the later SelectClipRgn removes clipping altogether.
    if (GetClipRgn(dc, saved) != 1) {
      DeleteObject(saved);
      saved = nullptr;
    }
    // Flat mode clips 2 pixels inside the box, so the outer edges of the drawn check box are cut
    // off and replaced by the thin frame drawn below.
    IntersectClipRect(dc, box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2);
  }
  if (ThemeServices().ThemesEnabled()) {
    int part = 0;
    switch (AState) {
      case TCheckBoxState::cbUnchecked: part = AEnabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED; break;
      case TCheckBoxState::cbChecked: part = AEnabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED; break;
      case TCheckBoxState::cbGrayed: part = AEnabled ? CBS_MIXEDNORMAL : CBS_MIXEDDISABLED; break;
    }
    ThemeServices().DrawCheckBox(dc, R, part);
  } else {
    UINT flags = DFCS_BUTTONCHECK;
    if (AState == TCheckBoxState::cbChecked) flags |= DFCS_CHECKED;
    // A grayed state replaces the flags with the three-state checked picture instead of adding to
    // the check-box flag.
    if (AState == TCheckBoxState::cbGrayed) flags = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (!AEnabled) flags |= DFCS_INACTIVE;
    RECT r{box.Left, box.Top, box.Right, box.Bottom};
    DrawFrameControl(dc, &r, DFC_BUTTON, flags);
  }
  if (FFlat) {
    SelectClipRgn(dc, saved);
    if (saved) DeleteObject(saved);
    TCanvas* c = Canvas();
    TBrushStyle oldStyle = c->Brush()->Style();
    TColor oldBrush = c->Brush()->Color();
    TColor oldPen = c->Pen()->Color();
    // A clear brush leaves the inside of the box untouched, so only a one-pixel shadow-coloured
    // frame is drawn, 1 pixel inside the box. The brush style, brush colour and pen colour are
    // restored afterwards.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Pen()->SetColor(clBtnShadow);
    c->Rectangle(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
    c->Brush()->SetStyle(oldStyle);
    c->Brush()->SetColor(oldBrush);
    c->Pen()->SetColor(oldPen);
  }
}
