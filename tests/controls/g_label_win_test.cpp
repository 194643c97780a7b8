// Glow text, graphic labels and check labels, painted into off-screen bitmaps and driven by
// messages. Pixel checks look at colours and positions that do not depend on the font's shapes.
#include <gtest/gtest.h>

#include <set>

#include "controls/g_label.h"
#include "controls/glow_text.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"
#include "win/hint_window.h"
#include "win/themes.h"

namespace {

struct GLabelTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 300, 200);
    label = base::MakeOwned<TgLabel>(form.get());
    label->SetParent(form.get());
    label->Font()->SetQuality(TFontQuality::fqNonAntialiased);
    label->Font()->SetSize(14);
  }
  void TearDown() override { ThemeServices().SetThemesEnabled(std::nullopt); }
  // Every colour that occurs in the bitmap.
  static std::set<TColor> Colors(TBitmap* b) {
    std::set<TColor> out;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) out.insert(BitmapPixel(b, x, y));
    return out;
  }
  std::unique_ptr<TForm> form;
  TgLabel* label = nullptr;
};

// Setting one of the two effects clears the other: DropShadow set after CaptionGlow leaves only
// the shadow on, and CaptionGlow set again then turns the shadow off.
TEST_F(GLabelTest, GlowAndShadowNeverBothOn) {
  label->SetCaptionGlow(true);
  label->SetDropShadow(true);
  EXPECT_TRUE(label->DropShadow());
  EXPECT_FALSE(label->CaptionGlow());
  label->SetCaptionGlow(true);
  EXPECT_FALSE(label->DropShadow());
}

// "Temperature" paints wider than tall; a 90 degree angle swaps the painted width and height
// exactly. After the angle goes back to 0, the margin of 7 widens the label at once, and the
// repaint that follows does not add it a second time.
TEST_F(GLabelTest, AutoSizeFollowsTheCaptionAndAQuarterTurnSwapsTheSides) {
  label->SetCaption("Temperature");
  PaintControlToBitmap(label);
  const int w = label->Width(), h = label->Height();
  EXPECT_GT(w, h);
  label->SetAngle(90);
  PaintControlToBitmap(label);
  EXPECT_EQ(label->Width(), h);
  EXPECT_EQ(label->Height(), w);
  label->SetAngle(0);
  PaintControlToBitmap(label);
  label->SetMargin(7);  // with AutoSize the width grows by the margin at once
  EXPECT_EQ(label->Width(), w + 7);
  PaintControlToBitmap(label);
  EXPECT_EQ(label->Width(), w + 7);
}

// The 80x40 bounds are set after the empty caption, so a width under 40 shows that painting
// measured the caption again rather than keeping those bounds. The equal sizes for "" and " " show
// that an empty caption is measured as one blank.
TEST_F(GLabelTest, AnEmptyCaptionIsSizedAsABlank) {
  label->SetCaption("");
  label->SetBounds(0, 0, 80, 40);
  PaintControlToBitmap(label);
  const int w = label->Width(), h = label->Height();
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_LT(w, 40);  // a blank, not the old size
  label->SetCaption(" ");
  PaintControlToBitmap(label);
  EXPECT_EQ(label->Width(), w);
  EXPECT_EQ(label->Height(), h);
}

// With word wrap and a quarter turn, "Wind speed" breaks at its blank and measures "Wind " with
// the blank, which is longer than "Wind". "Windspeed" has no blank to break at, so the whole
// caption must be measured, not an empty first piece.
TEST_F(GLabelTest, WordWrappedRotatedCaptionWithoutABlankMeasuresTheWholeCaption) {
  label->SetWordWrap(true);
  label->SetAngle(90);
  label->SetCaption("Wind");
  PaintControlToBitmap(label);
  const int whole = label->Height();
  label->SetCaption("Wind speed");
  PaintControlToBitmap(label);
  EXPECT_GT(label->Height(), whole);  // "Wind " with its blank, rotated
  label->SetCaption("Windspeed");
  PaintControlToBitmap(label);
  EXPECT_GT(label->Height(), whole);  // no blank: all of it, not nothing
}

