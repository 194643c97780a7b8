/*
 * Parses bitmap headers and pixel rows into a BGRA buffer, and writes uncompressed bitmaps back
 * out. DecodeBmp and DecodeIconDib both hand off to ReadDib. The two calls differ only in where
 * the info header starts, whether the pixel offset comes from the file header, and whether an icon
 * AND mask follows. ReadDib checks the header, works out the channel masks and the colour table,
 * then converts each stored row. EncodeBmp writes the headers, a full palette and then the rows
 * bottom-up; the PixelBuffer overload packs each row into one reused line for it.
 */
#include "base/graphics/bmp_codec.h"

#include <cstring>
#include <string>

#include "base/graphics/byte_order.h"

namespace base {
namespace {

// Little-endian writers: Put16 keeps only the low 16 bits of x, and Put32 writes the low half
// first, so 0x11223344 becomes the bytes 44 33 22 11.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// Extracts a channel described by a bit mask and scales it to 8 bits.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // shift becomes the position of the lowest set bit and bits the length of the run of set bits
  // above it, so mask 0x03E0 gives shift 5 and bits 5; a zero mask leaves both at 0.
  explicit Field(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint8_t Get(uint32_t v) const {
    if (!mask || bits == 0) return 0;
    const uint32_t raw = (v & mask) >> shift;
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Scales raw from 0..max to 0..255 with rounding, so for a 5-bit field raw 16 gives (16*255 +
    // 15) / 31 = 132; the 64-bit product keeps a full 32-bit raw from overflowing.
    return static_cast<uint8_t>((static_cast<uint64_t>(raw) * 255 + max / 2) / max);
  }
};

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Reads the header and pixels of a DIB that starts at `info`; `pixelsAt` is where the rows are
// (for a file, from the file header; for an icon, right after the colour table).
BmpImage ReadDib(const uint8_t* data, size_t size, size_t infoAt, size_t pixelsAt, bool fromFile, bool iconMode,
                 const DecodeLimits& limits) {
  if (size < infoAt + 4) throw ImageError("bitmap header is truncated");
  const uint8_t* info = data + infoAt;
  const uint32_t headerSize = LeU32(info);
  // Only the 12-byte core header and headers of 40 bytes or more pass; the next check compares
  // against the bytes left after infoAt, which the first check guarantees are at least 4, so it
  // cannot wrap.
  if (headerSize != 12 && headerSize < 40) throw ImageError("bitmap header is not recognised");
  if (headerSize > size - infoAt) throw ImageError("bitmap header is truncated");
  int64_t width, height;
  int bitCount;
  uint32_t compression = kBiRgb, colorsUsed = 0;
  int paletteEntrySize = 4;
  // The core header has 16-bit dimensions, a signed height and 3-byte colour entries, and no
  // compression or colour-count fields; longer headers have signed 32-bit dimensions.
  if (headerSize == 12) {
    width = LeU16(info + 4);
    height = static_cast<int16_t>(LeU16(info + 6));
    bitCount = LeU16(info + 10);
    paletteEntrySize = 3;
  } else {
    width = static_cast<int32_t>(LeU32(info + 4));
    height = static_cast<int32_t>(LeU32(info + 8));
    bitCount = LeU16(info + 14);
    compression = LeU32(info + 16);
    colorsUsed = LeU32(info + 32);
  }
  // Halving comes before the sign is taken, so a stated icon height of 64 yields 32 rows.
  if (iconMode) height /= 2;  // the stated height covers colour image and mask
  const bool topDown = height < 0;
  if (topDown) height = -height;
  CheckImageSize(width, height, limits, "bitmap");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    throw ImageError("bitmap has an unsupported depth of " + std::to_string(bitCount) + " bits");
  if (compression != kBiRgb && compression != kBiBitfields && compression != kBiAlphaBitfields)
    throw ImageError("compressed bitmaps are not supported");

  // Default masks for plain 16-bit (5-5-5) and 32-bit pixels, which bit-field compression replaces
  // below; only 32 bits gets an alpha mask by default.
  uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  size_t afterHeader = infoAt + headerSize;
  if (bitCount == 16) {
    rMask = 0x7C00;
    gMask = 0x03E0;
    bMask = 0x001F;
  } else if (bitCount == 32) {
    rMask = 0xFF0000;
    gMask = 0xFF00;
    bMask = 0xFF;
    aMask = 0xFF000000;
  }
  if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
    if (bitCount != 16 && bitCount != 32) throw ImageError("bit fields need 16 or 32 bits per pixel");
    const int masks = compression == kBiAlphaBitfields ? 4 : 3;
    const uint8_t* m = info + 40;
    // With a 40-byte header the masks sit after it, and the read position moves past them; longer
    // headers carry them from offset 40. With three masks, alpha is read from offset 52 only when
    // the header reaches 56 bytes.
    if (headerSize == 40) {  // the masks follow the header
      if (size - afterHeader < static_cast<size_t>(masks) * 4) throw ImageError("bitmap masks are truncated");
      m = data + afterHeader;
      afterHeader += masks * 4;
    } else if (headerSize < 40u + masks * 4) {
      throw ImageError("bitmap masks are missing");
    }
    rMask = LeU32(m);
    gMask = LeU32(m + 4);
    bMask = LeU32(m + 8);
    aMask = masks == 4 ? LeU32(m + 12) : (headerSize >= 56 ? LeU32(info + 52) : 0);
  }

  BmpImage img;
  img.bitCount = bitCount;
  if (bitCount <= 8) {
    // A zero colour count means all 2^bitCount entries, for example 16 at 4 bits. Entries are read
    // as blue, green and red, any fourth byte is ignored, and alpha is set to 255.
    size_t count = colorsUsed ? colorsUsed : (size_t{1} << bitCount);
    if (count > 256) throw ImageError("bitmap colour table is too large");
    // Dividing the remaining bytes rather than multiplying count keeps the bound check free of
    // overflow.
    if (size < afterHeader || (size - afterHeader) / paletteEntrySize < count)
      throw ImageError("bitmap colour table is truncated");
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = data + afterHeader + i * paletteEntrySize;
      img.palette.push_back({e[0], e[1], e[2], 255});
    }
    afterHeader += count * paletteEntrySize;
  }
  // Icon rows follow the colour table directly, so the pixelsAt argument is replaced.
  if (!fromFile) pixelsAt = afterHeader;

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const size_t stride = DibStride(w, bitCount);
  // The same division form checks that h rows of stride bytes fit after pixelsAt.
  if (pixelsAt > size || (size - pixelsAt) / stride < static_cast<size_t>(h))
    throw ImageError("bitmap pixels are truncated");
  img.pixels.SetSize(w, h);
  const Field fr(rMask), fg(gMask), fb(bMask), fa(aMask);
  bool anyAlpha = false;
  for (int y = 0; y < h; ++y) {
    // Bottom-up data stores the lowest picture row first, so row y reads stored row h - 1 - y
    // unless the height was negative.
    const uint8_t* src = data + pixelsAt + stride * (topDown ? y : h - 1 - y);
    Bgra* out = img.pixels.Row(y);
    for (int x = 0; x < w; ++x) {
      Bgra p{0, 0, 0, 255};
      if (bitCount <= 8) {
        const int perByte = 8 / bitCount;
        // Packed indices start at the high bits, so at 4 bits, x = 3 is the low nibble of byte 1
        // (shift 8 - 4*2 = 0); an index past the colour table gives opaque black.
        const int shift = 8 - bitCount * (x % perByte + 1);
        const unsigned idx = (src[x / perByte] >> shift) & ((1u << bitCount) - 1);
        if (idx < img.palette.size())
          p = img.palette[idx];
        else
          p = Bgra{0, 0, 0, 255};
      } else if (bitCount == 24) {
        p = {src[x * 3], src[x * 3 + 1], src[x * 3 + 2], 255};
      } else {
        const uint32_t v = bitCount == 16 ? LeU16(src + x * 2) : LeU32(src + x * 4);
        // Masks apply to the whole little-endian value, and with no alpha mask the pixel is
        // opaque.
        p = {fb.Get(v), fg.Get(v), fr.Get(v), aMask ? fa.Get(v) : static_cast<uint8_t>(255)};
        if (aMask && p.a) anyAlpha = true;
      }
      out[x] = p;
    }
  }
  // Most 32-bit files leave the fourth byte 0: they mean an opaque picture.
  img.hasAlpha = aMask != 0 && anyAlpha;
  // When the alpha mask gave only zeros, every pixel is made opaque again.
  if (aMask && !anyAlpha)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.pixels.At(x, y).a = 255;

