/*
 * Implements the windowed control: lazy window creation that makes the parent's window first,
 * teardown of child windows before its own, the child list, alignment and anchoring of children in
 * the client area, the non-client frame for border and bevels, and message dispatch in WndProc.
 * Mouse and cursor messages for window-less children are routed by capture or by position.
 * Notifications a child window sends to its parent are reflected back to that child as CN_BASE
 * plus the message. FHandle, FControls, FCaptureControl and FMouseControl are the shared state,
 * and DestroyHandle clears the mouse state with the window.
 */
#include "win/win_control.h"

#include <algorithm>

#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/themes.h"
#include "win/wide.h"

// Returns the procedure that DefaultHandler falls back to; CreateWnd stores it in FDefWndProc.
WNDPROC RegisterFrameworkClass(const TCreateParams& Params);
HWND CreateFrameworkWindow(TWinControl* Control, const TCreateParams& Params);

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // The window goes first (its children's windows with it), then the child controls: the
  // parent frees the controls it holds, whoever owns them.
  DestroyHandle();
  // Makes RemoveControl skip the realign and the CM_CONTROLCHANGE for each child while the parent
  // is torn down.
  FClearing = true;
  // Takes the last child each time, so a removal never shifts the children still to be freed.
  while (!FControls.empty()) {
    TControl* child = FControls.back();
    RemoveControl(child);
    base::FreeComponent(child);
  }
}

// Only a window whose procedure is FrameworkWndProc carries our object in GWLP_USERDATA; for any
// other window, including one of ours whose procedure was replaced, the result is null.
TWinControl* TWinControl::FromHandle(HWND Wnd) {
  if (!Wnd) return nullptr;
  WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Wnd, GWLP_WNDPROC));
  extern LRESULT CALLBACK FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
  if (proc != FrameworkWndProc) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  // Making the parent's window may already have made this one (a visible child), hence the second
  // check; the parent comes first because CreateParams reads its window as WndParent.
  if (!FHandle) CreateWnd();
}

// Matters only for a control with no Parent; without a window the value is just stored for the
// next CreateParams.
void TWinControl::SetParentWindow(HWND Value) {
  if (FParentWindow == Value) return;
  FParentWindow = Value;
  if (FParent || !FHandle) return;
  if (Value)
    ::SetParent(FHandle, Value);
  else
    DestroyHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = win::Wide(Text());
  Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (TabStop()) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  // The parent control's window when there is a parent (null if it has none yet, which CreateWnd
  // rejects for a child style), otherwise the foreign ParentWindow.
  Params.WndParent = FParent ? FParent->FHandle : FParentWindow;
  Params.ClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WinClassName = win::Wide(ClassName());
}

void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ClassName) { Params.BaseClassName = ClassName; }

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A derived CreateParams that drops WS_CHILD, as a top-level window does, passes without a
  // parent.
  if ((params.Style & WS_CHILD) && !params.WndParent)
    throw base::Exception("Control '" + Name() + "' has no parent window");
  FDefWndProc = RegisterFrameworkClass(params);
  HWND wnd = CreateFrameworkWindow(this, params);
  if (!wnd) throw base::Exception("Cannot create the window of '" + ClassName() + "'");
  // FHandle is set before the children are made, since their CreateParams reads this control's
  // FHandle as their parent.
  FHandle = wnd;
  TakeZOrderPlace();
  ApplyFontToWindow();
  // Only the children that show get their windows now; a hidden one gets its window when it is
  // shown or when something asks for its handle. A form with many hidden pages starts faster.
  for (size_t i = 0; i < FControls.size(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(FControls[i]); w && !w->FHandle && w->Visible()) w->CreateWnd();
  // The window's real client area replaces the estimate; anchored children stay where they are.
  FAnchorSizeValid = false;
  Realign();
  CreateHandleDone();
}

