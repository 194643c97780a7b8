/*
 * Both classes own a TControlCanvas bound to themselves and open a TCanvasPaintScope around Paint,
 * so the canvas uses the paint DC only for that call. TCustomControl gets the DC through
 * PaintWindow, and TGraphicControl gets it as the WParam of WM_PAINT.
 */
#include "win/custom_control.h"

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  ControlState().Include(TControlStateFlag::csCustomPaint);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC DC) {
  TCanvasPaintScope scope(FCanvas.get(), DC);
  FCanvas->Lock();
  try {
    Paint();
  } catch (...) {
    // The lock is released before rethrowing; the scope's destructor then ends the paint.
    FCanvas->Unlock();
    throw;
  }
  FCanvas->Unlock();
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT && Message.WParam) {
    TCanvasPaintScope scope(FCanvas.get(), reinterpret_cast<HDC>(Message.WParam));
    Paint();
    return;
  }
  TControl::WndProc(Message);
}

void TGraphicControl::PaintTo(HDC DC, int X, int Y) {
  int saved = SaveDC(DC);
  OffsetViewportOrgEx(DC, X, Y, nullptr);
  IntersectClipRect(DC, 0, 0, Width(), Height());
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, saved);
}
