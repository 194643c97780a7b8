#pragma once
// PNG pictures through libpng, keeping what the suite reads from them besides the pixels: the
// colour type and bit depth, the palette, the transparency chunk and whether an alpha channel is
// present. Palette pictures keep their indices so a changed transparency chunk can be re-applied.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/graphics/image_error.h"
#include "base/graphics/pixel_buffer.h"

namespace base {

enum class PngColorType : uint8_t { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, RgbAlpha = 6 };

struct PngPaletteEntry {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const PngPaletteEntry&, const PngPaletteEntry&) = default;
};

struct PngImage {
  int bitDepth = 8;
  PngColorType colorType = PngColorType::RgbAlpha;
  bool interlaced = false;
  std::vector<PngPaletteEntry> palette;
  // Transparency chunk: one alpha per palette entry (may be shorter than the palette) for palette
  // pictures, or one transparent colour (in the picture's own bit depth) for grey and RGB ones.
  bool hasTransparency = false;
  std::vector<uint8_t> paletteAlpha;
  uint16_t transparentGray = 0, transparentRed = 0, transparentGreen = 0, transparentBlue = 0;
  std::vector<uint8_t> indices;  // palette pictures: one index per pixel, row by row
  PixelBuffer pixels;            // straight alpha, transparency chunk applied

  int Width() const { return pixels.Width(); }
  int Height() const { return pixels.Height(); }
  bool HasAlphaChannel() const { return colorType == PngColorType::GrayAlpha || colorType == PngColorType::RgbAlpha; }
  // Rebuilds the pixels of a palette picture from indices, palette and paletteAlpha.
  void RenderPalette();
};

// Throws ImageError for anything that is not a whole, readable PNG inside the limits. The pixels are
// decoded into Memory's memory when that is large enough (PixelBuffer::SetSizeForOverwrite), so a
// picture that replaces another of its size writes into pages the process has already.
PngImage DecodePng(const uint8_t* data, size_t size, const DecodeLimits& limits = {}, PixelBuffer Memory = {});
inline PngImage DecodePng(const std::vector<uint8_t>& bytes, const DecodeLimits& limits = {}) {
  return DecodePng(bytes.data(), bytes.size(), limits);
}

// Writes 8 bits per channel in the image's colour type (palette pictures from their indices).
std::vector<uint8_t> EncodePng(const PngImage& image);
// A picture straight from pixels: RGBA when withAlpha, else RGB.
std::vector<uint8_t> EncodePng(const PixelBuffer& pixels, bool withAlpha);

bool LooksLikePng(const uint8_t* data, size_t size);

}  // namespace base
