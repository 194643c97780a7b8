#include "base/graphics/png_codec.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <string>

#include "base/graphics/byte_order.h"

namespace base {
namespace {

// The colour of every possible index, looked up once per picture rather than worked out per pixel:
// an index beyond the palette is black, and opaque unless the transparency chunk says otherwise.
std::array<Bgra, 256> PaletteColors(const PngImage& img) {
  std::array<Bgra, 256> colors;
  for (size_t i = 0; i < colors.size(); ++i) {
    Bgra p{0, 0, 0, 255};
    if (i < img.palette.size()) {
      p.r = img.palette[i].r;
      p.g = img.palette[i].g;
      p.b = img.palette[i].b;
    }
    if (img.hasTransparency && i < img.paletteAlpha.size()) p.a = img.paletteAlpha[i];
    colors[i] = p;
  }
  return colors;
}

void RenderRow(const std::array<Bgra, 256>& colors, const uint8_t* index, Bgra* row, int width) {
  for (int x = 0; x < width; ++x) row[x] = colors[index[x]];
}

struct ReadSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// State shared with the libpng callbacks and the setjmp-protected part. Only trivially
// destructible objects live in the protected frame, so a longjmp out of libpng skips nothing.
struct ReadState {
  ReadSource src{};
  char message[200] = {};
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
};

void OnError(png_structp png, png_const_charp msg) {
  auto* st = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "error");
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, png_size_t n) {
  auto* st = static_cast<ReadState*>(png_get_io_ptr(png));
  if (st->src.size - st->src.pos < n) png_error(png, "data ends early");
  std::memcpy(out, st->src.data + st->src.pos, n);
  st->src.pos += n;
}

bool ReadHeader(png_structp png, png_infop info, ReadState& st) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &st, OnRead);
  png_read_info(png, info);
  png_get_IHDR(png, info, &st.width, &st.height, &st.bitDepth, &st.colorType, &st.interlace, nullptr, nullptr);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// A palette picture without interlacing, each row's colours made from its indices as soon as the
// row is read, while both are still in the cache.
bool ReadPaletteRows(png_structp png, png_bytepp rows, const std::array<Bgra, 256>& colors, PixelBuffer& pixels) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int y = 0; y < pixels.Height(); ++y) {
    png_read_row(png, rows[y], nullptr);
    RenderRow(colors, rows[y], pixels.Row(y), pixels.Width());
  }
  png_read_end(png, nullptr);
  return true;
}

