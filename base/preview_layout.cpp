/*
 * Lays preview pages out in one row. Each page's size is scaled from its own resolution to the
 * screen, and each following page starts after the previous page's shadow and a gap.
 */
#include "base/preview_layout.h"

#include <algorithm>

namespace base {

namespace {

int Scaled(int pixels, const TPreviewGeometry& g) {
  const long long dpi = std::max(1, g.PageDpi);
  // Computed in 64 bits so large scales don't overflow. With the defaults, 2480 * 100 * 96 / 30000
  // = 793.6, truncated to 793 pixels.
  return static_cast<int>(static_cast<long long>(pixels) * std::max(1, g.Scale) * g.ScreenDpi / (dpi * 100));
}

}  // namespace

std::vector<TRect> PreviewPageRects(const TPreviewGeometry& G, int PageCount) {
  std::vector<TRect> rects;
  const int w = std::max(1, Scaled(G.PageWidth, G)), h = std::max(1, Scaled(G.PageHeight, G));
  int x = G.Gap;
  for (int i = 0; i < PageCount; ++i) {
    rects.push_back({x, G.Gap, x + w, G.Gap + h});
    x += w + G.ShadowOffset + G.Gap;
  }
  return rects;
}

TSize PreviewExtent(const TPreviewGeometry& G, int PageCount) {
  const auto rects = PreviewPageRects(G, PageCount);
  if (rects.empty()) return {0, 0};
  return {rects.back().Right + G.ShadowOffset + G.Gap, rects.back().Bottom + G.ShadowOffset + G.Gap};
}

}  // namespace base
