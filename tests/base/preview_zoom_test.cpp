/*
 * Tests the print-preview zoom helpers. Bar positions 0 to 60 map to scales 30 to 150 and back
 * without loss. WheelScale steps a scale and clamps it at 30 and 150. ChooseFontIndex picks a font
 * from a list.
 */
#include "base/preview_zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewZoom, BarAndWheelStayWithin30And150) {
  EXPECT_EQ(base::ScaleFromZoomBar(0), 30);
  // The expected values fit 30 + 2 × position: 12 gives 54, 60 gives 150.
  EXPECT_EQ(base::ScaleFromZoomBar(12), 54);
  EXPECT_EQ(base::ScaleFromZoomBar(60), 150);
  for (int pos = 0; pos <= 60; ++pos) EXPECT_EQ(base::ZoomBarFromScale(base::ScaleFromZoomBar(pos)), pos);

  int scale = 54;
  for (int i = 0; i < 100; ++i) scale = base::WheelScale(scale, false);
  EXPECT_EQ(scale, 30);
  for (int i = 0; i < 100; ++i) scale = base::WheelScale(scale, true);
  EXPECT_EQ(scale, 150);
  EXPECT_EQ(base::WheelScale(31, false), 30) << "an odd scale stops at the bound, not past it";
  EXPECT_EQ(base::WheelScale(149, true), 150);
  // A scale already above 150 is left as it is, not pulled down.
  EXPECT_EQ(base::WheelScale(200, true), 200);
}

TEST(PreviewZoom, FontChoice) {
  struct Case {
    std::vector<std::string> fonts;
    const char* current;
    int index;
  } cases[] = {
      {{}, "Tahoma", -1},
      {{"Arial", "Courier New", "TAHOMA"}, "courier new", 1},
      {{"Arial", "Courier New", "TAHOMA"}, "Verdana", 2},
      {{"Arial", "Courier New"}, "Verdana", 0},
  };
  // The expected indexes fit a case-insensitive match, then an entry matching "Tahoma", then 0,
  // and -1 for an empty list.
  for (const Case& c : cases) EXPECT_EQ(base::ChooseFontIndex(c.fonts, c.current), c.index) << c.current;
}

}  // namespace
