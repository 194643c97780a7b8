#pragma once
// The imagery's row operations on 32-bit pixels, written for the machine: whole runs of pixels at
// a time, a run whose alpha is all 0 or all 255 skipped or copied whole, the others blended without
// a branch per pixel in a form the compiler turns into vector code. The results are the same, bit
// for bit, as the per-pixel rules written beside each function.
#include <cstdint>

#include "base/graphics/pixel_buffer.h"

namespace base {

// Source over Dest by an alpha a per pixel (Alpha[x], or the source's own alpha when Alpha is
// nullptr): a = 255 takes the source's colour with alpha 255, a = 0 leaves Dest, otherwise each
// colour channel becomes (s*a + d*(255-a) + 127) / 255 and the alpha a + d.a*(255-a)/255.
void BlendRow(Bgra* Dest, const Bgra* Source, const uint8_t* Alpha, int Count);

// Every source pixel that is not transparent (alpha 0) and not of the colour Key (alpha left out
// of the comparison) is copied to Dest with alpha 255; the others leave Dest.
void DrawKeyedRow(Bgra* Dest, const Bgra* Source, Bgra Key, int Count);

// One bit a pixel, bit x for Source[x] (Count at most 64): set where the pixel draws, that is its
// alpha is not 0 and, with a Key, its colour is not the key's (alpha left out): the pixels
// DrawKeyedRow takes (with the key) or BlendRow changes (without).
uint64_t DrawnPixels(const Bgra* Source, const Bgra* Key, int Count);

// BlendRow with Alpha[x] = KeyAlpha where Source[x] has the colour of Key (alpha left out), else
// OtherAlpha: the opacities are worked out beside the blend, in one pass over the row.
void BlendKeyAlphaRow(Bgra* Dest, const Bgra* Source, Bgra Key, uint8_t KeyAlpha, uint8_t OtherAlpha, int Count);

}  // namespace base
