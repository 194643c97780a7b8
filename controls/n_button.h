#pragma once
// TnButton: a rounded TnLabel that shows its colours swapped while pressed and closes its form
// with ModalResult when clicked. It is a Tab stop: with the focus it shows a dotted frame, and
// Space or Enter clicks it, as a push button.
#include "controls/image_label.h"
#include "controls/n_label.h"
#include "win/forms.h"
#include "win/image_list.h"

class TnButton : public TnLabel {
public:
  explicit TnButton(TComponent* AOwner);
  ~TnButton() override;

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Pressed() const { return FPressed; }
  // An image list whose Active picture stands for the caption (the button then draws only its
  // background). The list is not owned; the button forgets it when it is freed.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TImageIndexes* ImageIndexes() { return &FImageIndexes; }

  void Click() override;

protected:
  virtual void ImagesChanged() { Invalidate(); }
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void WndProc(TMessage& Message) override;

private:
  // Swaps client and border colours: pressed look on, or back off.
  void ShowPressed(bool Value);

  TModalResult FModalResult = mrNone;
  bool FPressed = false;
  TCustomImageList* FImages = nullptr;
  TImageIndexes FImageIndexes;
};
