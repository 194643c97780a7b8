#pragma once
// The main window's busy picture is drawn on a plain ground; the window shows it in its own
// button-face colour by changing the colour tables of the GIF file.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// The GIF file with every colour-table entry equal to the colour of the first frame's top-left
// pixel replaced by (R, G, B), in the screen's table and in each frame's own table, so every
// frame shows the same ground. Bytes come back unchanged when they are not a readable GIF or the
// top-left pixel is transparent; a table cut short by the end of the data is left as it is.
std::string PaintGifGround(std::string_view Bytes, uint8_t R, uint8_t G, uint8_t B);

}  // namespace app
