/*
 * Helpers that render controls off-screen and feed them synthetic input. Painting dispatches on
 * the control's kind: windows and graphic controls use their own PaintTo, and any other control
 * gets WM_PAINT with the DC in WParam. The mouse helpers find the nearest windowed ancestor
 * through Receiver, add up the Left/Top offsets on the way, and send the message to that window.
 * The key helpers send straight to the given window.
 */
#include "win/control_driver.h"

#include <algorithm>

#include "win/custom_control.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"

std::unique_ptr<TBitmap> PaintControlToBitmap(TControl* Control, TColor Background) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  // A zero-sized control still gets a 1x1 bitmap, so the fill and paint below always have a pixel
  // to work on.
  bitmap->SetSize(std::max(Control->Width(), 1), std::max(Control->Height(), 1));
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  canvas->Brush()->SetColor(Background);
  canvas->FillRect({0, 0, bitmap->Width(), bitmap->Height()});
  PaintControlTo(Control, canvas->Handle(), 0, 0);
  // GdiFlush makes batched GDI drawing reach the bitmap bits before the caller reads pixels.
  GdiFlush();
  return bitmap;
}

void PaintControlTo(TControl* Control, HDC DC, int X, int Y) {
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    w->PaintTo(DC, X, Y);
  } else if (auto* g = dynamic_cast<TGraphicControl*>(Control)) {
    g->PaintTo(DC, X, Y);
  } else {
    int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, X, Y, nullptr);
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

TColor BitmapPixel(TBitmap* Bitmap, int X, int Y) {
  GdiFlush();
  auto* row = static_cast<const uint8_t*>(Bitmap->ScanLine(Y));
  const uint8_t* p = row + 4 * X;
  // A 32-bit scan line stores each pixel as blue, green, red, alpha, so bytes 2, 1, 0 give the
  // red, green, blue order.
  return RGBColor(p[2], p[1], p[0]);
}

namespace {

// The window that receives Control's mouse messages and the offset of Control inside it.
TWinControl* Receiver(TControl* Control, int& dx, int& dy) {
  dx = dy = 0;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) return w;
  TControl* c = Control;
  // Example: a window-less control at Left 5, Top 7 inside a window-less group at 10, 20 on a
  // window gives dx=15, dy=27.
  while (c && !dynamic_cast<TWinControl*>(c)) {
    dx += c->Left();
    dy += c->Top();
    c = c->Parent();
  }
  // The result is null when no windowed ancestor exists; SendMouse then falls back to Perform with
  // untranslated coordinates.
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
  if (!w) return Control->Perform(Msg, Keys, MakeXY(X, Y));
  return SendMessageW(w->Handle(), Msg, Keys, MakeXY(X + dx, Y + dy));
}

void MouseMoveTo(TControl* Control, int X, int Y) { SendMouse(Control, WM_MOUSEMOVE, X, Y); }

void MouseDown(TControl* Control, int X, int Y, TMouseButton Button) {
  SendMouse(Control, ButtonMsg(Button, true), X, Y, ButtonKey(Button));
}

void MouseUp(TControl* Control, int X, int Y, TMouseButton Button) {
  // Keys are 0 on release, since the button is no longer down.
  SendMouse(Control, ButtonMsg(Button, false), X, Y, 0);
}

void MouseClick(TControl* Control, int X, int Y) {
  MouseDown(Control, X, Y);
  // The down message may destroy the control, for example a click that frees its form, so the up
  // is sent only while it still exists.
  if (ControlAlive(Control)) MouseUp(Control, X, Y);
}

void MouseLeaveWindow(TControl* Control) {
  int dx, dy;
  if (TWinControl* w = Receiver(Control, dx, dy)) SendMessageW(w->Handle(), WM_MOUSELEAVE, 0, 0);
}

void SendKey(TWinControl* Control, WORD Key) {
  // The lParam of 1 is a repeat count of one.
  SendMessageW(Control->Handle(), WM_KEYDOWN, Key, 1);
  if (ControlAlive(Control)) SendMessageW(Control->Handle(), WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001u));
}

void SendChar(TWinControl* Control, wchar_t Char) { SendMessageW(Control->Handle(), WM_CHAR, Char, 1); }
