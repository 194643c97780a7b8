#include "base/msg_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

std::vector<uint8_t> Draw(int index, int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0xCD);
  base::DrawMsgPicture(index, size, px.data(), size * 4);
  return px;
}

TEST(MsgPictures, FivePremultipliedDistinctPicturesWithClearCorners) {
  std::set<std::vector<uint8_t>> seen;
  for (int i = 0; i < base::MsgPictureCount; ++i) {
    std::vector<uint8_t> px = Draw(i, 56);
    for (size_t p = 0; p < px.size(); p += 4) {
      ASSERT_LE(px[p], px[p + 3]) << i;  // colour never exceeds alpha
      ASSERT_LE(px[p + 1], px[p + 3]) << i;
      ASSERT_LE(px[p + 2], px[p + 3]) << i;
    }
    EXPECT_EQ(px[3], 0) << "top-left corner of picture " << i;
    size_t centre = (28 * 56 + 28) * 4;
    EXPECT_EQ(px[centre + 3], 255) << "centre of picture " << i;
    seen.insert(px);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST(MsgPictures, BadgesShowTheirColour) {
  // A point on the face away from the glyph: left of centre. Bytes are blue, green, red.
  auto at = [](int index, int x, int y) {
    std::vector<uint8_t> px = Draw(index, 56);
    const uint8_t* p = &px[(y * 56 + x) * 4];
    return std::vector<uint8_t>(p, p + 4);
  };
  auto question = at(1, 12, 28);
  EXPECT_GT(question[1], question[2]);  // green over red
  auto info = at(2, 12, 28);
  EXPECT_GT(info[0], info[2]);  // blue over red
  auto error = at(3, 12, 28);
  EXPECT_GT(error[2], error[0]);  // red over blue
  auto warning = at(4, 20, 44);
  EXPECT_GT(warning[2], warning[0]);  // yellow: red and green over blue
  EXPECT_GT(warning[1], warning[0]);
}

TEST(MsgPictures, UnknownIndexOrSizeLeavesNothingBehind) {
  std::vector<uint8_t> px = Draw(7, 8);
  for (uint8_t v : px) ASSERT_EQ(v, 0);    // transparent
  base::DrawMsgPicture(1, 0, nullptr, 0);  // nothing to draw into
}

}  // namespace
