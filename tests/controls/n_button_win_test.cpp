/*
 * Exercises TnButton on a real form: its construction defaults, how an image list replaces the
 * caption, how a press swaps its colour pairs and a release or lost capture swaps them back, and
 * how a click or a key passes its ModalResult to the form. The fixture gives each of the four
 * colours a distinct value so a swapped pair can be told apart, and it creates the window before
 * any test sends input.
 */
#include "controls/n_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/control_driver.h"
#include "tests/support/real_input.h"
#include "win/edit.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/image_list.h"

namespace {

struct NButtonTest : ::testing::Test {
  NButtonTest() {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 300, 200);
    button = base::MakeOwned<TnButton>(form.get());
    button->SetParent(form.get());
    button->SetClientColor(clRed);
    button->SetClientColor2(clBlue);
    button->SetColor(clLime);
    button->SetColor2(clYellow);
    // The window must exist before the mouse helpers and ReleaseCapture act on the button.
    button->HandleNeeded();
  }
  // These are the constructor's four colours. A test calls this after a release or a lost capture
  // to show that the press was undone.
  void ExpectStartingColours() {
    EXPECT_EQ(button->ClientColor(), clRed);
    EXPECT_EQ(button->ClientColor2(), clBlue);
    EXPECT_EQ(button->Color(), clLime);
    EXPECT_EQ(button->Color2(), clYellow);
  }
  std::unique_ptr<TForm> form;
  TnButton* button = nullptr;
};

// A parentless button needs no window, so only the defaults are read here.
TEST(NButtonConstruction, RoundedCentredAndSized) {
  TnButton b(nullptr);
  EXPECT_EQ(b.Width(), 72);
  EXPECT_EQ(b.Height(), 24);
  EXPECT_TRUE(b.RoundCorners());
  EXPECT_EQ(b.Radius(), 12);
  EXPECT_EQ(b.BorderWidth(), 1);
  EXPECT_EQ(b.Alignment(), TAlignment::taCenter);
  EXPECT_EQ(b.Layout(), TTextLayout::tlCenter);
  EXPECT_FALSE(b.Movable());
  EXPECT_EQ(b.ModalResult(), mrNone);
  EXPECT_EQ(b.Images(), nullptr);
  // All five indexes start at 0, so image 0 of any assigned list is used in every state.
  for (int index : {b.ImageIndexes()->Active(), b.ImageIndexes()->Disabled(), b.ImageIndexes()->Down(),
                    b.ImageIndexes()->Mask(), b.ImageIndexes()->Up()})
    EXPECT_EQ(index, 0);
}

TEST_F(NButtonTest, WithPicturesOnlyTheBackgroundIsDrawnAndAFreedListIsForgotten) {
  // The gradient is off and the caption is black on white, so any black pixel in the band below
  // comes from the caption.
  button->SetGradient(false);
  button->SetClientColor(clWhite);
  button->Font()->SetColor(clBlack);
  button->Font()->SetHeight(-16);
  button->SetCaption("WWW");
  // Counts black pixels in x 8 to 63 and y 4 to 19 of the 72 by 24 button, where the centred
  // caption falls.
  auto ink = [&] {
    auto bmp = PaintControlToBitmap(button);
    int n = 0;
    for (int y = 4; y < 20; ++y)
      for (int x = 8; x < 64; ++x) n += BitmapPixel(bmp.get(), x, y) == clBlack;
    return n;
  };
  EXPECT_GT(ink(), 0);
  auto list = std::make_unique<TCustomImageList>(nullptr);
  list->SetSize(8, 8);
  button->SetImages(list.get());
  EXPECT_GT(ink(), 0);  // an empty list: the caption still shows
  TBitmap picture(8, 8);
  list->Add(&picture);
  // With one picture in the list, index 0 is valid and the caption is no longer drawn.
  EXPECT_EQ(ink(), 0);
  // An active index of -1 names no picture, so the caption is drawn again.
  button->ImageIndexes()->SetActive(-1);
  EXPECT_GT(ink(), 0);
  // Freeing the list makes the button drop its pointer rather than keep a dangling one.
  list.reset();
  EXPECT_EQ(button->Images(), nullptr);
}

