/*
 * Draws the gauges declared in the header, between the overlay image's two pictures, during phase
 * 1 of its paint. DrawGauge turns Value into the filled part of the slide, then draws the slide,
 * the scale and the value area; DrawMarkers then draws the Beta and Alpha markers. TRoundGauge
 * overrides each drawing step to paint a ring, a radial scale and a needle, and hands back to the
 * linear base steps while gsVertical or gsHorizontal is set. Most setters repaint only on change;
 * SetStyle keeps the orientation styles apart and loads or clears the resource pictures.
 */
#include "controls/gauges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/graphics/color_blend.h"
#include "controls/gradients.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/png_image.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Restores the canvas's pen and brush when the drawing of one part is done.
class TPenBrushScope {
public:
  // Copies are taken here so a part may change pen and brush freely; the destructor assigns them
  // back on every return path, including early returns.
  explicit TPenBrushScope(TCanvas* Canvas) : FCanvas(Canvas) {
    FPen.Assign(Canvas->Pen());
    FBrush.Assign(Canvas->Brush());
  }
  ~TPenBrushScope() {
    FCanvas->SetPen(&FPen);
    FCanvas->SetBrush(&FBrush);
  }
  TPenBrushScope(const TPenBrushScope&) = delete;
  TPenBrushScope& operator=(const TPenBrushScope&) = delete;

private:
  TCanvas* FCanvas;
  TPen FPen;
  TBrush FBrush;
};

// Trunc(A * B / C) without overflow; C is never 0 here.
int MulDivTrunc(long long A, long long B, long long C) { return static_cast<int>(std::trunc(double(A) * B / C)); }

}  // namespace

void LoadGaugePicture(const std::string& Name, TPicture* Target) {
  if (Name.empty() || !Target) return;
  // A std::exception from loading, such as a resource the module lacks, only goes to the debugger
  // output, and Target is left as it was.
  try {
    auto png = std::make_unique<TPngImage>();
    png->LoadFromResourceName(GetModuleHandleW(nullptr), Name);
    Target->SetGraphic(std::move(png));
  } catch (const std::exception& e) {
    // A program built without the picture shows the gauge without it.
    OutputDebugStringA(("Gauge picture " + Name + ": " + e.what()).c_str());
  }
}

// ---- TCustomGauge -----------------------------------------------------------------------------

TCustomGauge::TCustomGauge(TComponent* AOwner) : TOverlayImage(AOwner) {
  // Defaults for a new gauge: a lime fill and a 100 by 200 box.
  SetColor(clLime);
  Font()->SetName("Arial");
  SetBounds(Left(), Top(), 100, 200);
}

void TCustomGauge::SetAlignment(TAlignment Value) { Store(FAlignment, Value); }
void TCustomGauge::SetGradient(bool Value) { Store(FGradient, Value); }
void TCustomGauge::SetSlideX(int Value) { Store(FSlideX, Value); }
void TCustomGauge::SetSlideY(int Value) { Store(FSlideY, Value); }
void TCustomGauge::SetSlideWidth(int Value) { Store(FSlideWidth, Value); }
void TCustomGauge::SetSlideLength(int Value) { Store(FSlideLength, Value); }
void TCustomGauge::SetTikLength(int Value) { Store(FTikLength, Value); }
void TCustomGauge::SetTiks(int Value) { Store(FTiks, Value); }
void TCustomGauge::SetItemOffset(int Value) { Store(FItemOffset, Value); }
void TCustomGauge::SetPrefix(const std::string& Value) { Store(FPrefix, Value); }
void TCustomGauge::SetPostfix(const std::string& Value) { Store(FPostfix, Value); }
void TCustomGauge::SetMin(int Value) { Store(FMin, Value); }
void TCustomGauge::SetMax(int Value) { Store(FMax, Value); }
void TCustomGauge::SetStep(int Value) { Store(FStep, Value); }
void TCustomGauge::SetAlpha(int Value) { Store(FAlpha, Value); }
void TCustomGauge::SetBeta(int Value) { Store(FBeta, Value); }
void TCustomGauge::SetColor2(TColor Value) { Store(FColor2, Value); }
void TCustomGauge::SetColorA(TColor Value) { Store(FColorA, Value); }
void TCustomGauge::SetColorB(TColor Value) { Store(FColorB, Value); }
void TCustomGauge::SetTikColor(TColor Value) { Store(FTikColor, Value); }
void TCustomGauge::SetBackColor(TColor Value) { Store(FBackColor, Value); }
void TCustomGauge::SetMargin(int Value) { Store(FMargin, Value); }
void TCustomGauge::SetDegreeOffset(int Value) { Store(FDegreeOffset, Value); }

