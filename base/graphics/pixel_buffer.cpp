#include "base/graphics/pixel_buffer.h"

#include <algorithm>

namespace base {

PixelBuffer::PixelBuffer(int width, int height, AlphaMode mode) : alpha_(mode) { SetSize(width, height); }

void PixelBuffer::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  data_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

PixelView PixelBuffer::View() {
  PixelView v;
  v.bits = data_.empty() ? nullptr : data_.data();
  v.width = width_;
  v.height = height_;
  v.stride = static_cast<std::ptrdiff_t>(width_) * 4;
  return v;
}

void PixelBuffer::Fill(Bgra value) {
  for (int y = 0; y < height_; ++y) std::fill(Row(y), Row(y) + width_, value);
}

void Premultiply(PixelView view) {
  if (view.Empty()) return;
  for (int y = 0; y < view.height; ++y) {
    Bgra* p = view.Pixels(y);
    for (int x = 0; x < view.width; ++x) {
      const unsigned a = p[x].a;
      if (a == 255) continue;
      p[x].b = static_cast<uint8_t>((p[x].b * a + 127) / 255);
      p[x].g = static_cast<uint8_t>((p[x].g * a + 127) / 255);
      p[x].r = static_cast<uint8_t>((p[x].r * a + 127) / 255);
    }
  }
}

void Unpremultiply(PixelView view) {
  if (view.Empty()) return;
  for (int y = 0; y < view.height; ++y) {
    Bgra* p = view.Pixels(y);
    for (int x = 0; x < view.width; ++x) {
      const unsigned a = p[x].a;
      if (a == 255) continue;
      if (a == 0) {
        p[x] = Bgra{};
        continue;
      }
      p[x].b = static_cast<uint8_t>(std::min(255u, (p[x].b * 255 + a / 2) / a));
      p[x].g = static_cast<uint8_t>(std::min(255u, (p[x].g * 255 + a / 2) / a));
      p[x].r = static_cast<uint8_t>(std::min(255u, (p[x].r * 255 + a / 2) / a));
    }
  }
}

}  // namespace base
