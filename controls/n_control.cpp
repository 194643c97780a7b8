/*
 * Implements TnControl's painting, window region and message routing. WndProc is the hub:
 * WM_ERASEBKGND fills the client from the two client colours, WM_NCPAINT paints the border band
 * through PaintBorder, WM_SIZE rebuilds the clip region, and with BorderEvents on, non-client hit
 * tests and presses become OnBorderClick. The region lives in FRegion; GetClipRegion builds it
 * lazily once the control has a parent, and every hand-over to the window goes through
 * HandOverRegion with a fresh copy. FHandingOver is set around each SetWindowRgn call, so the
 * WM_SIZE that the call may send does not rebuild the region in the middle of a hand-over.
 */
#include "controls/n_control.h"

#include <exception>
#include <utility>

#include "base/msg_box.h"
#include "controls/background.h"
#include "win/graphics/color.h"
#include "win/themes.h"

TnControl::TnControl(TComponent* AOwner, bool BorderEvents)
    : TCustomControl(AOwner),
      FClientColor(clBtnHighlight),
      FClientColor2(clBtnFace),
      FColor2(clBtnShadow),
      FBorderEvents(BorderEvents) {
  // The assignment replaces the inherited style flags outright. csNeedsBorderPaint is not among
  // them, so the themed border at the end of PaintBorder is painted only if it is added later.
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csCaptureMouse,
                                 TControlStyleFlag::csClickEvents, TControlStyleFlag::csDoubleClicks,
                                 TControlStyleFlag::csSetCaption};
  // Color is the border gradient start, so by default the border runs from clBtnHighlight to
  // FColor2 (clBtnShadow). ParentColor is cleared after it so the parent's colour cannot replace
  // it.
  SetColor(clBtnHighlight);
  SetParentColor(false);
  SetParentFont(false);
  Font()->SetName("Arial");
}

TnControl::~TnControl() = default;

// Sends CM_COLORCHANGED instead of only invalidating: TnLabel listens for it to keep its selection
// tint in step.
void TnControl::SetClientColor(TColor Value) {
  if (Value == FClientColor) return;
  FClientColor = Value;
  Perform(CM_COLORCHANGED);
}

void TnControl::SetClientColor2(TColor Value) {
  if (Value == FClientColor2) return;
  FClientColor2 = Value;
  Perform(CM_COLORCHANGED);
}

// No CM_COLORCHANGED here, so TnLabel does not record the swapped colour as a new unselected
// colour.
void TnControl::SwapClientColors() {
  std::swap(FClientColor, FClientColor2);
  Invalidate();
}

// No equality check: every call repaints. With a region and a window, the border is repainted at
// once, passing the control's region as the update region.
void TnControl::SetColor2(TColor Value) {
  FColor2 = Value;
  SetParentColor(false);
  if (FRegion && HandleAllocated()) SendMessageW(Handle(), WM_NCPAINT, reinterpret_cast<WPARAM>(FRegion.Get()), 0);
  Perform(CM_COLORCHANGED);
  Invalidate();
}

void TnControl::SetGradient(bool Value) {
  if (Value == FGradient) return;
  FGradient = Value;
  Invalidate();
}

void TnControl::SetVertical(bool Value) {
  if (Value == FVertical) return;
  FVertical = Value;
  Invalidate();
}

// The corner shape is baked into the region, so it has to be rebuilt; a repaint alone would not
// change it.
void TnControl::SetRoundCorners(bool Value) {
  if (Value == FRoundCorners) return;
  FRoundCorners = Value;
  RebuildClipRegion();
}

void TnControl::SetRadius(int Value) {
  if (Value == FRadius) return;
  FRadius = Value;
  RebuildClipRegion();
}

// The free is what forces a new shape, because GetClipRegion builds a region only while FRegion is
// empty. Without a parent the control is left with no region until one is read.
void TnControl::RebuildClipRegion() {
  FreeClipRegion();
  GetClipRegion();
}

// False when there is no region, the copy fails or the window refuses it. Only on success is the
// copy released from its wrapper, since the system then owns it.
bool TnControl::HandOverRegion(bool Redraw) {
  if (!FRegion) return false;
  win::GdiObject<HRGN> copy(CreateRectRgn(0, 0, 0, 0));
  if (!copy || CombineRgn(copy.Get(), FRegion.Get(), nullptr, RGN_COPY) == ERROR) return false;
  HWND wnd = Handle();
  // The hand-over sends WM_SIZE under Wine: that is no resize to rebuild the region for.
  FHandingOver = true;
  bool taken = SetWindowRgn(wnd, copy.Get(), Redraw) != 0;
  FHandingOver = false;
  if (taken) copy.Release();  // the window owns the copy now
  return taken;
}

