#pragma once
// Real mouse and keyboard input for the Windows tests: the X server's own pointer moves and clicks
// and its own keys (xdotool on the test bed's display), so the system sends a control every
// notification of a click in the order it chooses, not the order a test would.
#include <windows.h>

#include "win/application.h"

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

// Real keys into one window of the test program, each press waited for until the program has
// handled it (the key releases it brings, the last messages of a press, have come through the
// application's message loop, whose OnMessage counts them while the object lives, after the hook
// the program had there).
class TRealKeyboard {
public:
  TRealKeyboard();
  ~TRealKeyboard();
  TRealKeyboard(const TRealKeyboard&) = delete;
  TRealKeyboard& operator=(const TRealKeyboard&) = delete;

  // Brings Window to the front with the pointer over its top edge (without a window manager the X
  // server gives the keys to the window under the pointer) and the focus in Focus (Window when
  // null, or a window inside it); false when that did not come about within a few seconds.
  bool FocusIn(HWND Window, HWND Focus = nullptr);
  // Presses Keys and handles messages until Releases more key releases came.
  bool Press(const char* Keys, int Releases = 1);
  // The key releases handled so far (for input sent from inside a modal loop).
  int Released() const { return FReleased; }

private:
  TMessageEvent FPrevious;
  int FReleased = 0;
};

}  // namespace testsupport