// Unlike the Store setters, this repaints even when the size is unchanged.
void TCustomGauge::SetAlphaSize(int Value) {
  FAlphaSize = Value;
  Invalidate();
}

void TCustomGauge::SetBetaSize(int Value) {
  FBetaSize = Value;
  Invalidate();
}

int TCustomGauge::Value() const {
  // Clamping on read means a later SetMin or SetMax also moves the value: with FValue 50,
  // SetMax(30) makes the next read return and store 30. If Min lies above Max, the result is Min.
  FValue = std::max(std::min(FValue, FMax), FMin);
  return FValue;
}

void TCustomGauge::SetValue(int Value) {
  // The test compares against the stored value before clamping, and a range that has shrunk to the
  // single stored value ignores every new value. TCompass passes 360 and stores 359.
  if (Value == FValue || (FMin == FMax && FMax == FValue)) return;
  FValue = std::max(std::min(Value, FMax), FMin);
  Invalidate();
}

// A newly added gsVertical wins over the other two orientations, then a newly added gsHorizontal;
// otherwise gsElipse removes both. Example: {gsVertical} set to {gsVertical, gsElipse} ends as
// {gsElipse}, because gsVertical was already there.
void TCustomGauge::SetStyle(TGaugeStyles Value) {
  const TGaugeStyles old = FStyle;
  if (Value == old) return;
  FStyle = Value;
  auto newly = [&](TGaugeStyle s) { return FStyle.Contains(s) && !old.Contains(s); };
  if (newly(TGaugeStyle::gsVertical)) {
    FStyle.Exclude(TGaugeStyle::gsHorizontal).Exclude(TGaugeStyle::gsElipse);
  } else if (newly(TGaugeStyle::gsHorizontal)) {
    FStyle.Exclude(TGaugeStyle::gsVertical).Exclude(TGaugeStyle::gsElipse);
  } else if (FStyle.Contains(TGaugeStyle::gsElipse)) {
    FStyle.Exclude(TGaugeStyle::gsVertical).Exclude(TGaugeStyle::gsHorizontal);
  }
  // Switching gsDefaultBack on makes the control transparent, loads GetBackResource and sizes to
  // the picture; switching it off clears the background. The base resource names are empty, so
  // only subclasses load anything.
  if (newly(TGaugeStyle::gsDefaultBack)) {
    SetTransparent(true);
    LoadGaugePicture(GetBackResource(), Background());
    SetAutoSize(true);
  } else if (old.Contains(TGaugeStyle::gsDefaultBack) && !FStyle.Contains(TGaugeStyle::gsDefaultBack)) {
    SetTransparent(false);
    Background()->SetGraphic(std::unique_ptr<TGraphic>());
  }
  if (newly(TGaugeStyle::gsDefaultPicture)) {
    LoadGaugePicture(GetForeResource(), Picture());
    SetAutoSize(true);
  } else if (old.Contains(TGaugeStyle::gsDefaultPicture) && !FStyle.Contains(TGaugeStyle::gsDefaultPicture)) {
    Picture()->SetGraphic(std::unique_ptr<TGraphic>());
  }
  Invalidate();
}

void TCustomGauge::DoAlphaChange() { base::Fire(OnAlphaChange, this); }
void TCustomGauge::DoBetaChange() { base::Fire(OnBetaChange, this); }

void TCustomGauge::FontChanged() {
  TOverlayImage::FontChanged();
  Invalidate();
}

bool TCustomGauge::BoldFont() const { return Font()->Style().Contains(TFontStyle::fsBold); }

// The text's top-left corner is moved back by half its extent, so (X, Y) is its middle.
void TCustomGauge::DrawCentredText(int X, int Y, const std::string& Text) {
  TCanvas* c = Canvas();
  const TSize size = c->TextExtent(Text);
  c->TextOut(X - size.cx / 2, Y - size.cy / 2, Text);
}

// An OnDrawItem handler replaces the default label entirely.
void TCustomGauge::DoDrawItem(int Index, const TRect& Rect) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect);
    return;
  }
  DrawCentredText(Rect.Left, Rect.Top, FPrefix + std::to_string(Index) + FPostfix);
}

