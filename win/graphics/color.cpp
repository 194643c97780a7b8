/*
 * Turns colour values into COLORREFs, resolving negative system colours through GetSysColor on
 * their low byte.
 */
#include "win/graphics/color.h"

#include "win/win32.h"

TColor ColorToRGB(TColor Color) {
  if (Color < 0) return static_cast<TColor>(GetSysColor(Color & 0xFF));
  return Color;
}

unsigned long GdiColor(TColor Color) {
  if (Color == clNone || Color == clDefault) return 0;
  return static_cast<unsigned long>(ColorToRGB(Color)) & 0xFFFFFF;
}
