// Image labels and image buttons: pictures from PNG image lists, the mouse states driven by
// messages, the hot area of a mask image, the modal result, and captions painted into the picture.
#include <gtest/gtest.h>

#include "controls/image_label.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/png_image.h"
#include "win/image_list.h"

namespace {

// A 20 x 20 PNG of one opaque colour; with Circle, white inside a circle of radius 6 around
// (10, 10) and transparent elsewhere (a mask image).
std::unique_ptr<TPngImage> MakePng(TColor Color, bool Circle = false) {
  auto png = std::make_unique<TPngImage>();
  // RGBA at 8 bits per channel, so the alpha written below is kept.
  png->CreateBlank(base::PngColorType::RgbAlpha, 8, 20, 20);
  base::PixelBuffer& px = png->Data().pixels;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // A pixel is inside when its squared distance from (10, 10) is at most 36. For (9, 11) that
      // is 1 + 1 = 2, inside. For (1, 1) it is 81 + 81, outside.
      const bool in = (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 36;
      // With Circle set, Color is ignored.
      if (Circle)
        px.Row(y)[x] = in ? base::Bgra{255, 255, 255, 255} : base::Bgra{0, 0, 0, 0};
      else
        px.Row(y)[x] = {BlueOf(Color), GreenOf(Color), RedOf(Color), 255};
    }
  png->DataChanged();
  return png;
}

// Image list indexes as the button's defaults expect them: 0 disabled, 1 up, 2 hot, 3 down, 4 mask.
const TColor kDisabled = clGray, kUp = clBlue, kActive = clLime, kDown = clRed;

struct ImageButtonTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 200, 100);
    list = base::MakeOwned<TPngImageList>(form.get());
    // The order of the adds gives indexes 0 to 3, matching the defaults of TImageIndexes. The mask
    // goes to 4.
    for (TColor c : {kDisabled, kUp, kActive, kDown}) list->AddPng(MakePng(c).get());
    list->AddPng(MakePng(0, true).get());
    button = base::MakeOwned<TImageButton>(form.get());
    button->SetParent(form.get());
    // The button has the PNG's size, so local (10, 10) is the middle of the image.
    button->SetBounds(30, 20, 20, 20);
    button->SetImages(list);
    form->Show();
  }
  void TearDown() override { form->Hide(); }
  // The colour the button shows in its middle.
  TColor Shown() {
    auto bmp = PaintControlToBitmap(button, clWhite);
    return BitmapPixel(bmp.get(), 10, 10);
  }
  std::unique_ptr<TForm> form;
  TPngImageList* list = nullptr;
  TImageButton* button = nullptr;
};

TEST_F(ImageButtonTest, MouseStatesFollowHoverPressAndLeave) {
  // The default index 1 is the up image.
  EXPECT_EQ(button->ImageIndex(), 1);
  EXPECT_EQ(Shown(), kUp);
  MouseMoveTo(button, 10, 10);
  EXPECT_EQ(Shown(), kActive);
  MouseDown(button, 10, 10);
  EXPECT_EQ(Shown(), kDown);
  MouseUp(button, 10, 10);
  EXPECT_EQ(Shown(), kUp);
  // After the release the pointer is still inside, and the next move makes the button hot again.
  MouseMoveTo(button, 11, 10);  // still inside: hot again on the next move
  EXPECT_EQ(Shown(), kActive);
  MouseMoveTo(form.get(), 150, 80);  // leaves the button
  EXPECT_EQ(Shown(), kUp);
}

TEST_F(ImageButtonTest, MaskImageLimitsTheHotArea) {
  button->ImageIndexes()->SetMask(4);
  button->SetImageIndex(1);
  // HotTest follows the mask's alpha: the middle is opaque and the corner is transparent.
  EXPECT_TRUE(button->HotTest(10, 10));
  EXPECT_FALSE(button->HotTest(1, 1));
  MouseMoveTo(button, 1, 1);  // on the button, outside the circle
  EXPECT_EQ(button->ImageIndex(), 1);
  MouseMoveTo(button, 9, 11);
  EXPECT_EQ(button->ImageIndex(), 2);
  MouseLeaveWindow(button);
  EXPECT_EQ(button->ImageIndex(), 1);
  // For (18, 2), 64 + 64 = 128 > 36, so the pointer enters outside the circle.
  MouseMoveTo(button, 18, 2);  // entering outside the circle stays up
  EXPECT_EQ(button->ImageIndex(), 1);
}

TEST_F(ImageButtonTest, ImageIndexOfTheMaskKeepsThePictureAndImageLockFreezesIt) {
  button->ImageIndexes()->SetMask(4);
  button->SetImageIndex(1);
  // Setting the index to the mask records 4 but keeps the up picture on screen.
  button->SetImageIndex(4);
  EXPECT_EQ(button->ImageIndex(), 4);
  EXPECT_EQ(Shown(), kUp);
  button->SetImageIndex(1);
  // Once locked, hover and press leave the index and the picture alone.
  button->SetImageLock(true);
  MouseMoveTo(button, 10, 10);
  MouseDown(button, 10, 10);
  EXPECT_EQ(button->ImageIndex(), 1);
  EXPECT_EQ(Shown(), kUp);
  MouseUp(button, 10, 10);
}

