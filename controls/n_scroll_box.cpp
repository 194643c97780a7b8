/*
 * Implements a scrolling container whose child controls double as its items and whose background
 * is a two-colour fill or gradient that spans the whole scroll range. Erasing goes through
 * HandleEraseBkgnd, which paints the background and then sets each visible scroll bar's position
 * again with redraw. The non-client paint does the same after the base class has drawn the frame.
 * Deleting an item removes the child, fires OnDeleteItem with its index, and only then frees the
 * control.
 */
#include "controls/n_scroll_box.h"

#include <algorithm>

#include "controls/background.h"
#include "controls/gradients.h"

TnScrollBox::TnScrollBox(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  // Assigns the whole style set rather than adding flags, so only these five apply;
  // csAcceptsControls is what lets children, the items, be placed in the box.
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                                 TControlStyleFlag::csClickEvents, TControlStyleFlag::csSetCaption,
                                 TControlStyleFlag::csDoubleClicks};
}

TnScrollBox::~TnScrollBox() = default;

void TnScrollBox::SetColor2(TColor Value) {
  // Each setter returns early on an unchanged value, so repeated assignments cause no repaint.
  if (Value == FColor2) return;
  FColor2 = Value;
  Invalidate();
}

void TnScrollBox::SetGradient(bool Value) {
  if (Value == FGradient) return;
  FGradient = Value;
  Invalidate();
}

void TnScrollBox::SetVertical(bool Value) {
  if (Value == FVertical) return;
  FVertical = Value;
  Invalidate();
}

int TnScrollBox::GetItemCount() { return ControlCount(); }

TControl* TnScrollBox::GetItem(int Index) {
  // An out-of-range index leaves FItemIndex untouched; a valid one becomes the current item even
  // when it is only read, as DeleteItem does.
  if (Index < 0 || Index >= ControlCount()) return nullptr;
  FItemIndex = Index;
  return Controls(Index);
}

void TnScrollBox::DoAddItem(int Index) { base::Fire(OnAddItem, this, Index); }

void TnScrollBox::DoDeleteItem(int Index) { base::Fire(OnDeleteItem, this, Index); }

void TnScrollBox::DeleteItem(int Index) {
  // GetItem also sets FItemIndex, so after a delete ItemIndex still holds the removed index.
  TControl* item = GetItem(Index);
  if (!item) return;
  // Removed before the event and freed only after the handlers have run.
  RemoveControl(item);
  DoDeleteItem(Index);
  base::FreeComponent(item);
}

void TnScrollBox::ClearItems() {
  // Going from the last index down keeps every lower index valid: with 3 items this deletes 2,
  // then 1, then 0.
  for (int i = GetItemCount() - 1; i >= 0; --i) DeleteItem(i);
}

void TnScrollBox::RefreshScrollBars() {
  // Without a window handle there are no native bars to update.
  if (!HandleAllocated()) return;
  // Painting the background over the bars' area leaves them stale: set them again with redraw.
  for (int bar : {SB_HORZ, SB_VERT}) {
    TControlScrollBar* b = bar == SB_HORZ ? HorzScrollBar() : VertScrollBar();
    // Hidden bars are left alone.
    if (!b->IsScrollBarVisible()) continue;
    SetScrollPos(Handle(), bar, b->Position(), TRUE);
  }
}

void TnScrollBox::HandleEraseBkgnd(TMessage& Message) {
  if (BackgroundHandled(this, Message)) return;
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // The whole scroll range, so that the gradient spans the content, not just the window.
  TRect r = ClientRect();
  // The range can exceed the client when the content overflows: a 200x150 client with a horizontal
  // range of 600 is painted 600 wide.
  r.Right = std::max(r.Right, HorzScrollBar()->Range());
  r.Bottom = std::max(r.Bottom, VertScrollBar()->Range());
  if (FGradient) {
    // With a gradient, the DC of the control's own canvas is painted too, and its handle is
    // released right after so that it is not held between messages.
    if (HDC own = FCanvas->Handle()) GradientRect(own, r, Color(), FColor2, FVertical);
    FCanvas->FreeHandle();
  }
  FillBackground(dc, r, Color(), FColor2, FGradient, FVertical);
  RefreshScrollBars();
}

void TnScrollBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Erasing is handled entirely here and is never passed to the base class.
    case WM_ERASEBKGND: HandleEraseBkgnd(Message); return;
    case WM_NCPAINT:
      TScrollingWinControl::WndProc(Message);
      RefreshScrollBars();
      return;
    default: TScrollingWinControl::WndProc(Message); return;
  }
}
