#pragma once
// The box blur from a source on the vector units of the processor: the baseline SSE2 pass in
// effects_core.cpp, and a 256-bit one in blur_apart_avx2.cpp that is compiled for AVX2 alone and
// only called where the processor and the system run it. Both give the same pixels.
#include <cstdint>

#include "base/cpu_features.h"
#include "base/graphics/effects_core.h"

namespace base::fx::detail {

// Pixels of the box of pixel i along a side of n pixels (the box clipped to the picture).
inline int BoxSpan(int i, int r, int n) { return (i + r < n - 1 ? i + r : n - 1) - (i - r > 0 ? i - r : 0) + 1; }

// The selected channels of the pixels the mask admits in row y, from a row of means.
void BlendRow(uint8_t* target, const uint8_t* means, const Mask& m, const Selection& s, int y, int w);

// The blur from a source in 256-bit registers (small boxes four rows at a time in 16 bits, larger
// ones two rows at a time in 32); for boxes the SSE2 pass takes (fewer than 4096 pixels, at most
// 128 rows). Call only where Avx2Usable().
void BlurApartAvx2(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int r, int w, int h);

}  // namespace base::fx::detail