// A disabled caption is painted in clBtnHighlight and clBtnShadow instead of the font colour. A
// black background keeps both copies apart from it, and a red font shows the font colour is never
// used.
TEST_F(GLabelTest, DisabledCaptionIsHighlightOffsetAndShadowOnTop) {
  label->SetGradient(false);
  label->SetColor(clBlack);
  label->Font()->SetColor(clRed);
  label->SetCaption("MMMM");
  label->SetEnabled(false);
  auto bmp = PaintControlToBitmap(label);
  std::set<TColor> colors = Colors(bmp.get());
  EXPECT_TRUE(colors.count(ColorToRGB(clBtnHighlight)));
  EXPECT_TRUE(colors.count(ColorToRGB(clBtnShadow)));
  EXPECT_FALSE(colors.count(clRed));
  // The highlight copy is one pixel down and right: the top-most text row holds shadow only.
  int top = -1;
  for (int y = 0; y < bmp->Height() && top < 0; ++y)
    for (int x = 0; x < bmp->Width(); ++x)
      if (BitmapPixel(bmp.get(), x, y) != clBlack) {
        top = y;
        break;
      }
  ASSERT_GE(top, 0);
  // The highlight copy sits one pixel lower, so this first row can hold only shadow pixels.
  for (int x = 0; x < bmp->Width(); ++x) EXPECT_NE(BitmapPixel(bmp.get(), x, top), ColorToRGB(clBtnHighlight));
}

// A 40x100 label with a white to black gradient runs top to bottom by default: row 2 is near white
// (red above 230) and row 97 is near black (red below 25). After SetVertical(false), columns 1 and
// 38 give the same result from left to right.
TEST_F(GLabelTest, GradientRunsFromColorToColor2) {
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 40, 100);
  label->SetColor(clWhite);
  label->SetColor2(clBlack);
  auto bmp = PaintControlToBitmap(label, clRed);
  EXPECT_GT(RedOf(BitmapPixel(bmp.get(), 20, 2)), 230);
  EXPECT_LT(RedOf(BitmapPixel(bmp.get(), 20, 97)), 25);
  label->SetVertical(false);
  bmp = PaintControlToBitmap(label, clRed);
  EXPECT_GT(RedOf(BitmapPixel(bmp.get(), 1, 50)), 230);
  EXPECT_LT(RedOf(BitmapPixel(bmp.get(), 38, 50)), 25);
}

// A radius of 30 on a 12 pixel wide label makes each rounded end wider than the label itself. In
// both gradient and flat modes, painting must not throw, and only the white background, Color or
// Color2 may appear.
TEST_F(GLabelTest, RoundedEndsWiderThanTheLabelLeaveNothingElseToFill) {
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 12, 20);
  label->SetVertical(false);
  label->SetRadius(30);
  label->SetRoundCorners({TRoundCorner::rcLeft, TRoundCorner::rcRight});
  label->SetColor(clRed);
  label->SetColor2(clBlue);
  for (bool gradient : {true, false}) {
    label->SetGradient(gradient);
    std::unique_ptr<TBitmap> bmp;
    EXPECT_NO_THROW(bmp = PaintControlToBitmap(label, clWhite));
    std::set<TColor> colors = Colors(bmp.get());
    for (TColor c : colors) EXPECT_TRUE(c == clWhite || c == clRed || c == clBlue) << std::hex << c;
  }
}

// Themes are turned off so that the classic flat bevel is drawn. On a 60x30 label only row 29,
// from x 1 to 58, takes the shadow colour. Columns 0 and 59 and row 0 stay white, so the left,
// right and top edges are not drawn.
TEST_F(GLabelTest, BevelOnTheBottomEdgeOnlyDrawsOneBottomLine) {
  ThemeServices().SetThemesEnabled(false);
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 60, 30);
  label->SetGradient(false);
  label->SetColor(clWhite);
  label->SetBevelKind(TBevelKind::bkFlat);
  label->SetBevelInner(TBevelCut::bvNone);
  label->SetBevelEdges({TBevelEdge::beBottom});
  auto bmp = PaintControlToBitmap(label);
  const TColor shadow = ColorToRGB(clBtnShadow);
  // The outer bevel runs on the client rectangle less one pixel at the right and bottom.
  for (int x = 1; x < 59; ++x) EXPECT_EQ(BitmapPixel(bmp.get(), x, 29), shadow) << x;
  for (int y = 0; y < 29; ++y) {
    EXPECT_EQ(BitmapPixel(bmp.get(), 0, y), clWhite) << y;
    EXPECT_EQ(BitmapPixel(bmp.get(), 59, y), clWhite) << y;
  }
  for (int x = 0; x < 60; ++x) EXPECT_EQ(BitmapPixel(bmp.get(), x, 0), clWhite) << x;
}

