#pragma once
// GIF pictures through giflib: the logical screen, every frame with its own rectangle, palette,
// transparent index, delay and disposal, and a composer that plays the frames onto the screen.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/graphics/image_error.h"
#include "base/graphics/pixel_buffer.h"

namespace base {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<Bgra> palette;     // the frame's own colours, else the screen's (alpha 255)
  std::vector<uint8_t> indices;  // width x height, rows in display order (interlacing undone)
  int transparentIndex = -1;
  int delayMs = 0;   // from the graphic control block (hundredths x 10)
  int disposal = 0;  // 0 unspecified, 1 keep, 2 restore background, 3 restore previous
};

struct GifImage {
  int width = 0, height = 0;  // the logical screen
  int backgroundIndex = 0;
  std::vector<Bgra> palette;  // the screen's colours
  int loopCount = -1;         // from the looping extension; -1 when there is none, 0 for ever
  std::vector<GifFrame> frames;
};

// Throws ImageError for broken data, a GIF without frames, or sizes beyond the limits (the
// screen, each frame, and all frames together).
GifImage DecodeGif(const uint8_t* data, size_t size, const DecodeLimits& limits = {});
inline GifImage DecodeGif(const std::vector<uint8_t>& bytes, const DecodeLimits& limits = {}) {
  return DecodeGif(bytes.data(), bytes.size(), limits);
}

// Plays the frames onto a transparent screen, one at a time, honouring each frame's disposal
// before the next. Stepping forward costs the area of one frame (a frame that restores the previous
// screen keeps only its own area); stepping back replays from the first. Only the current screen
// is kept, so a file of many frames never needs a screen per frame.
class GifPlayer {
public:
  // The screen is made in Memory's memory when that is large enough (as DecodePng does).
  explicit GifPlayer(const GifImage& gif, PixelBuffer Memory = {});
  // The screen (straight alpha) as shown after frame `index` (clamped to the frames).
  const PixelBuffer& Show(int index);
  int Current() const { return current_; }
  // Hands the current screen on (no copy); the player is spent.
  PixelBuffer TakeScreen() { return std::move(screen_); }

private:
  void Draw(const GifFrame& f);
  void Dispose(const GifFrame& f);

  const GifImage& gif_;
  PixelBuffer screen_;
  PixelBuffer saved_;  // the area under a frame that restores the previous screen, before it
  int savedLeft_ = 0, savedTop_ = 0;
  int current_ = -1;
  bool uncleared_ = true;  // the screen's memory holds nothing yet (the first frame clears it)
};

// Every screen in order (for short animations; a player keeps only one).
std::vector<PixelBuffer> ComposeGifFrames(const GifImage& gif);

bool LooksLikeGif(const uint8_t* data, size_t size);

}  // namespace base
