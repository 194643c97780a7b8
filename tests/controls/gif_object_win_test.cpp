// The GIF frame player: taking over an image's GIF, stepping frames on timer ticks (never inside a
// nested wait), stopping on the stop frame, frame navigation, and a control that goes away.
#include <gtest/gtest.h>

#include "controls/gif_object.h"
#include "tests/support/control_driver.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/image.h"
#include "win/timer.h"

namespace {

using testsupport::TestDataPath;

struct GifObjectTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 60, 40);
    image = base::MakeOwned<TImage>(form.get());
    image->SetParent(form.get());
    image->SetBounds(0, 0, 12, 9);
    form->Show();
  }
  void TearDown() override { form->Hide(); }
  // Loads a GIF of the test data into the image and lets the player take it over.
  void Attach(const char* Name) {
    image->Picture()->LoadFromFile(TestDataPath(std::string("graphics/") + Name));
    gif.SetImage(image);
  }
  // One tick of the player's timer, as the window timer would deliver it.
  void Tick() {
    ASSERT_NE(gif.Timer(), nullptr);
    gif.Timer()->OnTimer()(gif.Timer());
  }
  // The colour the image's picture shows at its top-left pixel.
  TColor Shown() { return BitmapPixel(image->Picture()->Bitmap(), 0, 0); }

  std::unique_ptr<TForm> form;
  TImage* image = nullptr;
  TGifObject gif;
};

TEST_F(GifObjectTest, TakesTheImagesGifOverAndDrawsItsFrameIntoThePicture) {
  Attach("anim.gif");
  EXPECT_EQ(gif.Count(), 2);
  EXPECT_EQ(gif.Image(), image);
  auto* shown = dynamic_cast<TBitmap*>(image->Picture()->Graphic());
  ASSERT_NE(shown, nullptr);  // the GIF moved out of the control; a bitmap of its size holds the frame
  EXPECT_EQ(shown->Width(), 12);
  EXPECT_EQ(shown->Height(), 9);
  EXPECT_EQ(Shown(), clRed);
  gif.NextFrame();
  EXPECT_EQ(Shown(), clBlue);
  EXPECT_FALSE(gif.Animate());  // attaching does not start it
}

TEST_F(GifObjectTest, FrameNavigationWrapsAtBothEnds) {
  struct Case {
    const char* file;
    int from;
    int (TGifObject::*step)();
    int expected;
  } cases[] = {
      {"six.gif", 0, &TGifObject::PriorFrame, 5},   {"six.gif", 5, &TGifObject::NextFrame, 0},
      {"six.gif", 2, &TGifObject::NextFrame, 3},    {"six.gif", 2, &TGifObject::PriorFrame, 1},
      {"six.gif", 3, &TGifObject::FirstFrame, 0},   {"six.gif", 1, &TGifObject::LastFrame, 5},
      {"anim.gif", 0, &TGifObject::PriorFrame, 1},  {"clear.gif", 0, &TGifObject::NextFrame, 0},
      {"clear.gif", 0, &TGifObject::PriorFrame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.from));
    gif.LoadFromFile(TestDataPath(std::string("graphics/") + c.file));
    gif.SetFrameIndex(c.from);
    EXPECT_EQ((gif.*c.step)(), c.expected);
    EXPECT_EQ(gif.FrameIndex(), c.expected);
  }
  TGifObject empty;
  EXPECT_EQ(empty.NextFrame(), -1);
  EXPECT_EQ(empty.PriorFrame(), -1);
}

TEST_F(GifObjectTest, ASingleFrameNeverStartsItsTimer) {
  Attach("clear.gif");
  gif.Start();
  EXPECT_FALSE(gif.Animate());
  EXPECT_EQ(gif.Timer(), nullptr);
  gif.SetAnimate(true);
  EXPECT_FALSE(gif.Animate());
  EXPECT_EQ(gif.Timer(), nullptr);
}

