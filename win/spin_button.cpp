/*
 * Draws and drives a two-part spin button. The client area splits into an upper and a lower half,
 * painted with the theme's spin parts when themes are on and with frame-control scroll arrows
 * otherwise. A left press stores the half under the mouse in FPressed and starts one reused timer,
 * first at the initial pause and then at the shorter repeat pause, with each tick clicking that
 * half again. MouseUp clicks only when no repeat fired and the mouse is still over the pressed
 * half, and Release stops the timer and clears the pressed state.
 */
#include "win/spin_button.h"

#include "win/graphics/canvas.h"
#include "win/themes.h"
#include "win/timer.h"

namespace {
constexpr unsigned kInitialRepeatPause = 400;
constexpr unsigned kRepeatPause = 100;
}  // namespace

TSpinButton::TSpinButton(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csOpaque};
  SetBounds(0, 0, 20, 25);
  SetParentColor(false);
  SetColor(clBtnFace);
}

TSpinButton::~TSpinButton() {
  FRepeatTimer.reset();
  DestroyHandle();
}

void TSpinButton::SetFocusControl(TWinControl* Value) { FFocusControl = Value; }

TRect TSpinButton::UpRect() const {
  TRect r = ClientRect();
  // Integer halving gives the odd row to the lower half: a height of 25 makes the upper half 12
  // rows and the lower half 13.
  return {r.Left, r.Top, r.Right, r.Top + r.Height() / 2};
}

TRect TSpinButton::DownRect() const {
  TRect r = ClientRect();
  return {r.Left, r.Top + r.Height() / 2, r.Right, r.Bottom};
}

void TSpinButton::Paint() {
  HDC dc = Canvas()->Handle();
  const bool themed = ThemeServices().ThemesEnabled();
  // A failed OpenThemeData leaves theme null, so both halves take the classic path, and only an
  // opened theme is closed after the loop.
  HTHEME theme = themed ? OpenThemeData(HandleAllocated() ? Handle() : nullptr, L"SPIN") : nullptr;
  for (int button = 1; button <= 2; ++button) {
    TRect t = button == 1 ? UpRect() : DownRect();
    RECT r{t.Left, t.Top, t.Right, t.Bottom};
    const bool pressed = FPressed == button;
    if (theme) {
      int part = button == 1 ? SPNP_UP : SPNP_DOWN;
      const int up = !Enabled() ? UPS_DISABLED : pressed ? UPS_PRESSED : UPS_NORMAL;
      const int down = !Enabled() ? DNS_DISABLED : pressed ? DNS_PRESSED : DNS_NORMAL;
      const int state = button == 1 ? up : down;
      DrawThemeBackground(theme, dc, part, state, &r, nullptr);
    } else {
      UINT flags = button == 1 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
      if (pressed) flags |= DFCS_PUSHED;
      if (!Enabled()) flags |= DFCS_INACTIVE;
      DrawFrameControl(dc, &r, DFC_SCROLL, flags);
    }
  }
  if (theme) CloseThemeData(theme);
}

void TSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // The base handler may run user code that frees the control, so no field is touched unless the
  // control is still alive.
  if (Button != TMouseButton::mbLeft || !ControlAlive(this)) return;
  // The focus goes to FocusControl when it can take it, and otherwise to the spin button itself.
  if (TWinControl* focus = FocusControl(); focus && focus->TabStop() && focus->CanFocus() && !focus->Focused())
    focus->SetFocus();
  else if (TabStop() && CanFocus() && !Focused())
    SetFocus();
  // A press outside both halves leaves 0, which starts no timer.
  FPressed = UpRect().Contains({X, Y}) ? 1 : DownRect().Contains({X, Y}) ? 2 : 0;
  FRepeated = false;
  Invalidate();
  if (!FPressed) return;
  if (!FRepeatTimer) {
    FRepeatTimer = std::make_unique<TTimer>(nullptr);
    FRepeatTimer->SetOnTimer([this](base::TObject*) { Repeat(); });
  }
  // Every press restarts at the longer first pause, and Repeat switches to the shorter one after
  // the first tick.
  FRepeatTimer->SetInterval(kInitialRepeatPause);
  FRepeatTimer->SetEnabled(true);
}

void TSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // These are copied first because Release clears FPressed.
  int pressed = FPressed;
  bool repeated = FRepeated;
  Release();
  if (Button == TMouseButton::mbLeft && pressed && !repeated) {
    TRect r = pressed == 1 ? UpRect() : DownRect();
    if (r.Contains({X, Y})) {
      ButtonClick(pressed);
      // The click handlers may free the control, and the return then skips the base MouseUp.
      if (!ControlAlive(this)) return;
    }
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TSpinButton::Release() {
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  if (FPressed) {
    FPressed = 0;
    Invalidate();
  }
}

void TSpinButton::Repeat() {
  // A tick after the mouse capture is lost stops the repeat instead of clicking.
  if (!FPressed || !MouseCapture()) {
    Release();
    return;
  }
  FRepeatTimer->SetInterval(kRepeatPause);
  FRepeated = true;
  ButtonClick(FPressed);
}

void TSpinButton::ButtonClick(int Button) {
  if (Button == 1)
    UpClick();
  else
    DownClick();
}

void TSpinButton::UpClick() { base::Fire(OnUpClick, this); }
void TSpinButton::DownClick() { base::Fire(OnDownClick, this); }

void TSpinButton::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_UP) {
    UpClick();
    Key = 0;
  } else if (Key == VK_DOWN) {
    DownClick();
    Key = 0;
  }
}

void TSpinButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Asking for arrow keys keeps dialog navigation from taking up and down away from KeyDown.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    // Cancel mode and a change of the enabled state both stop a running repeat before the usual
    // handling.
    case WM_CANCELMODE:
      Release();
      TCustomControl::WndProc(Message);
      return;
    case CM_ENABLEDCHANGED:
      Release();
      TCustomControl::WndProc(Message);
      return;
    default: TCustomControl::WndProc(Message); return;
  }
}
