// The application's small hint manager: after HintPause on a control with a hint, ask the control
// (CM_HINTSHOW) how to show it, then show the hint window for HideTimeout.
#include "win/application.h"
#include "win/control.h"
#include "win/hint_window.h"
#include "win/timer.h"

namespace {

// The control whose hint shows for the control under the mouse: the first one up the parent
// chain that shows hints (a tile's picture shows the tile's hint), or the control itself.
TControl* HintSource(TControl* c) {
  for (TControl* s = c; s; s = s->Parent())
    if (s->ShowHint()) return s;
  return c;
}

bool WantsHint(TControl* c) {
  c = HintSource(c);
  return c && Application().ShowHint && c->ShowHint() && !GetShortHint(c->Hint()).empty();
}

}  // namespace

void TApplication::HintMouseMessage(TControl* Control) {
  if (Control == FHintControl) return;
  // Moving between the parts of one control that shows hints keeps its hint.
  if (Control && FHintControl && ControlAlive(FHintControl) && WantsHint(Control) &&
      HintSource(Control) == HintSource(FHintControl)) {
    FHintControl = Control;
    return;
  }
  bool wasShowing = FHintWindow && FHintWindow->Active();
  if (FHintWindow) FHintWindow->ReleaseHandle();
  if (FHideTimer) FHideTimer->SetEnabled(false);
  FHintControl = Control;
  if (!FHintTimer) FHintTimer = base::MakeUnowned<TTimer>();
  FHintTimer->SetEnabled(false);
  if (!WantsHint(Control)) {
    FHintActive = false;
    return;
  }
  FHintTimer->SetOnTimer([this](base::TObject*) { HintTimerExpired(); });
  FHintTimer->SetInterval(static_cast<unsigned>(std::max(1, wasShowing ? HintShortPause : HintPause)));
  FHintTimer->SetEnabled(true);
}

void TApplication::HintTimerExpired() {
  FHintTimer->SetEnabled(false);
  if (FHintControl && ControlAlive(FHintControl)) ActivateHint(FHintControl);
}

void TApplication::ActivateHint(TControl* Control) {
  if (!Control) return;
  Control = HintSource(Control);
  POINT cursor;
  GetCursorPos(&cursor);
  THintInfo info;
  info.HintControl = Control;
  info.HintWindowClass = HintWindowClass;
  info.HintColor = HintColor;
  info.HideTimeout = HintHidePause;
  info.HintMaxWidth = GetSystemMetrics(SM_CXSCREEN);
  info.CursorPos = Control->ScreenToClient({cursor.x, cursor.y});
  info.CursorRect = Control->ClientRect();
  info.HintPos = {cursor.x, cursor.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4};
  info.HintStr = GetShortHint(Control->Hint());
  if (Control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0 || info.HintStr.empty()) return;
  if (!info.HintWindowClass) info.HintWindowClass = HintWindowClass;
  FHintWindow.reset();
  FHintWindow = info.HintWindowClass(nullptr);
  FHintWindow->SetColor(info.HintColor);
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  r.Offset(info.HintPos.X, info.HintPos.Y);
  FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
  FHintActive = true;
  FHintControl = Control;
  if (info.HideTimeout > 0) {
    if (!FHideTimer) FHideTimer = base::MakeUnowned<TTimer>();
    FHideTimer->SetEnabled(false);
    FHideTimer->SetInterval(static_cast<unsigned>(info.HideTimeout));
    FHideTimer->SetOnTimer([this](base::TObject*) { HideTimerExpired(); });
    FHideTimer->SetEnabled(true);
  }
}

void TApplication::HideTimerExpired() {
  if (FHideTimer) FHideTimer->SetEnabled(false);
  if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
  if (FHintTimer) FHintTimer->SetEnabled(false);
  if (FHideTimer) FHideTimer->SetEnabled(false);
  if (FHintWindow) FHintWindow->ReleaseHandle();
  FHintActive = false;
}

void TApplication::ControlDestroyed(const TControl* Control) {
  if (Control != FHintControl) return;
  CancelHint();
  FHintControl = nullptr;
}
