#pragma once
// Sets the alpha byte of every pixel of a 32-bit picture inside a rectangle, edges included
// (rows Top..Bottom, columns Left..Right); the part outside the picture is left alone and a
// rectangle whose bottom lies above its top changes nothing.
#include <cstdint>

#include "base/graphics/pixel_buffer.h"
#include "base/graphics/types.h"

namespace app {

void SetAlphaRect(base::PixelView Pixels, const TRect& Rect, uint8_t Alpha);

}  // namespace app
