#pragma once
// The print preview's zoom (the zoom bar and the mouse wheel) and its choice of printer font.
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The zoom bar's positions 0 to 60 are the scales 30 to 150 percent, in steps of 2.
int ScaleFromZoomBar(int Position);
int ZoomBarFromScale(int Scale);
// One wheel notch: down lowers the scale by 2 while it is above 30, up raises it by 2 while it is
// below 150, never past those bounds.
int WheelScale(int Scale, bool Up);

// The entry of Fonts to select for the renderer's font Current: the same name ignoring case, else
// "Tahoma" ignoring case when listed, else the first; -1 for an empty list.
int ChooseFontIndex(const std::vector<std::string>& Fonts, std::string_view Current);

}  // namespace base