void TWinControl::TakeZOrderPlace() {
  if (!FParent || !FParent->FHandle) return;
  const std::vector<TControl*>& siblings = FParent->FControls;
  auto self = std::find(siblings.begin(), siblings.end(), this);
  if (self == siblings.end()) return;
  auto windowOf = [](TControl* c) {
    auto* w = dynamic_cast<TWinControl*>(c);
    return w ? w->FHandle : nullptr;
  };
  // A child window starts below its siblings, which is its place when no later sibling has a
  // window yet (the children made in order). A window made later goes right below the nearest
  // earlier sibling's, as if it had been made with the others: overlapping siblings draw, take
  // the mouse and tab in the same order whenever their windows were made.
  if (std::none_of(self + 1, siblings.end(), windowOf)) return;
  // With children A, B, C where A and C already have windows and B's is made now, B goes right
  // below A, where it would be had it been made between them; with no earlier windowed sibling it
  // goes to HWND_TOP.
  HWND after = HWND_TOP;
  for (auto it = self; it != siblings.begin();)
    if (HWND wnd = windowOf(*--it)) {
      after = wnd;
      break;
    }
  SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  // Stays set while DestroyWindow sends its messages; SetVisible checks it on the parent, so a
  // child shown meanwhile does not make a window under a dying parent.
  FDestroyingHandle = true;
  HWND wnd = FHandle;
  DestroyWindow(wnd);
  FHandle = nullptr;
  FDestroyingHandle = false;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // Children are torn down depth first, so each one resets its own capture and mouse state before
  // its window disappears with this one.
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  // These point at children of a window that no longer exists; a new window starts tracking the
  // mouse afresh.
  FCaptureControl = nullptr;
  FMouseControl = nullptr;
  FTrackingLeave = false;
  DestroyWnd();
}

// Without a window there is nothing to rebuild; otherwise CreateParams is read again for the new
// window and its visible children.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  HandleNeeded();
}

void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  AControl->FParent = this;
  // A child with a window is moved under this one; a hidden child without one waits until shown or
  // asked for its handle. Window-less children repaint through Invalidate.
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (FHandle) {
      if (w->FHandle)
        ::SetParent(w->FHandle, FHandle);
      else if (w->Visible())
        w->CreateWnd();
    }
  } else {
    AControl->Invalidate();
  }
  if (AControl->Align() != TAlign::alNone) Realign();
  // WParam carries the child, LParam 1 for inserted; RemoveControl sends 0.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  if (FCaptureControl == AControl) {
    FCaptureControl = nullptr;
    if (FHandle && GetCapture() == FHandle) ReleaseCapture();
  }
  if (FMouseControl == AControl) FMouseControl = nullptr;
  // Read before the child leaves, since a window-less child's old area must be repainted in this
  // window.
  TRect old = AControl->BoundsRect();
  FControls.erase(it);
  AControl->FParent = nullptr;
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // The windowed child loses its window; InsertControl gives it a new one under the next parent
    // when it is visible.
    w->DestroyHandle();
  } else if (FHandle) {
    RECT r{old.Left, old.Top, old.Right, old.Bottom};
    InvalidateRect(FHandle, &r, TRUE);
  }
  if (!FClearing) {
    if (AControl->Align() != TAlign::alNone) Realign();
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  }
}

// Walks from the last child backward so the topmost wins where children overlap. P is compared
// with the children's bounds, which are in this control's client coordinates.
TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    if (!c->Visible() || (!AllowDisabled && !c->Enabled())) continue;
    if (c->BoundsRect().Contains(P)) return c;
  }
  return nullptr;
}

// True for the control itself and any descendant, found by walking Parent links up.
bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* c = Control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Iterates a copy because a handler may add or remove children, and ControlAlive skips any freed
// meanwhile. Descends depth first and stops at the first nonzero Result.
void TWinControl::BroadcastMessage(TMessage& Message) {
  std::vector<TControl*> copy = FControls;
  for (TControl* c : copy) {
    if (!ControlAlive(c)) continue;
    c->WndProc(Message);
    if (Message.Result != 0) return;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      w->BroadcastMessage(Message);
      if (Message.Result != 0) return;
    }
  }
}

void TWinControl::SetDoubleBuffered(bool Value) {
  if (FDoubleBuffered == Value) return;
  FDoubleBuffered = Value;
  Invalidate();
}

