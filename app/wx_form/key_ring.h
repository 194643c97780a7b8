#pragma once
// The main window's keyboard order: its picture buttons (which take no focus of their own) and the
// shown page's own controls are stops of one ring. Which stop a key moves to, and which key
// presses the picture button that has the keyboard.
#include <functional>

namespace app {

enum class TRingKey { Tab, Left, Right, Up, Down, Enter, Space, Other };
enum class TRingMove { None, Next, Previous, Press };

// Tab moves forward (with Shift backward) from any stop. The arrows move only from a picture
// button: a control of the page keeps its own arrows. Enter and Space press a picture button.
TRingMove RingMoveOf(TRingKey Key, bool Shift, bool OnPictureButton);

// The stop after (Forward) or before Current among Count stops, passing those Usable refuses and
// going round the end; from Current -1 the first (or, backward, the last) usable one. -1 when no
// stop is usable.
int NextRingStop(int Current, int Count, bool Forward, const std::function<bool(int)>& Usable);

}  // namespace app
