// The gauges: values kept inside the range, the linear and round scales at table values, markers
// and needles, the style rules with their built-in pictures, and ranges that cannot be drawn.
#include <gtest/gtest.h>

#include "controls/gauges.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"

namespace {

// Records one OnDrawItem call: the label's scale value and the rectangle it would be drawn in.
struct Label {
  int Index;
  TRect Rect;
};

// Each test gets a shown, borderless 300x300 form. Make creates a gauge that the form owns and
// parents.
struct GaugeTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 300, 300);
    form->Show();
  }
  void TearDown() override { form->Hide(); }
  template <class T>
  T* Make() {
    T* g = base::MakeOwned<T>(form.get());
    g->SetParent(form.get());
    return g;
  }
  // Paints Gauge with its labels recorded instead of drawn.
  std::vector<Label> Labels(TCustomGauge* Gauge) {
    std::vector<Label> seen;
    Gauge->OnDrawItem = [&](TObject*, int index, const TRect& r) { seen.push_back({index, r}); };
    PaintControlToBitmap(Gauge);
    Gauge->OnDrawItem = nullptr;
    return seen;
  }
  std::unique_ptr<TForm> form;
};

// The default value is 50, and values clamp into the range: 150 becomes 120 and -5 becomes 0.
// Lowering Max to 80 stores the clamped 80, so raising Max again does not bring back 100. With Min
// = Max = 40 the value stays 40, even after SetValue(90) and widening the range. A compass starts
// at 359.
TEST_F(GaugeTest, ValueStaysInsideTheRange) {
  auto* g = Make<TRoundGauge>();
  EXPECT_EQ(g->Value(), 50);
  g->SetMax(120);
  g->SetValue(150);
  EXPECT_EQ(g->Value(), 120);
  g->SetValue(-5);
  EXPECT_EQ(g->Value(), 0);
  g->SetValue(100);
  g->SetMax(80);  // lowering Max below the stored value: the next read clamps and stores
  EXPECT_EQ(g->Value(), 80);
  g->SetMax(120);
  EXPECT_EQ(g->Value(), 80);

  g->SetMin(40);
  g->SetMax(40);
  EXPECT_EQ(g->Value(), 40);
  g->SetValue(90);  // Min = Max = the value: not writable
  g->SetMin(0);
  g->SetMax(100);
  EXPECT_EQ(g->Value(), 40);

  auto* compass = Make<TCompass>();
  EXPECT_EQ(compass->Value(), 359);
}

// Step 14 within 0..100 gives 8 labels: 0, 14, and so on up to 98. Each label's top-left corner is
// at PointAt(radius, 41k). 14 units of 296/100 degrees is 41.44, so each label advances 41
// degrees. The value 98 on its own gives 290.08, so ValueAngle reports 290, not 7 x 41 = 287.
TEST_F(GaugeTest, RoundScaleLabelsSitAtTheirAngles) {
  auto* g = Make<TRoundGauge>();
  g->SetStyle({TGaugeStyle::gsElipse});
  g->SetBounds(0, 0, 200, 200);
  g->SetStep(14);
  g->SetSlideLength(296);
  const std::vector<Label> labels = Labels(g);
  ASSERT_EQ(labels.size(), 8u);
  const TSlideRect r = g->GetSlideRect();
  EXPECT_EQ(r.W, 200);  // the dial's diameter, with Margin 0
  const int radius = 200 / 2 - g->TikLength() - g->ItemOffset();
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(labels[k].Index, 14 * k);
    const TPoint at = g->PointAt(radius, 41 * k);
    EXPECT_EQ(labels[k].Rect.Left, at.X);
    EXPECT_EQ(labels[k].Rect.Top, at.Y);
  }
  EXPECT_EQ(g->ValueAngle(98), 290);  // the value's own angle; the label steps by 41
}