// Example: a 100 x 40 control gets the region (0,0)-(101,41), with corners rounded by FRadius (16
// by default) on both axes when RoundCorners is on. A failed hand-over is ignored, and FRegion is
// kept either way.
HRGN TnControl::GetClipRegion() {
  if (!FRegion && (Parent() || ParentWindow())) {
    int w = Width(), h = Height();
    if (HandleAllocated()) {
      // Inside WM_SIZE the window knows its new size before the control does.
      RECT r;
      GetWindowRect(Handle(), &r);
      w = r.right - r.left, h = r.bottom - r.top;
    }
    FRegion.Reset(FRoundCorners ? CreateRoundRectRgn(0, 0, w + 1, h + 1, FRadius, FRadius)
                                : CreateRectRgn(0, 0, w + 1, h + 1));
    HandOverRegion(true);
  }
  return FRegion.Get();
}

// Three cases: the control's own handle is a no-op, null frees, and anything else is unioned into
// the current region, or copied when there is none.
void TnControl::SetClipRegion(HRGN Region) {
  if (Region && Region == FRegion.Get()) return;
  if (!Region) {
    FreeClipRegion();
    return;
  }
  // Work on a copy: the caller keeps Region, and a failure leaves our region as it was.
  win::GdiObject<HRGN> combined(CreateRectRgn(0, 0, 0, 0));
  // GetObjectType rejects a handle that is not a region before any combining is tried.
  bool ok = combined && GetObjectType(Region) == OBJ_REGION;
  if (ok)
    ok = FRegion ? CombineRgn(combined.Get(), FRegion.Get(), Region, RGN_OR) != ERROR
                 : CombineRgn(combined.Get(), Region, nullptr, RGN_COPY) != ERROR;
  if (ok) {
    // The old region is held so that a refused hand-over can restore it. Without a window, success
    // means only storing the new region.
    win::GdiObject<HRGN> previous(FRegion.Release());
    FRegion = std::move(combined);
    ok = !HandleAllocated() || HandOverRegion(true);
    if (!ok) FRegion = std::move(previous);
  }
  // Whatever failed, FRegion is left as it was before the call.
  if (!ok) base::ShowMsg(this, "Add Clip Region Error", "TnControl", "", "", base::MsgIconInformation);
}

// FHandingOver stops the WM_SIZE that clearing the window region may send from running
// RebuildClipRegion, which would free this region again and build a new one.
void TnControl::FreeClipRegion() {
  if (!FRegion) return;
  if (HandleAllocated()) {
    FHandingOver = true;
    SetWindowRgn(Handle(), nullptr, FALSE);
    FHandingOver = false;
  }
  FRegion.Reset();
}

void TnControl::DoMove() { base::Fire(OnMove, this); }
void TnControl::DoMoving() { base::Fire(OnMoving, this); }
void TnControl::DoBorderClick() { base::Fire(OnBorderClick, this); }

void TnControl::PaintClientBackground(HDC DC) {
  FillBackground(DC, ClientRect(), FClientColor, FClientColor2, FGradient, FVertical);
}

void TnControl::HandleEraseBkgnd(TMessage& Message) {
  if (!BackgroundHandled(this, Message)) PaintClientBackground(reinterpret_cast<HDC>(Message.WParam));
}