TEST_F(ImageButtonTest, DisabledButtonIgnoresTheMouseAndShowsTheDisabledImage) {
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // A disabled button shows index 0.
  button->SetEnabled(false);
  EXPECT_EQ(Shown(), kDisabled);
  MouseMoveTo(button, 10, 10);
  MouseClick(button, 10, 10);
  EXPECT_EQ(Shown(), kDisabled);
  EXPECT_EQ(clicks, 0);
  // A new disabled index shows at once.
  list->AddPng(MakePng(clYellow).get());
  // Changing the disabled index repaints at once, without a mouse event.
  button->ImageIndexes()->SetDisabled(5);
  EXPECT_EQ(Shown(), clYellow);
  // Enabled again, the button shows up, not hot, although the pointer moved over it while
  // disabled.
  button->SetEnabled(true);
  EXPECT_EQ(Shown(), kUp);
}

TEST_F(ImageButtonTest, ClickSetsTheFormsModalResult) {
  button->SetModalResult(mrYes);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  MouseClick(button, 10, 10);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->ModalResult(), mrYes);
}

TEST_F(ImageButtonTest, AFreedImageListIsForgotten) {
  // The button drops its pointer when the list is freed.
  base::FreeComponent(list);
  EXPECT_EQ(button->Images(), nullptr);
  // An index change and a hover with no list must not touch the freed list.
  button->SetImageIndex(2);  // no list: nothing to show, nothing to crash on
  MouseMoveTo(button, 10, 10);
}

TEST(ImageIndexesTest, SettersIgnoreUnchangedValuesAndRememberTheLastKind) {
  TImageIndexes ix;
  // Defaults: active 2, disabled 0, down 3, mask -1, up 1.
  EXPECT_EQ(ix.Active(), 2);
  EXPECT_EQ(ix.Disabled(), 0);
  EXPECT_EQ(ix.Down(), 3);
  EXPECT_EQ(ix.Mask(), -1);
  EXPECT_EQ(ix.Up(), 1);
  int changes = 0;
  ix.OnIndexChange = [&](TObject*) { ++changes; };
  // Up is already 1, so the change event does not fire.
  ix.SetUp(1);
  EXPECT_EQ(changes, 0);
  ix.SetDown(7);
  EXPECT_EQ(changes, 1);
  // LastChanged records the kind of the last real change, and Index maps that kind back to its
  // value.
  EXPECT_EQ(ix.LastChanged(), TImageIndexes::TIndexKind::ikDown);
  EXPECT_EQ(ix.Index(ix.LastChanged()), 7);
}

TEST(ImageLabelTest, EmptyCaptionPaintsOnlyThePictureAndACaptionIsPaintedIntoIt) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBorderStyle(TFormBorderStyle::bsNone);
  auto* label = base::MakeOwned<TImageLabel>(form.get());
  label->SetParent(form.get());
  label->SetBounds(0, 0, 60, 30);
  TBitmap pic(60, 30);
  pic.SetPixelFormat(TPixelFormat::pf32bit);
  pic.Canvas()->Brush()->SetColor(clNavy);
  pic.Canvas()->FillRect({0, 0, 60, 30});
  label->Picture()->SetGraphic(&pic);
  // With no caption, every pixel is the picture's navy; the white background never shows.
  auto plain = PaintControlToBitmap(label, clWhite);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(BitmapPixel(plain.get(), x, y), clNavy);

  label->Font()->SetColor(clYellow);
  // Without antialiasing, the glyph pixels are exactly yellow and can be counted.
  label->Font()->SetQuality(TFontQuality::fqNonAntialiased);
  label->SetCaption("WWW");
  auto captioned = PaintControlToBitmap(label, clWhite);
  int yellow = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (BitmapPixel(captioned.get(), x, y) == clYellow) ++yellow;
  // More than 10 yellow pixels show that the caption was drawn over the picture.
  EXPECT_GT(yellow, 10);

  int enters = 0;
  label->OnMouseEnter = [&](TObject*) { ++enters; };
  form->Show();
  MouseMoveTo(label, 5, 5);
  EXPECT_TRUE(label->MouseInside());
  // A single move into the label gives exactly one enter.
  EXPECT_EQ(enters, 1);
  MouseLeaveWindow(label);
  EXPECT_FALSE(label->MouseInside());
}

TEST(PngImageListTest, BitmapsOfPngsAreComposedOnTheBackgroundAndSizeFollowsTheFirst) {
  auto list = base::MakeUnowned<TPngImageList>();
  list->AddPng(MakePng(0, true).get());
  // The list takes its width from the first PNG it gets.
  EXPECT_EQ(list->Width(), 20);
  EXPECT_EQ(list->Count(), 1);
  TBitmap b;
  // GetBitmap composes the PNG on BkColor. The opaque centre stays white, and the transparent
  // corner shows black at first and red once BkColor is red.
  list->GetBitmap(0, &b);
  EXPECT_EQ(BitmapPixel(&b, 10, 10), clWhite);
  EXPECT_EQ(BitmapPixel(&b, 0, 0), clBlack);
  list->BkColor = clRed;
  list->GetBitmap(0, &b);
  EXPECT_EQ(BitmapPixel(&b, 0, 0), clRed);
  // The list holds one image, so index 3 throws.
  EXPECT_THROW(list->GetBitmap(3, &b), base::Exception);
}

}  // namespace
