#pragma once
// A window whose look is a picture with per-pixel alpha: the system composes it with what lies
// beneath (a layered window updated with UpdateLayeredWindow).
#include "base/graphics/pixel_buffer.h"
#include "win/win32.h"

namespace win {

// Gives Wnd the layered extended style when it lacks it.
void MakeLayered(HWND Wnd);
// Shows Pixels (straight alpha, as decoders deliver them) as Wnd's image at its current place,
// sized to the picture. False when the system refused it.
bool UpdateLayeredImage(HWND Wnd, const base::PixelBuffer& Pixels);

}  // namespace win
