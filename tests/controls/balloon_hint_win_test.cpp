// Balloon hints: what the show event keeps, where a balloon goes near the work area's edges, its
// window's release only after it hid, the translucent body, and TBalloonHints taking over the
// application's hints and hiding its balloons by timer.
#include "controls/balloon_hint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/control_driver.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"
#include "win/image_list.h"
#include "win/screen.h"
#include "win/std_controls.h"
#include "win/window_effects.h"

namespace {

// Handles messages until Done or Ms milliseconds passed; returns Done().
bool PumpUntil(const std::function<bool()>& Done, int Ms = 2000) {
  // Subtracting DWORD tick counts still gives the right elapsed time when the counter wraps
  // around.
  DWORD start = GetTickCount();
  while (!Done() && GetTickCount() - start < static_cast<DWORD>(Ms)) {
    Application().ProcessMessages();
    Sleep(5);
  }
  // Done is checked once more, so a condition met during the last pump still counts.
  return Done();
}

// The condition is never met, so this always pumps for the full Ms.
void Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}

// A control that has no handle counts as not visible.
bool Visible(TWinControl* w) { return w->HandleAllocated() && IsWindowVisible(w->Handle()); }

struct BalloonHintTest : ::testing::Test {
  // Played file names are collected in played instead of being heard. Warnings get a sound and
  // information gets none. The destructor restores the global table from saved, so no test leaks
  // its settings into the next.
  BalloonHintTest() : player([this](const std::string& f) { played.push_back(f); }) {
    saved = base::EventSounds;
    base::EventSounds[base::ikWarning] = "warning.wav";
    base::EventSounds[base::ikInformation] = "";
  }
  ~BalloonHintTest() override { base::EventSounds = saved; }
  std::array<std::string, base::IconKindCount> saved;
  std::vector<std::string> played;
  base::TSoundPlayerScope player;
};

TEST_F(BalloonHintTest, ShowEventThatDoesNotHandleLeavesNoHeaderIconOrSound) {
  for (bool handled : {false, true}) {
    SCOPED_TRACE(handled);
    auto b = base::MakeUnowned<TCustomHintWindow>();
    // The handler dresses the balloon fully, but only h decides whether that sticks. With false,
    // the header, icon and sound are turned off again and the header is emptied.
    b->OnShow = [&](TObject*, std::string& hint, void*, bool& h) {
      b->SetHeader("Header");
      b->SetShowHeader(true);
      b->SetIcon(base::ikWarning);
      b->SetShowIcon(true);
      b->SetPlaySound(true);
      hint = "Changed";
      h = handled;
    };
    // The header set before the event is cleared too when the event does not handle.
    b->SetHeader("Left from before");
    // CalcHintRect already runs the show event, which is why the properties can be checked before
    // the balloon is activated.
    TRect r = b->CalcHintRect(300, "Text", nullptr);
    EXPECT_EQ(b->ShowHeader(), handled);
    EXPECT_EQ(b->ShowIcon(), handled);
    EXPECT_EQ(b->PlaySound(), handled);
    EXPECT_EQ(b->Header(), handled ? "Header" : "");
    // The header adds its own height; without it the header part is 12 high.
    EXPECT_EQ(b->BalloonLayout().HeaderHeight == 12, !handled);
    EXPECT_GT(r.Width(), 0);
    r.Offset(400, 300);
    b->ActivateHint(r, "Text");
    EXPECT_TRUE(Visible(b.get()));
    // Only the handled case keeps PlaySound, so only then does the warning sound play, and only
    // once.
    EXPECT_EQ(played, handled ? std::vector<std::string>{"warning.wav"} : std::vector<std::string>{});
    played.clear();
  }
}