// With Stretch, the slide values are picture pixels scaled to the control. A 50 by 100 picture
// shown at 100 by 200 doubles them: SlideX 20 becomes 40. X and width round; Y and length
// truncate.
TSlideRect TCustomGauge::GetSlideRect() {
  const int pw = Picture()->Width(), ph = Picture()->Height();
  if (Stretch() && pw > 0 && ph > 0) {
    const double sx = double(Width()) / pw, sy = double(Height()) / ph;
    return {static_cast<int>(std::nearbyint(sx * FSlideX)), static_cast<int>(std::trunc(sy * FSlideY)),
            static_cast<int>(std::nearbyint(sx * FSlideWidth)), static_cast<int>(std::trunc(sy * FSlideLength))};
  }
  return {FSlideX, FSlideY, FSlideWidth, FSlideLength};
}

void TCustomGauge::DoPaint(TCanvas* ACanvas, int Phase) {
  TOverlayImage::DoPaint(ACanvas, Phase);
  // A range without room between Min and Max has no positions: only the pictures show.
  if (Phase != 1 || !RangeDrawable()) return;
  DrawGauge();
  DrawMarkers();
}

void TCustomGauge::DrawGauge() {
  if (!RangeDrawable()) return;
  const TSlideRect r = GetSlideRect();
  // a is the unfilled length measured from the top. With length 160, Min 0, Max 100 and Value 50:
  // a = 80, so the fill starts 80 below Y and is 80 long; Value 100 fills everything.
  const int a = MulDivTrunc(r.L, FMax - Value(), static_cast<long long>(FMax) - FMin);
  const TSlideRect filled{r.X, r.Y + a, r.W, r.L - a};
  DrawSlide(filled);
  DrawTicks(r);
  DrawValueArea(filled);
}

// Both branches cover L + 1 rows so the bottom row of the slide is painted.
void TCustomGauge::DrawSlide(const TSlideRect& R) {
  if (R.L <= 0 || R.W <= 0) return;
  TCanvas* c = Canvas();
  if (FGradient) {
    TBitmap bmp(R.W, R.L + 1);
    GradientRect(bmp.Canvas()->Handle(), {0, 0, R.W, R.L + 1}, Color(), FColor2, true);
    c->Draw(R.X, R.Y, &bmp);
  } else {
    TPenBrushScope keep(c);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect({R.X, R.Y, R.X + R.W, R.Y + R.L + 1});
  }
}

// Major ticks run from the top (Max) down in steps of e pixels, each with its label; Tiks minor
// ticks, 8 px shorter and in ColorB, split each step. Length 160, Step 10 and range 100 give e =
// 16 and 11 labels, 100 down to 0; Tiks 3 gives m = trunc(16 / 4) = 4, so minors sit at +4, +8 and
// +12.
void TCustomGauge::DrawTicks(const TSlideRect& R) {
  if (FTikLength == 0 || !FStyle.Contains(TGaugeStyle::gsVertical) || !RangeDrawable() || FStep <= 0) return;
  const long long range = static_cast<long long>(FMax) - FMin;
  const int e = MulDivTrunc(R.L, FStep, range);
  // A slide too short for the range puts every label on one line: no scale rather than no end.
  if (e <= 0) return;
  // Clamping Tiks at 0 keeps the divisor at least 1.
  const int m = static_cast<int>(std::trunc(double(R.L) * FStep / range / (std::max(FTiks, 0) + 1)));
  const int x0 = R.X + R.W, x1 = x0 + FTikLength;
  const int bottom = R.Y + R.L;
  TCanvas* c = Canvas();
  TPenBrushScope keep(c);
  c->Pen()->SetStyle(TPenStyle::psSolid);
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  long long value = FMax;
  for (int y = R.Y; y <= bottom; y += e, value -= FStep) {
    c->Pen()->SetColor(FTikColor);
    c->MoveTo(x0, y);
    c->LineTo(x1, y);
    // A bold font doubles each major tick with a second line one pixel below.
    if (BoldFont()) {
      c->MoveTo(x0, y + 1);
      c->LineTo(x1, y + 1);
    }
    DoDrawItem(static_cast<int>(value), {x1 + FItemOffset, y, Width(), Height()});
    // Set again because DoDrawItem, or a handler it calls, may leave the brush changed.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Pen()->SetColor(FColorB);
    for (int i = 1; i <= FTiks; ++i) {
      const int yy = y + i * m;
      if (yy > bottom) break;
      c->MoveTo(x0, yy);
      c->LineTo(x1 - 8, yy);
    }
  }
}

