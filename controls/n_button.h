#pragma once
// TnButton: a rounded TnLabel that shows its colours swapped while pressed and closes its form
// with ModalResult when clicked.
#include "controls/n_label.h"
#include "win/forms.h"

class TnButton : public TnLabel {
public:
  explicit TnButton(TComponent* AOwner);

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Pressed() const { return FPressed; }

  void Click() override;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WndProc(TMessage& Message) override;

private:
  // Swaps client and border colours: pressed look on, or back off.
  void ShowPressed(bool Value);

  TModalResult FModalResult = mrNone;
  bool FPressed = false;
};
