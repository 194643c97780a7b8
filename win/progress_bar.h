#pragma once
// The progress bar (a superclass of the system's): a position between Min and Max.
#include "win/win_control.h"

class TProgressBar : public TWinControl {
public:
  explicit TProgressBar(TComponent* AOwner);
  ~TProgressBar() override;

  int Min() const { return FMin; }
  void SetMin(int Value) { SetRange(Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetRange(FMin, Value); }
  // The position, kept between Min and Max as the bar shows it.
  int Position() const { return FPosition; }
  void SetPosition(int Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;

private:
  void SetRange(int AMin, int AMax);

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
};