void TCustomGauge::DrawMarkers() {
  if (!RangeDrawable()) return;
  // Beta is drawn first so the Alpha marker lies over it where they meet.
  DrawLinearMarker(FBeta, FBetaSize, false);
  DrawLinearMarker(FAlpha, FAlphaSize, true);
}

void TCustomGauge::DrawLinearMarker(int Value, int Size, bool IsAlpha) {
  const TSlideRect r = GetSlideRect();
  // p is the value's distance from the slide's top, found the same way as in DrawGauge.
  const int p = MulDivTrunc(r.L, static_cast<long long>(FMax) - Value, static_cast<long long>(FMax) - FMin);
  const bool right = FAlignment == TAlignment::taRightJustify;
  // The marker is Size wide and 2 * Size tall, centred on the value line, just right of the slide
  // for right alignment and just left of it otherwise. Size 6 at p = 80 spans Y + 74 to Y + 86.
  const TPoint at{right ? r.X + r.W : r.X - Size, r.Y + p - Size};
  const TRect marker{at.X, at.Y, at.X + Size, at.Y + 2 * Size};
  if (IsAlpha)
    DrawAlpha(marker);
  else
    DrawBeta(marker);
}

namespace {
// A linear marker whose top-left point is (Rect.Left, Rect.Top) and whose size is its width.
void DrawMarker(TCanvas* C, const TRect& Rect, TColor Color, bool Arrow, bool Right) {
  const int s = Rect.Width();
  if (s == 0) return;
  const int x = Rect.Left, y = Rect.Top;
  TPenBrushScope keep(C);
  C->Pen()->SetStyle(TPenStyle::psSolid);
  C->Pen()->SetWidth(1);
  C->Brush()->SetStyle(TBrushStyle::bsSolid);
  C->Brush()->SetColor(Color);
  // The arrow's tip is at (x, y + s), the value line, pointing toward the slide from either side.
  if (Arrow) {
    C->Pen()->SetColor(Color);
    const std::array<TPoint, 3> tri =
        Right ? std::array<TPoint, 3>{TPoint{x + s, y}, TPoint{x, y + s}, TPoint{x + s, y + 2 * s}}
              : std::array<TPoint, 3>{TPoint{x, y}, TPoint{x + s, y + s}, TPoint{x, y + 2 * s}};
    C->Polygon(tri);
    return;
  }
  C->Pen()->SetColor(clBtnShadow);
  // The bar is s tall and centred on y + s: s = 6 gives y + 3 to y + 9. It is 4 * s long and
  // reaches 3 * s across the slide.
  const int top = y + s / 2, bottom = y + static_cast<int>(std::nearbyint(1.5 * s));
  if (Right)
    C->Rectangle(x - 3 * s, top, x + s, bottom);
  else
    C->Rectangle(x - s, top, x + 3 * s, bottom);
}
}  // namespace

void TCustomGauge::DrawAlpha(const TRect& Rect) {
  DrawMarker(Canvas(), Rect, FColorA, FStyle.Contains(TGaugeStyle::gsArrow), FAlignment == TAlignment::taRightJustify);
}

void TCustomGauge::DrawBeta(const TRect& Rect) {
  DrawMarker(Canvas(), Rect, FColorB, FStyle.Contains(TGaugeStyle::gsArrow), FAlignment == TAlignment::taRightJustify);
}

// ---- TRoundGauge ------------------------------------------------------------------------------

TRoundGauge::TRoundGauge(TComponent* AOwner) : TCustomGauge(AOwner) {
  FItemOffset = 8;
  FDegreeOffset = 180;
}

bool TRoundGauge::Linear() const {
  return Style().Contains(TGaugeStyle::gsVertical) || Style().Contains(TGaugeStyle::gsHorizontal);
}

TSlideRect TRoundGauge::GetSlideRect() {
  TSlideRect r = TCustomGauge::GetSlideRect();
  // With gsElipse the width becomes the dial's diameter between the margins; DrawSlide and
  // DrawTicks take their radii from half of it.
  if (Style().Contains(TGaugeStyle::gsElipse)) r.W = Width() - 2 * Margin();
  return r;
}

