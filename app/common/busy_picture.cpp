#include "app/common/busy_picture.h"

#include <exception>

#include "base/graphics/gif_codec.h"

namespace app {

namespace {

struct TRgb {
  uint8_t r, g, b;
};

// Replaces Old by New in the colour table of Entries entries at Pos; false when it does not fit.
bool PatchTable(std::string& Gif, size_t Pos, size_t Entries, TRgb Old, TRgb New) {
  if (Pos > Gif.size() || Entries * 3 > Gif.size() - Pos) return false;
  for (size_t i = 0; i < Entries; ++i) {
    char* p = Gif.data() + Pos + i * 3;
    if (static_cast<uint8_t>(p[0]) == Old.r && static_cast<uint8_t>(p[1]) == Old.g &&
        static_cast<uint8_t>(p[2]) == Old.b) {
      p[0] = static_cast<char>(New.r);
      p[1] = static_cast<char>(New.g);
      p[2] = static_cast<char>(New.b);
    }
  }
  return true;
}

// Steps over data sub-blocks (a size byte, that many bytes, until a zero size); npos when cut short.
size_t SkipSubBlocks(const std::string& Gif, size_t Pos) {
  while (Pos < Gif.size()) {
    size_t n = static_cast<uint8_t>(Gif[Pos]);
    ++Pos;
    if (n == 0) return Pos;
    Pos += n;
  }
  return std::string::npos;
}

size_t TableEntries(uint8_t Packed) { return size_t{1} << ((Packed & 7) + 1); }

}  // namespace

std::string PaintGifGround(std::string_view Bytes, uint8_t R, uint8_t G, uint8_t B) {
  std::string gif(Bytes);
  TRgb old{};
  try {
    const auto* data = reinterpret_cast<const uint8_t*>(gif.data());
    base::GifImage image = base::DecodeGif(data, gif.size());
    base::GifPlayer player(image);
    const base::Bgra corner = player.Show(0).At(0, 0);
    if (corner.a == 0) return gif;
    old = {corner.r, corner.g, corner.b};
  } catch (const std::exception&) {
    return gif;
  }
  const TRgb ground{R, G, B};
  // Header (6), logical screen (7), then the screen's table when its flag is set.
  size_t pos = 13;
  const auto packed = static_cast<uint8_t>(gif[10]);
  if (packed & 0x80) {
    if (!PatchTable(gif, pos, TableEntries(packed), old, ground)) return gif;
    pos += TableEntries(packed) * 3;
  }
  while (pos < gif.size()) {
    const auto kind = static_cast<uint8_t>(gif[pos]);
    if (kind == 0x21) {  // extension: label, then sub-blocks
      pos = SkipSubBlocks(gif, pos + 2);
    } else if (kind == 0x2C) {  // image: descriptor, own table, code size, sub-blocks
      if (pos + 10 > gif.size()) break;
      const auto frame = static_cast<uint8_t>(gif[pos + 9]);
      pos += 10;
      if (frame & 0x80) {
        if (!PatchTable(gif, pos, TableEntries(frame), old, ground)) break;
        pos += TableEntries(frame) * 3;
      }
      pos = SkipSubBlocks(gif, pos + 1);
    } else {
      break;  // the trailer, or something we do not know how to step over
    }
    if (pos == std::string::npos) break;
  }
  return gif;
}

}  // namespace app
