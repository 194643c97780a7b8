#pragma once
// Real mouse input for the Windows tests: the X server's own pointer moves and clicks (xdotool on
// the test bed's display), so the system sends a control every notification of a click in the
// order it chooses, not the order a test would.
#include <windows.h>

namespace testsupport {

// Moves the pointer to the screen point (X, Y) and clicks the left button there. Returns at once;
// false when the tool could not be started.
bool RealClickAt(int X, int Y);

}  // namespace testsupport
