/*
 * Computes balloon geometry without a window. StemOffset and StemAnchor turn a rectangle and a
 * stem corner into two things: the shift that lands the stem tip on the origin, and the tip's own
 * position. PlaceBalloon moves a rectangle between corners through those shifts until it fits the
 * work area. LayoutBalloon measures header and body through the caller's Measure callback, stacks
 * them with the stem and applies the same shift. The remaining functions give drawing shapes and
 * turn three renderings into premultiplied per-pixel alpha.
 */
#include "base/balloon_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace base {

// Values come back as {Height, Width, Offset}; ssNone and any other value give a zero stem.
TStemMetrics StemMetrics(TStemSize Size) {
  switch (Size) {
    case TStemSize::ssSmall: return {8, 8, 16};
    case TStemSize::ssNormal: return {16, 16, 15};
    case TStemSize::ssLarge: return {24, 24, 17};
    default: return {0, 0, 0};
  }
}

// Bottom corners lift the balloon by its height plus CursorHeight, so it sits above the point.
// Right corners shift it left by its width minus Offset: a balloon 200 wide with Offset 15 moves
// by -185. Unknown corners, scNone among them, take the top-right case.
TPoint StemOffset(int Corner, const TRect& R, const TStemMetrics& Stem, int CursorHeight) {
  const int off = Stem.Offset;
  switch (Corner) {
    case scTopLeft: return {-off, 0};
    case scBottomRight: return {R.Left + off - R.Right, R.Top - R.Bottom - CursorHeight};
    case scBottomLeft: return {-off, R.Top - R.Bottom - CursorHeight};
    default: return {R.Left + off - R.Right, 0};
  }
}

TPoint StemAnchor(int Corner, const TRect& R, const TStemMetrics& Stem) {
  const int off = Stem.Offset;
  switch (Corner) {
    case scTopLeft: return {R.Left + off, R.Top};
    case scBottomRight: return {R.Right - off, R.Bottom};
    case scBottomLeft: return {R.Left + off, R.Bottom};
    default: return {R.Right - off, R.Top};
  }
}

int ContentTop(int Corner, const TStemMetrics& Stem) {
  return Corner == scBottomRight || Corner == scBottomLeft ? 0 : Stem.Height;
}

TBalloonPlacement PlaceBalloon(int Corner, TRect R, const TRect& WorkArea, const TStemMetrics& Stem, int CursorHeight) {
  int corner = Corner;
  // Undoes the current corner's shift and applies the new one; R keeps its size, so only its
  // position changes.
  auto moveTo = [&](int to) {
    if (to == corner) return;
    TPoint old = StemOffset(corner, R, Stem, CursorHeight);
    R.Offset(-old.X, -old.Y);
    TPoint now = StemOffset(to, R, Stem, CursorHeight);
    R.Offset(now.X, now.Y);
    corner = to;
  };
  // An unknown corner counts as top right, as in StemOffset, and the tip's quadrant then picks the
  // corner: a tip above the work area's centre gets a bottom corner, one left of it a right
  // corner.
  if (corner < scTopRight || corner > scBottomLeft) {
    corner = scTopRight;
    const TPoint a = StemAnchor(scTopRight, R, Stem);
    const int cx = WorkArea.Left + WorkArea.Width() / 2, cy = WorkArea.Top + WorkArea.Height() / 2;
    const bool above = a.Y < cy, left = a.X < cx;
    moveTo(above ? (left ? scBottomRight : scBottomLeft) : (left ? scTopRight : scTopLeft));
  }
  // Each check turns the stem away from one crossed edge and keeps the other half of the corner;
  // the checks run in order on the already moved R. With height 100 and CursorHeight 20, a
  // top-right balloon is lifted by 120 to scBottomRight.
  if ((corner == scTopRight || corner == scTopLeft) && R.Bottom > WorkArea.Bottom)
    moveTo(corner == scTopRight ? scBottomRight : scBottomLeft);
  if ((corner == scTopLeft || corner == scBottomLeft) && R.Right > WorkArea.Right)
    moveTo(corner == scTopLeft ? scTopRight : scBottomRight);
  if ((corner == scTopRight || corner == scBottomRight) && R.Left < WorkArea.Left)
    moveTo(corner == scTopRight ? scTopLeft : scBottomLeft);
  if ((corner == scBottomRight || corner == scBottomLeft) && R.Top < WorkArea.Top)
    moveTo(corner == scBottomRight ? scTopRight : scTopLeft);
  // A later flip can push the balloon past the left or top edge again, so those two edges are
  // checked last.
  if (R.Left < WorkArea.Left) {
    if (corner == scBottomRight) moveTo(scBottomLeft);
    if (corner == scTopRight) moveTo(scTopLeft);
  }
  if (R.Top < WorkArea.Top) {
    if (corner == scBottomRight) moveTo(scTopRight);
    if (corner == scBottomLeft) moveTo(scTopLeft);
  }
  return {corner, R};
}