// BorderWidth follows the bevels: bkSoft with width 2 has inner and outer bevels, giving 4.
// Removing the inner bevel gives 2, and repeating that removal changes nothing. Turning the outer
// bevel on and off over a border of 1 stops at 0 rather than going negative.
TEST_F(GLabelTest, BevelSettingsKeepBorderWidthConsistent) {
  label->SetBevelKind(TBevelKind::bkSoft);  // inner and outer present
  label->SetBevelWidth(2);
  EXPECT_EQ(label->BorderWidth(), 4);
  label->SetBevelInner(TBevelCut::bvNone);
  EXPECT_EQ(label->BorderWidth(), 2);
  label->SetBevelInner(TBevelCut::bvNone);  // no change: no second decrease
  EXPECT_EQ(label->BorderWidth(), 2);
  label->SetBevelOuter(TBevelCut::bvNone);
  label->SetBorderWidth(1);
  label->SetBevelOuter(TBevelCut::bvRaised);
  label->SetBevelOuter(TBevelCut::bvNone);  // would go to -1
  EXPECT_EQ(label->BorderWidth(), 0);
  label->SetBevelKind(TBevelKind::bkNone);
  EXPECT_EQ(label->BorderWidth(), 0);
}

// OnChange gets kSelectedChangedMsg with WParam 1 or 0 for the new selection, then CM_TEXTCHANGED
// after a caption change. OnChanging sees only WM_SETTEXT, before the caption changes.
TEST_F(GLabelTest, SelectionAndCaptionChangesAreReported) {
  std::vector<UINT> changes, changing;
  WPARAM selectedValue = 99;
  label->OnChange = [&](TObject*, TMessage& m) {
    changes.push_back(m.Msg);
    if (m.Msg == kSelectedChangedMsg) selectedValue = m.WParam;
  };
  label->OnChanging = [&](TObject*, TMessage& m) { changing.push_back(m.Msg); };
  form->Show();
  MouseClick(label, 2, 2);  // a press selects
  EXPECT_TRUE(label->Selected());
  EXPECT_EQ(selectedValue, 1u);
  SendMessageW(form->Handle(), WM_NULL, 0, 0);
  label->Perform(WM_CHAR, L' ');  // space toggles
  EXPECT_FALSE(label->Selected());
  EXPECT_EQ(selectedValue, 0u);
  label->SetCaption("New");
  EXPECT_EQ(changing, (std::vector<UINT>{WM_SETTEXT}));
  EXPECT_EQ(changes.back(), CM_TEXTCHANGED);
  form->SetKeyPreview(true);  // the form gets the character instead
  label->Perform(WM_CHAR, L' ');
  EXPECT_FALSE(label->Selected());
  form->Hide();
}

// The label's hint settings replace the values in THintInfo only above thresholds. Colour 0,
// timeout 500 and width 24 leave Application's HintColor, 1234 and 300. clRed, 501 and 25 replace
// all three. In both cases a hint window class is filled in.
TEST_F(GLabelTest, HintSettingsApplyOnlyAboveTheirThresholds) {
  struct Case {
    TColor color;
    int timeout, maxWidth;
    TColor wantColor;
    int wantTimeout, wantMaxWidth;
  };
  const TColor app = Application().HintColor;
  for (const Case& c : {Case{0, 500, 24, app, 1234, 300}, Case{clRed, 501, 25, clRed, 501, 25}}) {
    label->HintColor = c.color;
    label->HintTimeOut = c.timeout;
    label->HintMaxWidth = c.maxWidth;
    THintInfo info;
    info.HideTimeout = 1234;
    info.HintMaxWidth = 300;
    EXPECT_EQ(label->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.HintColor, c.wantColor);
    EXPECT_EQ(info.HideTimeout, c.wantTimeout);
    EXPECT_EQ(info.HintMaxWidth, c.wantMaxWidth);
    EXPECT_TRUE(static_cast<bool>(info.HintWindowClass));
  }
}

