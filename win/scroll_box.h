#pragma once
// Scrolling windows: a window whose children can lie beyond its client area, reached with its
// window scroll bars (and the wheel). With AutoScroll the ranges follow the children's extent.
#include "win/win_control.h"

#include "win/scroll_bar_kind.h"

class TScrollingWinControl;

// One of the two window scroll bars of a scrolling window.
class TControlScrollBar {
public:
  TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind) : FControl(Control), FKind(Kind) {}

  TScrollBarKind Kind() const { return FKind; }
  // A hidden bar never shows and never scrolls.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Extent of the content along the bar (0: nothing to scroll).
  int Range() const { return FRange; }
  void SetRange(int Value);
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value) { FIncrement = Value > 0 ? Value : 1; }
  // Whether the bar is shown now (visible and the range exceeds the client size).
  bool IsScrollBarVisible() const;
  // The largest position: range less the client size.
  int MaxPosition() const;

private:
  friend class TScrollingWinControl;
  int ClientSize() const;
  void Update();

  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  bool FVisible = true;
  int FRange = 0;
  int FPosition = 0;
  int FIncrement = 8;
};

class TScrollingWinControl : public TWinControl {
public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;

  TControlScrollBar* HorzScrollBar() { return &FHorzScrollBar; }
  TControlScrollBar* VertScrollBar() { return &FVertScrollBar; }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value);
  // Scrolls so that Control (a child) is in view.
  void ScrollInView(TControl* Control);
  // Moves every child by (DeltaX, DeltaY) and repaints.
  void ScrollBy(int DeltaX, int DeltaY);
  // Re-applies ranges and positions to the window's scroll bars.
  void UpdateScrollBars();

  void WndProc(TMessage& Message) override;

protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void CreateHandleDone() override;

private:
  friend class TControlScrollBar;
  void HandleScroll(TControlScrollBar& Bar, WPARAM Code);
  void CalcAutoRange();

  TControlScrollBar FHorzScrollBar{this, TScrollBarKind::sbHorizontal};
  TControlScrollBar FVertScrollBar{this, TScrollBarKind::sbVertical};
  bool FAutoScroll = true;
  bool FUpdatingBars = false;
};

enum class TBorderStyle { bsNone, bsSingle };

// A scrolling container with an optional sunken border.
class TScrollBox : public TScrollingWinControl {
public:
  explicit TScrollBox(TComponent* AOwner);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};
