#pragma once
// The canvas of a control. While the control paints, it draws on the paint DC; outside a paint it
// takes a DC of the control's window (a window-less control: of its parent, moved to the
// control's origin and clipped to it) and gives it back with FreeHandle or when painting starts.
#include <vector>

#include "win/graphics/canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
public:
  explicit TControlCanvas(TControl* Control) : FControl(Control) {}
  ~TControlCanvas() override;

  TControl* Control() const { return FControl; }
  // Draw on DC (the paint DC) until EndPaint.
  void BeginPaint(HDC DC);
  void EndPaint();
  // Gives back a DC the canvas took itself.
  void FreeHandle();

protected:
  void CreateHandle() override;

private:
  TControl* FControl;
  HWND FOwnedWnd = nullptr;
  HDC FOwnedDC = nullptr;
  int FSavedDC = 0;
  int FPaintDepth = 0;
  std::vector<HDC> FPaintStack;
};

// Paints Control with Canvas bound to DC for the duration (restores the canvas afterwards).
class TCanvasPaintScope {
public:
  TCanvasPaintScope(TControlCanvas* Canvas, HDC DC) : FCanvas(Canvas) { FCanvas->BeginPaint(DC); }
  ~TCanvasPaintScope() { FCanvas->EndPaint(); }
  TCanvasPaintScope(const TCanvasPaintScope&) = delete;
  TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

private:
  TControlCanvas* FCanvas;
};
