/*
 * Builds the corner points of a triangle, rhomb or cross inside Range, first shrunk by Offset when
 * the range is wide or tall enough. SetShapeType stores the type and rebuilds Points; a change to
 * Range or Offset shows in Points only after the next Update.
 */
#include "base/graphics/shape_points.h"

TShapePoints::TShapePoints() { Update(stTriangle0); }

void TShapePoints::SetShapeType(TShapeType Value) {
  FShapeType = Value;
  Update(Value);
}

void TShapePoints::Update(TShapeType AShapeType) {
  int X = Range.Left, Y = Range.Top, W = Range.Width, H = Range.Height;
  // This applies only when Offset fits twice into the side. For example, Left 10, Width 20 and
  // Offset 2 give X 8 and W 18, so the right edge moves from 30 to 26.
  if (2 * Offset < W) X -= Offset, W -= Offset;
  if (2 * Offset < H) Y -= Offset, H -= Offset;
  switch (AShapeType) {
    case stTriangle0: Points = {{X + W / 2, Y}, {X + W, Y + H}, {X, Y + H}}; break;
    case stTriangle1: Points = {{X, Y}, {X + W, Y + H / 2}, {X, Y + H}}; break;
    case stTriangle2: Points = {{X, Y}, {X + W / 2, Y + H}, {X + W, Y}}; break;
    case stTriangle3: Points = {{X + W, Y}, {X + W, Y + H}, {X, Y + H / 2}}; break;
    case stRhomb: Points = {{X, Y + H / 2}, {X + W / 2, Y + H}, {X + W, Y + H / 2}, {X + W / 2, Y}}; break;
    case stCross: {
      // Each arm is a third of the side. The twelve points follow the outline, starting at the
      // top-left corner of the left arm.
      const int g = W / 3, h = H / 3;
      Points = {{X, Y + h},         {X + g, Y + h}, {X + g, Y},         {X + W - g, Y},
                {X + W - g, Y + h}, {X + W, Y + h}, {X + W, Y + H - h}, {X + W - g, Y + H - h},
                {X + W - g, Y + H}, {X + g, Y + H}, {X + g, Y + H - h}, {X, Y + H - h}};
      break;
    }
  }
}
