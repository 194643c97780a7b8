#pragma once
// The hint settings the suite's controls share: a hint window class of their own (empty: the
// application's), a colour (0: the application's), a hide time-out that applies only above
// 500 ms and a maximum width that applies only above 24 pixels.
#include "win/hint_window.h"

struct THintSettings {
  THintWindowClass HintWindowClass;
  TColor HintColor = 0;
  int HintMaxWidth = 0;
  int HintTimeOut = 0;

  // Applies the settings to the hint about to be shown (CM_HINTSHOW).
  void ApplyTo(THintInfo& Info) const {
    if (HintWindowClass) Info.HintWindowClass = HintWindowClass;
    if (HintColor != 0) Info.HintColor = HintColor;
    if (HintTimeOut > 500) Info.HideTimeout = HintTimeOut;
    if (HintMaxWidth > 24) Info.HintMaxWidth = HintMaxWidth;
  }
};
