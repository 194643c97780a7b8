// The main window's keyboard ring without the window: the move a key makes and the next usable
// stop round the ends.
#include <gtest/gtest.h>

#include <vector>

#include "app/wx_form/key_ring.h"

namespace {

using app::TRingKey;
using app::TRingMove;

TEST(KeyRing, EachKeyMovesOrPressesOnlyWhereItBelongs) {
  const struct {
    TRingKey key;
    bool shift, onPicture;
    TRingMove move;
  } cases[] = {
      {TRingKey::Tab, false, false, TRingMove::Next},
      {TRingKey::Tab, true, false, TRingMove::Previous},
      {TRingKey::Tab, false, true, TRingMove::Next},
      {TRingKey::Right, false, true, TRingMove::Next},
      {TRingKey::Down, false, true, TRingMove::Next},
      {TRingKey::Left, false, true, TRingMove::Previous},
      {TRingKey::Up, false, true, TRingMove::Previous},
      {TRingKey::Enter, false, true, TRingMove::Press},
      {TRingKey::Space, false, true, TRingMove::Press},
      {TRingKey::Other, false, true, TRingMove::None},
      // A control of the page keeps its arrows, Enter and Space.
      {TRingKey::Down, false, false, TRingMove::None},
      {TRingKey::Left, false, false, TRingMove::None},
      {TRingKey::Enter, false, false, TRingMove::None},
      {TRingKey::Space, false, false, TRingMove::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::RingMoveOf(c.key, c.shift, c.onPicture), c.move)
        << static_cast<int>(c.key) << " " << c.shift << " " << c.onPicture;
}

TEST(KeyRing, TheNextStopPassesUnusableOnesAndGoesRoundTheEnds) {
  const std::vector<bool> usable{true, false, true, true, false};
  auto ok = [&](int i) { return usable.at(static_cast<size_t>(i)); };
  EXPECT_EQ(app::NextRingStop(-1, 5, true, ok), 0);
  EXPECT_EQ(app::NextRingStop(-1, 5, false, ok), 3);
  EXPECT_EQ(app::NextRingStop(0, 5, true, ok), 2);
  EXPECT_EQ(app::NextRingStop(3, 5, true, ok), 0);   // round the end
  EXPECT_EQ(app::NextRingStop(0, 5, false, ok), 3);  // round the start
  EXPECT_EQ(app::NextRingStop(2, 5, false, ok), 0);
  // The only usable stop stays; none usable, or no stops, is -1; a stale index starts afresh.
  EXPECT_EQ(app::NextRingStop(2, 3, true, [](int i) { return i == 2; }), 2);
  EXPECT_EQ(app::NextRingStop(1, 5, true, [](int) { return false; }), -1);
  EXPECT_EQ(app::NextRingStop(-1, 0, true, ok), -1);
  EXPECT_EQ(app::NextRingStop(9, 5, true, ok), 0);
}

}  // namespace
