#include "base/graphics/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" {
#include <jpeglib.h>
// jpeglib.h first: the message codes need its types.
#include <jerror.h>
}

namespace base {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// A progressive file may repeat the same scan any number of times, and libjpeg walks every block
// of the picture for each one: 100,000 scans in a 1.4 MB file took half a minute. Real encoders
// write about ten scans (a few dozen at most, one per coefficient band and component). A file may
// have a hundred, and fewer when its picture is large, so that all scans together walk no more than
// half a gigapixel (at least sixteen scans each way): the work stays a small multiple of the pixels.
constexpr int kMaxScans = 100;
constexpr int kMinScanLimit = 16;
constexpr int64_t kScanWorkPixels = int64_t{1} << 29;

int ScanLimit(int64_t pixels) {
  if (pixels <= 0) return kMaxScans;
  return static_cast<int>(std::clamp<int64_t>(kScanWorkPixels / pixels, kMinScanLimit, kMaxScans));
}

struct ProgressMonitor {
  jpeg_progress_mgr pub;
  ErrorManager* err;
  int maxScans;
};

void OnErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}
void OnOutputMessage(j_common_ptr) {}

// Called before every step of the input: stops at the first scan past the limit.
void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
  if (d->input_scan_number <= monitor->maxScans) return;
  std::snprintf(monitor->err->message, sizeof monitor->err->message, "more than %d scans", monitor->maxScans);
  std::longjmp(monitor->err->jump, 1);
}

// libjpeg only warns when the data ends early (it fills the rest with grey and makes up an end
// marker), so a cut-off download would pass for a whole picture. The decoder's contract is a whole
// picture or an error: the warnings of a short file end the decoding as errors do.
void OnEmitMessage(j_common_ptr cinfo, int level) {
  if (level == -1 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
    OnErrorExit(cinfo);
}

// Only C structures live in the frames that setjmp protects.
bool ReadHeader(jpeg_decompress_struct* d, ErrorManager* err, ProgressMonitor* progress, const uint8_t* data,
                size_t size) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(d);
  d->progress = &progress->pub;  // after the creation, which clears it
  d->mem->max_memory_to_use = 512L * 1024 * 1024;
  jpeg_mem_src(d, data, static_cast<unsigned long>(size));
  jpeg_read_header(d, TRUE);
  return true;
}

bool ReadPixels(jpeg_decompress_struct* d, ErrorManager* err, PixelBuffer* out, uint8_t* cmykRow) {
  if (setjmp(err->jump)) return false;
  const bool cmyk = d->jpeg_color_space == JCS_CMYK || d->jpeg_color_space == JCS_YCCK;
  d->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(d);
  if (static_cast<int>(d->output_width) != out->Width() || static_cast<int>(d->output_height) != out->Height()) {
    std::snprintf(err->message, sizeof err->message, "unexpected output size");
    return false;
  }
  while (d->output_scanline < d->output_height) {
    const int y = static_cast<int>(d->output_scanline);
    JSAMPROW row = cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(out->Row(y));
    if (jpeg_read_scanlines(d, &row, 1) != 1) break;
    // Other colour spaces come as BGRA with alpha 255 from the library itself.
    if (!cmyk) continue;
    Bgra* px = out->Row(y);
    const int w = out->Width();
    for (int x = 0; x < w; ++x) {
      // Adobe files store CMYK inverted: the values are already 255 - ink.
      const unsigned c = cmykRow[x * 4], m = cmykRow[x * 4 + 1], yy = cmykRow[x * 4 + 2], k = cmykRow[x * 4 + 3];
      px[x] = {static_cast<uint8_t>(yy * k / 255), static_cast<uint8_t>(m * k / 255), static_cast<uint8_t>(c * k / 255),
               255};
    }
  }
  if (d->output_scanline < d->output_height) {
    // Every row is written or the picture is refused: its pixels were never cleared.
    std::snprintf(err->message, sizeof err->message, "picture data ends early");
    return false;
  }
  jpeg_finish_decompress(d);
  return true;
}

}  // namespace

bool LooksLikeJpeg(const uint8_t* data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8; }

