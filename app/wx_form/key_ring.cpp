/*
 * Maps keys onto moves around the window's keyboard ring, and finds the next usable stop.
 * RingMoveOf decides whether a key moves and which way. NextRingStop turns a forward or backward
 * move into a stop index, going round the end of the ring.
 */
#include "app/wx_form/key_ring.h"

namespace app {

TRingMove RingMoveOf(TRingKey Key, bool Shift, bool OnPictureButton) {
  switch (Key) {
    case TRingKey::Tab: return Shift ? TRingMove::Previous : TRingMove::Next;
    case TRingKey::Left:
    case TRingKey::Up: return OnPictureButton ? TRingMove::Previous : TRingMove::None;
    case TRingKey::Right:
    case TRingKey::Down: return OnPictureButton ? TRingMove::Next : TRingMove::None;
    case TRingKey::Enter:
    case TRingKey::Space: return OnPictureButton ? TRingMove::Press : TRingMove::None;
    case TRingKey::Other: break;
  }
  return TRingMove::None;
}

int NextRingStop(int Current, int Count, bool Forward, const std::function<bool(int)>& Usable) {
  if (Count <= 0) return -1;
  // An out-of-range Current counts as -1. For example, with Count 3 and Current 7, a forward
  // search tries 0, 1 and 2.
  if (Current < -1 || Current >= Count) Current = -1;
  int at = Current;
  // There are at most Count tries, so every stop, Current itself last, is tested once, and a ring
  // with no usable stop ends at -1 instead of looping.
  for (int step = 0; step < Count; ++step) {
    if (Forward)
      at = at + 1 >= Count ? 0 : at + 1;
    else
      at = at <= 0 ? Count - 1 : at - 1;
    if (Usable(at)) return at;
  }
  return -1;
}

}  // namespace app
