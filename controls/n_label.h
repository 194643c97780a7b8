#pragma once
// TnLabel: a TnControl that draws its caption (rotated, shadowed, aligned, word-wrapped, with an
// optional ellipsis), can be selected (its client gradient end then tints towards SelectColor)
// and can be dragged around its parent with the left mouse button.
#include <string>

#include "controls/caption_text.h"
#include "controls/n_control.h"

enum class TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

class TnLabel : public TnControl {
public:
  explicit TnLabel(TComponent* AOwner, bool BorderEvents = true);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Dropshadow() const { return FDropshadow; }
  void SetDropshadow(bool Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  bool Movable() const { return FMovable; }
  void SetMovable(bool Value) { FMovable = Value; }
  TColor SelectColor() const { return FSelectColor; }
  void SetSelectColor(TColor Value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  int ShadowWidth() const { return FShadowWidth; }
  void SetShadowWidth(int Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  // A new position switches AutoSize off and repaints later.
  void SetEllipsisPosition(TEllipsisPosition Value);

  // Measurements of the last layout: where the caption starts, the size of its (rotated) box and
  // the room left around it in the client area.
  int OriginX() const { return FOriginX; }
  int OriginY() const { return FOriginY; }
  int TextWidth() const { return FTextWidth; }
  int TextHeight() const { return FTextHeight; }
  int GapWidth() const { return FGapWidth; }
  int GapHeight() const { return FGapHeight; }
  bool Selectable = false;

  // Sizes the label to its caption (with AutoSize).
  void AdjustSize();

  void SetText(const std::string& Value) override;

  TNotifyEvent OnChange;

protected:
  virtual void DoChange();
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void FontChanged() override;
  // Draws (or with DT_CALCRECT measures) the caption into R on the canvas.
  virtual void DoDrawText(TRect& R, unsigned Flags);
  bool Dragging() const { return FDragging; }

private:
  // Lays the caption out in the client area: fills the measurements and returns the rectangle to
  // draw into.
  TRect LayoutCaption(unsigned Flags);
  TCaptionStyle CaptionStyle() const;
  void ColorChanged();

  TAlignment FAlignment = TAlignment::taLeftJustify;
  int FAngle = 0;
  bool FAutoSize = false;
  bool FDropshadow = false;
  TTextLayout FLayout = TTextLayout::tlTop;
  int FMargin = 0;
  bool FMovable = false;
  TColor FSelectColor = 0;
  bool FSelected = false;
  TColor FKeptColor2;
  TColor FShadowColor = clGray;
  int FShadowWidth = 1;
  bool FShowAccelChar = false;
  bool FWordWrap = false;
  TEllipsisPosition FEllipsisPosition = TEllipsisPosition::epNone;
  bool FDragging = false;
  TPoint FAnchor;
  int FOriginX = 0, FOriginY = 0, FTextWidth = 0, FTextHeight = 0, FGapWidth = 0, FGapHeight = 0;
};
