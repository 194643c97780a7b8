/*
 * Caches one solid brush for WM_CTLCOLOR* replies, recreating it only when the background RGB
 * changes and deleting it on destruction.
 */
#include "win/ctl_color.h"

#include "win/graphics/color.h"

TCtlColorBrush::~TCtlColorBrush() {
  if (FBrush) DeleteObject(FBrush);
}

LRESULT TCtlColorBrush::Answer(HDC DC, TColor Background, TColor Text) {
  COLORREF back = ColorToRGB(Background);
  if (!FBrush || FColor != back) {
    if (FBrush) DeleteObject(FBrush);
    FBrush = CreateSolidBrush(back);
    FColor = back;
  }
  SetTextColor(DC, ColorToRGB(Text));
  SetBkColor(DC, back);
  return reinterpret_cast<LRESULT>(FBrush);
}