// A press swaps ClientColor with ClientColor2 and Color with Color2.
TEST_F(NButtonTest, PressSwapsTheColoursAndReleaseRestoresThem) {
  MouseDown(button, 5, 5);
  EXPECT_EQ(button->ClientColor(), clBlue);
  EXPECT_EQ(button->ClientColor2(), clRed);
  EXPECT_EQ(button->Color(), clYellow);
  EXPECT_EQ(button->Color2(), clLime);
  MouseUp(button, 5, 5);
  ExpectStartingColours();
}

TEST_F(NButtonTest, LosingTheCaptureWhilePressedRestoresTheColours) {
  MouseDown(button, 5, 5);
  // Losing the capture while held undoes the swap, just as a release would.
  ReleaseCapture();
  ExpectStartingColours();
  MouseUp(button, 5, 5);  // a late release does not swap again
  ExpectStartingColours();
}

// With mrNone the first click leaves the form's result alone. After SetModalResult the second
// click hands mrRetry to the form, and OnClick fires both times.
TEST_F(NButtonTest, AClickClosesTheFormWithTheModalResult) {
  int clicks = 0;
  button->OnClick = [&](base::TObject*) { ++clicks; };
  MouseClick(button, 5, 5);
  EXPECT_EQ(form->ModalResult(), mrNone);
  button->SetModalResult(mrRetry);
  MouseClick(button, 5, 5);
  EXPECT_EQ(form->ModalResult(), mrRetry);
  EXPECT_EQ(clicks, 2);
}

// The keyboard reaches the drawn button as it reaches a push button: Tab gives it the focus, which
// it shows with a dotted frame, and Space or Enter presses it (closing its form with its result).
TEST_F(NButtonTest, TabReachesItAndSpaceOrEnterPressesItAsTheyPressAPushButton) {
  testsupport::TRealKeyboard keyboard;
  // Each press reports whether the key was delivered, and ASSERT_TRUE stops the test when it was
  // not.
  auto press = [&](const char* Key) { return keyboard.Press(Key); };
  auto* edit = base::MakeOwned<TEdit>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 100, 100, 22);
  button->SetCaption("Close");
  button->SetBounds(10, 10, 90, 30);
  int clicks = 0;
  button->OnClick = [&](base::TObject*) { ++clicks; };
  form->Show();
  // The focus starts on the edit, so Tab has to move it onto the button.
  ASSERT_TRUE(keyboard.FocusIn(form->Handle(), edit->Handle()));
  // This snapshot shows the button without focus; framed() treats any changed pixel afterwards as
  // the focus frame.
  const base::PixelBuffer unfocused = PaintControlToBitmap(button)->ToPixels();
  auto framed = [&] {
    const base::PixelBuffer now = PaintControlToBitmap(button)->ToPixels();
    for (int y = 0; y < now.Height(); ++y)
      for (int x = 0; x < now.Width(); ++x)
        if (now.Row(y)[x] != unfocused.Row(y)[x]) return true;
    return false;
  };

  ASSERT_TRUE(press("Tab"));
  EXPECT_TRUE(button->Focused());
  EXPECT_TRUE(framed()) << "no focus frame";
  ASSERT_TRUE(press("space"));
  EXPECT_EQ(clicks, 1);
  // Space clicks the button, but while ModalResult is mrNone the form keeps mrNone.
  EXPECT_EQ(form->ModalResult(), mrNone);
  button->SetModalResult(mrOk);
  ASSERT_TRUE(press("Return"));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(form->ModalResult(), mrOk);
  // The form is hidden again because this test showed it.
  form->Hide();
}

}  // namespace
