#pragma once
// Controls that paint themselves on a canvas: TCustomControl (a window) and TGraphicControl
// (window-less: its parent paints it in z-order and hands it the mouse).
#include <memory>

#include "win/control_canvas.h"
#include "win/win_control.h"

class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TControlCanvas* Canvas() const { return FCanvas.get(); }

protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;

private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TControlCanvas* Canvas() const { return FCanvas.get(); }
  void WndProc(TMessage& Message) override;

  // Paints the control into DC with its top-left corner at (X, Y) (tests, splash pictures).
  void PaintTo(HDC DC, int X, int Y);

protected:
  virtual void Paint() {}

private:
  std::unique_ptr<TControlCanvas> FCanvas;
};
