/*
 * Scrolls a window's children by moving them: each TControlScrollBar holds a range (the content's
 * extent) and a position, and a position change moves every child by the difference and refreshes
 * the system bar. Ranges are recomputed from the visible children after alignment, when a child
 * comes or goes and when the handle is made; WM_SIZE updates the bars too. Children sit in window
 * coordinates, so adding the position gives content ones.
 */
#include "win/scroll_box.h"

#include <algorithm>

namespace {
int BarOf(TScrollBarKind kind) { return kind == TScrollBarKind::sbHorizontal ? SB_HORZ : SB_VERT; }
}  // namespace

void TControlScrollBar::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetRange(int Value) {
  Value = std::max(Value, 0);
  if (Value == FRange) return;
  FRange = Value;
  FControl->UpdateScrollBars();
}

int TControlScrollBar::ClientSize() const {
  TRect r = FControl->ClientRect();
  return FKind == TScrollBarKind::sbHorizontal ? r.Width() : r.Height();
}

// The furthest the content can scroll: a range of 1000 in a client of 300 gives 700.
int TControlScrollBar::MaxPosition() const { return std::max(0, FRange - ClientSize()); }

bool TControlScrollBar::IsScrollBarVisible() const { return FVisible && FRange > ClientSize(); }

void TControlScrollBar::SetPosition(int Value) {
  // A hidden bar pins the position at 0.
  Value = std::clamp(Value, 0, FVisible ? MaxPosition() : 0);
  if (Value == FPosition) return;
  // Children move against the scroll: from 0 to 100 the delta is -100 and every child moves up
  // 100.
  int delta = FPosition - Value;
  FPosition = Value;
  if (FKind == TScrollBarKind::sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
  Update();
}

void TControlScrollBar::Update() {
  if (!FControl->HandleAllocated()) return;
  HWND wnd = FControl->Handle();
  bool show = IsScrollBarVisible();
  ShowScrollBar(wnd, BarOf(FKind), show);
  if (!show) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // nMax is the range minus 1 with a page of the client size, so the thumb's last position is
  // range minus page, the same as MaxPosition.
  si.nMax = FRange - 1;
  si.nPage = static_cast<UINT>(std::max(ClientSize(), 0));
  si.nPos = FPosition;
  SetScrollInfo(wnd, BarOf(FKind), &si, TRUE);
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool Value) {
  if (Value == FAutoScroll) return;
  FAutoScroll = Value;
  if (Value) Realign();
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
  if (!DeltaX && !DeltaY) return;
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
  }
  EnableAlign();
  // The moved children paint again too: the bits the system copies along with a moved window are
  // not reliable for children that draw over the box's background or have a window region.
  if (HandleAllocated())
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  else
    Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* Control) {
  if (!Control || Control->Parent() != this) return;
  TRect client = ClientRect();
  // A child above the view scrolls up by its overhang; one below scrolls down until its bottom
  // edge meets the client's: Top 180, Height 50 in a client 200 high adds 30.
  if (Control->Top() < 0)
    FVertScrollBar.SetPosition(FVertScrollBar.Position() + Control->Top());
  else if (Control->Top() + Control->Height() > client.Height())
    FVertScrollBar.SetPosition(FVertScrollBar.Position() + Control->Top() + Control->Height() - client.Height());
  if (Control->Left() < 0)
    FHorzScrollBar.SetPosition(FHorzScrollBar.Position() + Control->Left());
  else if (Control->Left() + Control->Width() > client.Width())
    FHorzScrollBar.SetPosition(FHorzScrollBar.Position() + Control->Left() + Control->Width() - client.Width());
}

