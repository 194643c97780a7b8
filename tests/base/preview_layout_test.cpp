#include "base/preview_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewLayout, PagesLieInOneRowAtTheScale) {
  base::TPreviewGeometry g;  // a 300 dpi A4 page on a 96 dpi screen
  g.Scale = 100;
  auto rects = base::PreviewPageRects(g, 3);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].Width(), 2480 * 96 / 300);
  EXPECT_EQ(rects[0].Height(), 3507 * 96 / 300);
  for (size_t i = 1; i < rects.size(); ++i) {
    EXPECT_EQ(rects[i].Top, rects[0].Top);
    EXPECT_EQ(rects[i].Left, rects[i - 1].Right + g.ShadowOffset + g.Gap) << "shadow and gap apart";
  }
  const TSize extent = base::PreviewExtent(g, 3);
  EXPECT_EQ(extent.cx, rects[2].Right + g.ShadowOffset + g.Gap);
  EXPECT_EQ(extent.cy, rects[0].Bottom + g.ShadowOffset + g.Gap);

  g.Scale = 50;
  EXPECT_EQ(base::PreviewPageRects(g, 1)[0].Width(), 2480 * 96 / 600);
  EXPECT_TRUE(base::PreviewPageRects(g, 0).empty());
  EXPECT_EQ(base::PreviewExtent(g, 0), (TSize{0, 0}));
  g.Scale = 0;
  g.PageDpi = 0;  // nonsense settings still give a visible page, never a division by zero
  EXPECT_GT(base::PreviewPageRects(g, 1)[0].Width(), 0);
}

}  // namespace
