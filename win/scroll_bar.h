#pragma once
// A stand-alone scroll bar (a superclass of the system's). The framework moves the thumb itself
// for the arrows (SmallChange), the channel (LargeChange) and dragging, and raises OnChange.
#include "win/win_control.h"

#include "win/scroll_bar_kind.h"

class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);
  ~TScrollBar() override;

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return FMin; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int Value) { FSmallChange = Value; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int Value) { FLargeChange = Value; }
  // Position, range and thumb in one go (the position kept inside the range).
  void SetParams(int APosition, int AMin, int AMax);

  base::TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  virtual void Change();

private:
  void Apply();
  void Scroll(int Code, int TrackPosition);

  TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
};
