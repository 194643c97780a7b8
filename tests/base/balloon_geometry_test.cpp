#include "base/balloon_geometry.h"

#include <gtest/gtest.h>

namespace {

using base::TStemSize;

TEST(BalloonGeometry, StemMetricsBySize) {
  struct Case {
    TStemSize size;
    int height, width, offset;
  } cases[] = {{TStemSize::ssNone, 0, 0, 0},
               {TStemSize::ssSmall, 8, 8, 16},
               {TStemSize::ssNormal, 16, 16, 15},
               {TStemSize::ssLarge, 24, 24, 17}};
  for (const auto& c : cases) {
    base::TStemMetrics m = base::StemMetrics(c.size);
    EXPECT_EQ(m.Height, c.height);
    EXPECT_EQ(m.Width, c.width);
    EXPECT_EQ(m.Offset, c.offset);
  }
}

// A balloon of 200 x 100 whose stem tip is put on a point, as a caller of the layout does.
TRect BalloonAt(TPoint tip) {
  TRect r{0, 0, 200, 100};
  const base::TStemMetrics stem = base::StemMetrics(TStemSize::ssNormal);
  TPoint shift = base::StemOffset(base::scNone, r, stem, 20);
  r.Offset(shift.X + tip.X, shift.Y + tip.Y);
  return r;
}

TEST(BalloonGeometry, PlacementNearEveryCornerStaysInsideTheWorkAreaWithTheTipOnThePoint) {
  // A work area that does not start at the screen's origin (a task bar on the left and at the
  // top), so a comparison with its width or height instead of its edges would show.
  const TRect work{120, 40, 1280, 1000};
  const base::TStemMetrics stem = base::StemMetrics(TStemSize::ssNormal);
  struct Case {
    TPoint tip;
    bool stemAtBottom;
  } cases[] = {
      {{160, 60}, false},   // top-left: hangs below, to the right
      {{1250, 60}, false},  // top-right
      {{160, 970}, true},   // bottom-left: stands above
      {{1250, 970}, true},  // bottom-right (where the tray is)
      {{700, 520}, false},  // the middle, just below the centre
  };
  for (const auto& c : cases) {
    base::TBalloonPlacement p = base::PlaceBalloon(base::scNone, BalloonAt(c.tip), work, stem, 20);
    SCOPED_TRACE(testing::Message() << c.tip.X << "," << c.tip.Y << " corner " << p.Corner);
    EXPECT_GE(p.Rect.Left, work.Left);
    EXPECT_GE(p.Rect.Top, work.Top);
    EXPECT_LE(p.Rect.Right, work.Right);
    EXPECT_LE(p.Rect.Bottom, work.Bottom);
    EXPECT_EQ(p.Corner == base::scBottomRight || p.Corner == base::scBottomLeft, c.stemAtBottom);
    EXPECT_EQ(p.Rect.Width(), 200);
    EXPECT_EQ(p.Rect.Height(), 100);
    // The stem tip stays on the point (the cursor height lies between tip and body at the bottom).
    TPoint a = base::StemAnchor(p.Corner, p.Rect, stem);
    EXPECT_EQ(a.X, c.tip.X);
    if (c.stemAtBottom)
      EXPECT_EQ(a.Y + 20, c.tip.Y);
    else
      EXPECT_EQ(a.Y, c.tip.Y);
  }
}

TEST(BalloonGeometry, AChosenCornerIsKeptWhileTheBalloonFits) {
  const TRect work{0, 0, 1280, 1000};
  const base::TStemMetrics stem = base::StemMetrics(TStemSize::ssNormal);
  TRect r{600, 400, 800, 500};
  for (int corner : {1, 2, 3, 4}) {
    base::TBalloonPlacement p = base::PlaceBalloon(corner, r, work, stem, 20);
    EXPECT_EQ(p.Corner, corner);
    EXPECT_EQ(p.Rect, r);
  }
}

TEST(BalloonGeometry, KeepOnDesktopMovesUpLeftAndRight) {
  const TRect desk{0, 0, 1000, 800};
  EXPECT_EQ(base::KeepOnDesktop({950, 780, 1050, 830}, desk), (TRect{900, 750, 1000, 800}));
  EXPECT_EQ(base::KeepOnDesktop({-30, 10, 70, 60}, desk), (TRect{0, 10, 100, 60}));
  EXPECT_EQ(base::KeepOnDesktop({10, 10, 70, 60}, desk), (TRect{10, 10, 70, 60}));
}

TEST(BalloonGeometry, ABalloonOnASecondMonitorRightOfThePrimaryOneStaysOnIt) {
  // The second monitor lies right of a 1280 x 1024 primary one and 200 pixels lower; its task bar
  // is at its bottom. The tray of a program there is at its bottom right.
  const TRect monitor{1280, 200, 2560, 1224};
  const TRect work{1280, 200, 2560, 1184};
  const base::TStemMetrics stem = base::StemMetrics(TStemSize::ssNormal);
  const struct {
    TPoint tip;
    bool stemAtBottom;
  } cases[] = {{{2540, 1170}, true}, {{1300, 220}, false}, {{2540, 220}, false}, {{1300, 1170}, true}};
  for (const auto& c : cases) {
    base::TBalloonPlacement p = base::PlaceBalloon(base::scNone, BalloonAt(c.tip), work, stem, 20);
    SCOPED_TRACE(testing::Message() << c.tip.X << "," << c.tip.Y << " corner " << p.Corner);
    EXPECT_EQ(p.Corner == base::scBottomRight || p.Corner == base::scBottomLeft, c.stemAtBottom);
    EXPECT_GE(p.Rect.Left, work.Left);
    EXPECT_GE(p.Rect.Top, work.Top);
    EXPECT_LE(p.Rect.Right, work.Right);
    EXPECT_LE(p.Rect.Bottom, work.Bottom);
    // Kept on that monitor, it does not move.
    EXPECT_EQ(base::KeepOnDesktop(p.Rect, monitor), p.Rect);
  }
  // A balloon reaching past the monitor's edges comes back onto it, never onto the primary one.
  EXPECT_EQ(base::KeepOnDesktop({2500, 1200, 2700, 1300}, monitor), (TRect{2360, 1124, 2560, 1224}));
  EXPECT_EQ(base::KeepOnDesktop({1200, 150, 1400, 250}, monitor), (TRect{1280, 200, 1480, 300}));
}

TEST(BalloonGeometry, WidthLimit) {
  struct Case {
    int arg, own;
    bool icon;
    int want;
  } cases[] = {
      {0, 0, false, 640},                             // neither: half the screen
      {-5, 0, false, 640},                            // a negative argument counts as none
      {300, 0, false, 300},                           // the argument, at most half the screen
      {2000, 0, false, 640}, {300, 200, false, 200},  // the smaller of argument and own limit
      {0, 200, false, 200},                           // no argument: the own limit, never 0
      {-1, 200, false, 200}, {10, 0, true, 28},       // an icon needs its width + 12
      {0, 0, true, 640},
  };
  for (const auto& c : cases)
    EXPECT_EQ(base::BalloonWidthLimit(c.arg, c.own, 1280, c.icon, 16), c.want) << c.arg << " " << c.own;
}

// Measures every character as 7 x 13, wrapping at the width.
TSize FakeMeasure(const std::string& text, int width, bool) {
  const int chars = static_cast<int>(text.size());
  const int perLine = std::max(1, width / 7);
  const int lines = (chars + perLine - 1) / perLine;
  return {std::min(chars, perLine) * 7, lines * 13};
}

TEST(BalloonGeometry, LayoutWithoutHeaderOrIconHasTheFixedHeaderHeight) {
  base::TBalloonLayoutInput in;
  in.Width = 300;
  in.Body = "Ten chars.";
  in.Measure = FakeMeasure;
  in.Corner = base::scTopLeft;
  base::TBalloonLayout l = base::LayoutBalloon(in);
  EXPECT_EQ(l.HeaderHeight, 12);
  EXPECT_EQ(l.HeaderRect.Bottom, 9);
  EXPECT_EQ(l.BodyRect, (TRect{12, 8, 12 + 70 + 16, 8 + 13}));
  EXPECT_EQ(l.ContentTop, 16);
  // 12 header + 21 body + 16 stem high, the stem tip on the origin.
  EXPECT_EQ(l.Rect, (TRect{-15, 0, -15 + 98, 49}));
}

TEST(BalloonGeometry, HeaderMakesRoomForIconAndCloseButton) {
  base::TBalloonLayoutInput in;
  in.Width = 400;
  in.Header = "Header";  // 42 x 13
  in.ShowHeader = true;
  in.ShowIcon = true;
  in.IconSize = {32, 32};
  in.Measure = FakeMeasure;
  TSize text;
  TRect hint = base::BalloonHeaderRect(in, &text);
  EXPECT_EQ(text, (TSize{42, 13}));
  EXPECT_EQ(hint, (TRect{8, 8, 8 + 42 + 40 + 32, 36 + 6}));
  in.Kind = base::TBalloonKind::bkPopUp;
  in.CloseButtonWidth = 16;
  TRect popUp = base::BalloonHeaderRect(in, nullptr);
  EXPECT_EQ(popUp.Right, hint.Right + 24);
  // Limited to the width before the margin is added.
  in.Width = 60;
  EXPECT_EQ(base::BalloonHeaderRect(in, nullptr).Right, 92);
  in.ShowHeader = false;
  EXPECT_TRUE(base::BalloonHeaderRect(in, nullptr).IsEmpty());
}

TEST(BalloonGeometry, PopUpBodyIsNarrowerThanTheHintBody) {
  base::TBalloonLayoutInput in;
  in.Width = 100;
  in.Body = std::string(30, 'x');
  in.Measure = FakeMeasure;
  TRect hint = base::BalloonBodyRect(in);  // wraps at 84: 12 per line
  in.Kind = base::TBalloonKind::bkPopUp;
  TRect popUp = base::BalloonBodyRect(in);  // wraps at 64: 9 per line
  EXPECT_EQ(hint, (TRect{12, 8, 12 + 84 + 16, 8 + 3 * 13}));
  EXPECT_EQ(popUp, (TRect{12, 8, 12 + 63 + 12, 8 + 4 * 13}));
  in.Body.clear();
  EXPECT_TRUE(base::BalloonBodyRect(in).IsEmpty());
}

TEST(BalloonGeometry, StemShapesByCorner) {
  const base::TStemMetrics stem = base::StemMetrics(TStemSize::ssNormal);
  auto top = base::StemTriangle(base::scTopRight, 200, 100, stem);
  EXPECT_EQ(top[0], (TPoint{184, 0}));
  EXPECT_EQ(top[2], (TPoint{167, 17}));
  auto bottom = base::StemTriangle(base::scBottomLeft, 200, 100, stem);
  EXPECT_EQ(bottom[0], (TPoint{16, 100}));
  EXPECT_EQ(base::BalloonBodyShape(base::scTopLeft, 200, 100, stem), (TRect{1, 17, 200, 97}));
  EXPECT_EQ(base::BalloonBodyShape(base::scBottomRight, 200, 100, stem), (TRect{1, 1, 200, 84}));
  // Without a stem the triangle is degenerate and the body is the whole balloon.
  const base::TStemMetrics none = base::StemMetrics(TStemSize::ssNone);
  auto flat = base::StemTriangle(base::scTopRight, 200, 100, none);
  EXPECT_EQ(flat[0].X, flat[1].X);
  EXPECT_EQ(flat[1].Y, flat[2].Y);
  EXPECT_EQ(base::BalloonBodyShape(base::scTopRight, 200, 100, none), (TRect{1, 1, 200, 97}));
}

TEST(BalloonGeometry, BackgroundPictureRect) {
  const TRect client{0, 0, 200, 100};
  EXPECT_EQ(base::BalloonImageRect(true, client, 200, 100, 40, 16), (TRect{0, 0, 200, 100}));
  EXPECT_EQ(base::BalloonImageRect(true, client, 200, 100, 80, 16), (TRect{0, 0, 200, 176}));
  EXPECT_EQ(base::BalloonImageRect(false, client, 200, 32, 32, 16), (TRect{160, 34, 192, 66}));
  EXPECT_EQ(base::BalloonImageRect(false, client, 200, 32, 200, 16), (TRect{160, 2, 192, 202}));
  // A picture without width or height counts as not drawn (no division by its width).
  EXPECT_TRUE(base::BalloonImageRect(true, client, 200, 0, 40, 16).IsEmpty());
  EXPECT_TRUE(base::BalloonImageRect(false, client, 200, 32, 0, 16).IsEmpty());
}

TEST(BalloonGeometry, ComposedAlphaKeepsDrawingOpaqueAndTheBodyTranslucent) {
  base::PixelBuffer full(3, 1), plain(3, 1), shape(3, 1);
  const base::Bgra body{200, 100, 50, 255}, text{0, 0, 0, 255}, white{255, 255, 255, 255};
  full.At(0, 0) = body;  // plain body
  full.At(1, 0) = text;  // drawn on it
  full.At(2, 0) = body;  // outside the shape
  for (int x = 0; x < 3; ++x) plain.At(x, 0) = body;
  shape.At(0, 0) = white;
  shape.At(1, 0) = white;
  base::ComposeBalloonAlpha(full.View(), plain.View(), shape.View(), 128);
  EXPECT_EQ(full.At(0, 0), (base::Bgra{100, 50, 25, 128}));
  EXPECT_EQ(full.At(1, 0), (base::Bgra{0, 0, 0, 255}));
  EXPECT_EQ(full.At(2, 0), (base::Bgra{0, 0, 0, 0}));
}

}  // namespace

TEST(BalloonGeometry, SlideInTopsRiseEvenlyIntoPlace) {
  EXPECT_EQ(base::SlideInTops(500, 40, 4), (std::vector<int>{540, 530, 520, 510, 500}));
  EXPECT_EQ(base::SlideInTops(500, 10, 4), (std::vector<int>{510, 508, 505, 503, 500}));
  EXPECT_EQ(base::SlideInTops(500, 0, 4), (std::vector<int>{500}));
  EXPECT_EQ(base::SlideInTops(500, 40, 0), (std::vector<int>{500}));
  EXPECT_EQ(base::SlideInTops(-1200, 30, 3), (std::vector<int>{-1170, -1180, -1190, -1200}));
}