TEST_F(GifObjectTest, EachTickShowsTheNextFrameAndSetsTheNextWaitWithoutPumpingMessages) {
  Attach("six.gif");
  std::vector<int> frames, painted;
  gif.OnFrame = [&](base::TObject*, int index) { frames.push_back(index); };
  gif.OnPaint = [&](base::TObject*, int index) { painted.push_back(index); };
  gif.Start();
  ASSERT_TRUE(gif.Animate());
  ASSERT_TRUE(gif.Timer()->Armed());
  EXPECT_EQ(gif.Timer()->Interval(), 20u);  // the first frame shows for one interval

  // A message waiting in the queue is still there after a tick: the tick never pumps.
  const UINT probe = WM_APP + 77;
  PostMessageW(form->Handle(), probe, 0, 0);
  Tick();
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, form->Handle(), probe, probe, PM_REMOVE));

  Tick();
  Tick();
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(painted, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Shown(), clYellow);
  // Frames of 100 ms show for 100 / 1.5 ms, the wait of the original animation.
  EXPECT_EQ(gif.Timer()->Interval(), 67u);
}

TEST_F(GifObjectTest, AStopRunsOnByTicksToTheStopFrame) {
  Attach("six.gif");
  gif.Start();
  for (int i = 0; i < 3; ++i) Tick();
  ASSERT_EQ(gif.FrameIndex(), 3);
  gif.Stop();
  EXPECT_TRUE(gif.Animate());  // still running on
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Tick();
    seen.push_back(gif.FrameIndex());
  }
  EXPECT_EQ(seen, (std::vector<int>{4, 5, 0}));
  EXPECT_TRUE(gif.Animate());
  Tick();  // on the stop frame: the timer stops
  EXPECT_FALSE(gif.Animate());
  EXPECT_FALSE(gif.Timer()->Armed());
  EXPECT_EQ(gif.FrameIndex(), 0);
  EXPECT_EQ(Shown(), clRed);

  // It starts again from there, on the same timer.
  gif.Start();
  EXPECT_TRUE(gif.Animate());
  Tick();
  EXPECT_EQ(gif.FrameIndex(), 1);
}

TEST_F(GifObjectTest, AStartWhileAStopRunsOnKeepsTheAnimationGoing) {
  Attach("six.gif");
  gif.Start();
  Tick();
  gif.Stop();
  gif.Start();
  for (int i = 0; i < 6; ++i) Tick();  // passes frame 0 without halting
  EXPECT_TRUE(gif.Animate());
  EXPECT_TRUE(gif.Timer()->Armed());
  EXPECT_EQ(gif.FrameIndex(), 1);
}

TEST_F(GifObjectTest, ThePlayerLetsGoOfAControlThatIsGone) {
  Attach("six.gif");
  gif.Start();
  Tick();
  int painted = 0;
  gif.OnPaint = [&](base::TObject*, int) { ++painted; };
  base::FreeComponent(image);  // its owner form lives on
  image = nullptr;
  Tick();
  EXPECT_EQ(painted, 0);
  EXPECT_FALSE(gif.Animate());
  EXPECT_FALSE(gif.Timer()->Armed());
  EXPECT_EQ(gif.Image(), nullptr);
  gif.NextFrame();  // a frame change paints nothing
  EXPECT_EQ(painted, 0);
}

TEST_F(GifObjectTest, TheAnimationRunsOnTheMainThreadsTimer) {
  Attach("anim.gif");
  std::vector<int> frames;
  gif.OnFrame = [&](base::TObject*, int index) { frames.push_back(index); };
  gif.Start();
  const DWORD start = GetTickCount();
  while (frames.size() < 3 && GetTickCount() - start < 5000) {
    Application().ProcessMessages();
    Sleep(5);
  }
  ASSERT_GE(frames.size(), 3u);
  EXPECT_EQ(frames[0], 1);
  EXPECT_EQ(frames[1], 0);
  EXPECT_EQ(frames[2], 1);
}

}  // namespace
