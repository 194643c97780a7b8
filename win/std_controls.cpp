/*
 * Wraps the system BUTTON class as a push button. CreateParams picks the default or plain push
 * style from FDefault, and SetDefault restyles a live window. Notification clicks, dialog keys and
 * accelerator characters all lead to Click, which sets the parent form's modal result first when
 * one is set.
 */
#include "win/std_controls.h"

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks};
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"BUTTON");
  Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  // The TRUE lParam asks for a redraw in the new style. Without a handle, CreateParams applies the
  // value when the window is made.
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
  // With mrNone the form's modal result is left as it is.
  if (FModalResult != mrNone) {
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  }
  TWinControl::Click();
}

void TButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HIWORD(Message.WParam) == BN_CLICKED) Click();
      return;
    case CM_DIALOGKEY:
      // Enter clicks the default button, or this button when it has the focus. Escape clicks only
      // a cancel button. Setting the result marks the key as handled.
      if (((Message.WParam == VK_RETURN && (FDefault || Focused())) || (Message.WParam == VK_ESCAPE && FCancel)) &&
          CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    // Erasing bypasses TWinControl's handling and goes to the default handler.
    case WM_ERASEBKGND: DefaultHandler(Message); return;
    default: TWinControl::WndProc(Message); return;
  }
}
