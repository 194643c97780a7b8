/*
 * Background painting for controls: whether an erase message is taken care of, and a solid or
 * gradient fill.
 */
#include "controls/background.h"

#include "controls/gradients.h"
#include "win/graphics/color.h"
#include "win/graphics/gdi_handles.h"
#include "win/themes.h"
#include "win/win_control.h"

// Marks the erase as done; themed controls with a parent background get it painted into the
// message's DC, otherwise double-buffered controls report it handled unless WParam equals LParam.
bool BackgroundHandled(TWinControl* Control, TMessage& Message) {
  Message.Result = 1;
  if (ThemeServices().ThemesEnabled() && Control->Parent() && Control->ParentBackground()) {
    TRect r = Control->ClientRect();
    ThemeServices().DrawParentBackground(Control->Handle(), reinterpret_cast<HDC>(Message.WParam), &r);
    return true;
  }
  return Control->DoubleBuffered() && Message.WParam != static_cast<WPARAM>(Message.LParam);
}

void FillBackground(HDC DC, const TRect& R, TColor Color1, TColor Color2, bool Gradient, bool Vertical) {
  if (Gradient) {
    GradientRect(DC, R, Color1, Color2, Vertical);
    return;
  }
  // The brush is deleted when the wrapper leaves scope.
  win::GdiObject<HBRUSH> brush(CreateSolidBrush(GdiColor(Color1)));
  RECT rc{R.Left, R.Top, R.Right, R.Bottom};
  FillRect(DC, &rc, brush.Get());
}
