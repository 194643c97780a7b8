/*
 * Implements PixelBuffer over blocks from AllocatePixels, returned through FreePixels by Release;
 * capacity_ records each block's real size, which FreePixels needs back. Copies resize the target
 * with SetSizeForOverwrite and then overwrite every byte, so the target's block is reused when it
 * fits. Moves hand the block over and leave the source empty. Premultiply and Unpremultiply
 * convert a view in place.
 */
#include "base/graphics/pixel_buffer.h"

#include <algorithm>
#include <cstring>

#include "base/graphics/pixel_pool.h"

namespace base {

PixelBuffer::PixelBuffer(int width, int height, AlphaMode mode) : alpha_(mode) { SetSize(width, height); }

PixelBuffer::PixelBuffer(const PixelBuffer& other) : alpha_(other.alpha_) {
  SetSizeForOverwrite(other.width_, other.height_);
  if (ByteSize() > 0) std::memcpy(data_, other.data_, ByteSize());
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      alpha_(other.alpha_),
      data_(other.data_),
      capacity_(other.capacity_) {
  // The emptied source's destructor then frees nothing, since FreePixels ignores a null block.
  other.width_ = other.height_ = 0;
  other.data_ = nullptr;
  other.capacity_ = 0;
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  // Without this, memcpy would copy a block onto itself.
  if (this == &other) return *this;
  SetSizeForOverwrite(other.width_, other.height_);
  alpha_ = other.alpha_;
  if (ByteSize() > 0) std::memcpy(data_, other.data_, ByteSize());
  return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this == &other) return *this;
  // The old block goes back to the pool before this buffer takes over the other's.
  Release();
  width_ = other.width_;
  height_ = other.height_;
  alpha_ = other.alpha_;
  data_ = other.data_;
  capacity_ = other.capacity_;
  other.width_ = other.height_ = 0;
  other.data_ = nullptr;
  other.capacity_ = 0;
  return *this;
}

PixelBuffer::~PixelBuffer() { Release(); }

void PixelBuffer::Release() {
  FreePixels(data_, capacity_);
  data_ = nullptr;
  capacity_ = 0;
}

void PixelBuffer::SetSizeForOverwrite(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Computed in size_t, so width*height*4 cannot overflow int.
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // The memory stays when it holds the new size and is not more than twice what it needs (a
  // picture made smaller does not keep the pages of the larger one).
  if (bytes > capacity_ || capacity_ / 2 > bytes + kPixelPoolMinBytes) {
    // If AllocatePixels throws, the buffer is left 0 x 0 with no data. A 4 MiB block for 1 MiB is
    // replaced: half of 4 MiB exceeds 1 MiB plus 960 KiB.
    Release();
    width_ = height_ = 0;
    data_ = AllocatePixels(bytes, capacity_);
  }
  width_ = width;
  height_ = height;
}

void PixelBuffer::SetSize(int width, int height) {
  SetSizeForOverwrite(width, height);
  if (ByteSize() > 0) std::memset(data_, 0, ByteSize());
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
  // The && stops before memcmp when the sizes differ, and two empty buffers compare by size and
  // mode alone.
  return a.width_ == b.width_ && a.height_ == b.height_ && a.alpha_ == b.alpha_ &&
         (a.ByteSize() == 0 || std::memcmp(a.data_, b.data_, a.ByteSize()) == 0);
}

PixelView PixelBuffer::View() {
  PixelView v;
  // A null bits pointer makes the view's Empty() true.
  v.bits = ByteSize() == 0 ? nullptr : data_;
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
      // Skipped because a = 255 leaves the colour unchanged. Example: b = 200, a = 128 gives
      // (25600+127)/255 = 100.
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
        // With alpha 0 the colour cannot be recovered, and dividing by a would fail.
        p[x] = Bgra{};
        continue;
      }
      // The min clamps a colour above its alpha, for example b = 200 with a = 128 gives 398 and
      // becomes 255.
      p[x].b = static_cast<uint8_t>(std::min(255u, (p[x].b * 255 + a / 2) / a));
      p[x].g = static_cast<uint8_t>(std::min(255u, (p[x].g * 255 + a / 2) / a));
      p[x].r = static_cast<uint8_t>(std::min(255u, (p[x].r * 255 + a / 2) / a));
    }
  }
}

}  // namespace base
