/*
 * Keeps the range and position in fields and pushes them to the system progress control whenever
 * its window exists, so values set before the window is made take effect when it is.
 */
#include "win/progress_bar.h"

#include <algorithm>

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 16);
  SetParentColor(false);
  SetColor(clBtnFace);
}

TProgressBar::~TProgressBar() { DestroyHandle(); }

void TProgressBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, PROGRESS_CLASSW);
}

void TProgressBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetRange(int AMin, int AMax) {
  // A maximum below the minimum collapses the range: SetMax(-5) with Min 0 gives 0..0, and the
  // position is pulled in with it.
  if (AMax < AMin) AMax = AMin;
  if (FMin == AMin && FMax == AMax) return;
  FMin = AMin;
  FMax = AMax;
  FPosition = std::clamp(FPosition, FMin, FMax);
  if (HandleAllocated()) {
    SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
    SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
  }
}

void TProgressBar::SetPosition(int Value) {
  Value = std::clamp(Value, FMin, FMax);
  if (FPosition == Value) return;
  FPosition = Value;
  if (HandleAllocated()) SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(Value), 0);
}
