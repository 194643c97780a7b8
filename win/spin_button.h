#pragma once
// The spin button: an up and a down button one above the other, each with its arrow glyph. A
// click raises OnUpClick or OnDownClick; held down, the button repeats (after 400 ms, then every
// 100 ms). Pressing a button gives the focus to FocusControl (the box the buttons step); the
// up and down keys click the buttons when the spin button itself has the focus.
#include <memory>

#include "win/custom_control.h"

class TTimer;

class TSpinButton : public TCustomControl {
public:
  explicit TSpinButton(TComponent* AOwner);
  ~TSpinButton() override;

  // The box the buttons step; null once that control is gone.
  TWinControl* FocusControl() const { return ControlAlive(FFocusControl) ? FFocusControl : nullptr; }
  void SetFocusControl(TWinControl* Value);

  // Which button is held down (0 none, 1 up, 2 down).
  int PressedButton() const { return FPressed; }
  // The rectangle of each button in client coordinates.
  TRect UpRect() const;
  TRect DownRect() const;

  base::TNotifyEvent OnUpClick;
  base::TNotifyEvent OnDownClick;

  void WndProc(TMessage& Message) override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  virtual void UpClick();
  virtual void DownClick();

private:
  void Repeat();
  void ButtonClick(int Button);
  void Release();

  TWinControl* FFocusControl = nullptr;
  int FPressed = 0;
  bool FRepeated = false;
  std::unique_ptr<TTimer> FRepeatTimer;
};
