#include "controls/n_scroll_box.h"

#include <algorithm>

#include "controls/gradients.h"
#include "win/graphics/color.h"
#include "win/graphics/gdi_handles.h"
#include "win/themes.h"

TnScrollBox::TnScrollBox(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                                 TControlStyleFlag::csClickEvents, TControlStyleFlag::csSetCaption,
                                 TControlStyleFlag::csDoubleClicks};
}

TnScrollBox::~TnScrollBox() = default;

void TnScrollBox::SetColor2(TColor Value) {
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
  if (Index < 0 || Index >= ControlCount()) return nullptr;
  FItemIndex = Index;
  return Controls(Index);
}

void TnScrollBox::DoAddItem(int Index) { base::Fire(OnAddItem, this, Index); }

void TnScrollBox::DoDeleteItem(int Index) { base::Fire(OnDeleteItem, this, Index); }

void TnScrollBox::DeleteItem(int Index) {
  TControl* item = GetItem(Index);
  if (!item) return;
  RemoveControl(item);
  DoDeleteItem(Index);
  base::FreeComponent(item);
}

void TnScrollBox::ClearItems() {
  for (int i = GetItemCount() - 1; i >= 0; --i) DeleteItem(i);
}

void TnScrollBox::RefreshScrollBars() {
  if (!HandleAllocated()) return;
  // Painting the background over the bars' area leaves them stale: set them again with redraw.
  for (int bar : {SB_HORZ, SB_VERT}) {
    TControlScrollBar* b = bar == SB_HORZ ? HorzScrollBar() : VertScrollBar();
    if (!b->IsScrollBarVisible()) continue;
    SetScrollPos(Handle(), bar, b->Position(), TRUE);
  }
}

void TnScrollBox::HandleEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  Message.Result = 1;
  if (ThemeServices().ThemesEnabled() && Parent() && ParentBackground()) {
    TRect r = ClientRect();
    ThemeServices().DrawParentBackground(Handle(), dc, &r);
    return;
  }
  if (DoubleBuffered() && Message.WParam != static_cast<WPARAM>(Message.LParam)) return;
  TRect r = ClientRect();
  r.Right = std::max(r.Right, HorzScrollBar()->Range());
  r.Bottom = std::max(r.Bottom, VertScrollBar()->Range());
  if (FGradient) {
    HDC own = FCanvas->Handle();
    if (own) GradientRect(own, r, Color(), FColor2, FVertical);
    FCanvas->FreeHandle();
    GradientRect(dc, r, Color(), FColor2, FVertical);
  } else {
    win::GdiObject<HBRUSH> brush(CreateSolidBrush(GdiColor(Color())));
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    FillRect(dc, &rc, brush.Get());
  }
  RefreshScrollBars();
}

void TnScrollBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: HandleEraseBkgnd(Message); return;
    case WM_NCPAINT:
      TScrollingWinControl::WndProc(Message);
      RefreshScrollBars();
      return;
    default: TScrollingWinControl::WndProc(Message); return;
  }
}
