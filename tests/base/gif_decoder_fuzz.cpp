// Fuzz entry: any bytes either decode inside the limits the program decodes with or raise
// ImageError; the frames lie inside the limits together, and playing them through (every disposal)
// keeps the screen's size and costs what the frames cover.
#include <cstddef>
#include <cstdint>

#include "base/graphics/gif_codec.h"
#include "tests/base/image_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The product's own limits (32768 px a side, 64 Mpx): a slow path inside them is a finding.
  const base::DecodeLimits limits;
  testsupport::TFuzzWorkBound work(size, 1000, 1);
  // A code of the compressed data makes at most 4096 pixels (about 3000 a byte), and the frames
  // together are limited to the limit's pixels: decoding them, playing them once, and the screen
  // cleared for a replay.
  imagefuzz::AllowPixels(work, static_cast<int64_t>(size) * 3000, limits, 3);
  try {
    const base::GifImage gif = base::DecodeGif(data, size, limits);
    int64_t area = 0;
    for (const base::GifFrame& f : gif.frames) {
      testsupport::FuzzCheck(f.indices.size() == static_cast<size_t>(f.width) * f.height, "GIF: frame indices");
      area += static_cast<int64_t>(f.width) * f.height;
    }
    testsupport::FuzzCheck(area <= limits.maxPixels, "GIF: frames beyond the limit together");
    base::GifPlayer player(gif);
    const int last = static_cast<int>(gif.frames.size()) - 1;
    for (int i : {last, 0}) {
      const base::PixelBuffer& screen = player.Show(i);
      testsupport::FuzzCheck(screen.Width() == gif.width && screen.Height() == gif.height, "GIF: screen size");
    }
  } catch (const base::ImageError&) {
  }
  return 0;
}