// Left and top are fitted last, so a rectangle larger than the desktop ends aligned to the
// desktop's left and top edges.
TRect KeepOnDesktop(TRect R, const TRect& Desktop) {
  if (R.Bottom > Desktop.Bottom) R.Offset(0, Desktop.Bottom - R.Bottom);
  if (R.Right > Desktop.Right) R.Offset(Desktop.Right - R.Right, 0);
  if (R.Left < Desktop.Left) R.Offset(Desktop.Left - R.Left, 0);
  if (R.Top < Desktop.Top) R.Offset(0, Desktop.Top - R.Top);
  return R;
}

// Top 100, Distance 10 and Steps 3 give 110, 107, 104, 100. The product is taken in 64 bits so
// that Distance times i cannot overflow int.
std::vector<int> SlideInTops(int Top, int Distance, int Steps) {
  if (Distance <= 0 || Steps <= 0) return {Top};
  std::vector<int> tops;
  tops.reserve(static_cast<size_t>(Steps) + 1);
  for (int i = 0; i <= Steps; ++i)
    tops.push_back(Top + Distance - static_cast<int>(static_cast<int64_t>(Distance) * i / Steps));
  return tops;
}

// On a 1920 screen, no limits give 960 and an argument of 1200 alone also gives 960. An own
// MaxWidth of 500 with no argument or a larger one gives 500. The icon minimum never applies in
// the half-screen case.
int BalloonWidthLimit(int MaxWidthArg, int OwnMaxWidth, int ScreenWidth, bool ShowIcon, int IconWidth) {
  const int half = ScreenWidth / 2;
  if (MaxWidthArg <= 0 && OwnMaxWidth <= 0) return half;
  int w;
  if (OwnMaxWidth > 0)
    w = MaxWidthArg > 0 ? std::min(OwnMaxWidth, MaxWidthArg) : OwnMaxWidth;
  else
    w = std::min(MaxWidthArg, half);
  if (ShowIcon) w = std::max(IconWidth + 12, w);
  return w;
}

TRect BalloonHeaderRect(const TBalloonLayoutInput& In, TSize* TextSize) {
  if (TextSize) *TextSize = {};
  if (!In.ShowHeader || In.Header.empty()) return {};
  TRect r{8, 8, In.Width - 16, 0};
  TSize s = In.Measure ? In.Measure(In.Header, r.Right - r.Left, true) : TSize{};
  r.Right = r.Left + s.cx;
  r.Bottom = r.Top + s.cy;
  if (TextSize) *TextSize = s;
  if (In.ShowIcon) {
    r.Right += In.IconSize.cx + 8;
    r.Bottom = std::max(r.Bottom, In.IconSize.cy);
  }
  if (In.Kind == TBalloonKind::bkPopUp && In.CloseButtonWidth > 0) r.Right += In.CloseButtonWidth + 8;
  r.Right = std::min(r.Right, In.Width);
  r.Bottom = std::max(r.Bottom, In.IconSize.cy + 4);
  // These are added after the clamp to Width, so Right can reach Width + 32.
  r.Right += 32;
  r.Bottom += 6;
  return r;
}

TRect BalloonBodyRect(const TBalloonLayoutInput& In) {
  if (In.Body.empty()) return {};
  const bool popUp = In.Kind == TBalloonKind::bkPopUp;
  TRect r{12, 8, In.Width - (popUp ? 24 : 4), 0};
  // Body text wraps at Width - 36 in a pop-up and at Width - 16 in a hint.
  TSize s = In.Measure ? In.Measure(In.Body, r.Right - r.Left, false) : TSize{};
  r.Right = r.Left + s.cx + (popUp ? 12 : 16);
  r.Bottom = r.Top + s.cy;
  return r;
}