TEST_F(BalloonHintTest, NearEachCornerOfTheWorkAreaTheBalloonStaysInsideWithItsStemOnThePoint) {
  // Each tip sits 40 px in from a side and 30 px from the top or bottom. Near the top the stem
  // should point up, and near the bottom it should point down.
  const TRect work = Screen().WorkAreaRect();
  struct Case {
    TPoint tip;
    bool stemAtBottom;
  } cases[] = {{{work.Left + 40, work.Top + 30}, false},
               {{work.Right - 40, work.Top + 30}, false},
               {{work.Left + 40, work.Bottom - 30}, true},
               {{work.Right - 40, work.Bottom - 30}, true}};
  for (const auto& c : cases) {
    auto b = base::MakeUnowned<TCustomHintWindow>();
    b->OnShow = [](TObject*, std::string&, void*, bool& h) { h = true; };
    TRect r = b->CalcHintRect(0, "A balloon hint with a few words in it", nullptr);
    // Offsetting by the tip asks for the stem's point to land there, which the check on tipX
    // confirms.
    r.Offset(c.tip.X, c.tip.Y);
    b->ActivateHint(r, "A balloon hint with a few words in it");
    ASSERT_TRUE(Visible(b.get()));
    RECT wr;
    GetWindowRect(b->Handle(), &wr);
    SCOPED_TRACE(testing::Message() << c.tip.X << "," << c.tip.Y << " corner " << b->StemCorner());
    EXPECT_GE(wr.left, work.Left);
    EXPECT_GE(wr.top, work.Top);
    EXPECT_LE(wr.right, work.Right);
    EXPECT_LE(wr.bottom, work.Bottom);
    const int corner = b->StemCorner();
    EXPECT_EQ(corner == base::scBottomRight || corner == base::scBottomLeft, c.stemAtBottom);
    const int offset = base::StemMetrics(base::TStemSize::ssNormal).Offset;
    // The stem's point lies Offset pixels in from the left edge for a left corner and from the
    // right edge for a right corner. This recovers the x the balloon aimed at.
    const int tipX = corner == base::scTopLeft || corner == base::scBottomLeft ? wr.left + offset : wr.right - offset;
    EXPECT_EQ(tipX, c.tip.X);
    // The window has the balloon's shape.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn returns ERROR when the window has no region.
    EXPECT_NE(GetWindowRgn(b->Handle(), rgn), ERROR);
    DeleteObject(rgn);
  }
}

TEST_F(BalloonHintTest, TheWindowGoesOnlyAfterTheBalloonHid) {
  auto b = base::MakeUnowned<TCustomHintWindow>();
  int hides = 0;
  b->OnHide = [&](TObject*) { ++hides; };
  TRect r = b->CalcHintRect(0, "Text", nullptr);
  r.Offset(300, 300);
  b->ActivateHint(r, "Text");
  ASSERT_TRUE(Visible(b.get()));
  // A show-window message (what an animation sends while the window appears) keeps the window.
  SendMessageW(b->Handle(), WM_SHOWWINDOW, TRUE, 0);
  Pump(50);
  ASSERT_TRUE(b->HandleAllocated());
  EXPECT_TRUE(Visible(b.get()));
  EXPECT_EQ(hides, 0);

  // ReleaseHandle hides the window at once and fires OnHide once. The handle itself is destroyed
  // only later, while messages are pumped.
  b->ReleaseHandle();
  EXPECT_FALSE(IsWindowVisible(b->Handle()));
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(b->Active());
  EXPECT_TRUE(PumpUntil([&] { return !b->HandleAllocated(); }));
  // Destroying the window later must not fire OnHide a second time.
  EXPECT_EQ(hides, 1);

  // It shows again with a new window.
  b->ActivateHint(r, "Again");
  // After the old handle was destroyed, a new one is made when the balloon is next shown.
  EXPECT_TRUE(Visible(b.get()));
}

TEST_F(BalloonHintTest, PaintsTheBodyTranslucentInsideItsShapeAndFramesIt) {
  auto b = base::MakeUnowned<TCustomHintWindow>();
  b->SetColor(clBlue);
  b->SetFrameColor(clRed);
  b->SetStemSize(base::TStemSize::ssNone);
  b->OnShow = [](TObject*, std::string&, void*, bool& h) { h = true; };
  TRect r = b->CalcHintRect(0, "Body", nullptr);
  r.Offset(300, 300);
  for (uint8_t alpha : {uint8_t{255}, uint8_t{128}}) {
    b->SetAlphaValue(alpha);
    b->ActivateHint(r, "Body");
    // The balloon is painted onto white, so a translucent body shows up as a blend with white.
    auto bmp = PaintControlToBitmap(b.get(), clWhite);
    const int w = bmp->Width(), h = bmp->Height();
    // Inside, on the left edge of the text margin: the body colour over white.
    const TColor inside = BitmapPixel(bmp.get(), 6, h / 2);
    if (alpha == 255) {
      EXPECT_EQ(inside, clBlue);
    } else {
      // Blue at 128 over white brings red down to about half and keeps blue at full.
      EXPECT_NEAR(RedOf(inside), 127, 2);
      EXPECT_NEAR(BlueOf(inside), 255, 2);
    }
    // The outline on the left edge of the body, and nothing drawn outside the rounded corner.
    EXPECT_EQ(BitmapPixel(bmp.get(), 1, h / 2), clRed);
    EXPECT_EQ(BitmapPixel(bmp.get(), 0, 0), clWhite);
    EXPECT_EQ(BitmapPixel(bmp.get(), w - 1, 0), clWhite);
    // A translucent body is shown through a layered window.
    EXPECT_EQ(b->ShownLayered(), alpha < 255);
    EXPECT_EQ(win::IsLayered(b->Handle()), alpha < 255);
    EXPECT_TRUE(Visible(b.get()));
  }
}