// The range -40..120 with step 20 gives 9 labels, from 120 at the slide's top down to -40 at its
// bottom. Each label sits right of the slide, past the tick and ItemOffset.
TEST_F(GaugeTest, ThermometerScaleRunsFromTheTopDownWithMinorTicks) {
  auto* t = Make<TTemperature>();
  t->SetMin(-40);
  t->SetMax(120);
  t->SetStep(20);
  t->SetColorB(clBlue);
  t->SetTikColor(clRed);
  const std::vector<Label> labels = Labels(t);
  ASSERT_EQ(labels.size(), 9u);
  EXPECT_EQ(labels.front().Index, 120);
  EXPECT_EQ(labels.back().Index, -40);
  const TSlideRect r = t->GetSlideRect();
  EXPECT_EQ(labels.front().Rect.Top, r.Y);
  EXPECT_EQ(labels.back().Rect.Top, r.Y + r.L);
  EXPECT_EQ(labels.front().Rect.Left, r.X + r.W + t->TikLength() + t->ItemOffset());

  // An empty OnDrawItem draws no label text, so the column checked below holds only ticks.
  t->OnDrawItem = [](TObject*, int, const TRect&) {};
  auto bmp = PaintControlToBitmap(t, clWhite);
  // Two pixels right of the slide: major ticks in TikColor (red) and minor ticks in ColorB (blue),
  // with background in between.
  const int x = r.X + r.W + 2;
  EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y), clRed);  // a major tick
  // Three minor ticks 5 pixels apart (a label every 20 pixels), then the next major one.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y + 5 * i), clBlue) << i;
  EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y + 20), clRed);
  EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y + 2), clWhite);
}

// Markers and ticks are off and the fill is plain green. Values 100 and 130 both fill from the
// top, and 0 and -10 fill nothing, so the range is 0..100. Value 50 leaves the top 80 pixels, half
// the slide, empty.
TEST_F(GaugeTest, LinearSlideFillsFromTheValueDown) {
  auto* g = Make<TCustomGauge>();
  g->SetGradient(false);
  g->SetColor(clGreen);
  g->SetAlphaSize(0);
  g->SetBetaSize(0);
  g->SetTikLength(0);
  const TSlideRect r = g->GetSlideRect();
  struct Case {
    int value, filledFrom;
  } cases[] = {{50, 80}, {100, 0}, {130, 0}, {0, -1}, {-10, -1}};  // -1: nothing filled
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    g->SetValue(c.value);
    auto bmp = PaintControlToBitmap(g, clWhite);
    const int x = r.X + r.W / 2;
    if (c.filledFrom < 0) {
      EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y + r.L), clWhite);
      continue;
    }
    if (c.filledFrom > 0) {
      // The pixel just above the expected start is white, so the fill starts exactly there and not
      // higher.
      EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y + c.filledFrom - 1), clWhite);
    }
    EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y + c.filledFrom), clGreen);
    EXPECT_EQ(BitmapPixel(bmp.get(), x, r.Y + r.L), clGreen);
  }
}

// With the top at Max = 100, Alpha 75 points a quarter of the way down: (100 - 75) / 100. Beta 25
// points three quarters down. The arrows sit 3 pixels right of the slide by default and on the
// left with taLeftJustify. Sizes of 0 remove them.
TEST_F(GaugeTest, LinearMarkersPointAtTheirValuesAndVanishAtSizeZero) {
  auto* g = Make<TCustomGauge>();
  g->SetTikLength(0);
  g->SetValue(0);
  g->SetAlpha(75);
  g->SetBeta(25);
  const TSlideRect r = g->GetSlideRect();
  const int alphaY = r.Y + r.L / 4, betaY = r.Y + 3 * r.L / 4;
  // Arrows right of the slide, their tips at the values' heights.
  auto bmp = PaintControlToBitmap(g, clWhite);
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + r.W + 3, alphaY), g->ColorA());
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + r.W + 3, betaY), g->ColorB());
  g->SetAlignment(TAlignment::taLeftJustify);
  bmp = PaintControlToBitmap(g, clWhite);
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X - 3, alphaY), g->ColorA());
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + r.W + 3, alphaY), clWhite);

  g->SetAlignment(TAlignment::taRightJustify);
  g->SetAlphaSize(0);
  g->SetBetaSize(0);
  bmp = PaintControlToBitmap(g, clWhite);
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + r.W + 3, alphaY), clWhite);
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + r.W + 3, betaY), clWhite);
}