  if (iconMode) {
    // The AND mask is a 1-bit image of the same size right after the colour rows, in the same row
    // order, and a set bit makes a pixel fully transparent. It is applied only when the colour
    // image had no alpha and the whole mask is present; otherwise it is skipped without an error.
    const size_t maskStride = DibStride(w, 1);
    const size_t maskAt = pixelsAt + stride * h;
    const bool haveMask = maskAt <= size && (size - maskAt) / maskStride >= static_cast<size_t>(h);
    if (!img.hasAlpha && haveMask) {
      for (int y = 0; y < h; ++y) {
        const uint8_t* m = data + maskAt + maskStride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x)
          if ((m[x / 8] >> (7 - x % 8)) & 1) img.pixels.At(x, y) = Bgra{};
      }
      img.hasAlpha = true;
    }
  }
  return img;
}

}  // namespace

// 18 bytes cover the 14-byte file header plus the info header's size field.
bool LooksLikeBmp(const uint8_t* data, size_t size) { return size >= 18 && data[0] == 'B' && data[1] == 'M'; }

BmpImage DecodeBmp(const uint8_t* data, size_t size, const DecodeLimits& limits) {
  if (!LooksLikeBmp(data, size)) throw ImageError("not a bitmap file");
  // The pixel offset at byte 10 is used as stored; ReadDib checks it against size.
  const uint32_t offBits = LeU32(data + 10);
  return ReadDib(data, size, 14, offBits, true, false, limits);
}

