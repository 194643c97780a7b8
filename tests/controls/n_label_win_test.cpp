/*
 * Covers TnLabel on a real form: construction defaults, how selection tints ClientColor2 and
 * restores it, Space toggling the selection, AutoSize with word wrap, rotation and right
 * alignment, where alignment, layout and margin put the caption, shadow and disabled colours,
 * dragging a movable label, and how each ellipsis style trims a wrapped caption. The fixture
 * parents a 120 by 40 label at 40,40, and CountPixels paints it and counts one colour.
 */
#include "controls/n_label.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"

namespace {

struct NLabelTest : ::testing::Test {
  NLabelTest() {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 400, 300);
    label = base::MakeOwned<TnLabel>(form.get());
    label->SetBounds(40, 40, 120, 40);
    label->SetParent(form.get());
  }
  // Counts pixels of one colour in the painted label.
  int CountPixels(TColor color) {
    auto bmp = PaintControlToBitmap(label);
    int n = 0;
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x) n += BitmapPixel(bmp.get(), x, y) == color;
    return n;
  }
  std::unique_ptr<TForm> form;
  TnLabel* label = nullptr;
};

TEST(NLabelConstruction, SizeAndDefaults) {
  TnLabel label(nullptr);
  EXPECT_EQ(label.Width(), 64);
  EXPECT_EQ(label.Height(), 32);
  EXPECT_FALSE(label.ParentColor());
  EXPECT_EQ(label.Alignment(), TAlignment::taLeftJustify);
  EXPECT_EQ(label.Layout(), TTextLayout::tlTop);
  EXPECT_EQ(label.ShadowColor(), clGray);
  EXPECT_EQ(label.ShadowWidth(), 1);
  EXPECT_EQ(label.SelectColor(), 0);
  EXPECT_FALSE(label.AutoSize());
  EXPECT_EQ(label.EllipsisPosition(), TEllipsisPosition::epNone);
}

// Each channel of the tinted colour is about one sixth of ClientColor2 plus five sixths of
// SelectColor. White with blue gives 43,43,255, and clearing the selection gives back exactly
// white.
TEST_F(NLabelTest, SelectionTintsTheGradientEndAndRestoresItExactly) {
  label->SetClientColor2(clWhite);
  label->SetSelectColor(clBlue);
  label->SetSelected(true);
  EXPECT_EQ(label->ClientColor2(), RGBColor(43, 43, 255));
  label->SetSelected(false);
  EXPECT_EQ(label->ClientColor2(), clWhite);
}

// A colour set while selected becomes the one to restore and is shown tinted. Red with blue gives
// 43,0,212, since red 255 and 0 yield 43 and blue 0 and 255 yield 212.
TEST_F(NLabelTest, ANewColourWhileSelectedIsRememberedAndTinted) {
  label->SetClientColor2(clWhite);
  label->SetSelectColor(clBlue);
  label->SetSelected(true);
  label->SetClientColor2(clRed);
  EXPECT_EQ(label->ClientColor2(), RGBColor(43, 0, 212));
  label->SetSelected(false);
  EXPECT_EQ(label->ClientColor2(), clRed);
}

// SendKey delivers VK_SPACE straight to the label; each press flips Selected.
TEST_F(NLabelTest, SpaceTogglesTheSelection) {
  SendKey(label, VK_SPACE);
  EXPECT_TRUE(label->Selected());
  SendKey(label, VK_SPACE);
  EXPECT_FALSE(label->Selected());
}

// AutoSize stretches the single line past 120 pixels. After the width is set to 90 and word wrap
// is turned on, the width stays 90 and the extra lines add height.
TEST_F(NLabelTest, AutoSizeFitsTheCaptionAndWordWrapKeepsTheWidth) {
  label->SetCaption("Wind from the northwest at twelve miles an hour");
  label->SetAutoSize(true);
  int oneLine = label->Height();
  EXPECT_GT(label->Width(), 120);  // a single line is wider than the label was
  label->SetBounds(40, 40, 90, label->Height());
  label->SetWordWrap(true);
  EXPECT_EQ(label->Width(), 90);
  EXPECT_GT(label->Height(), oneLine);
  // An empty caption measures as a blank: the label keeps one line's height.
  label->SetWordWrap(false);
  label->SetCaption("");
  EXPECT_EQ(label->Height(), oneLine);
  EXPECT_GT(label->Width(), 0);
}

// A 90 degree angle swaps the auto-sized width and height.
TEST_F(NLabelTest, AQuarterTurnSwapsTheAutoSizedBox) {
  label->SetCaption("Pressure");
  label->SetAutoSize(true);
  int w = label->Width(), h = label->Height();
  label->SetAngle(90);
  EXPECT_EQ(label->Width(), h);
  EXPECT_EQ(label->Height(), w);
}

