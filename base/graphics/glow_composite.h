#pragma once
// The additive glow composite: adds a glow picture, scaled by a constant alpha, onto what is
// already there, saturating at white. GDI's AlphaBlend gives undefined (wrapping) results for a
// source whose alpha is 0 and whose colour is not, so the glow is composed here instead.
#include <cstdint>

#include "base/graphics/pixel_buffer.h"

namespace base::fx {

// Stretches Glow over the whole of Dest (nearest pixel) and adds Glow x Alpha / 255 to the blue,
// green and red bytes of each Dest pixel, clamped at 255. Dest's alpha bytes stay as they are.
void AddGlow(PixelView Dest, const PixelView& Glow, uint8_t Alpha);

}  // namespace base::fx
