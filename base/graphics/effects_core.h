#pragma once
// The pixel work of the bitmap effects engine on 32-bit views: channel operations, box blur,
// sharpening, cell averages, quarter turns and mirrors, free rotation, insertion, and the hiding of
// bytes in the lowest bits of a picture. The component in controls/ chooses masks and cells and
// calls these; they hold no state.
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/graphics/pixel_buffer.h"

namespace base::fx {

// Channel order of a pixel in memory.
enum Channel { Blue = 0, Green = 1, Red = 2, Alpha = 3 };
using Selection = std::array<bool, 4>;
using Increments = std::array<int, 4>;

inline bool AnySelected(const Selection& s) { return s[0] || s[1] || s[2] || s[3]; }
inline uint8_t& ByteOf(Bgra& p, int c) { return reinterpret_cast<uint8_t*>(&p)[c]; }
inline uint8_t ByteOf(const Bgra& p, int c) { return reinterpret_cast<const uint8_t*>(&p)[c]; }

// Pixels to process: those whose mask pixel (same coordinates) equals `positive`. An empty view
// admits every pixel; pixels outside a smaller mask are not admitted.
struct Mask {
  PixelView view;
  Bgra positive{255, 255, 255, 255};
  bool Admits(int x, int y) const {
    if (view.Empty()) return true;
    if (x >= view.width || y >= view.height) return false;
    return view.At(x, y) == positive;
  }
};

// Channel operations (the unselected channels stay as they are).
void Fill(PixelView v, const Mask& m, const Selection& s, Bgra pixel);
void Invert(PixelView v, const Mask& m, const Selection& s);
// Per channel: wrap modulo 256 where ignoreBorder is set, else clamp to 0..255.
void Increase(PixelView v, const Mask& m, const Selection& s, const Selection& ignoreBorder, const Increments& inc);
void Contrast(PixelView v, const Mask& m, const Selection& s, const Increments& inc);
void Saturation(PixelView v, const Mask& m, const Selection& s, uint8_t factor);
void Solorize(PixelView v, const Mask& m, const Selection& s, uint8_t factor);
// All four bytes, whatever the selection; a factor of 0 counts as 1.
void Posterize(PixelView v, const Mask& m, uint8_t factor);
// random(n) returns 0..n-1 (0 for n = 0).
void Noise(PixelView v, const Mask& m, const Selection& s, uint8_t factor, const std::function<int(int)>& random);
enum class ChangeType { Equal, NotEqual };
void Change(PixelView v, const Mask& m, int channel, uint8_t min, uint8_t max, Bgra pixel, ChangeType type);
void ChangeRange(PixelView v, const Mask& m, Bgra min, Bgra max, Bgra pixel, const std::array<ChangeType, 4>& types,
                 ChangeType type, bool alpha);

// Box blur of the given radius: each processed target pixel becomes, per selected channel, the
// integer mean of the source box clipped to the picture. Target and source have the same size;
// they may be the same pixels, and then the box sees the pixels already blurred above and to the
// left (as a raster scan that writes where it reads). The cost does not depend on the radius.
void Blur(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int radius);
// The vector code of the blur from a source: Widest takes 256-bit registers where the processor
// has them, Baseline keeps to SSE2. Both give the same pixels; the plain Blur takes Widest.
enum class BlurPath { Widest, Baseline };
void Blur(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int radius, BlurPath path);
// Whether Widest runs other code than Baseline on this processor.
bool BlurHasWiderPath();

enum class SharpenType { Brightness, Contrast };
void Sharpen(PixelView target, const PixelView& source, const Mask& m, const Selection& s, int radius,
             uint8_t difference, double percent, SharpenType type);

// Cell averages over a cell index per pixel (-1: not in any cell). Pass 1 sums the selected
// channels and counts pixels per cell; pass 2 writes each cell's mean (Pixelate) or the mean of the
// cell means around it (RoughBlur, `across` cells per row of cells).
struct CellSums {
  std::array<std::vector<int64_t>, 4> sum;
  std::vector<int64_t> count;
};
CellSums SumCells(const PixelView& v, const Mask& m, const Selection& s, const std::vector<int32_t>& cellOf,
                  int cellCount);
void Pixelate(PixelView v, const Mask& m, const Selection& s, const std::vector<int32_t>& cellOf, const CellSums& sums);
void RoughBlur(PixelView v, const Mask& m, const Selection& s, const std::vector<int32_t>& cellOf, const CellSums& sums,
               int across, int radius, bool fast);

// Mirror and quarter-turn copies; target must have the size the kind gives.
enum class Turn { Mirror, Flip, HalfTurn, Left, Right };
void TurnInto(const PixelView& source, PixelView target, const Mask& m, Turn kind);
// Target size for a free rotation by `radians` (already in 0 <= a < 2 pi).
void RotatedSize(int w, int h, double radians, int& outW, int& outH);
// Each target pixel the mask admits takes the source pixel that rotates onto it, when there is
// one; the others keep their value.
void RotateInto(const PixelView& source, PixelView target, const Mask& m, double radians);
// Brings an angle into 0 <= a < 2 pi; false for an angle that is not finite.
bool NormalizeAngle(double& radians);

// Source pixels to target (x + dx, y + dy), both already clipped; the mask is in source
// coordinates. Transparent: colour = (sa * t + (255 - sa) * s) / 255 and alpha = sa.
void Insert(const PixelView& source, PixelView target, int dx, int dy, const Mask& m, bool transparent);

// Hides (import) or recovers (export) the bits of `data` in the lowest bit of the picture's bytes.
// rowBytes bytes of each of `height` rows count (padding does not). Throws HideError.
enum class Distribution { Even, Custom };
struct HideError : std::runtime_error {
  enum Kind { NoData, NoSpace };
  HideError(Kind k, const char* what) : std::runtime_error(what), kind(k) {}
  Kind kind;
};
void HideBits(const std::function<uint8_t*(int)>& row, int64_t rowBytes, int height, bool import, std::string& data,
              Distribution distribution, int64_t factor, int64_t start);
// The walk itself: checks the space (throws HideError) and calls visit(byte, j) for bit j of a
// stream of streamSize bytes, in order.
void WalkHiddenBits(const std::function<uint8_t*(int)>& row, int64_t rowBytes, int height, int64_t streamSize,
                    Distribution distribution, int64_t factor, int64_t start,
                    const std::function<void(uint8_t&, int64_t)>& visit);

// Nearest-pixel stretch of all four bytes (GDI stretching may drop the alpha byte).
void StretchNearest(const PixelView& source, PixelView target);

}  // namespace base::fx
