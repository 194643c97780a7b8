#pragma once
// Drives controls the way the system would, for tests and the screenshot programs: sends mouse and
// key messages through a control's window (a window-less control through its parent's, at the
// translated position), so no real input is needed. Painting into bitmaps is in
// win/paint_to_bitmap.h, included here for the tests' convenience.
#include "win/paint_to_bitmap.h"

class TWinControl;

// Mouse messages at (X, Y) of Control's client area; Keys are MK_* flags.
LRESULT SendMouse(TControl* Control, UINT Msg, int X, int Y, WPARAM Keys = 0);
void MouseMoveTo(TControl* Control, int X, int Y);
void MouseDown(TControl* Control, int X, int Y, TMouseButton Button = TMouseButton::mbLeft);
void MouseUp(TControl* Control, int X, int Y, TMouseButton Button = TMouseButton::mbLeft);
void MouseClick(TControl* Control, int X, int Y);
// The same click posted to the window's queue: it is handled by whatever pumps messages next.
void PostMouseClick(TControl* Control, int X, int Y);
// The mouse left the window that holds Control (what TrackMouseEvent reports).
void MouseLeaveWindow(TControl* Control);
// Key down and up of a virtual key, and a character, at the focused-control path of Control.
void SendKey(TWinControl* Control, WORD Key);
void SendChar(TWinControl* Control, wchar_t Char);
