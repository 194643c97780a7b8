#pragma once
// Where the preview puts its pages: one row, left to right, at a fixed scale, each page with its
// shadow and a gap around it.
#include <vector>

#include "base/graphics/types.h"

namespace base {

struct TPreviewGeometry {
  int PageWidth = 2480;  // page size in pixels of its own resolution
  int PageHeight = 3507;
  int PageDpi = 300;
  int ScreenDpi = 96;
  int Scale = 100;  // percent; 100 shows the page at its real size on the screen
  int Gap = 12;     // space before, between and after the pages
  int ShadowOffset = 6;
};

// Rectangles of PageCount pages in content coordinates (before scrolling).
std::vector<TRect> PreviewPageRects(const TPreviewGeometry& G, int PageCount);
// Size of all the content: the last page's right edge and the tallest extent, with the gaps.
TSize PreviewExtent(const TPreviewGeometry& G, int PageCount);

}  // namespace base
