#pragma once
// The suite's spin button: steps the whole number in its focus control (an edit box) by
// Increment between Min and Max, shown with at least Places digits. With a mask edit as the focus
// control, Places is the mask's number of digit places.
#include <cstdint>
#include <string>

#include "win/spin_button.h"

class TCustomEdit;

// Value as the spin box shows it: at least Places digits, zero-padded ("05"), "0" for 0.
std::string SpinValueText(int64_t Value, int Places);

class TnSpinButton : public TSpinButton {
public:
  explicit TnSpinButton(TComponent* AOwner);

  int Increment() { return GetIncrement(); }
  int Places() { return GetPlaces(); }
  int Min() const { return FMin; }
  void SetMin(int Value) { FMin = Value; }
  int Max() const { return FMax; }
  void SetMax(int Value) { FMax = Value; }

  base::TNotifyEvent OnIncrement;

  virtual void DoIncrement();
  virtual int GetIncrement();
  virtual void SetIncrement(int Value);
  virtual int GetPlaces();
  virtual void SetPlaces(int Value);

private:
  void StepDown(base::TObject* Sender);
  void StepUp(base::TObject* Sender);
  // The number in the focus edit; raises the conversion error for a text that is not one.
  int64_t EditValue(TCustomEdit* Edit) const;

  int FIncrement = 1;
  int FPlaces = 0;
  int FMin = 0;
  int FMax = 1000;
};
