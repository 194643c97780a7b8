/*
 * Implements the control base: geometry within constraints and parent realignment, setters that
 * announce changes to WndProc as CM_ messages through Perform, and a WndProc that turns mouse
 * messages into virtual calls and events. A process-wide set holds every live control, so code
 * that fires an event can check afterwards whether the sender was freed. Colour, font and
 * show-hint follow the parent while their Parent flags are set, and setting any of them directly
 * clears the flag. Window-less controls paint by invalidating their rectangle in the parent's
 * window and capture the mouse through the parent.
 */
#include "win/control.h"

#include <algorithm>
#include <unordered_set>

#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/themes.h"
#include "win/wide.h"
#include "win/win_control.h"

namespace {

// Never destroyed: controls freed during static destruction still unregister themselves.
std::unordered_set<const TControl*>& LiveControls() {
  static auto* live = new std::unordered_set<const TControl*>();
  return *live;
}

}  // namespace

// A null pointer never counts as alive.
bool ControlAlive(const TControl* Control) { return Control && LiveControls().count(Control) != 0; }

HCURSOR CursorHandle(TCursor cursor) {
  // Unlisted values, crDefault and crArrow among them, give the arrow; crNone gives no cursor
  // handle at all.
  const wchar_t* id = IDC_ARROW;
  switch (cursor) {
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    case crNone: return nullptr;
    default: break;
  }
  // System cursors load from the null instance as shared handles that are not freed.
  return LoadCursorW(nullptr, id);
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(TShiftFlag::ssShift);
  if (keys & MK_CONTROL) s.Include(TShiftFlag::ssCtrl);
  if (keys & MK_LBUTTON) s.Include(TShiftFlag::ssLeft);
  if (keys & MK_RBUTTON) s.Include(TShiftFlag::ssRight);
  if (keys & MK_MBUTTON) s.Include(TShiftFlag::ssMiddle);
  // The mouse key flags carry no Alt bit, so Alt comes from the keyboard state; a negative
  // GetKeyState means the key is down.
  if (GetKeyState(VK_MENU) < 0) s.Include(TShiftFlag::ssAlt);
  return s;
}

