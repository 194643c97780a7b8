/*
 * Sends synthetic mouse and key messages so tests need no real input. Receiver finds the nearest
 * windowed control and the offset of Control inside it, and every mouse helper translates
 * coordinates through it. Clicks and key presses check ControlAlive between down and up, because
 * the down handler may destroy the control.
 */
#include "tests/support/control_driver.h"

#include "win/custom_control.h"

namespace {

// The window that receives Control's mouse messages and the offset of Control inside it.
TWinControl* Receiver(TControl* Control, int& dx, int& dy) {
  dx = dy = 0;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) return w;
  TControl* c = Control;
  // Walks up through window-less controls, adding each one's Left and Top. For example, a label at
  // (5, 3) inside a window-less panel at (10, 20) gets dx 15 and dy 23. If no windowed ancestor
  // exists, the result is null.
  while (c && !dynamic_cast<TWinControl*>(c)) {
    dx += c->Left();
    dy += c->Top();
    c = c->Parent();
  }
  return static_cast<TWinControl*>(c);
}

WPARAM ButtonKey(TMouseButton b) {
  return b == TMouseButton::mbLeft ? MK_LBUTTON : b == TMouseButton::mbRight ? MK_RBUTTON : MK_MBUTTON;
}

UINT ButtonMsg(TMouseButton b, bool down) {
  switch (b) {
    case TMouseButton::mbRight: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case TMouseButton::mbMiddle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

}  // namespace

LRESULT SendMouse(TControl* Control, UINT Msg, int X, int Y, WPARAM Keys) {
  int dx, dy;
  TWinControl* w = Receiver(Control, dx, dy);
  // Without a windowed ancestor, the message goes straight to the control at the untranslated
  // position.
  if (!w) return Control->Perform(Msg, Keys, MakeXY(X, Y));
  return SendMessageW(w->Handle(), Msg, Keys, MakeXY(X + dx, Y + dy));
}

void MouseMoveTo(TControl* Control, int X, int Y) { SendMouse(Control, WM_MOUSEMOVE, X, Y); }

void MouseDown(TControl* Control, int X, int Y, TMouseButton Button) {
  SendMouse(Control, ButtonMsg(Button, true), X, Y, ButtonKey(Button));
}

void MouseUp(TControl* Control, int X, int Y, TMouseButton Button) {
  // The up message carries no MK_* flags because the button is already released.
  SendMouse(Control, ButtonMsg(Button, false), X, Y, 0);
}

void MouseClick(TControl* Control, int X, int Y) {
  MouseDown(Control, X, Y);
  if (ControlAlive(Control)) MouseUp(Control, X, Y);
}

void PostMouseClick(TControl* Control, int X, int Y) {
  int dx, dy;
  TWinControl* w = Receiver(Control, dx, dy);
  if (!w) return;
  // If the queue is pumped in between, the control may already be gone before the up message is
  // handled.
  PostMessageW(w->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeXY(X + dx, Y + dy));
  PostMessageW(w->Handle(), WM_LBUTTONUP, 0, MakeXY(X + dx, Y + dy));
}

void MouseLeaveWindow(TControl* Control) {
  int dx, dy;
  if (TWinControl* w = Receiver(Control, dx, dy)) SendMessageW(w->Handle(), WM_MOUSELEAVE, 0, 0);
}

void SendKey(TWinControl* Control, WORD Key) {
  SendMessageW(Control->Handle(), WM_KEYDOWN, Key, 1);
  // Bits 30 and 31 mark a key that was down and is now released, with a repeat count of 1.
  if (ControlAlive(Control)) SendMessageW(Control->Handle(), WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
}

void SendChar(TWinControl* Control, wchar_t Char) { SendMessageW(Control->Handle(), WM_CHAR, Char, 1); }
