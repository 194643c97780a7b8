/*
 * Checks two small helpers: SetAlphaRect, which sets the alpha of a rectangle of pixels clipped to
 * the picture, and TimeFormatFromLocale, which turns a Windows time pattern into the suite's own
 * letters.
 */
#include <gtest/gtest.h>

#include "app/program/alpha_rect.h"
#include "app/common/locale_format.h"

namespace app {
namespace {

// Counts pixels whose alpha is exactly 255; the checks on untouched pixels rely on a new
// PixelBuffer reading 0 there.
int OpaqueCount(const base::PixelBuffer& p) {
  int n = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) n += p.At(x, y).a == 255;
  return n;
}

TEST(SetAlphaRect, EdgesIncludedAndClippedToThePicture) {
  base::PixelBuffer p(8, 6);
  SetAlphaRect(p.View(), Rect(1, 2, 3, 4), 255);
  // Rect is left, top, right, bottom with both edges inside: x 1..3 and y 2..4 give 3 * 3 = 9
  // pixels.
  EXPECT_EQ(OpaqueCount(p), 3 * 3);
  EXPECT_EQ(p.At(1, 2).a, 255);
  EXPECT_EQ(p.At(3, 4).a, 255);
  EXPECT_EQ(p.At(4, 4).a, 0);

  base::PixelBuffer q(8, 6);
  SetAlphaRect(q.View(), Rect(-5, -5, 100, 100), 255);
  EXPECT_EQ(OpaqueCount(q), 8 * 6);

  base::PixelBuffer r(8, 6);
  SetAlphaRect(r.View(), Rect(1, 4, 3, 2), 255);  // bottom above top
  EXPECT_EQ(OpaqueCount(r), 0);
  // An empty view must leave nothing to do rather than fault.
  SetAlphaRect(base::PixelView{}, Rect(0, 0, 3, 3), 255);
}

TEST(LocaleFormat, WindowsTimeFormatsInTheSuitesLetters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"h:mm:ss tt", "h:nn:ss AM/PM"},
               {"HH:mm:ss", "hh:nn:ss"},
               {"H.mm' Uhr'", "h.nn\" Uhr\""},
               {"h:mm t", "h:nn A/P"},
               {"", ""}};
  // Quoted literals switch from single to double quotes, mm becomes nn, HH becomes hh, and tt and
  // t become AM/PM and A/P; an empty pattern stays empty.
  for (const auto& c : cases) EXPECT_EQ(TimeFormatFromLocale(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace app
