#pragma once
// Scaling of 24-bit pictures (three bytes blue, green, red per pixel): reduction by averaging
// blocks of source pixels, and bilinear scaling to any size.
#include <vector>

#include "base/graphics/pixel_buffer.h"

namespace base {

// A 24-bit picture in memory, rows of whole 32-bit words as in a DIB, top row first.
class PixelBuffer24 {
public:
  PixelBuffer24(int width, int height)
      : width_(width), height_(height), bytes_(Stride() * static_cast<size_t>(height), 0) {}
  size_t Stride() const { return ((static_cast<size_t>(width_) * 24 + 31) / 32) * 4; }
  uint8_t* At(int x, int y) { return bytes_.data() + Stride() * y + x * 3; }
  std::vector<uint8_t>& Bytes() { return bytes_; }
  PixelView View() {
    PixelView v;
    v.bits = bytes_.data();
    v.width = width_;
    v.height = height_;
    v.stride = static_cast<std::ptrdiff_t>(Stride());
    v.bytesPerPixel = 3;
    return v;
  }

private:
  int width_, height_;
  std::vector<uint8_t> bytes_;
};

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