TEST_F(BalloonHintTest, SystemIconsExistEvenWithoutTheLibraryPictures) {
  auto b = base::MakeUnowned<TCustomHintWindow>();
  b->SetIcon(base::ikError);
  b->SetShowIcon(true);
  ASSERT_NE(b->Images(), nullptr);
  // With the icon shown, an image list of five system icons exists even though no pictures were
  // supplied. Index 1 is read as the error icon.
  EXPECT_EQ(b->Images()->Count(), 5);
  // The error icon is not empty: some pixel of it is opaque.
  TBitmap bmp(16, 16);
  b->Images()->GetBitmap(1, &bmp);
  bool drawn = false;
  for (int y = 0; y < 16 && !drawn; ++y)
    for (int x = 0; x < 16 && !drawn; ++x) drawn = BitmapPixel(&bmp, x, y) != clBlack;
  EXPECT_TRUE(drawn);
  b->SetShowIcon(false);
  // Hiding the icon also drops the image list.
  EXPECT_EQ(b->Images(), nullptr);
}

TEST_F(BalloonHintTest, HeaderGlowOfZeroBecomesATintOfTheHeaderColour) {
  auto b = base::MakeUnowned<TCustomHintWindow>();
  b->HeaderFont()->SetColor(RGBColor(0, 0, 240));
  // A glow of 0 asks for a colour derived from the header font colour. Each channel moves toward
  // 255, so 0 becomes 106 and 240 becomes 246.
  b->SetHeaderGlow(0);
  // 10/24 of the way to white.
  EXPECT_EQ(b->HeaderGlow(), RGBColor(106, 106, 246));
}

struct BalloonHintsTest : BalloonHintTest {
  BalloonHintsTest() {
    // The form owns the components and hosts a control. The application's hide pause is saved
    // because some tests change it.
    form = base::MakeUnowned<TForm>();
    form->SetBounds(100, 100, 300, 200);
    savedPause = Application().HintHidePause;
  }
  ~BalloonHintsTest() override { Application().HintHidePause = savedPause; }
  std::unique_ptr<TForm> form;
  int savedPause;
};

TEST_F(BalloonHintsTest, TheComponentMakesControlHintsBalloonsWithItsLookAndGivesTheClassBack) {
  {
    // Creating the component makes it the single instance and turns the application's hint windows
    // into balloons.
    auto* hints = base::MakeOwned<TBalloonHints>(form.get());
    ASSERT_EQ(TBalloonHints::Instance(), hints);
    hints->Header = "Click here to. . .";
    hints->ShowHeader = true;
    hints->AlphaValue = 212;
    hints->FrameColor = clMaroon;
    auto* c = base::MakeOwned<TButton>(form.get());
    c->SetParent(form.get());
    c->SetBounds(10, 10, 50, 50);
    c->SetHint("Refresh now");
    c->SetShowHint(true);
    form->Show();
    Application().ActivateHint(c);
    // The application's hint window is the shared balloon, dressed with the component's settings.
    auto* balloon = dynamic_cast<TBalloonHint*>(Application().HintWindow());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon, TBalloonHint::Instance().get());
    EXPECT_EQ(balloon, hints->Current());
    EXPECT_TRUE(Visible(balloon));
    EXPECT_EQ(balloon->Header(), "Click here to. . .");
    EXPECT_TRUE(balloon->ShowHeader());
    EXPECT_EQ(balloon->AlphaValue(), 212);
    EXPECT_EQ(balloon->FrameColor(), clMaroon);
    // The component shows the same single balloon.
    Application().CancelHint();
    EXPECT_TRUE(PumpUntil([&] { return !Visible(balloon); }));
    hints->ShowHint({400, 300}, 0, "At a point", nullptr, false);
    EXPECT_EQ(TBalloonHint::Instance().get(), balloon);
    EXPECT_TRUE(Visible(balloon));
    hints->HideHint();
    EXPECT_FALSE(Visible(balloon));
    EXPECT_EQ(hints->Current(), nullptr);
    // Freeing the component clears the instance, checked right after the block.
    base::FreeComponent(hints);
  }
  EXPECT_EQ(TBalloonHints::Instance(), nullptr);
  // The plain hint window is back.
  Application().CancelHint();
  // With the component gone, the application's hint window class no longer makes balloons.
  auto made = Application().HintWindowClass(nullptr);
  EXPECT_EQ(dynamic_cast<TBalloonHint*>(made.get()), nullptr);
}