// Screen y grows downward, so larger angles turn clockwise. DegreeOffset 90 puts angle 0 straight
// above the centre (cos 0, sin -90°); the default 180 puts it to the left. The angle is kept in
// float precision.
TPoint TRoundGauge::PointAt(double Radius, double Angle) const {
  const float theta = static_cast<float>((Angle - FDegreeOffset) * kPi / 180.0);
  const TPoint c = Centre();
  return {static_cast<int>(std::trunc(c.X + std::cos(theta) * Radius)),
          static_cast<int>(std::trunc(c.Y + Radius * std::sin(theta)))};
}

int TRoundGauge::ValueAngle(int Value) const {
  if (!RangeDrawable()) return 0;
  // Maps Min .. Max linearly onto 0 .. SlideLength degrees. For the compass (360 over 0 .. 359)
  // the value 180 gives trunc(180.50) = 180, and 359 gives 360.
  return MulDivTrunc(SlideLength(), static_cast<long long>(Value) - Min(), static_cast<long long>(Max()) - Min());
}

void TRoundGauge::DrawBackground() {
  // The disc is drawn only for a round gsElipse dial with TransparentBack set on a control that is
  // not itself transparent.
  if (Linear() || !Style().Contains(TGaugeStyle::gsElipse) || !TransparentBack() || Transparent()) return;
  TCanvas* c = Canvas();
  TPenBrushScope keep(c);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(BackColor());
  c->Pen()->SetStyle(TPenStyle::psSolid);
  c->Pen()->SetColor(BackColor());
  c->Ellipse(Margin(), Margin(), Width() - Margin(), Height() - Margin());
}

void TRoundGauge::DrawSlide(const TSlideRect& R) {
  if (Linear()) {
    TCustomGauge::DrawSlide(R);
    return;
  }
  if (SlideLength() <= 0 || SlideWidth() <= 0) return;
  const int v = ValueAngle(Value());
  // The ring's outer radius is half the slide width less SlideX, and its thickness is SlideWidth.
  // The half width is an integer division.
  const double outer = R.W / 2 - SlideX(), inner = outer - SlideWidth();
  TCanvas* c = Canvas();
  TPenBrushScope keep(c);
  c->Pen()->SetStyle(TPenStyle::psSolid);
  c->Pen()->SetWidth(1);
  // One spoke per degree leaves gaps at the outer edge, so each degree draws three spokes, at +0,
  // +0.39 and +0.78. With Gradient the colour is blended by position a between 0 and v.
  for (int a = 0; a <= v; ++a) {
    c->Pen()->SetColor(Gradient() ? BlendColors(Color2(), Color(), a, 0, v) : Color());
    for (double step : {0.0, 0.39, 0.78}) {
      const TPoint p1 = PointAt(inner, a + step), p2 = PointAt(outer, a + step);
      c->MoveTo(p1.X, p1.Y);
      c->LineTo(p2.X, p2.Y);
    }
  }
}

void TRoundGauge::DrawTicks(const TSlideRect& R) {
  if (Linear()) {
    TCustomGauge::DrawTicks(R);
    return;
  }
  if (TikLength() == 0 || !RangeDrawable() || Step() <= 0) return;
  const long long range = static_cast<long long>(Max()) - Min();
  // c is the degrees per Step. For the compass, trunc(360 * 45 / 359) = 45 and count = 359 / 45 =
  // 7, so eight labels, 0 to 315, go round at 45° apart.
  const int c = MulDivTrunc(SlideLength(), Step(), range);
  // Labels that would not advance round the dial would all pile up at its start.
  if (c <= 0) return;
  const int d = R.W / 2 - Margin();
  TCanvas* canvas = Canvas();
  TPenBrushScope keep(canvas);
  canvas->Pen()->SetStyle(TPenStyle::psSolid);
  const long long count = range / Step();
  for (long long k = 0; k <= count; ++k) {
    const double angle = double(c) * k;
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->Pen()->SetColor(TikColor());
    TPoint p1 = PointAt(d - TikLength(), angle), p2 = PointAt(d, angle);
    canvas->MoveTo(p1.X, p1.Y);
    canvas->LineTo(p2.X, p2.Y);
    if (BoldFont()) {
      // For a bold font the second line sits 0.75° further round.
      p1 = PointAt(d - TikLength(), angle + 0.75);
      p2 = PointAt(d, angle + 0.75);
      canvas->MoveTo(p1.X, p1.Y);
      canvas->LineTo(p2.X, p2.Y);
    }
    // Labels sit inward from the ticks by ItemOffset and are centred on that point.
    const TPoint at = PointAt(d - TikLength() - ItemOffset(), angle);
    DoDrawItem(static_cast<int>(Min() + k * Step()), {at.X, at.Y, R.W, R.L});
  }
}