PixelBuffer DecodeJpeg(const uint8_t* data, size_t size, const DecodeLimits& limits, PixelBuffer Memory) {
  if (!LooksLikeJpeg(data, size)) throw ImageError("not a JPEG image");
  jpeg_decompress_struct d{};
  ErrorManager err{};
  d.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnErrorExit;
  err.pub.output_message = OnOutputMessage;
  err.pub.emit_message = OnEmitMessage;
  ProgressMonitor progress{};
  progress.pub.progress_monitor = OnProgress;
  progress.err = &err;
  progress.maxScans = kMaxScans;
  if (!ReadHeader(&d, &err, &progress, data, size)) {
    jpeg_destroy_decompress(&d);
    throw ImageError(std::string("bad JPEG image: ") + err.message);
  }
  try {
    CheckImageSize(d.image_width, d.image_height, limits, "JPEG");
    const int64_t pixels = int64_t{d.image_width} * d.image_height;
    if (limits.maxJpegBytesPerPixel > 0 &&
        static_cast<int64_t>(size) > pixels * limits.maxJpegBytesPerPixel + kJpegFileAllowance)
      throw ImageTooLarge("JPEG image holds too much data for its size (" + std::to_string(size) + " bytes for " +
                          std::to_string(d.image_width) + " x " + std::to_string(d.image_height) + ")");
  } catch (...) {
    jpeg_destroy_decompress(&d);
    throw;
  }
  progress.maxScans = ScanLimit(static_cast<int64_t>(d.image_width) * d.image_height);
  // Every row is written by the decoder or the picture is refused: no clearing first.
  PixelBuffer out = std::move(Memory);
  out.SetAlpha(AlphaMode::Straight);
  out.SetSizeForOverwrite(static_cast<int>(d.image_width), static_cast<int>(d.image_height));
  std::vector<uint8_t> cmykRow(static_cast<size_t>(d.image_width) * 4);
  const bool ok = ReadPixels(&d, &err, &out, cmykRow.data());
  jpeg_destroy_decompress(&d);
  if (!ok) throw ImageError(std::string("bad JPEG image: ") + err.message);
  return out;
}

namespace {

bool Compress(jpeg_compress_struct* c, ErrorManager* err, const PixelBuffer* px, int quality, bool gray,
              unsigned char** buffer, unsigned long* size, uint8_t* line) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(c);
  jpeg_mem_dest(c, buffer, size);
  c->image_width = static_cast<JDIMENSION>(px->Width());
  c->image_height = static_cast<JDIMENSION>(px->Height());
  c->input_components = gray ? 1 : 4;
  c->in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGRA;
  jpeg_set_defaults(c);
  jpeg_set_quality(c, quality, TRUE);
  jpeg_start_compress(c, TRUE);
  while (c->next_scanline < c->image_height) {
    const Bgra* src = px->Row(static_cast<int>(c->next_scanline));
    JSAMPROW row;
    if (gray) {
      for (int x = 0; x < px->Width(); ++x) line[x] = src[x].r;
      row = line;
    } else {
      row = const_cast<JSAMPROW>(reinterpret_cast<const uint8_t*>(src));
    }
    jpeg_write_scanlines(c, &row, 1);
  }
  jpeg_finish_compress(c);
  return true;
}

std::vector<uint8_t> Encode(const PixelBuffer& pixels, int quality, bool gray) {
  if (pixels.Empty()) throw ImageError("cannot write an empty JPEG image");
  jpeg_compress_struct c{};
  ErrorManager err{};
  c.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnErrorExit;
  err.pub.output_message = OnOutputMessage;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> line(static_cast<size_t>(pixels.Width()));
  const bool ok = Compress(&c, &err, &pixels,
                           quality < 1     ? 1
                           : quality > 100 ? 100
                                           : quality,
                           gray, &buffer, &size, line.data());
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> out;
  if (ok && buffer) out.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) throw ImageError(std::string("JPEG image could not be written: ") + err.message);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const PixelBuffer& pixels, int quality) { return Encode(pixels, quality, false); }
std::vector<uint8_t> EncodeGrayJpeg(const PixelBuffer& pixels, int quality) { return Encode(pixels, quality, true); }

}  // namespace base
