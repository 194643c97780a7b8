#include "base/graphics/glow_composite.h"

#include <algorithm>
#include <vector>

namespace base::fx {

void AddGlow(PixelView Dest, const PixelView& Glow, uint8_t Alpha) {
  if (Dest.Empty() || Glow.Empty() || Alpha == 0) return;
  std::vector<int> srcX(static_cast<size_t>(Dest.width));
  for (int x = 0; x < Dest.width; ++x)
    srcX[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * Glow.width / Dest.width);
  for (int y = 0; y < Dest.height; ++y) {
    const Bgra* src = Glow.Pixels(static_cast<int>(static_cast<int64_t>(y) * Glow.height / Dest.height));
    Bgra* dst = Dest.Pixels(y);
    for (int x = 0; x < Dest.width; ++x) {
      const Bgra& s = src[srcX[static_cast<size_t>(x)]];
      auto add = [Alpha](uint8_t d, uint8_t v) {
        return static_cast<uint8_t>(std::min(255, d + (v * Alpha + 127) / 255));
      };
      dst[x].b = add(dst[x].b, s.b);
      dst[x].g = add(dst[x].g, s.g);
      dst[x].r = add(dst[x].r, s.r);
    }
  }
}

}  // namespace base::fx