void TRoundGauge::DrawAlpha(const TRect& Rect) {
  if (Linear()) {
    TCustomGauge::DrawAlpha(Rect);
    return;
  }
  // The needle is a triangle: two base points at a small hub radius, 2 * s degrees either side of
  // the value, and a tip s pixels out. For the compass's 32 the base points are 4 px out at a ±
  // 64°.
  const int s = AlphaSize();
  if (s < 1) return;
  const int a = ValueAngle(Alpha());
  const double hub = std::nearbyint(s / 8.0);
  const std::array<TPoint, 3> needle{PointAt(hub, a - 2 * s), PointAt(s, a), PointAt(hub, a + 2 * s)};
  TCanvas* c = Canvas();
  TPenBrushScope keep(c);
  c->Pen()->SetStyle(TPenStyle::psSolid);
  c->Pen()->SetColor(ColorA());
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(ColorA());
  c->Polygon(needle);
}

void TRoundGauge::DrawBeta(const TRect& Rect) {
  // A round dial has no Beta marker.
  if (Linear()) TCustomGauge::DrawBeta(Rect);
}

void TRoundGauge::DrawMarkers() {
  if (Linear()) {
    TCustomGauge::DrawMarkers();
    return;
  }
  // The round needle finds its own position, so the rect is unused.
  DrawAlpha({});
}

// ---- TImageGauge, TTemperature, TCompass ------------------------------------------------------

TImageGauge::TImageGauge(TComponent* AOwner) : TRoundGauge(AOwner) {}

// Only the name is stored here; SetStyle loads it.
void TImageGauge::SetBackResource(const std::string& Value) { Store(FBackResource, Value); }
void TImageGauge::SetForeResource(const std::string& Value) { Store(FForeResource, Value); }

TTemperature::TTemperature(TComponent* AOwner) : TRoundGauge(AOwner) { SetPostfix("\xC2\xB0"); }

void TTemperature::SetStyle(TGaugeStyles Value) {
  TRoundGauge::SetStyle(Value);
  // Checks the requested styles rather than what changed, so each call that keeps gsDefaultPicture
  // resets these slide values.
  if (Value.Contains(TGaugeStyle::gsDefaultPicture)) {
    // The slide of the built-in picture's glass tube.
    SetSlideWidth(18);
    SetSlideX(48);
    SetSlideY(36);
  }
}

// 360 degrees over 0 .. 359 with Step 45 gives one label per direction, and DegreeOffset 90 puts 0
// at the top.
TCompass::TCompass(TComponent* AOwner) : TRoundGauge(AOwner) {
  SetSlideX(1);
  SetSlideY(20);
  SetSlideWidth(4);
  SetSlideLength(360);
  SetTikLength(14);
  SetMax(359);
  SetStep(45);
  SetAlphaSize(kPointerSize);
  SetDegreeOffset(90);
  SetMargin(2);
  SetValue(360);  // reads 359, the top of the range
  SetStyle({TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultPicture});
  SetAutoSize(true);
  // Square, to match Centre, which takes both coordinates from the width.
  SetHeight(Width());
}

void TCompass::SetStyle(TGaugeStyles Value) {
  // Dropping gsVertical before the base sees it keeps the compass from becoming a vertical slide;
  // gsHorizontal is still passed on.
  Value.Exclude(TGaugeStyle::gsVertical);
  TRoundGauge::SetStyle(Value);
  Font()->SetColor(Value.Contains(TGaugeStyle::gsDefaultBack) ? clSkyBlue : clBlack);
}

// Examples: 100 gives 100 / 45 = 2, "E"; -45 gives (-1 % 8 + 8) % 8 = 7, "NW"; 400 gives 8 % 8 =
// 0, "N".
std::string TCompass::DirectionLabel(int Value) {
  static const char* const kLabels[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  // Values outside 0 .. 359 wrap round the circle instead of reading past the table.
  const int index = ((Value / 45) % 8 + 8) % 8;
  return kLabels[index];
}

void TCompass::DoDrawItem(int Index, const TRect& Rect) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect);
    return;
  }
  // As the base item, but with the direction label in place of the number.
  DrawCentredText(Rect.Left, Rect.Top, Prefix() + DirectionLabel(Index) + Postfix());
}
