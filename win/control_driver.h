#pragma once
// Drives controls the way the system would, for tests and the screenshot program: paints a control
// into an off-screen 32-bit bitmap and sends it mouse and key messages through its window (a
// window-less control through its parent's, at the translated position), so no real input is
// needed.
#include <memory>

#include "base/graphics/types.h"
#include "win/control.h"

class TBitmap;
class TWinControl;

// A bitmap of the control's size filled with Background, with the control painted on it (a window
// with its children, a window-less control alone).
std::unique_ptr<TBitmap> PaintControlToBitmap(TControl* Control, TColor Background = clWhite);
// Paints Control into DC with its top-left corner at (X, Y).
void PaintControlTo(TControl* Control, HDC DC, int X, int Y);
// Colour of a pixel of a 32-bit bitmap as a TColor (alpha ignored).
TColor BitmapPixel(TBitmap* Bitmap, int X, int Y);

// Mouse messages at (X, Y) of Control's client area; Keys are MK_* flags.
LRESULT SendMouse(TControl* Control, UINT Msg, int X, int Y, WPARAM Keys = 0);
void MouseMoveTo(TControl* Control, int X, int Y);
void MouseDown(TControl* Control, int X, int Y, TMouseButton Button = TMouseButton::mbLeft);
void MouseUp(TControl* Control, int X, int Y, TMouseButton Button = TMouseButton::mbLeft);
void MouseClick(TControl* Control, int X, int Y);
// The mouse left the window that holds Control (what TrackMouseEvent reports).
void MouseLeaveWindow(TControl* Control);
// Key down and up of a virtual key, and a character, at the focused-control path of Control.
void SendKey(TWinControl* Control, WORD Key);
void SendChar(TWinControl* Control, wchar_t Char);
