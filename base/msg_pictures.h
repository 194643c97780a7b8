#pragma once
// The message box's five built-in pictures, drawn in code at any size so that no resource has to
// travel with the control library: 0 an application window, 1 a green question mark, 2 a white
// "i" (information), 3 a red exclamation mark (error), 4 a yellow warning triangle.
#include <cstddef>
#include <cstdint>

namespace base {

inline constexpr int MsgPictureCount = 5;

// Draws picture Index (0..4; others draw nothing) Size x Size into premultiplied 32-bit pixels in
// memory order blue, green, red, alpha, rows top-down Stride bytes apart. Every pixel is written.
void DrawMsgPicture(int Index, int Size, uint8_t* Pixels, std::ptrdiff_t Stride);

}  // namespace base