// Degree 90 turns the needle east: 20 pixels right of centre is ColorA, while west and north are
// not. ring is the middle of the ring band. Value 0 fills only north, in Color2 (yellow). Near 350
// the fill at 359 is nearly Color (lime): high green, low red. PointerSize 0 removes the needle.
TEST_F(GaugeTest, CompassNeedleAndRingFollowDegreeAndValue) {
  auto* c = Make<TCompass>();
  ASSERT_EQ(c->Width(), c->Height());
  c->SetPicture(nullptr);  // the lens would cover the hub
  c->SetColor2(clYellow);
  c->SetColor(clLime);
  c->SetTikLength(0);
  c->SetValue(0);
  c->SetDegree(90);
  const TPoint centre = c->Centre();
  auto bmp = PaintControlToBitmap(c, clBlack);
  // The needle points east.
  EXPECT_EQ(BitmapPixel(bmp.get(), centre.X + 20, centre.Y), c->ColorA());
  EXPECT_NE(BitmapPixel(bmp.get(), centre.X - 20, centre.Y), c->ColorA());
  EXPECT_NE(BitmapPixel(bmp.get(), centre.X, centre.Y - 20), c->ColorA());
  // Value 0 fills only the lines at north.
  const TSlideRect r = c->GetSlideRect();
  const int ring = r.W / 2 - c->SlideX() - c->SlideWidth() / 2;
  const TPoint north = c->PointAt(ring, 0), east = c->PointAt(ring, 90);
  EXPECT_EQ(BitmapPixel(bmp.get(), north.X, north.Y), clYellow);
  EXPECT_NE(BitmapPixel(bmp.get(), east.X, east.Y), clYellow);
  EXPECT_NE(BitmapPixel(bmp.get(), east.X, east.Y), clLime);

  c->SetValue(359);
  bmp = PaintControlToBitmap(c, clBlack);
  const TColor late = BitmapPixel(bmp.get(), c->PointAt(ring, 350).X, c->PointAt(ring, 350).Y);
  EXPECT_GT(GreenOf(late), 200);  // near the end the ring reaches Color
  EXPECT_LT(RedOf(late), 60);

  c->SetPointerSize(0);
  bmp = PaintControlToBitmap(c, clBlack);
  EXPECT_NE(BitmapPixel(bmp.get(), centre.X + 20, centre.Y), c->ColorA());
}

// The eight labels step by 45 degrees and are named from N round to NW. 359 falls in NW, 360 wraps
// to N, and -45 maps to NW.
TEST_F(GaugeTest, CompassLabelsNameTheEightDirections) {
  auto* c = Make<TCompass>();
  std::vector<std::string> names;
  for (const Label& l : Labels(c)) names.push_back(TCompass::DirectionLabel(l.Index));
  EXPECT_EQ(names, (std::vector<std::string>{"N", "NE", "E", "SE", "S", "SW", "W", "NW"}));
  EXPECT_EQ(TCompass::DirectionLabel(359), "NW");
  EXPECT_EQ(TCompass::DirectionLabel(360), "N");   // outside the range: round the circle
  EXPECT_EQ(TCompass::DirectionLabel(-45), "NW");  // never before the table
}