// Auto-sizing a right-aligned label narrows it, so Left moves right to keep the right edge in
// place.
TEST_F(NLabelTest, RightAlignedAutoSizeKeepsTheRightEdge) {
  label->SetAlignment(TAlignment::taRightJustify);
  label->SetCaption("x");
  int right = label->Left() + label->Width();
  label->SetAutoSize(true);
  EXPECT_LT(label->Width(), 120);
  EXPECT_EQ(label->Left() + label->Width(), right);
}

TEST_F(NLabelTest, AlignmentAndLayoutPlaceTheCaptionInItsGap) {
  label->SetCaption("Dew point");
  label->SetAlignment(TAlignment::taCenter);
  label->SetLayout(TTextLayout::tlBottom);
  label->SetMargin(3);
  // The gap and origin values are read after a paint.
  PaintControlToBitmap(label);
  EXPECT_GT(label->GapWidth(), 0);
  // Centred text starts at half the horizontal gap plus the margin of 3. Bottom layout puts it
  // after the whole vertical gap, and the text width plus the gap fills the client width.
  EXPECT_EQ(label->OriginX(), label->GapWidth() / 2 + 3);
  EXPECT_EQ(label->OriginY(), label->GapHeight());
  EXPECT_EQ(label->TextWidth() + label->GapWidth(), label->ClientWidth());
}

TEST_F(NLabelTest, ShadowAndDisabledLooksUseTheirColours) {
  label->SetGradient(false);
  label->SetClientColor(clBlack);
  label->Font()->SetColor(clWhite);
  label->Font()->SetHeight(-24);
  label->SetCaption("WWW");
  // Nothing in the label is lime until the drop shadow is drawn in ShadowColor.
  EXPECT_EQ(CountPixels(clLime), 0);
  label->SetShadowColor(clLime);
  label->SetDropshadow(true);
  EXPECT_GT(CountPixels(clLime), 0);
  label->SetDropshadow(false);
  // A disabled caption is drawn in both clBtnShadow and clBtnHighlight.
  label->SetEnabled(false);
  EXPECT_GT(CountPixels(ColorToRGB(clBtnShadow)), 0);
  EXPECT_GT(CountPixels(ColorToRGB(clBtnHighlight)), 0);
}

TEST_F(NLabelTest, AMovableLabelFollowsTheMouseWhileHeld) {
  label->SetMovable(true);
  label->HandleNeeded();
  // Pressing at 10,10 and moving to 30,15 shifts the label by 20,5, from 40,40 to 60,45.
  MouseDown(label, 10, 10);
  SendMouse(label, WM_MOUSEMOVE, 30, 15, MK_LBUTTON);
  EXPECT_EQ(label->Left(), 60);
  EXPECT_EQ(label->Top(), 45);
  MouseUp(label, 10, 10);
  SendMouse(label, WM_MOUSEMOVE, 50, 50, MK_LBUTTON);  // released: stays
  EXPECT_EQ(label->Left(), 60);

  // A label that is not movable stays at 60 through a full press, move and release.
  label->SetMovable(false);
  MouseDown(label, 10, 10);
  SendMouse(label, WM_MOUSEMOVE, 30, 15, MK_LBUTTON);
  MouseUp(label, 30, 15);
  EXPECT_EQ(label->Left(), 60);
}

TEST_F(NLabelTest, AnEllipsisSwitchesAutoSizeOffOnlyWhenItChanges) {
  label->SetAutoSize(true);
  // The first change from epNone turns AutoSize off. Setting the same position again changes
  // nothing, so AutoSize stays on.
  label->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
  EXPECT_FALSE(label->AutoSize());
  label->SetAutoSize(true);
  label->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
  EXPECT_TRUE(label->AutoSize());
}

TEST_F(NLabelTest, AWrappedEndEllipsisStaysInsideTheLabel) {
  label->SetGradient(false);
  label->SetClientColor(clWhite);
  label->Font()->SetColor(clBlack);
  label->SetWordWrap(true);
  label->SetBounds(40, 40, 120, 60);
  label->SetCaption(
      "one two three four five six seven eight nine ten eleven twelve thirteen "
      "fourteen fifteen sixteen seventeen eighteen nineteen twenty");
  // Without an ellipsis the caption runs past the bottom; with one the last rows stay empty.
  auto lastRowsInk = [&] {
    auto bmp = PaintControlToBitmap(label);
    int ink = 0;
    for (int y = 50; y < 60; ++y)
      for (int x = 0; x < 120; ++x) ink += BitmapPixel(bmp.get(), x, y) != clWhite;
    return ink;
  };
  // A 20 pixel font makes the wrapped caption run past the bottom, so ink appears in those rows.
  label->Font()->SetHeight(-20);
  EXPECT_GT(lastRowsInk(), 0);
  label->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
  EXPECT_EQ(lastRowsInk(), 0);
  label->SetEllipsisPosition(TEllipsisPosition::epWordEllipsis);
  EXPECT_EQ(lastRowsInk(), 0);
  // A path ellipsis is the system's alone: no word-by-word shortening of the wrapped caption.
  label->SetEllipsisPosition(TEllipsisPosition::epPathEllipsis);
  EXPECT_GT(lastRowsInk(), 0);
}

}  // namespace
