/*
 * Wraps the system EDIT class as TCustomEdit. CreateParams maps ReadOnly and right-to-left
 * settings to window styles. MaxLength and ReadOnly are sent as messages when a window exists, and
 * the length limit is reapplied on creation. Reflected notifications turn EN_CHANGE into OnChange
 * and colour requests into a cached brush. TCustomMaskEdit derives the length limit from its mask
 * and filters typed characters to digits.
 */
#include "win/edit.h"

#include "win/graphics/font.h"

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks};
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() { DestroyHandle(); }

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"EDIT");
  Params.Style |= ES_AUTOHSCROLL | ES_LEFT;
  if (FReadOnly) Params.Style |= ES_READONLY;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftAlignment()) Params.ExStyle |= WS_EX_RIGHT;
}

void TCustomEdit::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // A MaxLength set before the window existed takes effect here; 0 leaves the system's own limit.
  SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, Value ? TRUE : FALSE, 0);
}

void TCustomEdit::SetMaxLength(int Value) {
  // A negative value is stored as 0, which the edit control takes as its default limit.
  if (Value < 0) Value = 0;
  if (FMaxLength == Value) return;
  FMaxLength = Value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

void TCustomEdit::SelectAll() {
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Change() { base::Fire(OnChange, this); }

void TCustomEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HIWORD(Message.WParam) == EN_CHANGE) {
        // The window's text is copied back before OnChange fires, so handlers read the new text.
        TextFromWindow();
        Change();
      }
      return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
      Message.Result = FCtlBrush.Answer(reinterpret_cast<HDC>(Message.WParam), Color(), Font()->Color());
      return;
    case CM_TEXTCHANGED:
      // Without a window there is no change notice from the system; raise it here.
      if (!HandleAllocated()) Change();
      TWinControl::WndProc(Message);
      return;
    // Background erasing goes to the default handling instead of the inherited procedure.
    case WM_ERASEBKGND: DefaultHandler(Message); return;
    default: TWinControl::WndProc(Message); return;
  }
}

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
  if (FEditMask == Value) return;
  FEditMask = Value;
  SetMaxLength(MaskPlaces());
}

int TCustomMaskEdit::MaskPlaces() const {
  size_t semi = FEditMask.find(';');
  // Example: for "99;0; " the first ";" is at index 2, giving two places; a mask with no ";"
  // counts all its characters.
  return static_cast<int>(semi == std::string::npos ? FEditMask.size() : semi);
}

void TCustomMaskEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CHAR && IsMasked()) {
    wchar_t c = static_cast<wchar_t>(Message.WParam);
    // Control characters (backspace, the clipboard keys) pass; of the rest only digits.
    if (c >= L' ' && (c < L'0' || c > L'9')) {
      MessageBeep(MB_OK);
      return;
    }
  }
  TCustomEdit::WndProc(Message);
}
