// The busy picture's ground takes the window's colour in every frame, the dots keep theirs, and
// data that is not a whole GIF neither crashes nor changes.
#include "app/common/busy_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/graphics/gif_codec.h"
#include "tests/support/test_paths.h"

namespace {

// Decodes the bytes and composes every frame into a whole screen, so the checks compare the
// picture as it is shown rather than raw frame patches.
std::vector<base::PixelBuffer> Screens(const std::string& Gif) {
  return base::ComposeGifFrames(base::DecodeGif(reinterpret_cast<const uint8_t*>(Gif.data()), Gif.size()));
}

TEST(BusyPicture, TheGroundOfEveryFrameTakesTheNewColourAndTheDotsKeepTheirs) {
  const std::string gif = testsupport::ReadFileBytes(testsupport::SourcePath("app/art/busy.gif"));
  // base::Bgra lists blue first, so the colour passed here as 240, 241, 242 is expected back as
  // {242, 241, 240}.
  const std::string painted = app::PaintGifGround(gif, 240, 241, 242);
  // Painting changes colour values in place, so the data keeps its length.
  ASSERT_EQ(painted.size(), gif.size());
  const auto before = Screens(gif);
  const auto after = Screens(painted);
  ASSERT_EQ(before.size(), 8u);
  ASSERT_EQ(after.size(), before.size());
  const base::Bgra white{255, 255, 255, 255}, ground{242, 241, 240, 255};
  for (size_t f = 0; f < before.size(); ++f) {
    EXPECT_EQ(after[f].At(0, 0), ground) << f;
    int dots = 0;
    // Every pixel that was white in the original frame is ground and must take the new colour; any
    // other pixel is a dot and must stay as it was.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const base::Bgra was = before[f].At(x, y), now = after[f].At(x, y);
        if (was == white)
          EXPECT_EQ(now, ground) << f << " " << x << "," << y;
        else
          EXPECT_EQ(now, was) << f << " " << x << "," << y;
        dots += !(was == white);
      }
    // More than 40 dots per frame shows the loop really compared the dots as well as the ground.
    EXPECT_GT(dots, 40) << f;
  }
}

TEST(BusyPicture, DataThatIsNotAWholeGifComesBackUnchanged) {
  const std::string gif = testsupport::ReadFileBytes(testsupport::SourcePath("app/art/busy.gif"));
  // Each input must come back byte for byte: empty data, a bare header, plain text, and the real
  // file cut at 13 bytes, at 40 bytes and at half its size.
  for (std::string bad : {std::string(), std::string("GIF89a"), std::string("not a picture at all"), gif.substr(0, 13),
                          gif.substr(0, 40), gif.substr(0, gif.size() / 2)})
    EXPECT_EQ(app::PaintGifGround(bad, 1, 2, 3), bad) << bad.size();
}

}  // namespace