// Glow on a grey 100 background never lowers the red channel, and it raises it in more than 50
// pixels. GlowTextAlpha then reads 88, which is 120 less 16 for each of two passes.
TEST(GlowTextTest, GlowOnlyBrightensAndTheSharedAlphaFallsBy16PerPass) {
  TBitmap canvasBitmap(120, 40);
  canvasBitmap.SetPixelFormat(TPixelFormat::pf32bit);
  TCanvas* c = canvasBitmap.Canvas();
  c->Brush()->SetColor(RGBColor(100, 100, 100));
  c->FillRect({0, 0, 120, 40});
  c->Font()->SetSize(16);
  auto before = canvasBitmap.ToPixels();
  DrawGlowText(c, {10, 5, 110, 35}, "Glow", clWhite, 120, DT_LEFT);
  EXPECT_EQ(GlowTextAlpha(), 88);
  auto after = canvasBitmap.ToPixels();
  int brighter = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      EXPECT_GE(after.Row(y)[x].r, before.Row(y)[x].r);
      if (after.Row(y)[x].r > before.Row(y)[x].r) ++brighter;
    }
  EXPECT_GT(brighter, 50);

  // Two calls with Alpha 120 look the same.
  TBitmap a(120, 40), b(120, 40);
  for (TBitmap* bmp : {&a, &b}) {
    bmp->SetPixelFormat(TPixelFormat::pf32bit);
    bmp->Canvas()->Font()->SetSize(16);
    DrawGlowText(bmp->Canvas(), {10, 5, 110, 35}, "Glow", clYellow, 120, DT_LEFT);
  }
  auto pa = a.ToPixels(), pb = b.ToPixels();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(pa.Row(y)[x], pb.Row(y)[x]);
  // Alpha 0 continues with 88 and 72.
  DrawGlowText(a.Canvas(), {10, 5, 110, 35}, "Glow", clYellow, 0, DT_LEFT);
  // Alpha 0 carries on from the shared value: 88 less 16 is 72, and 72 less 16 is 56. A null
  // canvas then leaves 56 untouched.
  EXPECT_EQ(GlowTextAlpha(), 56);
  DrawGlowText(nullptr, {0, 0, 10, 10}, "x", clWhite, 120, 0);  // no canvas: nothing
  EXPECT_EQ(GlowTextAlpha(), 56);
  // An inverted rectangle draws nothing, yet takes its alpha and counts both passes.
  auto untouched = a.ToPixels();
  DrawGlowText(a.Canvas(), {60, 5, 40, 35}, "Glow", clYellow, 100, DT_LEFT);
  // The inverted rectangle still takes alpha 100 and runs both passes, 100 - 16 - 16 = 68, yet the
  // pixels compared below stay unchanged.
  EXPECT_EQ(GlowTextAlpha(), 68);
  auto pc = a.ToPixels();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(pc.Row(y)[x], untouched.Row(y)[x]);
}

// Adds a 150x30 check label captioned "Notify" at (10, 100) and shows the form. TearDown hides the
// form before the base fixture resets the theme setting.
struct GCheckLabelTest : GLabelTest {
  void SetUp() override {
    GLabelTest::SetUp();
    check = base::MakeOwned<TgCheckLabel>(form.get());
    check->SetParent(form.get());
    check->SetAutoSize(false);
    check->SetBounds(10, 100, 150, 30);
    check->SetCaption("Notify");
    form->Show();
  }
  void TearDown() override {
    form->Hide();
    GLabelTest::TearDown();
  }
  TgCheckLabel* check = nullptr;
};

// cx is CheckWidth rounded down to an even number. For a CheckWidth of 13, cx is 6 + 6 = 12, while
// CheckRect's left edge is (13 + 2) / 2 = 7, so cx falls inside the box. A click at x 120 misses
// the box: it only selects. A click at cx checks and fires OnCheck once. Space then toggles both
// Checked and Selected off.
TEST_F(GCheckLabelTest, ClickInTheBoxTogglesAndOutsideOnlySelects) {
  int checks = 0;
  check->OnCheck = [&](TObject*) { ++checks; };
  const int cx = check->CheckWidth() / 2 + check->CheckWidth() / 2;
  const int cy = check->Height() / 2;
  MouseClick(check, 120, cy);
  EXPECT_TRUE(check->Selected());
  EXPECT_FALSE(check->Checked());
  MouseClick(check, cx, cy);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(checks, 1);
  check->Perform(WM_CHAR, L' ');  // space: checked and selected both toggle
  EXPECT_FALSE(check->Checked());
  EXPECT_FALSE(check->Selected());
}

// The box starts at (CheckWidth + 2) / 2. With themes both on and off, checking must change more
// than 3 pixels inside the box. Columns from just past the box up to twice CheckWidth must stay
// white in every row, so the caption starts only after that.
TEST_F(GCheckLabelTest, BoxIsDrawnWithAndWithoutThemesAndTheCaptionStartsAfterIt) {
  check->SetGradient(false);
  check->SetColor(clWhite);
  check->Font()->SetColor(clBlack);
  const TRect box = check->CheckRect();
  EXPECT_EQ(box.Left, (check->CheckWidth() + 2) / 2);
  for (bool themed : {true, false}) {
    ThemeServices().SetThemesEnabled(themed);
    check->SetChecked(false);
    auto off = PaintControlToBitmap(check);
    check->SetChecked(true);
    auto on = PaintControlToBitmap(check);
    int differing = 0;
    for (int y = box.Top; y < box.Bottom; ++y)
      for (int x = box.Left; x < box.Right; ++x)
        if (BitmapPixel(off.get(), x, y) != BitmapPixel(on.get(), x, y)) ++differing;
    EXPECT_GT(differing, 3) << (themed ? "themed" : "classic");
    // No caption pixel left of twice the check width.
    for (int y = 0; y < check->Height(); ++y)
      for (int x = box.Right + 1; x < 2 * check->CheckWidth(); ++x) EXPECT_EQ(BitmapPixel(on.get(), x, y), clWhite);
  }
}

}  // namespace