void TScrollingWinControl::CalcAutoRange() {
  if (!FAutoScroll) return;
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    // Aligned children follow the client area and never need room beyond it along their side.
    if (c->Align() != TAlign::alTop && c->Align() != TAlign::alBottom && c->Align() != TAlign::alClient)
      right = std::max(right, c->Left() + c->Width() + FHorzScrollBar.Position());
    if (c->Align() != TAlign::alLeft && c->Align() != TAlign::alRight && c->Align() != TAlign::alClient)
      bottom = std::max(bottom, c->Top() + c->Height() + FVertScrollBar.Position());
  }
  // Written to the fields, not through SetRange, so the bars are not updated for each; callers
  // update them after.
  FHorzScrollBar.FRange = right;
  FVertScrollBar.FRange = bottom;
}

void TScrollingWinControl::UpdateScrollBars() {
  // The guard stops re-entry: showing or hiding a bar resizes the client area, and the WM_SIZE
  // that can bring runs UpdateScrollBars again.
  if (FUpdatingBars) return;
  FUpdatingBars = true;
  // Showing one bar narrows the client area, which can change whether the other is needed.
  for (int pass = 0; pass < 2; ++pass) {
    FHorzScrollBar.Update();
    FVertScrollBar.Update();
  }
  FUpdatingBars = false;
  // A range that shrank below the position scrolls back.
  FHorzScrollBar.SetPosition(FHorzScrollBar.Position());
  FVertScrollBar.SetPosition(FVertScrollBar.Position());
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // Aligned children sit on the scrolled content, not on the visible window.
  Rect.Offset(-FHorzScrollBar.Position(), -FVertScrollBar.Position());
  TWinControl::AlignControls(AControl, Rect);
  CalcAutoRange();
  UpdateScrollBars();
}

void TScrollingWinControl::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  CalcAutoRange();
  UpdateScrollBars();
}

void TScrollingWinControl::HandleScroll(TControlScrollBar& Bar, WPARAM Code) {
  int page = Bar.ClientSize();
  int pos = Bar.Position();
  switch (LOWORD(Code)) {
    case SB_LINEUP: pos -= Bar.Increment(); break;
    case SB_LINEDOWN: pos += Bar.Increment(); break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = Bar.MaxPosition(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      // The track position is read as 32 bits; the word in the message holds only 16.
      GetScrollInfo(Handle(), BarOf(Bar.Kind()), &si);
      pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  Bar.SetPosition(pos);
}

bool TScrollingWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  TControlScrollBar& bar = FVertScrollBar.IsScrollBarVisible() ? FVertScrollBar : FHorzScrollBar;
  if (!bar.IsScrollBarVisible()) return false;
  // One notch of 120 moves three increments, against the wheel's direction; deltas under 120
  // divide to 0 and do not move.
  bar.SetPosition(bar.Position() - WheelDelta / WHEEL_DELTA * 3 * bar.Increment());
  return true;
}

void TScrollingWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_HSCROLL:
      // LParam 0 means the window's own bar; messages from a scroll bar child go to the default
      // handling.
      if (Message.LParam == 0) {
        HandleScroll(FHorzScrollBar, Message.WParam);
        return;
      }
      break;
    case WM_VSCROLL:
      if (Message.LParam == 0) {
        HandleScroll(FVertScrollBar, Message.WParam);
        return;
      }
      break;
    case WM_SIZE:
      // The base handler runs first, so the client rect is the new one when the bars are updated.
      TWinControl::WndProc(Message);
      UpdateScrollBars();
      return;
    case CM_CONTROLCHANGE:
      // A child came or went: the content's extent changed.
      TWinControl::WndProc(Message);
      CalcAutoRange();
      UpdateScrollBars();
      return;
    default: break;
  }
  TWinControl::WndProc(Message);
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                                 TControlStyleFlag::csClickEvents, TControlStyleFlag::csSetCaption,
                                 TControlStyleFlag::csDoubleClicks};
  SetBounds(Left(), Top(), 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // WS_EX_CLIENTEDGE is a creation style; without a window, CreateParams picks the style up when
  // one is made.
  if (HandleAllocated()) RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  if (FBorderStyle == TBorderStyle::bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}