namespace {
// SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, so HandleNcCalcSize applies the new
// inset.
void FrameChanged(HWND wnd) {
  if (wnd)
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

void TWinControl::SetBorderWidth(int Value) {
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  FrameChanged(FHandle);
  Perform(CM_BORDERCHANGED);
}

void TWinControl::SetBevelEdges(TBevelEdges Value) {
  if (StoreChanged(FBevelEdges, Value)) FrameChanged(FHandle);
}

void TWinControl::SetBevelInner(TBevelCut Value) {
  if (StoreChanged(FBevelInner, Value)) FrameChanged(FHandle);
}

void TWinControl::SetBevelOuter(TBevelCut Value) {
  if (StoreChanged(FBevelOuter, Value)) FrameChanged(FHandle);
}

void TWinControl::SetBevelKind(TBevelKind Value) {
  if (StoreChanged(FBevelKind, Value)) FrameChanged(FHandle);
}

void TWinControl::SetBevelWidth(int Value) {
  // Zero or negative widths become 1.
  Value = std::max(Value, 1);
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  FrameChanged(FHandle);
}

void TWinControl::SetParentBackground(bool Value) {
  if (Value)
    ControlStyle().Include(TControlStyleFlag::csParentBackground);
  else
    ControlStyle().Exclude(TControlStyleFlag::csParentBackground);
  Invalidate();
}

// BorderWidth 2 with a bevel kind set, both cuts on and BevelWidth 1: w is 2, so each edge in
// FBevelEdges gets 4 and the others 2. With bkNone the cuts add nothing.
TRect TWinControl::NonClientInset() const {
  TRect r{FBorderWidth, FBorderWidth, FBorderWidth, FBorderWidth};
  if (FBevelKind != TBevelKind::bkNone) {
    int w = (FBevelInner != TBevelCut::bvNone ? FBevelWidth : 0) + (FBevelOuter != TBevelCut::bvNone ? FBevelWidth : 0);
    if (FBevelEdges.Contains(TBevelEdge::beLeft)) r.Left += w;
    if (FBevelEdges.Contains(TBevelEdge::beTop)) r.Top += w;
    if (FBevelEdges.Contains(TBevelEdge::beRight)) r.Right += w;
    if (FBevelEdges.Contains(TBevelEdge::beBottom)) r.Bottom += w;
  }
  return r;
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

// Every ancestor must be visible and enabled too; the window's own state is not consulted.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// Handle() creates the window first if needed.
void TWinControl::SetFocus() { ::SetFocus(Handle()); }

TRect TWinControl::ClientRect() const {
  if (FHandle) {
    RECT r;
    GetClientRect(FHandle, &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  TRect inset = NonClientInset();
  // Estimates the client size from the bounds minus the frame, clamped at 0: Width 100 with
  // BorderWidth 3 gives 94.
  return {0, 0, std::max(0, Width() - inset.Left - inset.Right), std::max(0, Height() - inset.Top - inset.Bottom)};
}

TPoint TWinControl::ClientOrigin() const {
  if (FHandle) {
    POINT p{0, 0};
    ::ClientToScreen(FHandle, &p);
    return {p.x, p.y};
  }
  TPoint p = TControl::ClientOrigin();
  TRect inset = NonClientInset();
  return {p.X + inset.Left, p.Y + inset.Top};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::BoundsChanged(const TRect& OldBounds) {
  if (FHandle) {
    SetWindowPos(FHandle, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Only a size change realigns; a move leaves children where they are, since they use client
  // coordinates.
  if (OldBounds.Width() != Width() || OldBounds.Height() != Height()) Realign();
}

void TWinControl::UpdateBoundsFromWindow() {
  // A minimized window's rectangle is not its normal one, so the stored bounds keep the restored
  // size.
  if (!FHandle || IsIconic(FHandle)) return;
  RECT r;
  GetWindowRect(FHandle, &r);
  if (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(FHandle);
    // A child window's rectangle is converted from screen to parent client coordinates, the space
    // Left and Top use.
    if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  if (r.left == Left() && r.top == Top() && w == Width() && h == Height()) return;
  bool resized = w != Width() || h != Height();
  // Writes the fields directly: SetBounds would reach BoundsChanged and send SetWindowPos back to
  // the window that just moved.
  FLeft = r.left;
  FTop = r.top;
  FWidth = w;
  FHeight = h;
  if (resized) {
    Realign();
    Resize();
  }
}

void TWinControl::SetVisible(bool Value) {
  bool changed = Visible() != Value;
  TControl::SetVisible(Value);
  // Nothing more when unchanged, or when the base class did not take the new value.
  if (!changed || Visible() != Value) return;
  if (FHandle)
    ShowWindow(FHandle, Value ? SW_SHOWNA : SW_HIDE);
  else if (Value && FParent && FParent->FHandle && !FParent->FDestroyingHandle)
    CreateWnd();  // shown for the first time: its window (and its shown children's) now
}

bool TWinControl::Showing() const {
  // With a window the system's answer, which includes its ancestors; without one, visibility up
  // the parent chain, so a control with no parent never shows.
  if (FHandle) return IsWindowVisible(FHandle) != FALSE;
  return Visible() && Parent() && Parent()->Showing();
}

void TWinControl::SetText(const std::string& Value) { TControl::SetText(Value); }

void TWinControl::TextFromWindow() {
  if (!FHandle) return;
  int length = GetWindowTextLengthW(FHandle);
  // Room for length plus the terminator; the string is then cut to the count GetWindowTextW really
  // copied, which can be smaller.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(FHandle, text.data(), length + 1)));
  FText = win::Utf8(text);
}

void TWinControl::SetEnabled(bool Value) {
  bool changed = Enabled() != Value;
  TControl::SetEnabled(Value);
  if (changed && FHandle) EnableWindow(FHandle, Value ? TRUE : FALSE);
}

void TWinControl::Invalidate() {
  // A csOpaque control paints all of its area, so the background is not erased first.
  if (FHandle) InvalidateRect(FHandle, nullptr, ControlStyle().Contains(TControlStyleFlag::csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::BringToFront() {
  TControl::BringToFront();
  if (FHandle) SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SendToBack() {
  TControl::SendToBack();
  if (FHandle) SetWindowPos(FHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetCaptureControl(TControl* Control) {
  FCaptureControl = Control;
  if (Control) {
    // Handle() may create the window before capturing; clearing releases capture only when this
    // window holds it.
    if (GetCapture() != Handle()) SetCapture(FHandle);
  } else if (FHandle && GetCapture() == FHandle) {
    ReleaseCapture();
  }
}

void TWinControl::Realign() {
  // FAlignLevel above 0 defers until EnableAlign; FAligning stops re-entry when a child's
  // SetBounds leads back here. The flag is reset before rethrowing so later aligns still run.
  if (FAlignLevel > 0 || FAligning) return;
  FAligning = true;
  try {
    AlignChildren();
  } catch (...) {
    FAligning = false;
    throw;
  }
  FAligning = false;
}

void TWinControl::EnableAlign() {
  // A call at level 0 does nothing; the call that brings the level back to 0 realigns once.
  if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::AlignChildren() {
  TRect r = ClientRect();
  // Anchors use the change in client size since the last align: 200 wide then 240 gives DeltaWidth
  // 40. The first align only records the size.
  if (FAnchorSizeValid) ApplyAnchors(r.Width() - FAnchorSize.cx, r.Height() - FAnchorSize.cy);
  FAnchorSize = {r.Width(), r.Height()};
  FAnchorSizeValid = true;
  AlignControls(nullptr, r);
}

void TWinControl::ApplyAnchors(int DeltaWidth, int DeltaHeight) {
  if (DeltaWidth == 0 && DeltaHeight == 0) return;
  // Aligned children are skipped because AlignControls places them; the copy keeps the loop valid
  // if SetBounds changes the children.
  for (TControl* c : std::vector<TControl*>(FControls)) {
    if (c->Align() != TAlign::alNone) continue;
    const TAnchors a = c->Anchors();
    int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
    // Anchored to the right (or bottom) edge: keeps its distance to it, stretching when it is
    // anchored to both edges.
    if (a.Contains(TAnchorKind::akRight)) {
      // DeltaWidth 40 with akLeft and akRight makes the child 40 wider; akRight alone moves it 40
      // right; without akRight it stays put.
      if (a.Contains(TAnchorKind::akLeft))
        width += DeltaWidth;
      else
        left += DeltaWidth;
    }
    if (a.Contains(TAnchorKind::akBottom)) {
      if (a.Contains(TAnchorKind::akTop))
        height += DeltaHeight;
      else
        top += DeltaHeight;
    }
    c->SetBounds(left, top, width, height);
  }
}

// Rect shrinks as each pass places the children of one alignment in list order: top, then bottom,
// left, right, and alClient ones fill what remains, overlapping when there are several. Client
// 300x200 with an alTop of height 30 and an alLeft of width 50: the left one gets 0, 30, 50, 170
// and an alClient one 50, 30, 250, 170.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  auto place = [&](TAlign align) {
    for (TControl* c : FControls) {
      if (c->Align() != align || !c->Visible()) continue;
      int w = c->Width(), h = c->Height();
      switch (align) {
        case TAlign::alTop:
          c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), h);
          // Advances by the height after SetBounds, which the child may have adjusted, not by the
          // requested h.
          Rect.Top += c->Height();
          break;
        case TAlign::alBottom:
          c->SetBounds(Rect.Left, Rect.Bottom - h, Rect.Width(), h);
          Rect.Bottom -= c->Height();
          break;
        case TAlign::alLeft:
          c->SetBounds(Rect.Left, Rect.Top, w, Rect.Height());
          Rect.Left += c->Width();
          break;
        case TAlign::alRight:
          c->SetBounds(Rect.Right - w, Rect.Top, w, Rect.Height());
          Rect.Right -= c->Width();
          break;
        case TAlign::alClient: c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
        default: break;
      }
    }
  };
  place(TAlign::alTop);
  place(TAlign::alBottom);
  place(TAlign::alLeft);
  place(TAlign::alRight);
  place(TAlign::alClient);
}

void TWinControl::ApplyFontToWindow() {
  // FALSE asks for no redraw now; CM_FONTCHANGED invalidates afterwards.
  if (FHandle && Font()) SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
}

void TWinControl::FontChanged() { TControl::FontChanged(); }

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(wchar_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

namespace {
TWinControl* PreviewForm(TWinControl* self) {
  TCustomForm* form = GetParentForm(self);
  // The form never previews its own keys, which would recurse through its own DoKeyDown.
  if (form && static_cast<TControl*>(form) != self && form->KeyPreview()) return form;
  return nullptr;
}
}  // namespace

// A key handler sets Key to 0 to swallow the key; a changed key is written back so the default
// handler sees it. csNoStdEvents skips the events but not the form's preview.
bool TWinControl::DoKeyDown(TMessage& Message) {
  if (TWinControl* form = PreviewForm(this); form && form->DoKeyDown(Message)) return true;
  if (ControlStyle().Contains(TControlStyleFlag::csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(Message.WParam);
  KeyDown(key, KeyboardShiftState());
  if (key == 0) return true;
  Message.WParam = key;
  return false;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  if (TWinControl* form = PreviewForm(this); form && form->DoKeyUp(Message)) return true;
  if (ControlStyle().Contains(TControlStyleFlag::csNoStdEvents)) return false;
  WORD key = static_cast<WORD>(Message.WParam);
  KeyUp(key, KeyboardShiftState());
  if (key == 0) return true;
  Message.WParam = key;
  return false;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  if (TWinControl* form = PreviewForm(this); form && form->DoKeyPress(Message)) return true;
  if (ControlStyle().Contains(TControlStyleFlag::csNoStdEvents)) return false;
  wchar_t key = static_cast<wchar_t>(Message.WParam);
  KeyPress(key);
  if (key == 0) return true;
  Message.WParam = key;
  return false;
}

void TWinControl::DoEnter() { base::Fire(OnEnter, this); }
void TWinControl::DoExit() { base::Fire(OnExit, this); }

void TWinControl::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_SETTEXT) {
    // Keep our copy of the text in step with the window's.
    TControl::DefaultHandler(Message);
  }
  // Without a window only the base handler runs, once even for WM_SETTEXT.
  if (!FHandle) {
    if (Message.Msg != WM_SETTEXT) TControl::DefaultHandler(Message);
    return;
  }
  // A null FDefWndProc falls back to DefWindowProcW.
  Message.Result =
      CallWindowProcW(FDefWndProc ? FDefWndProc : DefWindowProcW, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// Finds the child window a parent notification concerns: the control handle in LParam, hwndFrom
// for WM_NOTIFY, hwndItem for owner-draw items other than menus, the dialog ID in WParam for
// WM_MEASUREITEM, where 0 is taken as a menu. That child answers it as CN_BASE plus the message
// and its result is returned; foreign windows and this window itself give false.
bool TWinControl::ReflectToChild(TMessage& Message) {
  HWND child = nullptr;
  switch (Message.Msg) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_HSCROLL:
    case WM_VSCROLL: child = reinterpret_cast<HWND>(Message.LParam); break;
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(Message.LParam)->hwndFrom; break;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      if (dis->CtlType != ODT_MENU) child = dis->hwndItem;
      break;
    }
    case WM_MEASUREITEM:
      if (Message.WParam) child = GetDlgItem(FHandle, static_cast<int>(Message.WParam));
      break;
    default: break;
  }
  TWinControl* target = FromHandle(child);
  if (!target || target == this) return false;
  Message.Result = target->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
  return true;
}

bool TWinControl::RouteMouseToChild(TMessage& Message) {
  if (Message.Msg < WM_MOUSEFIRST || Message.Msg > WM_MBUTTONDBLCLK || Message.Msg == WM_MOUSEWHEEL) return false;
  TControl* target = nullptr;
  // The capture child gets every message, even outside its bounds; otherwise the topmost enabled
  // window-less child under the point.
  if (FCaptureControl && FCaptureControl->Parent() == this) {
    target = FCaptureControl;
  } else {
    TControl* c = ControlAtPos({MsgX(Message.LParam), MsgY(Message.LParam)}, false);
    if (c) target = c;
  }
  if (!target) return false;
  TMessage m = Message;
  // The point becomes the child's own: (120, 40) over a child at (100, 30) arrives as (20, 10).
  m.LParam = MakeXY(MsgX(Message.LParam) - target->Left(), MsgY(Message.LParam) - target->Top());
  target->WndProc(m);
  Message.Result = m.Result;
  return true;
}

void TWinControl::TrackMouse(TMessage& Message) {
  TControl* target = this;
  if (FCaptureControl && FCaptureControl->Parent() == this) {
    target = FCaptureControl;
  } else if (TControl* c = ControlAtPos({MsgX(Message.LParam), MsgY(Message.LParam)}, true)) {
    target = c;
  }
  // TME_LEAVE yields a single WM_MOUSELEAVE, so tracking is re-armed after each one.
  if (!FTrackingLeave && FHandle) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, FHandle, 0};
    FTrackingLeave = TrackMouseEvent(&tme) != FALSE;
  }
  const int x = MsgX(Message.LParam), y = MsgY(Message.LParam);
  SetMouseControl(target, target == this ? MakeXY(x, y) : MakeXY(x - target->Left(), y - target->Top()));
}

void TWinControl::SetMouseControl(TControl* Control, LPARAM Pos, bool TellHints) {
  if (Control == FMouseControl) return;
  TControl* old = FMouseControl;
  FMouseControl = Control;
  // Leave reaches the old control before enter reaches the new one; ControlAlive skips a control
  // freed since it was recorded.
  if (old && ControlAlive(old)) old->Perform(CM_MOUSELEAVE);
  if (Control && ControlAlive(Control)) Control->Perform(CM_MOUSEENTER, 0, Pos);
  if (TellHints) Application().HintMouseMessage(Control);
}

bool TWinControl::HandleSetCursor(TMessage& Message) {
  // Only for the client area of this window itself; a child window's message passed up by the
  // default procedure is left alone. The capture child wins, then the child under the cursor, then
  // this control; crDefault throughout leaves the default handling.
  if (LOWORD(Message.LParam) != HTCLIENT || reinterpret_cast<HWND>(Message.WParam) != FHandle) return false;
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(FHandle, &p);
  TControl* c = FCaptureControl ? FCaptureControl : ControlAtPos({p.x, p.y}, true);
  TCursor cursor = c ? c->Cursor() : crDefault;
  if (cursor == crDefault) cursor = Cursor();
  if (cursor == crDefault) return false;
  ::SetCursor(CursorHandle(cursor));
  Message.Result = 1;
  return true;
}

void TWinControl::EraseBackground(HDC DC) {
  RECT r;
  if (FHandle)
    GetClientRect(FHandle, &r);
  else
    r = {0, 0, ClientWidth(), ClientHeight()};
  // The themed parent background needs a window and enabled themes; otherwise a solid fill with
  // Color, using a brush made and freed for each erase.
  if (ParentBackground() && FHandle && ThemeServices().ThemesEnabled()) {
    DrawThemeParentBackground(FHandle, DC, &r);
    return;
  }
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(DC, &r, brush);
  DeleteObject(brush);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: HandleWmPaint(Message); return;
    case WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 1;
      return;
    case WM_NCCALCSIZE: HandleNcCalcSize(Message); return;
    case WM_NCPAINT: HandleNcPaint(Message); return;
    case WM_WINDOWPOSCHANGED:
      DefaultHandler(Message);
      // Runs after the default handler so the window's new rectangle is final when read back.
      UpdateBoundsFromWindow();
      return;
    case WM_MOUSEMOVE:
      // Tracking first, so leave and enter reach the children before the move itself.
      TrackMouse(Message);
      if (!RouteMouseToChild(Message)) TControl::WndProc(Message);
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      if (!RouteMouseToChild(Message)) TControl::WndProc(Message);
      return;
    case WM_MOUSELEAVE: {
      FTrackingLeave = false;
      // Onto another window of ours (a child, the parent): that window names the control under
      // the mouse itself, and its move may come before this leave. Telling the hint manager that
      // the mouse left every control would cancel the hint of a windowed child.
      POINT p;
      TWinControl* next = GetCursorPos(&p) ? FromHandle(WindowFromPoint(p)) : nullptr;
      SetMouseControl(nullptr, 0, !next || next == this);
      return;
    }
    case WM_CAPTURECHANGED:
      // LParam is the window gaining capture; losing it to any other window ends the child's
      // capture.
      if (reinterpret_cast<HWND>(Message.LParam) != FHandle) FCaptureControl = nullptr;
      DefaultHandler(Message);
      return;
    case WM_SETCURSOR:
      if (!HandleSetCursor(Message)) DefaultHandler(Message);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (DoKeyDown(Message)) return;
      // Return, Escape and Tab go to the form as CM_DIALOGKEY unless the control wants them; a
      // nonzero answer consumes the key.
      if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE || Message.WParam == VK_TAB) {
        TMessage special{CM_WANTSPECIALKEY, Message.WParam, 0, 0};
        WndProc(special);
        // Asked of the control itself, which may answer for its window (a read-only text keeps
        // no Tab). Tab stays in a control only when it wants tabs: a multi-line text wants every
        // key but still lets Tab move on, as in a dialog.
        TMessage code{WM_GETDLGCODE, Message.WParam, 0, 0};
        WndProc(code);
        bool wants = special.Result != 0 || (Message.WParam == VK_TAB ? (code.Result & DLGC_WANTTAB) != 0
                                                                      : (code.Result & DLGC_WANTALLKEYS) != 0);
        TControl* form = GetParentForm(this);
        if (!wants && form && form->Perform(CM_DIALOGKEY, Message.WParam, 0) != 0) return;
      }
      DefaultHandler(Message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(Message)) DefaultHandler(Message);
      return;
    case WM_CHAR:
      if (!DoKeyPress(Message)) DefaultHandler(Message);
      return;
    case WM_SYSCHAR:
      // Alt and the underlined character of a control's caption: the form's control acts. The
      // system's default would only look for a menu and beep.
      if (TControl* form = GetParentForm(this); form && form->Perform(CM_DIALOGCHAR, Message.WParam, 0) != 0) {
        Message.Result = 0;
        return;
      }
      DefaultHandler(Message);
      return;
    case WM_SETFOCUS:
      // The default handler runs first so the window has focus when OnEnter runs; the same order
      // holds for OnExit.
      DefaultHandler(Message);
      DoEnter();
      return;
    case WM_KILLFOCUS:
      DefaultHandler(Message);
      DoExit();
      return;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (!ReflectToChild(Message)) DefaultHandler(Message);
      return;
    case CM_FONTCHANGED: {
      ApplyFontToWindow();
      TMessage m{CM_PARENTFONTCHANGED, 0, 0, 0};
      // Children get a CM_PARENT notice through a copy of the list, since a handler may change it.
      for (TControl* c : std::vector<TControl*>(FControls)) c->WndProc(m);
      Invalidate();
      return;
    }
    case CM_COLORCHANGED: {
      Invalidate();
      TMessage m{CM_PARENTCOLORCHANGED, 0, 0, 0};
      for (TControl* c : std::vector<TControl*>(FControls)) c->WndProc(m);
      return;
    }
    case CM_SHOWHINTCHANGED: {
      TMessage m{CM_PARENTSHOWHINTCHANGED, 0, 0, 0};
      for (TControl* c : std::vector<TControl*>(FControls)) c->WndProc(m);
      return;
    }
    default: TControl::WndProc(Message); return;
  }
}

// Shrinks the client rectangle the default computed by the inset; with WParam set the proposed
// rectangle is rgrc[0]. The clamp gives a window smaller than its frame an empty rather than
// inverted client area.
void TWinControl::HandleNcCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  TRect inset = NonClientInset();
  RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                           : reinterpret_cast<RECT*>(Message.LParam);
  r->left += inset.Left;
  r->top += inset.Top;
  r->right = std::max(r->left, r->right - inset.Right);
  r->bottom = std::max(r->top, r->bottom - inset.Bottom);
}

void TWinControl::HandleNcPaint(TMessage& Message) {
  DefaultHandler(Message);
  if (FBevelKind == TBevelKind::bkNone || !FHandle) return;
  HDC dc = GetWindowDC(FHandle);
  RECT r;
  GetWindowRect(FHandle, &r);
  // Window DC coordinates start at the window's corner, so the rectangle is moved to 0, 0.
  OffsetRect(&r, -r.left, -r.top);
  UINT edge = 0;
  if (FBevelInner == TBevelCut::bvLowered) edge |= BDR_SUNKENINNER;
  if (FBevelInner == TBevelCut::bvRaised) edge |= BDR_RAISEDINNER;
  if (FBevelOuter == TBevelCut::bvLowered) edge |= BDR_SUNKENOUTER;
  if (FBevelOuter == TBevelCut::bvRaised) edge |= BDR_RAISEDOUTER;
  UINT flags = 0;
  if (FBevelEdges.Contains(TBevelEdge::beLeft)) flags |= BF_LEFT;
  if (FBevelEdges.Contains(TBevelEdge::beTop)) flags |= BF_TOP;
  if (FBevelEdges.Contains(TBevelEdge::beRight)) flags |= BF_RIGHT;
  if (FBevelEdges.Contains(TBevelEdge::beBottom)) flags |= BF_BOTTOM;
  // bkTile adds no flag, drawing the plain edge.
  if (FBevelKind == TBevelKind::bkSoft) flags |= BF_SOFT;
  if (FBevelKind == TBevelKind::bkFlat) flags |= BF_FLAT;
  DrawEdge(dc, &r, edge, flags);
  ReleaseDC(FHandle, dc);
}
