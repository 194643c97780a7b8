/*
 * Binds a control's canvas to a device context. Outside painting, CreateHandle borrows a cached DC
 * of the control's window, or of its parent's window for a window-less control. It saves that DC's
 * state and offsets and clips it to the control, and FreeHandle restores and releases it.
 * BeginPaint and EndPaint stack the previous handle, so nested paints unwind in order.
 */
#include "win/control_canvas.h"

#include "win/win_control.h"

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::FreeHandle() {
  if (!FOwnedDC) return;
  HDC dc = FOwnedDC;
  HWND wnd = FOwnedWnd;
  // The fields are cleared before anything is released, so a repeated call finds nothing to give
  // back.
  FOwnedDC = nullptr;
  FOwnedWnd = nullptr;
  SetHandle(nullptr);
  RestoreDC(dc, FSavedDC);
  ReleaseDC(wnd, dc);
}

void TControlCanvas::CreateHandle() {
  if (FPaintDepth > 0 || !FControl) return;
  HWND wnd = nullptr;
  int dx = 0, dy = 0;
  if (auto* w = dynamic_cast<TWinControl*>(FControl)) {
    wnd = w->Handle();
  } else if (TWinControl* parent = FControl->Parent(); parent && parent->HandleAllocated()) {
    wnd = parent->Handle();
    dx = FControl->Left();
    dy = FControl->Top();
  }
  if (!wnd) return;
  HDC dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return;
  FSavedDC = SaveDC(dc);
  OffsetViewportOrgEx(dc, dx, dy, nullptr);
  IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
  FOwnedDC = dc;
  FOwnedWnd = wnd;
  SetHandle(dc);
}

void TControlCanvas::BeginPaint(HDC DC) {
  // Only the outermost paint releases a borrowed DC.
  if (FPaintDepth++ == 0) FreeHandle();
  FPaintStack.push_back(HandleAllocated() ? Handle() : nullptr);
  SetHandle(DC);
}

void TControlCanvas::EndPaint() {
  if (FPaintDepth == 0) return;
  --FPaintDepth;
  HDC previous = FPaintStack.back();
  FPaintStack.pop_back();
  SetHandle(previous);
}
