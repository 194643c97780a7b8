/*
 * Keeps the track bar's range, position, selection and sizes in fields and sends each one to the
 * system control only while a handle exists. CreateHandleDone sends them all again to each new
 * window, so values set before the window exists, or before a re-creation, are kept. SetMin and
 * SetMax keep Min no greater than Max and clamp Position again through SetPosition, which raises
 * OnChange. Thumb moves by the user arrive as CN_HSCROLL or CN_VSCROLL, where WndProc reads the
 * control's position and raises OnChange only when it differs from the stored one.
 */
#include "win/track_bar.h"

#include <algorithm>

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 45);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clBtnFace);
}

TTrackBar::~TTrackBar() { DestroyHandle(); }

void TTrackBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, TRACKBAR_CLASSW);
  // TBS_FIXEDLENGTH lets TBM_SETTHUMBLENGTH take effect; orientation is a window style, so
  // SetOrientation must re-create the window.
  Params.Style |= TBS_AUTOTICKS | TBS_ENABLESELRANGE | TBS_FIXEDLENGTH |
                  (FOrientation == TTrackBarOrientation::trVertical ? TBS_VERT : TBS_HORZ);
}

void TTrackBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  HWND wnd = Handle();
  SendMessageW(wnd, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(FThumbLength), 0);
  SendMessageW(wnd, TBM_SETLINESIZE, 0, FLineSize);
  SendMessageW(wnd, TBM_SETPAGESIZE, 0, FPageSize);
  // The range goes before the position because the control clamps TBM_SETPOS to its current range:
  // with Max 200 and Position 150, sending the position against the default 0..100 range would
  // leave the thumb at 100.
  ApplyRange();
  ApplySelection();
  SendMessageW(wnd, TBM_SETPOS, TRUE, FPosition);
}

void TTrackBar::ApplyRange() {
  if (!HandleAllocated()) return;
  // The minimum is sent without a redraw and the maximum with one, so both changes need a single
  // repaint.
  SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, FMin);
  SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, FMax);
}

void TTrackBar::ApplySelection() {
  if (!HandleAllocated()) return;
  // A selection of 0..0 counts as no selection and clears the drawn range.
  if (FSelStart == 0 && FSelEnd == 0)
    SendMessageW(Handle(), TBM_CLEARSEL, TRUE, 0);
  else
    SendMessageW(Handle(), TBM_SETSEL, TRUE, MAKELPARAM(FSelStart, FSelEnd));
}

void TTrackBar::SetMin(int Value) {
  if (FMin == Value) return;
  FMin = Value;
  // Min 0, Max 10, SetMin(15): Max becomes 15 and Position is clamped to 15.
  if (FMax < FMin) FMax = FMin;
  ApplyRange();
  // Clamps the old position into the new range; OnChange fires only if the clamp moved it.
  SetPosition(FPosition);
}

void TTrackBar::SetMax(int Value) {
  if (FMax == Value) return;
  FMax = Value;
  if (FMin > FMax) FMin = FMax;
  ApplyRange();
  SetPosition(FPosition);
}

void TTrackBar::SetPosition(int Value) {
  // std::clamp needs FMin <= FMax, which SetMin and SetMax keep.
  Value = std::clamp(Value, FMin, FMax);
  if (FPosition == Value) return;
  FPosition = Value;
  if (HandleAllocated()) SendMessageW(Handle(), TBM_SETPOS, TRUE, Value);
  Changed();
}

void TTrackBar::SetSelStart(int Value) {
  if (StoreChanged(FSelStart, Value)) ApplySelection();
}

void TTrackBar::SetSelEnd(int Value) {
  if (StoreChanged(FSelEnd, Value)) ApplySelection();
}

void TTrackBar::SetLineSize(int Value) {
  if (StoreChanged(FLineSize, Value) && HandleAllocated()) SendMessageW(Handle(), TBM_SETLINESIZE, 0, Value);
}

void TTrackBar::SetPageSize(int Value) {
  if (StoreChanged(FPageSize, Value) && HandleAllocated()) SendMessageW(Handle(), TBM_SETPAGESIZE, 0, Value);
}

void TTrackBar::SetThumbLength(int Value) {
  if (StoreChanged(FThumbLength, Value) && HandleAllocated())
    SendMessageW(Handle(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Value), 0);
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  if (StoreChanged(FOrientation, Value)) RecreateWnd();
}

void TTrackBar::Changed() { base::Fire(OnChange, this); }

void TTrackBar::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL: {
      // The control has already moved the thumb, so its position is read back rather than derived
      // from the scroll code.
      int position = static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0));
      if (position != FPosition) {
        FPosition = position;
        Changed();
      }
      Message.Result = 0;
      return;
    }
    default: TWinControl::WndProc(Message); return;
  }
}
