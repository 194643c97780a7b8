#pragma once
// Real mouse and keyboard input for the Windows tests: the X server's own pointer moves and clicks
// and its own keys (xdotool on the test bed's display), so the system sends a control every
// notification of a click in the order it chooses, not the order a test would.
#include <windows.h>

namespace testsupport {

// Each returns once the X server has the input (the next input cannot overtake it); the program
// handles it in its own time, so the caller waits for its effect.

// Moves the pointer to the screen point (X, Y) and clicks a button there (1 left, 3 right).
// False when the tool could not be run.
bool RealClickAt(int X, int Y, int Button = 1);

// Drops the combo box's list (when it is closed), brings row Row into view and clicks it with
// the real pointer. False when the row has no place on screen or the tool could not be run. The
// caller waits for the list to close.
bool RealClickListRow(HWND Combo, int Row);

// Presses and releases keys as the keyboard does, into the window with the keyboard focus
// (xdotool key names: "Escape", "alt+F4", "Down Return").
bool RealKeys(const char* Keys);

}  // namespace testsupport
