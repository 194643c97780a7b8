#include "controls/n_button.h"

#include <algorithm>

TnButton::TnButton(TComponent* AOwner) : TnLabel(AOwner) {
  SetAlignment(TAlignment::taCenter);
  SetLayout(TTextLayout::tlCenter);
  SetMovable(false);
  SetRadius(12);
  SetRoundCorners(true);
  SetBorderWidth(1);
  SetBounds(Left(), Top(), 72, 24);
  SetTabStop(true);
  // All five pictures start at the list's first image.
  FImageIndexes.SetActive(0);
  FImageIndexes.SetDisabled(0);
  FImageIndexes.SetDown(0);
  FImageIndexes.SetMask(0);
  FImageIndexes.SetUp(0);
}

TnButton::~TnButton() {
  if (FImages) FImages->RemoveFreeNotify(this);
}

void TnButton::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotify(this);
  FImages = Value;
  if (FImages)
    FImages->AddFreeNotify(this, [this] {
      FImages = nullptr;
      Invalidate();
    });
  Invalidate();
}

void TnButton::Paint() {
  if (!FImages || FImages->Count() == 0 || FImageIndexes.Active() < 0) TnLabel::Paint();
  if (HandleAllocated() && Focused()) {
    const int inset = std::min(3, std::min(Width(), Height()) / 4);
    Canvas()->DrawFocusRect({inset, inset, Width() - inset, Height() - inset});
  }
}

void TnButton::KeyDown(WORD& Key, TShiftState Shift) {
  // Space and Enter press the focused button, as they press a push button; the label's own
  // Space (selecting it) does not apply to a button.
  if (Key == VK_SPACE || Key == VK_RETURN) {
    Key = 0;
    if (Enabled()) Click();
    return;
  }
  TnControl::KeyDown(Key, Shift);
}

void TnButton::ShowPressed(bool Value) {
  if (Value == FPressed) return;
  FPressed = Value;
  SwapClientColors();
  TColor border = Color();
  SetColor(Color2());
  SetColor2(border);
}

void TnButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  ShowPressed(true);
  TnLabel::MouseDown(Button, Shift, X, Y);
}

void TnButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  ShowPressed(false);
  TnLabel::MouseUp(Button, Shift, X, Y);
}

void TnButton::WndProc(TMessage& Message) {
  // A press whose release never comes (the capture went elsewhere) must not leave the button
  // showing the pressed colours.
  if (Message.Msg == WM_CAPTURECHANGED || Message.Msg == WM_CANCELMODE) ShowPressed(false);
  TnLabel::WndProc(Message);
  // The dotted frame comes and goes with the focus.
  if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
}

void TnButton::Click() {
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TnLabel::Click();
}
