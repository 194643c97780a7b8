/*
 * Decodes a GIF held in memory through giflib and replays its frames onto a screen of the image's
 * full size. DecodeGif feeds giflib from a Source cursor through Read, caps the frame count and
 * the total pixels, and stores each frame's indices, palette and the graphics-control values read
 * just before it. GifPlayer keeps the screen and the index of the frame last drawn. Show steps
 * forward by disposing the shown frame and drawing the next, and replays from frame 0 when asked
 * for an earlier one.
 */
#include "base/graphics/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace base {
namespace {

constexpr size_t kMaxFrames = 4096;

struct Source {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// giflib's read callback. It hands out at most what is left of the buffer, so a read past the end
// comes back short and giflib reports it; a negative count reads nothing. Example: size 10, pos 8,
// n 5 gives 2 bytes.
int Read(GifFileType* gif, GifByteType* out, int n) {
  auto* s = static_cast<Source*>(gif->UserData);
  const size_t take = std::min(static_cast<size_t>(n < 0 ? 0 : n), s->size - s->pos);
  std::memcpy(out, s->data + s->pos, take);
  s->pos += take;
  return static_cast<int>(take);
}

// Deleter for the giflib handle, so it is closed on every exit, including the throws from Fail;
// the close error is dropped.
struct Closer {
  void operator()(GifFileType* g) const {
    int err = 0;
    DGifCloseFile(g, &err);
  }
};

// giflib's text for the code is appended when it has one.
[[noreturn]] void Fail(const char* what, int code) {
  const char* text = GifErrorString(code);
  throw ImageError(std::string("bad GIF image: ") + what + (text ? std::string(" (") + text + ")" : ""));
}

// giflib entries become opaque Bgra; a missing map gives an empty palette.
std::vector<Bgra> Colors(const ColorMapObject* map) {
  std::vector<Bgra> out;
  if (!map || !map->Colors) return out;
  for (int i = 0; i < map->ColorCount; ++i)
    out.push_back({map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 255});
  return out;
}

}  // namespace

// Accepts only the six-byte signatures GIF87a and GIF89a.
bool LooksLikeGif(const uint8_t* data, size_t size) {
  return size >= 6 && std::memcmp(data, "GIF8", 4) == 0 && (data[4] == '7' || data[4] == '9') && data[5] == 'a';
}

GifImage DecodeGif(const uint8_t* data, size_t size, const DecodeLimits& limits) {
  if (!LooksLikeGif(data, size)) throw ImageError("not a GIF image");
  Source src{data, size, 0};
  int err = 0;
  std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&src, Read, &err));
  if (!gif) Fail("cannot open", err);
  GifImage out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  CheckImageSize(out.width, out.height, limits, "GIF");
  out.backgroundIndex = gif->SBackGroundColor;
  out.palette = Colors(gif->SColorMap);

  // Graphics-control values from the latest extension apply to the next image only and are reset
  // after it.
  GraphicsControlBlock pending{};
  pending.TransparentColor = NO_TRANSPARENT_COLOR;
  int64_t totalPixels = 0;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) Fail("broken record", gif->Error);
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) Fail("broken extension", gif->Error);
      bool netscape = false;
      bool first = true;
      while (ext) {
        // Only the first sub-block of a graphics-control extension is read, and only when it holds
        // at least 4 bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && first && ext[0] >= 4) DGifExtensionToGCB(ext[0], ext + 1, &pending);
        if (code == APPLICATION_EXT_FUNC_CODE && first && ext[0] >= 11 && std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0)
          netscape = true;
        else if (netscape && !first && ext[0] >= 3 && ext[1] == 1)
          out.loopCount = ext[2] | (ext[3] << 8);
        first = false;
        if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) Fail("broken extension", gif->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail("broken frame", gif->Error);
    // Checked before the push, so at most kMaxFrames frames are kept.
    if (out.frames.size() >= kMaxFrames) throw ImageError("GIF image has too many frames");
    const GifImageDesc& d = gif->Image;
    CheckImageSize(d.Width, d.Height, limits, "GIF frame");
    // Summed in 64 bits over all frames, so many large frames cannot overflow before the
    // comparison.
    totalPixels += static_cast<int64_t>(d.Width) * d.Height;
    if (totalPixels > limits.maxPixels) throw ImageTooLarge("GIF image is too large");
    GifFrame f;
    f.left = d.Left;
    f.top = d.Top;
    f.width = d.Width;
    f.height = d.Height;
    f.palette = d.ColorMap ? Colors(d.ColorMap) : out.palette;
    f.transparentIndex = pending.TransparentColor;
    // GIF delays are in hundredths of a second.
    f.delayMs = pending.DelayTime * 10;
    f.disposal = pending.DisposalMode;
    f.indices.assign(static_cast<size_t>(f.width) * f.height, 0);
    std::vector<int> rows(f.height);
    // Passes start at rows 0, 4, 2, 1 with steps 8, 8, 4, 2; rows[i] is the picture row of the
    // i-th line in the file. Height 5 gives 0, 4, 2, 1, 3.
    if (d.Interlace) {  // the four passes, in file order
      int n = 0;
      for (int start : {0, 4, 2, 1})
        for (int y = start; y < f.height; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2) rows[n++] = y;
    } else {
      for (int y = 0; y < f.height; ++y) rows[y] = y;
    }
    for (int i = 0; i < f.height; ++i)
      if (DGifGetLine(gif.get(), f.indices.data() + static_cast<size_t>(rows[i]) * f.width, f.width) == GIF_ERROR)
        Fail("frame data ends early", gif->Error);
    out.frames.push_back(std::move(f));
    pending = GraphicsControlBlock{};
    pending.TransparentColor = NO_TRANSPARENT_COLOR;
  }
  if (out.frames.empty()) throw ImageError("GIF image has no frames");
  return out;
}

