#pragma once
// A window-less picture viewer with zoom levels: the mouse wheel raises its wheel events (the
// owner turns them into zoom steps), dragging with the left button pans, dragging a band with the
// right button zooms into the band, and a double click goes back to the lowest level, which shows
// the whole picture. The visible part of the picture (the zoom rectangle) is scaled bilinearly
// over the whole control.
//
// Zoom levels run from zMin to zMax - 1; a higher level shows a smaller part of the picture. The
// zoom rectangle is always kept inside the picture, at least one pixel wide and high.
#include <functional>
#include <memory>

#include "win/custom_control.h"
#include "win/graphics/picture.h"

using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

class TnZImage : public TGraphicControl {
public:
  explicit TnZImage(TComponent* AOwner);
  ~TnZImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  // Holds a copy of Value and fits the zoom rectangle to it.
  void SetPicture(const TPicture* Value);
  int Zoom() const { return FZoom; }
  // Ignored outside zMin .. zMax - 1 or when unchanged.
  void SetZoom(int Value);
  int zMin() const { return FzMin; }
  void SetzMin(int Value) { FzMin = Value; }
  int zMax() const { return FzMax; }
  void SetzMax(int Value) { FzMax = Value; }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  // The picture graphic's transparency (False without a graphic).
  bool Transparent() const;
  void SetTransparent(bool Value);
  bool ForceRepaint() const { return FForceRepaint; }
  void SetForceRepaint(bool Value) { FForceRepaint = Value; }
  bool DblClickEnable() const { return FDblClickEnable; }
  void SetDblClickEnable(bool Value) { FDblClickEnable = Value; }
  bool UseMouseWheel() const { return FUseMouseWheel; }
  void SetUseMouseWheel(bool Value) { FUseMouseWheel = Value; }
  int HintNoShow() const { return FHintNoShow; }
  void SetHintNoShow(int Value) { FHintNoShow = Value; }

  // The part of the picture shown, in picture pixels (all zero until a zoom or a paint sets it).
  TRect ZoomRect() const { return FZoomRect; }
  // Sets the zoom rectangle for a picture rectangle (0, 0, W, H) at the current level (the whole
  // rectangle at zMin), and repaints.
  void UpdateZoomRect(const TRect& Rect);

  void WndProc(TMessage& Message) override;

  base::TNotifyEvent OnZoomChange;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
  virtual void DoZoomChange();
  // Paints at once instead of waiting for the next paint message.
  virtual void PaintNow();
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DblClick() override;

private:
  enum class TDragMode { dmNone, dmPan, dmBand };
  void PictureChanged(TObject* Sender);
  TRect PictureRect() const;
  // Right 0 and Bottom 0 stand for the picture's edges; the result lies inside the picture.
  void NormaliseZoomRect();
  void Pan(int X, int Y);
  void EndBand(int X, int Y);
  void DrawBand(TPoint To);

  std::unique_ptr<TPicture> FPicture;
  int FZoom = 2;
  int FzMin = 0;
  int FzMax = 10;
  bool FProportional = true;
  bool FForceRepaint = true;
  bool FDblClickEnable = true;
  bool FUseMouseWheel = true;
  int FHintNoShow = 20000;
  TRect FZoomRect;
  TRect FClientRect;
  TDragMode FDragMode = TDragMode::dmNone;
  TPoint FStart;
  TPoint FLast;
};