// When the new set adds a layout beside the old one, only the added layout is kept. If vertical
// and ellipse are both added, vertical is kept. gsArrow stays only while it is requested. A
// compass keeps gsElipse and drops gsVertical.
TEST_F(GaugeTest, LayoutStylesExcludeEachOther) {
  using S = TGaugeStyle;
  struct Case {
    TGaugeStyles from, to, expected;
  } cases[] = {
      {{S::gsElipse}, {S::gsElipse, S::gsVertical}, {S::gsVertical}},
      {{S::gsVertical}, {S::gsVertical, S::gsElipse}, {S::gsElipse}},
      {{S::gsVertical, S::gsArrow}, {S::gsVertical, S::gsHorizontal}, {S::gsHorizontal}},
      {{S::gsHorizontal}, {S::gsHorizontal, S::gsVertical, S::gsElipse}, {S::gsVertical}},
      {{}, {S::gsVertical, S::gsArrow}, {S::gsVertical, S::gsArrow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.Bits());
    auto* g = Make<TRoundGauge>();
    g->SetStyle(c.from);
    g->SetStyle(c.to);
    EXPECT_EQ(g->Style(), c.expected);
  }
  auto* compass = Make<TCompass>();
  compass->SetStyle({S::gsElipse, S::gsVertical});
  EXPECT_EQ(compass->Style(), (TGaugeStyles{S::gsElipse}));
}

// Naming resources loads nothing. gsDefaultBack loads the 100 pixel background, makes the gauge
// transparent and sizes it to 100x100. Dropping the style unloads the background and clears
// transparency. gsDefaultPicture does the same for the picture. A thermometer's default picture
// sets its slide geometry. A compass has its lens from construction and switches its font to
// clSkyBlue with the default back.
TEST_F(GaugeTest, BuiltInPicturesComeAndGoWithTheirStyles) {
  using S = TGaugeStyle;
  auto* g = Make<TImageGauge>();
  g->SetBackResource("GAUGEBACK03.PNG");
  g->SetForeResource("GAUGELENSE01.PNG");
  EXPECT_EQ(g->Background()->Graphic(), nullptr);  // naming the resources loads nothing yet
  g->SetStyle({S::gsElipse, S::gsDefaultBack, S::gsDefaultPicture});
  ASSERT_NE(g->Background()->Graphic(), nullptr);
  ASSERT_NE(g->Picture()->Graphic(), nullptr);
  EXPECT_EQ(g->Background()->Width(), 100);
  EXPECT_TRUE(g->Transparent());
  EXPECT_EQ(g->Width(), 100);  // sized to its pictures
  EXPECT_EQ(g->Height(), 100);

  g->SetStyle({S::gsElipse, S::gsDefaultPicture});
  EXPECT_EQ(g->Background()->Graphic(), nullptr);
  EXPECT_FALSE(g->Transparent());
  g->SetStyle({S::gsElipse, S::gsDefaultBack, S::gsDefaultPicture});
  EXPECT_NE(g->Background()->Graphic(), nullptr);
  g->SetStyle({S::gsElipse, S::gsDefaultBack});
  EXPECT_EQ(g->Picture()->Graphic(), nullptr);

  // A name the program has no picture for leaves the gauge without one.
  auto* missing = Make<TImageGauge>();
  missing->SetBackResource("NOSUCH.PNG");
  missing->SetStyle({S::gsElipse, S::gsDefaultBack});
  EXPECT_EQ(missing->Background()->Graphic(), nullptr);

  auto* t = Make<TTemperature>();
  t->SetStyle({S::gsVertical, S::gsArrow, S::gsDefaultPicture});
  ASSERT_NE(t->Picture()->Graphic(), nullptr);
  EXPECT_EQ(t->SlideX(), 48);
  EXPECT_EQ(t->SlideY(), 36);
  EXPECT_EQ(t->SlideWidth(), 18);

  auto* compass = Make<TCompass>();
  EXPECT_NE(compass->Picture()->Graphic(), nullptr);  // its lens, from construction
  EXPECT_EQ(compass->Font()->Color(), clBlack);
  compass->SetStyle({S::gsElipse, S::gsDefaultPicture, S::gsDefaultBack});
  EXPECT_NE(compass->Background()->Graphic(), nullptr);
  EXPECT_EQ(compass->Font()->Color(), clSkyBlue);
}

// With gsVertical, a round gauge uses the linear slide: it is SlideWidth wide, value 100 fills it
// corner to corner, and 5 pixels to its right stays white.
TEST_F(GaugeTest, RoundGaugeWithAVerticalStyleDrawsTheLinearSlide) {
  auto* g = Make<TRoundGauge>();
  g->SetStyle({TGaugeStyle::gsVertical});
  g->SetGradient(false);
  g->SetColor(clGreen);
  g->SetTikLength(0);
  g->SetAlphaSize(0);
  g->SetBetaSize(0);
  g->SetValue(100);
  const TSlideRect r = g->GetSlideRect();
  EXPECT_EQ(r.W, g->SlideWidth());
  auto bmp = PaintControlToBitmap(g, clWhite);
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + 1, r.Y + 1), clGreen);
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + r.W - 1, r.Y + r.L - 1), clGreen);
  EXPECT_EQ(BitmapPixel(bmp.get(), r.X + r.W + 5, r.Y + r.L / 2), clWhite);
}