struct PngReadHandle {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReadHandle() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

bool LooksLikePng(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

void PngImage::RenderPalette() {
  const int w = pixels.Width(), h = pixels.Height();
  if (indices.size() != static_cast<size_t>(w) * h) return;
  const std::array<Bgra, 256> colors = PaletteColors(*this);
  for (int y = 0; y < h; ++y) RenderRow(colors, indices.data() + static_cast<size_t>(y) * w, pixels.Row(y), w);
}

namespace {

// Whether a chunk declares more data than the file holds. libpng allocates and clears a text or
// suggested-palette chunk's whole declared length before it reads a byte of it (the chunk
// allocation limit does not cover these), so a 41-byte file could cost seconds and gigabytes.
// The whole file is in memory: such a chunk is refused before libpng sees it.
bool ChunkRunsPastTheEnd(const uint8_t* data, size_t size) {
  size_t pos = 8;  // after the signature
  while (size - pos >= 8) {
    const uint32_t length = BeU32(data + pos);
    const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
    const size_t room = size - pos - 8;  // for the data and the 4-byte checksum
    if (room < 4 || length > room - 4) return true;
    if (end) return false;
    pos += 12 + static_cast<size_t>(length);
  }
  return false;
}

}  // namespace

PngImage DecodePng(const uint8_t* data, size_t size, const DecodeLimits& limits, PixelBuffer Memory) {
  if (!LooksLikePng(data, size)) throw ImageError("not a PNG image");
  if (ChunkRunsPastTheEnd(data, size)) throw ImageError("bad PNG image: a chunk runs past the end of the data");
  ReadState st;
  st.src = {data, size, 0};
  PngReadHandle h;
  h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, OnError, OnWarning);
  if (!h.png) throw ImageError("PNG reader could not start");
  h.info = png_create_info_struct(h.png);
  if (!h.info) throw ImageError("PNG reader could not start");
  png_set_user_limits(h.png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
  // Only the header, palette, transparency and image data make the pixels. libpng would otherwise
  // inflate every compressed text chunk and colour profile, whatever it holds (thirty text chunks
  // of a 1.8 MB file inflated to 60 MB each); all other chunks are skipped unread, and what is
  // still read into memory is small (a palette is 768 bytes).
  png_set_keep_unknown_chunks(h.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(h.png, 64u * 1024);
  png_set_chunk_cache_max(h.png, 16);
  if (!ReadHeader(h.png, h.info, st)) throw ImageError(std::string("bad PNG image: ") + st.message);
  CheckImageSize(st.width, st.height, limits, "PNG");

  PngImage img;
  img.bitDepth = st.bitDepth;
  img.colorType = static_cast<PngColorType>(st.colorType);
  img.interlaced = st.interlace != PNG_INTERLACE_NONE;
  const bool isPalette = st.colorType == PNG_COLOR_TYPE_PALETTE;

  png_colorp pal = nullptr;
  int palCount = 0;
  if (png_get_PLTE(h.png, h.info, &pal, &palCount) && pal)
    for (int i = 0; i < palCount; ++i) img.palette.push_back({pal[i].red, pal[i].green, pal[i].blue});
  png_bytep trnsAlpha = nullptr;
  int trnsCount = 0;
  png_color_16p trnsColor = nullptr;
  if (png_get_tRNS(h.png, h.info, &trnsAlpha, &trnsCount, &trnsColor)) {
    img.hasTransparency = true;
    if (isPalette && trnsAlpha) img.paletteAlpha.assign(trnsAlpha, trnsAlpha + trnsCount);
    if (!isPalette && trnsColor) {
      img.transparentGray = trnsColor->gray;
      img.transparentRed = trnsColor->red;
      img.transparentGreen = trnsColor->green;
      img.transparentBlue = trnsColor->blue;
    }
  }

  const int w = static_cast<int>(st.width), hgt = static_cast<int>(st.height);
  // libpng writes every byte of every row (a palette picture's rows are rendered from its indices)
  // or fails, and a failed picture is dropped: the pixels need no clearing first.
  img.pixels = std::move(Memory);
  img.pixels.SetAlpha(AlphaMode::Straight);
  img.pixels.SetSizeForOverwrite(w, hgt);
  if (isPalette) {
    png_set_packing(h.png);  // 1, 2 and 4-bit indices to one byte each
  } else {
    png_set_expand(h.png);  // low-depth grey to 8 bits, transparency chunk to alpha
    png_set_strip_16(h.png);
    png_set_gray_to_rgb(h.png);
    png_set_bgr(h.png);
    png_set_filler(h.png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(h.png);
  png_read_update_info(h.png, h.info);
  const size_t rowBytes = png_get_rowbytes(h.png, h.info);
  const size_t want = isPalette ? static_cast<size_t>(w) : static_cast<size_t>(w) * 4;
  if (rowBytes != want) throw ImageError("PNG image has an unsupported layout");

  std::vector<png_bytep> rows(hgt);
  if (isPalette) {
    img.indices.assign(static_cast<size_t>(w) * hgt, 0);
    for (int y = 0; y < hgt; ++y) rows[y] = img.indices.data() + static_cast<size_t>(y) * w;
  } else {
    for (int y = 0; y < hgt; ++y) rows[y] = reinterpret_cast<png_bytep>(img.pixels.Row(y));
  }
  if (isPalette && !img.interlaced) {
    const std::array<Bgra, 256> colors = PaletteColors(img);
    if (!ReadPaletteRows(h.png, rows.data(), colors, img.pixels))
      throw ImageError(std::string("bad PNG image: ") + st.message);
    return img;
  }
  if (!ReadRows(h.png, h.info, rows.data())) throw ImageError(std::string("bad PNG image: ") + st.message);
  if (isPalette) img.RenderPalette();
  return img;
}

namespace {

struct WriteState {
  std::vector<uint8_t>* out;
  char message[200] = {};
};

void OnWriteError(png_structp png, png_const_charp msg) {
  auto* st = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "error");
  png_longjmp(png, 1);
}

void OnWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* st = static_cast<WriteState*>(png_get_io_ptr(png));
  st->out->insert(st->out->end(), data, data + n);
}
void OnFlush(png_structp) {}

bool WriteAll(png_structp png, png_infop info, WriteState& st, const PngImage& img, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &st, OnWrite, OnFlush);
  png_set_IHDR(png, info, img.Width(), img.Height(), 8, static_cast<int>(img.colorType), PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (img.colorType == PngColorType::Palette) {
    png_color pal[256];
    const int n = static_cast<int>(std::min<size_t>(img.palette.size(), 256));
    for (int i = 0; i < n; ++i) pal[i] = {img.palette[i].r, img.palette[i].g, img.palette[i].b};
    png_set_PLTE(png, info, pal, n);
    if (img.hasTransparency && !img.paletteAlpha.empty()) {
      png_set_tRNS(png, info, const_cast<png_bytep>(img.paletteAlpha.data()),
                   static_cast<int>(std::min<size_t>(img.paletteAlpha.size(), n)), nullptr);
    }
  } else if (img.hasTransparency && !img.HasAlphaChannel()) {
    png_color_16 c{};
    c.gray = img.transparentGray;
    c.red = img.transparentRed;
    c.green = img.transparentGreen;
    c.blue = img.transparentBlue;
    png_set_tRNS(png, info, nullptr, 0, &c);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngImage& img) {
  const int w = img.Width(), h = img.Height();
  if (w <= 0 || h <= 0) throw ImageError("cannot write an empty PNG image");
  int channels = 4;
  switch (img.colorType) {
    case PngColorType::Gray: channels = 1; break;
    case PngColorType::GrayAlpha: channels = 2; break;
    case PngColorType::Rgb: channels = 3; break;
    case PngColorType::RgbAlpha: channels = 4; break;
    case PngColorType::Palette: channels = 1; break;
  }
  std::vector<uint8_t> packed(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y) {
    uint8_t* out = packed.data() + static_cast<size_t>(y) * w * channels;
    const Bgra* in = img.pixels.Row(y);
    for (int x = 0; x < w; ++x) {
      const Bgra p = in[x];
      switch (img.colorType) {
        case PngColorType::Palette:
          *out++ = img.indices.size() == static_cast<size_t>(w) * h ? img.indices[static_cast<size_t>(y) * w + x] : 0;
          break;
        case PngColorType::Gray: *out++ = p.r; break;
        case PngColorType::GrayAlpha:
          *out++ = p.r;
          *out++ = p.a;
          break;
        case PngColorType::Rgb:
          *out++ = p.r;
          *out++ = p.g;
          *out++ = p.b;
          break;
        case PngColorType::RgbAlpha:
          *out++ = p.r;
          *out++ = p.g;
          *out++ = p.b;
          *out++ = p.a;
          break;
      }
    }
  }
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = packed.data() + static_cast<size_t>(y) * w * channels;

  std::vector<uint8_t> result;
  WriteState st{&result};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, OnWriteError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && WriteAll(png, info, st, img, rows.data());
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) throw ImageError(std::string("PNG image could not be written: ") + st.message);
  return result;
}

std::vector<uint8_t> EncodePng(const PixelBuffer& pixels, bool withAlpha) {
  PngImage img;
  img.colorType = withAlpha ? PngColorType::RgbAlpha : PngColorType::Rgb;
  img.pixels = pixels;
  return EncodePng(img);
}

}  // namespace base
