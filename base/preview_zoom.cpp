/*
 * Maps zoom bar positions to scales and back, steps the scale once per wheel notch, and picks a
 * font entry by case-insensitive name.
 */
#include "base/preview_zoom.h"

#include <algorithm>

#include "base/strings.h"

namespace base {

int ScaleFromZoomBar(int Position) { return Position * 2 + 30; }
// Integer division truncates, so an odd scale such as 31 maps to position 0.
int ZoomBarFromScale(int Scale) { return (Scale - 30) / 2; }

int WheelScale(int Scale, bool Up) {
  if (Up) return Scale < 150 ? std::min(150, Scale + 2) : Scale;
  return Scale > 30 ? std::max(30, Scale - 2) : Scale;
}

int ChooseFontIndex(const std::vector<std::string>& Fonts, std::string_view Current) {
  if (Fonts.empty()) return -1;
  for (size_t i = 0; i < Fonts.size(); ++i)
    if (SameText(Fonts[i], Current)) return static_cast<int>(i);
  for (size_t i = 0; i < Fonts.size(); ++i)
    if (SameText(Fonts[i], "tahoma")) return static_cast<int>(i);
  return 0;
}

}  // namespace base
