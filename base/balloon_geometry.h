#pragma once
// Window-free geometry of the speech balloons (the balloon hint and the pop-up): the stem sizes,
// where the stem sits and how that moves the balloon, the corner that keeps a balloon inside the
// work area, the width a balloon may take, the layout of header and body, and the per-pixel alpha
// of a translucent balloon window.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/graphics/pixel_buffer.h"
#include "base/graphics/types.h"

namespace base {

enum class TStemSize { ssNone, ssSmall, ssNormal, ssLarge };

struct TStemMetrics {
  int Height = 0;
  int Width = 0;
  int Offset = 0;  // from the body's edge
};
TStemMetrics StemMetrics(TStemSize Size);

// Stem corners: where the stem sits on the body. 0 is "not chosen yet" and behaves like 1.
enum TStemCorner { scNone = 0, scTopRight = 1, scTopLeft = 2, scBottomRight = 3, scBottomLeft = 4 };

// The shift that puts the stem tip of a balloon of R's size on R's top-left point.
TPoint StemOffset(int Corner, const TRect& R, const TStemMetrics& Stem, int CursorHeight);
// Where the stem tip of R is.
TPoint StemAnchor(int Corner, const TRect& R, const TStemMetrics& Stem);
// Top of the content: below the stem when the stem is at the top.
int ContentTop(int Corner, const TStemMetrics& Stem);

struct TBalloonPlacement {
  int Corner = scNone;
  TRect Rect;
};
// The corner and the balloon rectangle for showing R: a first showing picks the corner by the
// quadrant of the work area the tip is in; then the corner flips wherever the balloon would leave
// the work area (compared with its real edges, wherever the work area starts).
TBalloonPlacement PlaceBalloon(int Corner, TRect R, const TRect& WorkArea, const TStemMetrics& Stem, int CursorHeight);
// R moved up or left to fit the desktop's bottom and right edges, and not left of its left edge
// nor above its top edge (the desktop may be any monitor, wherever it lies).
TRect KeepOnDesktop(TRect R, const TRect& Desktop);

// The tops of a window sliding up into its place at Top from Distance pixels below it, one for
// each of Steps equal steps after the first (the first is Top + Distance, the last Top). Only Top
// when there is no distance or no step.
std::vector<int> SlideInTops(int Top, int Distance, int Steps);

// The width a balloon may take. A MaxWidth argument of 0 or below means "no argument": the
// balloon's own MaxWidth (when above 0) or half the screen.
int BalloonWidthLimit(int MaxWidthArg, int OwnMaxWidth, int ScreenWidth, bool ShowIcon, int IconWidth);

// The two kinds of balloon differ in a few measures.
enum class TBalloonKind { bkHint, bkPopUp };

// What a layout needs to know of a balloon, and what it measures with: Measure(text, width,
// header) gives the size DrawText reports for text wrapped at width in the header or body font.
struct TBalloonLayoutInput {
  TBalloonKind Kind = TBalloonKind::bkHint;
  int Width = 0;  // the width limit
  std::string Header;
  std::string Body;
  bool ShowHeader = false;
  bool ShowIcon = false;
  TSize IconSize{16, 16};
  int CloseButtonWidth = 0;  // pop-up with its close button shown; 0 otherwise
  TStemSize Stem = TStemSize::ssNormal;
  int Corner = scNone;
  int CursorHeight = 0;
  std::function<TSize(const std::string& Text, int Width, bool Header)> Measure;
};

struct TBalloonLayout {
  TRect HeaderRect;
  TRect BodyRect;
  TSize HeaderTextSize;
  int HeaderHeight = 0;
  int ContentTop = 0;
  TRect Rect;  // the balloon at the origin, shifted so that the stem tip lands on the origin
};

TRect BalloonHeaderRect(const TBalloonLayoutInput& In, TSize* TextSize);
TRect BalloonBodyRect(const TBalloonLayoutInput& In);
TBalloonLayout LayoutBalloon(const TBalloonLayoutInput& In);

// The stem triangle (tip, base, corner) and the rounded body of a window W x H.
std::array<TPoint, 3> StemTriangle(int Corner, int W, int H, const TStemMetrics& Stem);
TRect BalloonBodyShape(int Corner, int W, int H, const TStemMetrics& Stem);

// Where a background picture of PictureWidth x PictureHeight goes: stretched over the client
// width (down to at least the client bottom) or at the right, centred. Empty when the picture has
// no width or height (it counts as not drawn).
TRect BalloonImageRect(bool Stretch, const TRect& Client, int WindowWidth, int PictureWidth, int PictureHeight,
                       int StemHeight);

// Per-pixel alpha of a translucent balloon. Full holds the balloon drawn with an opaque body, Plain
// the body fill alone, Shape the window's shape (non-zero where the window is). Pixels outside the
// shape become transparent, pixels of the plain body take BodyAlpha, and everything drawn on top
// (frame, pictures, text) stays opaque. Full is rewritten premultiplied, ready for a layered window.
void ComposeBalloonAlpha(PixelView Full, PixelView Plain, PixelView Shape, uint8_t BodyAlpha);

}  // namespace base
