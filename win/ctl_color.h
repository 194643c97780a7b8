#pragma once
// The answer of a system control to WM_CTLCOLOR*: its font colour on its own background colour,
// with the brush kept until the colour changes or the control goes.
#include "base/graphics/types.h"
#include "win/win32.h"

class TCtlColorBrush {
public:
  TCtlColorBrush() = default;
  ~TCtlColorBrush();
  TCtlColorBrush(const TCtlColorBrush&) = delete;
  TCtlColorBrush& operator=(const TCtlColorBrush&) = delete;

  // Sets DC's colours and returns the brush to paint the background with.
  LRESULT Answer(HDC DC, TColor Background, TColor Text);

private:
  HBRUSH FBrush = nullptr;
  COLORREF FColor = 0;
};