// Each case runs on both layouts with the value at Max. No labels are ever drawn, and the
// background bezel always shows. Lime appears only where the value still has a place: it is
// missing when Max is not above Min, and present for a zero or negative step or a huge range.
TEST_F(GaugeTest, RangesThatCannotBeDrawnShowOnlyThePictures) {
  struct Case {
    const char* name;
    int min, max, step, slideLength;
    bool slideShows;  // the value still has a place on the slide
  } cases[] = {
      {"Max = Min", 10, 10, 10, 160, false},
      {"Max < Min", 100, 0, 10, 160, false},
      {"Step 0", 0, 100, 0, 160, true},
      {"negative Step", 0, 100, -10, 160, true},
      {"short slide, large range", 0, 2000000000, 10, 160, true},
  };
  for (bool round : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (round ? " (round)" : " (linear)"));
      auto* g = Make<TImageGauge>();
      g->SetBackResource("GAUGEBACK03.PNG");
      g->SetStyle(round ? TGaugeStyles{TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultBack}
                        : TGaugeStyles{TGaugeStyle::gsVertical, TGaugeStyle::gsDefaultBack});
      g->SetGradient(false);
      g->SetColor(clLime);
      g->SetMin(c.min);
      g->SetMax(c.max);
      g->SetStep(c.step);
      g->SetSlideLength(c.slideLength);
      g->SetValue(c.max);
      int labels = 0;
      g->OnDrawItem = [&](TObject*, int, const TRect&) { ++labels; };
      auto bmp = PaintControlToBitmap(g, clWhite);
      EXPECT_EQ(labels, 0);
      // The background picture is there: its bezel at the top of the dial is light grey.
      EXPECT_GT(RedOf(BitmapPixel(bmp.get(), 50, 4)), 150);
      bool lime = false;
      for (int y = 0; y < bmp->Height(); ++y)
        for (int x = 0; x < bmp->Width(); ++x) lime = lime || BitmapPixel(bmp.get(), x, y) == clLime;
      EXPECT_EQ(lime, c.slideShows);
    }
  }
}

// At 60x120, half of the 120 pixel picture, every slide measure halves: X 48 becomes 24, W 18
// becomes 9, Y 36 becomes 18, and the length becomes 80. The nine labels end exactly at the
// stretched slide's bottom.
TEST_F(GaugeTest, StretchedPicturesScaleTheSlide) {
  auto* t = Make<TTemperature>();
  t->SetStyle({TGaugeStyle::gsVertical, TGaugeStyle::gsDefaultPicture});
  ASSERT_EQ(t->Picture()->Width(), 120);
  t->SetAutoSize(false);
  t->SetStretch(true);
  t->SetBounds(0, 0, 60, 120);  // half the picture's size
  const TSlideRect r = t->GetSlideRect();
  EXPECT_EQ(r.X, 24);
  EXPECT_EQ(r.W, 9);
  EXPECT_EQ(r.Y, 18);
  EXPECT_EQ(r.L, 80);
  // The scale ends with the stretched slide: 120 at its top down to -40 at its bottom, no further.
  t->SetMin(-40);
  t->SetMax(120);
  t->SetStep(20);
  const std::vector<Label> labels = Labels(t);
  ASSERT_EQ(labels.size(), 9u);
  EXPECT_EQ(labels.back().Index, -40);
  EXPECT_EQ(labels.back().Rect.Top, r.Y + r.L);
}

}  // namespace
