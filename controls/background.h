#pragma once
// Background painting shared by the suite's windowed gradient controls.
#include "base/graphics/types.h"
#include "win/messages.h"

class TWinControl;

// The common start of answering WM_ERASEBKGND (Message.Result becomes 1). True when the
// background is done: the parent's themed background was drawn, or the control is double-buffered
// and this is not the buffer pass (both parameters the buffer's DC). False: the control paints its
// own background into the message's DC.
bool BackgroundHandled(TWinControl* Control, TMessage& Message);

// Fills R with a two-colour gradient (Color1 at the top or left) or, without Gradient, with Color1.
void FillBackground(HDC DC, const TRect& R, TColor Color1, TColor Color2, bool Gradient, bool Vertical);