TBalloonLayout LayoutBalloon(const TBalloonLayoutInput& In) {
  TBalloonLayout out;
  out.HeaderRect = BalloonHeaderRect(In, &out.HeaderTextSize);
  out.BodyRect = BalloonBodyRect(In);
  if (out.HeaderRect.IsEmpty()) {
    out.HeaderRect.Bottom = 9;
    out.HeaderHeight = 12;
  } else {
    out.HeaderHeight = out.HeaderRect.Bottom;
  }
  const TStemMetrics stem = StemMetrics(In.Stem);
  // Example: a header bottom of 34, a body bottom of 48 and a normal stem give a height of 98.
  out.Rect = {0, 0, std::max(out.BodyRect.Right, out.HeaderRect.Right),
              out.HeaderHeight + out.BodyRect.Bottom + stem.Height};
  TPoint shift = StemOffset(In.Corner, out.Rect, stem, In.CursorHeight);
  out.Rect.Offset(shift.X, shift.Y);
  out.ContentTop = ContentTop(In.Corner, stem);
  return out;
}

std::array<TPoint, 3> StemTriangle(int Corner, int W, int H, const TStemMetrics& Stem) {
  const int off = Stem.Offset, sw = Stem.Width, sh = Stem.Height;
  switch (Corner) {
    // With Offset 15, Width 16 and Height 16, top left gives (16, 0), (16, 17), (33, 17): tip,
    // base, corner.
    case scTopLeft: return {{{off + 1, 0}, {off + 1, sh + 1}, {off + sw + 2, sh + 1}}};
    case scBottomRight: return {{{W - off - 1, H + 1}, {W - off - 1, H - sh - 1}, {W - off - sw - 2, H - sh - 1}}};
    case scBottomLeft: return {{{off + 1, H}, {off + 1, H - sh - 1}, {off + sw + 2, H - sh - 1}}};
    default: return {{{W - off - 1, 0}, {W - off - 1, sh + 1}, {W - off - sw - 2, sh + 1}}};
  }
}

TRect BalloonBodyShape(int Corner, int W, int H, const TStemMetrics& Stem) {
  if (Corner == scBottomRight || Corner == scBottomLeft) return {1, 1, W, H - Stem.Height};
  return {1, Stem.Height + 1, W, H - 3};
}

TRect BalloonImageRect(bool Stretch, const TRect& Client, int WindowWidth, int PictureWidth, int PictureHeight,
                       int StemHeight) {
  if (PictureWidth <= 0 || PictureHeight <= 0) return {};
  if (Stretch) {
    // Keeps the picture's aspect at the client width: 200 x 100 on a client 300 wide gives 150.
    // StemHeight is added, and the bottom is never above Client.Bottom.
    const double scaled = std::nearbyint(static_cast<double>(PictureHeight) * Client.Width() / PictureWidth);
    const int bottom = std::max(static_cast<int>(scaled) + StemHeight, Client.Bottom);
    return {Client.Left, Client.Top, Client.Right, bottom};
  }
  const int left = WindowWidth - PictureWidth - 8;
  const int top = std::max((Client.Height() - PictureHeight) / 2, 2);
  return {left, top, left + PictureWidth, top + PictureHeight};
}

void ComposeBalloonAlpha(PixelView Full, PixelView Plain, PixelView Shape, uint8_t BodyAlpha) {
  // Full pixels outside the area common to all three views become transparent.
  const int w = std::min({Full.width, Plain.width, Shape.width});
  const int h = std::min({Full.height, Plain.height, Shape.height});
  for (int y = 0; y < Full.height; ++y) {
    Bgra* out = Full.Pixels(y);
    for (int x = 0; x < Full.width; ++x) {
      Bgra& p = out[x];
      uint8_t a = 0;
      if (x < w && y < h) {
        const Bgra s = Shape.At(x, y);
        if (s.r | s.g | s.b) {
          const Bgra q = Plain.At(x, y);
          // A pixel that still equals the plain fill is body and takes BodyAlpha; any difference
          // is drawn content and stays opaque.
          a = (p.r == q.r && p.g == q.g && p.b == q.b) ? BodyAlpha : 255;
        }
      }
      // Premultiplies with rounding: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      p.r = static_cast<uint8_t>((p.r * a + 127) / 255);
      p.g = static_cast<uint8_t>((p.g * a + 127) / 255);
      p.b = static_cast<uint8_t>((p.b * a + 127) / 255);
      p.a = a;
    }
  }
}

}  // namespace base