TEST_F(BalloonHintsTest, ShowHintShowsNothingForNoTextOrWhileVisibleAndHidesByTimer) {
  auto* hints = base::MakeOwned<TBalloonHints>(form.get());
  // Empty text creates the shared balloon but neither shows it nor arms the hide timer.
  hints->ShowHint({400, 300}, 0, "", nullptr, false);
  ASSERT_NE(TBalloonHint::Instance(), nullptr);  // made, but not shown
  TBalloonHint* balloon = TBalloonHint::Instance().get();
  EXPECT_FALSE(Visible(balloon));
  EXPECT_FALSE(hints->TimerArmed());

  // A 60 ms pause, so the timer hides the first balloon quickly.
  Application().HintHidePause = 60;
  hints->ShowHint({400, 300}, 0, "First", nullptr, false);
  ASSERT_TRUE(Visible(balloon));
  // A second call while a balloon is visible is ignored, so the caption stays "First".
  hints->ShowHint({600, 500}, 0, "Second", nullptr, false);
  EXPECT_EQ(balloon->Caption(), "First");
  EXPECT_TRUE(PumpUntil([&] { return !Visible(balloon); }));
  // Hiding the balloon by timer also disarms the timer.
  EXPECT_FALSE(hints->TimerArmed());

  // A long show outlasts the application's hide pause.
  hints->ShowHint({400, 300}, 0, "Long", nullptr, true);
  // This waits well past the 60 ms pause, yet the balloon stays and its timer is still armed.
  Pump(300);
  EXPECT_TRUE(Visible(balloon));
  EXPECT_TRUE(hints->TimerArmed());
  hints->HideHint();
  EXPECT_FALSE(Visible(balloon));
  base::FreeComponent(hints);
}

TEST_F(BalloonHintsTest, AShowEventOfTheProgramThatHandlesKeepsTheBalloonAsItIs) {
  auto* hints = base::MakeOwned<TBalloonHints>(form.get());
  hints->ShowHeader = true;
  hints->Header = "Component header";
  // Because the program's event handles, its header and text are kept instead of the component's.
  hints->OnHintShow = [](TObject* s, std::string& hint, void*, bool& handled) {
    auto* b = dynamic_cast<TBalloonHint*>(s);
    b->SetHeader("Own header");
    b->SetShowHeader(true);
    hint = "Rewritten";
    handled = true;
  };
  hints->ShowHint({400, 300}, 0, "Text", nullptr, false);
  TBalloonHint* balloon = TBalloonHint::Instance().get();
  ASSERT_TRUE(Visible(balloon));
  EXPECT_EQ(balloon->Header(), "Own header");
  // The program dressed the balloon, but it is still the one this component shows: its timer
  // and HideHint take it down.
  EXPECT_EQ(hints->Current(), balloon);
  EXPECT_TRUE(hints->TimerArmed());
  hints->HideHint();
  EXPECT_FALSE(Visible(balloon));
  EXPECT_EQ(hints->Current(), nullptr);
  EXPECT_FALSE(hints->TimerArmed());

  // Left to its timer, it goes too.
  Application().HintHidePause = 200;
  hints->ShowHint({400, 300}, 0, "Text", nullptr, false);
  ASSERT_TRUE(Visible(balloon));
  const DWORD start = GetTickCount();
  // Messages are dispatched directly, not through the application, for up to 3 s.
  while (Visible(balloon) && GetTickCount() - start < 3000) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  EXPECT_FALSE(Visible(balloon));
  hints->OnHintShow = nullptr;
  base::FreeComponent(hints);
}

}  // namespace