// Both rectangles are moved into window coordinates. Example: a window at screen (200,100) whose
// client starts at screen (203,103) gives client (3,3,...) and window (0,0,w,h).
void TnControl::PaintBorder(HDC DC) {
  RECT window;
  GetWindowRect(Handle(), &window);
  RECT client;
  GetClientRect(Handle(), &client);
  MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  OffsetRect(&window, -window.left, -window.top);

  int saved = SaveDC(DC);
  // The client is excluded so the border fill below cannot paint over the client area.
  ExcludeClipRect(DC, client.left, client.top, client.right, client.bottom);
  RECT r = client;
  // R grows out from the client edge to the outer edge of the band. Example: BorderWidth 2,
  // BevelWidth 1, inner and outer cuts on all edges: w = 2, so R ends 4 pixels outside the client
  // on each side.
  InflateRect(&r, BorderWidth(), BorderWidth());
  if (BevelKind() != TBevelKind::bkNone) {
    int w =
        (BevelInner() != TBevelCut::bvNone ? BevelWidth() : 0) + (BevelOuter() != TBevelCut::bvNone ? BevelWidth() : 0);
    TBevelEdges edges = BevelEdges();
    LONG style = GetWindowLongW(Handle(), GWL_STYLE);
    if (edges.Contains(TBevelEdge::beLeft)) r.left -= w;
    if (edges.Contains(TBevelEdge::beTop)) r.top -= w;
    if (edges.Contains(TBevelEdge::beRight)) r.right += w;
    if (edges.Contains(TBevelEdge::beBottom)) r.bottom += w;
    // Scroll bars lie outside the client rectangle, so R is widened to draw the bevel outside
    // them.
    if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    if (!FRoundCorners) {
      UINT edge = 0;
      if (BevelInner() == TBevelCut::bvLowered) edge |= BDR_SUNKENINNER;
      if (BevelInner() == TBevelCut::bvRaised) edge |= BDR_RAISEDINNER;
      if (BevelOuter() == TBevelCut::bvLowered) edge |= BDR_SUNKENOUTER;
      if (BevelOuter() == TBevelCut::bvRaised) edge |= BDR_RAISEDOUTER;
      UINT flags = BF_ADJUST | BF_MONO;  // the 3-D look is off: bevels are flat and mono
      if (edges.Contains(TBevelEdge::beLeft)) flags |= BF_LEFT;
      if (edges.Contains(TBevelEdge::beTop)) flags |= BF_TOP;
      if (edges.Contains(TBevelEdge::beRight)) flags |= BF_RIGHT;
      if (edges.Contains(TBevelEdge::beBottom)) flags |= BF_BOTTOM;
      if (BevelKind() == TBevelKind::bkSoft) flags |= BF_SOFT;
      if (BevelKind() == TBevelKind::bkFlat) flags |= BF_FLAT;
      // With BF_ADJUST the edge leaves R as the rectangle inside it, so the border fill below
      // stops at the bevel instead of covering it.
      DrawEdge(DC, &r, edge, flags);
    }
  }
  IntersectClipRect(DC, r.left, r.top, r.right, r.bottom);
  // The whole window is filled, but the clip leaves only the band between the client and R, graded
  // from Color to FColor2.
  FillBackground(DC, {0, 0, window.right, window.bottom}, Color(), FColor2, FGradient, FVertical);
  // Rounded corners skip DrawEdge; instead a one-pixel outline follows the window edge in a colour
  // chosen by the bevel kind.
  if (FRoundCorners && BevelKind() != TBevelKind::bkNone) {
    TColor pen = BevelKind() == TBevelKind::bkSoft   ? clBtnShadow
                 : BevelKind() == TBevelKind::bkFlat ? clBlack
                                                     : FColor2;
    win::GdiObject<HPEN> outline(CreatePen(PS_SOLID, 1, GdiColor(pen)));
    win::ScopedSelect selectPen(DC, outline.Get());
    win::ScopedSelect selectBrush(DC, GetStockObject(HOLLOW_BRUSH));
    RoundRect(DC, 0, 0, window.right, window.bottom, FRadius, FRadius);
  }
  RestoreDC(DC, saved);
  if (ThemeServices().ThemesEnabled() && ControlStyle().Contains(TControlStyleFlag::csNeedsBorderPaint))
    ThemeServices().PaintBorder(Handle(), false);
}

// The window DC is released on both the normal and the exception path.
void TnControl::HandleNcPaint(TMessage& Message) {
  // Neither bevel nor border: no frame at all, not even the system's.
  if (BevelKind() == TBevelKind::bkNone && BorderWidth() == 0) return;
  HWND wnd = Handle();
  HDC dc = GetWindowDC(wnd);
  if (!dc) return;
  try {
    PaintBorder(dc);
  } catch (...) {
    ReleaseDC(wnd, dc);
    throw;
  }
  ReleaseDC(wnd, dc);
}

// The inherited handler decides the hit test, and its result is returned unchanged; only
// non-client results are looked at further.
void TnControl::HandleNcHitTest(TMessage& Message) {
  TCustomControl::WndProc(Message);
  if (Message.Result == HTCLIENT) return;
  try {
    // Held down and pressed since the last query: the user pressed on the border just now.
    SHORT state = GetAsyncKeyState(VK_LBUTTON);
    if ((state & 0x8000) && (state & 1)) {
      ReleaseCapture();
      // Capture is released first, then the press is re-sent as a border press, which WndProc
      // turns into DoBorderClick.
      SendMessageW(Handle(), WM_NCLBUTTONDOWN, HTBORDER, Message.LParam);
    }
  } catch (const std::exception&) {
    // A failed border press must not break the hit test.
  }
}

void TnControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: HandleEraseBkgnd(Message); return;
    case WM_NCPAINT: HandleNcPaint(Message); return;
    case WM_SIZE:
      TCustomControl::WndProc(Message);
      if (!FHandingOver) RebuildClipRegion();
      return;
    case WM_MOVE:
      TCustomControl::WndProc(Message);
      DoMove();
      return;
    case WM_MOVING:
      DefaultHandler(Message);
      DoMoving();
      return;
    case CM_HINTSHOW:
      ApplyHintSettings(*reinterpret_cast<THintInfo*>(Message.LParam), HintWindowClass, HintColor, HintTimeOut,
                        HintMaxWidth);
      Message.Result = 0;
      return;
    default: break;
  }
  // These cases are reached only with BorderEvents on; otherwise the messages go to the inherited
  // handler below.
  if (FBorderEvents) {
    switch (Message.Msg) {
      case WM_NCHITTEST: HandleNcHitTest(Message); return;
      case WM_NCLBUTTONDOWN:
        TCustomControl::WndProc(Message);
        DoBorderClick();
        return;
      case WM_NCLBUTTONUP:
        // The button release bypasses the framework's handler and goes straight to the system
        // default.
        Message.Result = DefWindowProcW(Handle(), Message.Msg, Message.WParam, Message.LParam);
        return;
      default: break;
    }
  }
  TCustomControl::WndProc(Message);
}
