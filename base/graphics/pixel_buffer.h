#pragma once
// 32-bit pixels in memory order blue, green, red, alpha, in rows from the top of the picture down.
// PixelView is a window onto rows owned elsewhere (a PixelBuffer, a DIB section); the effect and
// resampling code works on views so the same core serves tests and Windows bitmaps.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

// Whether the colour bytes are already multiplied by alpha/255. Decoders deliver straight alpha;
// the Windows blend functions want premultiplied.
enum class AlphaMode { Straight, Premultiplied };

struct Bgra {
  uint8_t b = 0, g = 0, r = 0, a = 0;
  friend bool operator==(const Bgra&, const Bgra&) = default;
};
static_assert(sizeof(Bgra) == 4);

struct PixelView {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
  int bytesPerPixel = 4;

  bool Empty() const { return bits == nullptr || width <= 0 || height <= 0; }
  uint8_t* Row(int y) const { return bits + stride * y; }
  Bgra* Pixels(int y) const { return reinterpret_cast<Bgra*>(Row(y)); }
  Bgra& At(int x, int y) const { return Pixels(y)[x]; }
};

// The pixels own their memory alone (moved, never shared); a copy writes into the memory the
// target already has when that is large enough, and memory comes from the pixel pool, so that
// pictures made again and again at one size (animation steps, refreshes) reuse their pages.
class PixelBuffer {
public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, AlphaMode mode = AlphaMode::Straight);
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  ~PixelBuffer();

  // Resizes to width x height (negative counts as 0); every pixel becomes 0 (transparent black).
  void SetSize(int width, int height);
  // Resizes to width x height leaving the pixels undefined: for a caller that writes every one of
  // them next (a decoder, a copy). Keeps the memory when it is large enough.
  void SetSizeForOverwrite(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  AlphaMode Alpha() const { return alpha_; }
  void SetAlpha(AlphaMode mode) { alpha_ = mode; }

  Bgra* Row(int y) { return reinterpret_cast<Bgra*>(data_) + static_cast<size_t>(y) * width_; }
  const Bgra* Row(int y) const { return reinterpret_cast<const Bgra*>(data_) + static_cast<size_t>(y) * width_; }
  Bgra& At(int x, int y) { return Row(y)[x]; }
  const Bgra& At(int x, int y) const { return Row(y)[x]; }
  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  size_t ByteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

  PixelView View();
  void Fill(Bgra value);

  friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  AlphaMode alpha_ = AlphaMode::Straight;
  uint8_t* data_ = nullptr;
  size_t capacity_ = 0;
};

// Converts between straight and premultiplied alpha in place (rounding to nearest).
void Premultiply(PixelView view);
void Unpremultiply(PixelView view);

}  // namespace base