BmpImage DecodeIconDib(const uint8_t* data, size_t size, const DecodeLimits& limits) {
  // An icon entry begins with the info header itself, and ReadDib recomputes pixelsAt after the
  // colour table.
  return ReadDib(data, size, 0, 0, false, true, limits);
}

std::vector<uint8_t> EncodeBmp(int width, int height, int bitCount, const std::vector<Bgra>& palette,
                               const std::function<const uint8_t*(int)>& row) {
  if (width <= 0 || height <= 0) throw ImageError("cannot write an empty bitmap");
  const size_t stride = DibStride(width, bitCount);
  // Depths of 8 bits or fewer always get all 2^bitCount entries, padded with zeroed Bgra when
  // palette is shorter. For 8 bits, offBits is 14 + 40 + 1024 = 1078.
  const size_t colors = bitCount <= 8 ? (size_t{1} << bitCount) : 0;
  const size_t offBits = 14 + 40 + colors * 4;
  const size_t total = offBits + stride * height;
  std::vector<uint8_t> out;
  out.reserve(total);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(total));
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(offBits));
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bitCount));
  Put32(out, kBiRgb);
  // The field after compression holds the byte count of all stored rows, padding included.
  Put32(out, static_cast<uint32_t>(stride * height));
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, static_cast<uint32_t>(colors));
  Put32(out, 0);
  for (size_t i = 0; i < colors; ++i) {
    const Bgra c = i < palette.size() ? palette[i] : Bgra{};
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  // Rows are requested from the bottom to match the positive stored height; each pointer the
  // callback returns must hold stride bytes.
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* r = row(y);
    out.insert(out.end(), r, r + stride);
  }
  return out;
}

std::vector<uint8_t> EncodeBmp(const PixelBuffer& pixels, bool withAlpha) {
  const int w = pixels.Width();
  const int bpp = withAlpha ? 32 : 24;
  // One line is reused for every row, so a returned pointer is valid only until the next call; its
  // padding bytes are never written and stay zero.
  std::vector<uint8_t> line(DibStride(w, bpp));
  return EncodeBmp(w, pixels.Height(), bpp, {}, [&](int y) -> const uint8_t* {
    const Bgra* src = pixels.Row(y);
    for (int x = 0; x < w; ++x) {
      if (withAlpha) {
        // At 32 bits the four bytes of each Bgra are copied as they are, alpha included.
        std::memcpy(&line[x * 4], &src[x], 4);
      } else {
        line[x * 3] = src[x].b;
        line[x * 3 + 1] = src[x].g;
        line[x * 3 + 2] = src[x].r;
      }
    }
    return line.data();
  });
}

}  // namespace base
