#pragma once
// Scaling of 24-bit pictures (three bytes blue, green, red per pixel): reduction by averaging
// blocks of source pixels, and bilinear scaling to any size.
#include "base/graphics/pixel_buffer.h"

namespace base {

// Fills target (its own size) from source. Whole equal ratios n take the block path (n = 3 sums
// eight of the nine pixels, leaving out the bottom-right one, and shifts by 3); any other ratio
// averages the boxes of source pixels that fall on each target pixel. A target larger than the
// source takes at least the one source pixel under each target pixel.
void ReduceBlocks(const PixelView& source, PixelView target);

// Bilinear: target pixel (x, y) samples the source at (x / sx, y / sy) with sx = target width /
// (source width - 1), in single precision, rounded half to even. A source of one column or row
// repeats it.
void ScaleBilinear(const PixelView& source, PixelView target);

}  // namespace base