GifPlayer::GifPlayer(const GifImage& gif, PixelBuffer Memory) : gif_(gif), screen_(std::move(Memory)) {
  // Cleared by the first frame's drawing (see Draw): a frame that covers the screen writes every
  // pixel, and clearing the screen first would touch it twice.
  screen_.SetAlpha(AlphaMode::Straight);
  screen_.SetSizeForOverwrite(gif.width, gif.height);
}

void GifPlayer::Draw(const GifFrame& f) {
  // The frame's part on the screen, half-open, in screen coordinates.
  const int x0 = std::max(0, f.left), y0 = std::max(0, f.top);
  const int x1 = std::min(gif_.width, f.left + f.width), y1 = std::min(gif_.height, f.top + f.height);
  // A frame wholly off the screen (its left or top past the screen's edge) covers nothing.
  const bool covers = x1 > x0 && y1 > y0;
  // On a screen not yet cleared, a frame that covers all of it (and keeps nothing to put back)
  // draws its transparent pixels as clear ones; any other first frame clears the screen first.
  const bool fill = uncleared_ && covers && x0 == 0 && y0 == 0 && x1 == gif_.width && y1 == gif_.height &&
                    f.disposal != DISPOSE_PREVIOUS;
  if (uncleared_ && !fill) screen_.Fill(Bgra{});
  uncleared_ = false;
  if (f.disposal == DISPOSE_PREVIOUS) {
    // Only the frame's own area changes, so only that area is kept to be put back: a small frame
    // on a large screen costs what it covers, not the whole screen.
    savedLeft_ = x0;
    savedTop_ = y0;
    // An empty buffer when nothing is covered, so Dispose puts nothing back.
    saved_ = covers ? PixelBuffer(x1 - x0, y1 - y0) : PixelBuffer();
    for (int y = y0; covers && y < y1; ++y) std::copy(screen_.Row(y) + x0, screen_.Row(y) + x1, saved_.Row(y - y0));
  }
  if (!covers) return;
  // Each index's colour looked up once: an index beyond the palette is opaque black.
  std::array<Bgra, 256> colors;
  colors.fill(Bgra{0, 0, 0, 255});
  // Palette entries past 256 are ignored; a shorter palette leaves the rest black.
  std::copy_n(f.palette.begin(), std::min<size_t>(f.palette.size(), colors.size()), colors.begin());
  const bool transparent = f.transparentIndex >= 0 && f.transparentIndex < 256;
  // With the transparent index made clear, a filling frame can take the plain copy loop.
  if (transparent && fill) colors[static_cast<size_t>(f.transparentIndex)] = Bgra{};
  for (int sy = y0; sy < y1; ++sy) {
    // sy and x0 are screen coordinates, so the frame's own top and left are subtracted.
    const uint8_t* index = f.indices.data() + static_cast<size_t>(sy - f.top) * f.width + (x0 - f.left);
    Bgra* out = screen_.Row(sy) + x0;
    const int count = x1 - x0;
    if (!transparent || fill) {
      for (int x = 0; x < count; ++x) out[x] = colors[index[x]];
    } else {
      const uint8_t clear = static_cast<uint8_t>(f.transparentIndex);
      for (int x = 0; x < count; ++x)
        if (index[x] != clear) out[x] = colors[index[x]];
    }
  }
}

void GifPlayer::Dispose(const GifFrame& f) {
  // Clears the frame's clipped area to transparent zero, not to the background colour.
  if (f.disposal == DISPOSE_BACKGROUND) {
    for (int y = std::max(0, f.top); y < std::min(gif_.height, f.top + f.height); ++y)
      for (int x = std::max(0, f.left); x < std::min(gif_.width, f.left + f.width); ++x) screen_.At(x, y) = Bgra{};
  } else if (f.disposal == DISPOSE_PREVIOUS) {
    // Puts back the area Draw saved before the frame was drawn.
    for (int y = 0; y < saved_.Height(); ++y)
      std::copy(saved_.Row(y), saved_.Row(y) + saved_.Width(), screen_.Row(savedTop_ + y) + savedLeft_);
  }
}

const PixelBuffer& GifPlayer::Show(int index) {
  const int last = static_cast<int>(gif_.frames.size()) - 1;
  // Out-of-range requests are clamped: with 3 frames, 7 shows frame 2 and -1 shows frame 0.
  index = std::clamp(index, 0, std::max(last, 0));
  if (last < 0) {
    if (uncleared_) screen_.Fill(Bgra{});
    uncleared_ = false;
    return screen_;
  }
  // Disposal cannot be undone, so going back redraws from a cleared screen.
  if (index < current_) {  // replay from the start
    uncleared_ = true;
    current_ = -1;
  }
  // Moving forward costs only the frames between the shown one and the asked one.
  while (current_ < index) {
    if (current_ >= 0) Dispose(gif_.frames[current_]);
    ++current_;
    Draw(gif_.frames[current_]);
  }
  return screen_;
}

// push_back copies the screen after each frame, since Show returns the player's one buffer.
std::vector<PixelBuffer> ComposeGifFrames(const GifImage& gif) {
  std::vector<PixelBuffer> shown;
  GifPlayer player(gif);
  for (int i = 0; i < static_cast<int>(gif.frames.size()); ++i) shown.push_back(player.Show(i));
  return shown;
}

}  // namespace base