TShiftState KeyboardShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(TShiftFlag::ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(TShiftFlag::ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(TShiftFlag::ssAlt);
  return s;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  LiveControls().insert(this);
  // Every font change, including an Assign from the parent, reaches FontChanged through this
  // handler.
  FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  // Leaving the live set first makes ControlAlive false for this control from here on.
  LiveControls().erase(this);
  Application().ControlDestroyed(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw base::Exception("A control cannot be its own parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) {
    // The parent's colour and font are taken only while the matching Parent flag is still set.
    AParent->InsertControl(this);
    ApplyParentColor();
    ApplyParentFont();
  }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A constraint of 0 means no limit. Example: MinWidth 50, MaxWidth 200 and AWidth 300 give 200;
  // AWidth -10 with no constraints gives 0.
  if (FConstraints.MinWidth > 0) AWidth = std::max(AWidth, FConstraints.MinWidth);
  if (FConstraints.MaxWidth > 0) AWidth = std::min(AWidth, FConstraints.MaxWidth);
  if (FConstraints.MinHeight > 0) AHeight = std::max(AHeight, FConstraints.MinHeight);
  if (FConstraints.MaxHeight > 0) AHeight = std::min(AHeight, FConstraints.MaxHeight);
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  // CanResize may rewrite the size through its references. If it refuses, the old size stays but
  // the move still goes through.
  if ((AWidth != FWidth || AHeight != FHeight) && !CanResize(AWidth, AHeight)) {
    AWidth = FWidth;
    AHeight = FHeight;
  }
  // When the final bounds equal the current ones, nothing is notified.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // The old rectangle is taken before the fields change, so BoundsChanged can repaint the area
  // left behind.
  TRect old = BoundsRect();
  bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged(old);
  // The parent relays out its aligned controls before OnResize fires.
  if (FParent && FAlign != TAlign::alNone) FParent->Realign();
  if (resized) Resize();
}

void TControl::BoundsChanged(const TRect& OldBounds) {
  // Repaints the old rectangle here and the new one through Invalidate, but only when the parent
  // has a window and the control is visible.
  if (FParent && FParent->HandleAllocated() && FVisible) {
    RECT r{OldBounds.Left, OldBounds.Top, OldBounds.Right, OldBounds.Bottom};
    InvalidateRect(FParent->Handle(), &r, TRUE);
    Invalidate();
  }
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  bool result = true;
  // The answer starts as true; the handler vetoes by clearing it.
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, result);
  return result;
}

void TControl::Resize() { base::Fire(OnResize, this); }

void TControl::SetClientSize(int AWidth, int AHeight) {
  TRect c = ClientRect();
  // Keeps the border: the gap between outer and client size is added to the request. Example:
  // Width 100, client width 96 and AWidth 200 give an outer width of 204.
  SetBounds(FLeft, FTop, FWidth - c.Width() + AWidth, FHeight - c.Height() + AHeight);
}

TPoint TControl::ClientOrigin() const {
  // With no parent the control's own position is the origin; otherwise offsets add up along the
  // parent chain.
  if (!FParent) return {FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint o = ClientOrigin();
  return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint o = ClientOrigin();
  return {P.X - o.X, P.Y - o.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  if (FParent) {
    if (FParent->HandleAllocated()) {
      // This invalidates the parent directly because Invalidate skips hidden controls, and the
      // area of a control just hidden must still be erased.
      RECT r{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
      InvalidateRect(FParent->Handle(), &r, TRUE);
    }
    if (FAlign != TAlign::alNone) FParent->Realign();
  }
}

// A control with no parent is never showing.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const std::string& Value) {
  // FText is not assigned here: handling WM_SETTEXT stores it (DefaultHandler does so), then
  // CM_TEXTCHANGED repaints.
  if (FText == Value) return;
  std::wstring w = win::Wide(Value);
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // An explicit colour stops following the parent.
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (Value) ApplyParentColor();
}

void TControl::ApplyParentColor() {
  if (!FParentColor || !FParent) return;
  // Repaints only when the parent's colour actually differs.
  if (FColor != FParent->Color()) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
  }
  FParentColor = true;
}

void TControl::SetFont(const TFont* Value) {
  if (Value) FFont->Assign(Value);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value) ApplyParentFont();
}

void TControl::ApplyParentFont() {
  if (!FParentFont || !FParent) return;
  FFont->Assign(FParent->Font());  // raises FontChanged, which clears ParentFont
  FParentFont = true;
}

void TControl::FontChanged() {
  // Clears the flag for direct changes and for Assign alike; ApplyParentFont sets it again after
  // its own Assign.
  FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetShowHint(bool Value) {
  // Still runs for an unchanged value while it follows the parent, so setting it explicitly
  // detaches it.
  if (FShowHint == Value && !FParentShowHint) return;
  FShowHint = Value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  // Turning it on takes the parent's value at once without CM_SHOWHINTCHANGED; turning it off
  // keeps the current value.
  if (Value && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  // Only a window on screen can be under the mouse: a control being built asks the system nothing.
  TWinControl* w = FParent;
  // A windowed control checks its own window, a window-less one its parent's. WM_SETCURSOR is sent
  // only when the mouse is over that window, so the new cursor shows without waiting for a mouse
  // move.
  if (auto* self = dynamic_cast<TWinControl*>(this)) w = self;
  if (!w || !w->HandleAllocated()) return;
  POINT p;
  if (GetCursorPos(&p) && WindowFromPoint(p) == w->Handle())
    SendMessageW(w->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(w->Handle()), HTCLIENT);
}

unsigned TControl::DrawTextBiDiModeFlags(unsigned Flags) const {
  if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
  if (UseRightToLeftAlignment()) {
    // Right-to-left alignment mirrors the flags: DT_RIGHT is dropped, left text (neither DT_RIGHT
    // nor DT_CENTER) gains DT_RIGHT, and centred text stays centred.
    if (Flags & DT_RIGHT)
      Flags &= ~static_cast<unsigned>(DT_RIGHT);
    else if (!(Flags & DT_CENTER))
      Flags |= DT_RIGHT;
  }
  return Flags;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The result starts at 0, which is what an unhandled message returns.
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETTEXT:
      // A null text pointer empties the caption.
      FText = Message.LParam ? win::Utf8(reinterpret_cast<const wchar_t*>(Message.LParam)) : std::string();
      Message.Result = 1;
      break;
    // The length counts UTF-16 units, matching the copy made for WM_GETTEXT.
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(win::Wide(FText).size()); break;
    case WM_GETTEXT: {
      std::wstring w = win::Wide(FText);
      size_t room = static_cast<size_t>(Message.WParam);
      // With no room, not even for the zero, nothing is written and the result stays 0. Example:
      // room 5 and text "Hello!" copy "Hell", add a zero and return 4.
      if (room == 0) break;
      size_t n = std::min(room - 1, w.size());
      auto* out = reinterpret_cast<wchar_t*>(Message.LParam);
      w.copy(out, n);
      out[n] = L'\0';
      Message.Result = static_cast<LRESULT>(n);
      break;
    }
    default: break;
  }
}

void TControl::HandleMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
  TShiftState shift = KeysToShiftState(Message.WParam);
  int x = MsgX(Message.LParam), y = MsgY(Message.LParam);
  if (Down) {
    // A double-click on a control without csDoubleClicks is handled as a plain press.
    if (Double && !FControlStyle.Contains(TControlStyleFlag::csDoubleClicks)) Double = false;
    if (Button == TMouseButton::mbLeft) {
      if (FControlStyle.Contains(TControlStyleFlag::csCaptureMouse)) SetMouseCapture(true);
      // csClicked marks a left press that may become a click on release.
      if (FControlStyle.Contains(TControlStyleFlag::csClickEvents)) FControlState.Include(TControlStateFlag::csClicked);
    }
    if (Double) {
      shift.Include(TShiftFlag::ssDouble);
      // DblClick fires before MouseDown for the second press.
      if (Button == TMouseButton::mbLeft) DblClick();
    }
    if (!FControlStyle.Contains(TControlStyleFlag::csNoStdEvents)) MouseDown(Button, shift, x, y);
    return;
  }
  bool clicked = false;
  if (Button == TMouseButton::mbLeft) {
    if (FControlStyle.Contains(TControlStyleFlag::csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(TControlStateFlag::csClicked)) {
      FControlState.Exclude(TControlStateFlag::csClicked);
      // The press mark is cleared either way, but a click counts only when the release lies inside
      // the client rectangle in the control's own coordinates.
      clicked = ClientRect().Contains({x, y});
    }
  }
  // The click comes before the up event, as the framework users expect; either may free us.
  if (clicked) {
    Click();
    // If Click freed the control, no member may be touched after it.
    if (!ControlAlive(this)) return;
  }
  if (!FControlStyle.Contains(TControlStyleFlag::csNoStdEvents)) MouseUp(Button, shift, x, y);
}

void TControl::WndProc(TMessage& Message) {
  // Each mouse message reaches DefaultHandler once, here, because the mouse cases below do not
  // pass it on; other messages reach it only through the default case.
  if ((Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MBUTTONDBLCLK) && Message.Msg != WM_MOUSEWHEEL) {
    // The window's own procedure sees mouse messages first (a system control clicks itself and
    // its notification may free us).
    DefaultHandler(Message);
    if (!ControlAlive(this)) return;
  }
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: HandleMouseButton(Message, TMouseButton::mbLeft, true, false); break;
    case WM_LBUTTONDBLCLK: HandleMouseButton(Message, TMouseButton::mbLeft, true, true); break;
    case WM_LBUTTONUP: HandleMouseButton(Message, TMouseButton::mbLeft, false, false); break;
    case WM_RBUTTONDOWN: HandleMouseButton(Message, TMouseButton::mbRight, true, false); break;
    case WM_RBUTTONDBLCLK: HandleMouseButton(Message, TMouseButton::mbRight, true, true); break;
    case WM_RBUTTONUP: HandleMouseButton(Message, TMouseButton::mbRight, false, false); break;
    case WM_MBUTTONDOWN: HandleMouseButton(Message, TMouseButton::mbMiddle, true, false); break;
    case WM_MBUTTONDBLCLK: HandleMouseButton(Message, TMouseButton::mbMiddle, true, true); break;
    case WM_MBUTTONUP: HandleMouseButton(Message, TMouseButton::mbMiddle, false, false); break;
    case WM_MOUSEMOVE:
      if (!FControlStyle.Contains(TControlStyleFlag::csNoStdEvents))
        MouseMove(KeysToShiftState(Message.WParam), MsgX(Message.LParam), MsgY(Message.LParam));
      break;
    case WM_MOUSEWHEEL: {
      TPoint pos{MsgX(Message.LParam), MsgY(Message.LParam)};
      // The distance is the signed high word (one notch back is -120); the low word holds the key
      // flags.
      int delta = static_cast<short>(HIWORD(Message.WParam));
      if (DoMouseWheel(KeysToShiftState(LOWORD(Message.WParam)), delta, pos))
        Message.Result = 1;
      else if (FParent)
        Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
      break;
    }
    case CM_MOUSEENTER: base::Fire(OnMouseEnter, this); break;
    case CM_MOUSELEAVE: base::Fire(OnMouseLeave, this); break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    // At this level these changes only repaint.
    case CM_TEXTCHANGED: Invalidate(); break;
    case CM_PARENTCOLORCHANGED: ApplyParentColor(); break;
    case CM_PARENTFONTCHANGED: ApplyParentFont(); break;
    case CM_PARENTSHOWHINTCHANGED:
      if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
      break;
    case CM_HINTSHOW: Message.Result = 0; break;
    case WM_CANCELMODE:
      // Cancel mode, as sent by SendCancelMode, drops any capture this control holds.
      if (MouseCapture()) SetMouseCapture(false);
      break;
    default: DefaultHandler(Message); break;
  }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  base::Fire(OnMouseDown, this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  base::Fire(OnMouseUp, this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) { base::Fire(OnMouseMove, this, Shift, X, Y); }

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TControl::Click() { base::Fire(OnClick, this); }
void TControl::DblClick() { base::Fire(OnDblClick, this); }

void TControl::Changed() {
  // CM_CHANGED carries the sender in LParam.
  if (FParent) FParent->Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void TControl::Invalidate() {
  if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
  RECT r{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
  bool opaque = FControlStyle.Contains(TControlStyleFlag::csOpaque);
  // An opaque control paints its whole rectangle, so the background is not erased first.
  InvalidateRect(FParent->Handle(), &r, opaque ? FALSE : TRUE);
}

void TControl::Update() {
  // A window-less control is painted in its parent's window, so the parent's pending paint is
  // flushed.
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // Z-order is the order of the parent's list: controls later in it are painted later and so lie
  // on top.
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  Invalidate();
}

bool TControl::MouseCapture() const {
  // A windowed control holds the system capture on its own handle; a window-less one is the
  // parent's capture control.
  if (auto* self = dynamic_cast<const TWinControl*>(this)) return self->FHandle && GetCapture() == self->FHandle;
  return FParent && FParent->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
  // Returning early when the state already matches means ReleaseCapture runs only while this
  // control holds the capture.
  if (MouseCapture() == Value) return;
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    if (Value)
      SetCapture(self->Handle());
    else
      ReleaseCapture();
    return;
  }
  if (!FParent) return;
  FParent->SetCaptureControl(Value ? this : nullptr);
}

void TControl::SendCancelMode() {
  TCustomForm* form = GetParentForm(this);
  if (form) form->Perform(WM_CANCELMODE);
}

bool IsAccel(wchar_t Key, const std::string& Caption) {
  const std::wstring text = win::Wide(Caption);
  // A trailing "&" has nothing to underline. Example: in "Save && &Quit" the "&&" pair is skipped
  // and "&Q" matches q or Q.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    const auto upper = [](wchar_t c) {
      return static_cast<wchar_t>(
          reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
    };
    return upper(text[i + 1]) == upper(Key);
  }
  return false;
}

TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}
