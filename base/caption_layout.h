#pragma once
// Window-free geometry of the suite's label captions: the box a rotated caption needs, and the
// shortening of a caption that must end in "..." (word by word when wrapped, else by characters).
#include <functional>
#include <string>
#include <string_view>

namespace base {

// The box of a caption of TextWidth x TextHeight rotated by Angle degrees counter-clockwise:
// A + B wide, C + D high, with the text origin at (OriginX, OriginY) inside it.
struct TCaptionBox {
  int A = 0, B = 0, C = 0, D = 0;
  int OriginX = 0, OriginY = 0;
  int Width() const { return A + B; }
  int Height() const { return C + D; }
};

// Angles outside 0..359 are taken modulo 360.
TCaptionBox RotatedCaptionBox(int Angle, int TextWidth, int TextHeight);

// Shortens Text word by word (at its last blank or tab; a text without one loses its last
// character) until Text + "..." measures no higher than ClientHeight or FontHeight. MeasureHeight
// gives the height of a candidate in the drawing rectangle (a shorter text is never higher).
// Returns what to draw: the text itself when it fits at once, else the shortened text with "...",
// or empty when nothing is left. A few measures whatever the text's length.
std::string ShortenWordsToFit(std::string_view Text, const std::function<int(const std::string&)>& MeasureHeight,
                              int ClientHeight, int FontHeight);

// Shortens a one-line Text by characters (never inside a UTF-8 sequence; blanks before the cut
// dropped) until Text + "..." measures no wider than Room. MeasureWidth gives the width of a
// candidate (a shorter text is never wider). Returns the text itself when it fits at once, else
// the shortened text with "...", or empty when not even "..." fits. A few measures whatever the
// text's length.
std::string ShortenToWidth(std::string_view Text, const std::function<int(const std::string&)>& MeasureWidth, int Room);

}  // namespace base
