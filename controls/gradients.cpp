/*
 * Fills TRIVERTEX records from points and colours and draws a two-colour rectangle gradient
 * through GdiGradientFill.
 */
#include "controls/gradients.h"

#include "win/graphics/color.h"

namespace {
void Fill(TRIVERTEX& v, const TPoint& p, TColor c) {
  const TColor rgb = ColorToRGB(c);
  v.x = p.X;
  v.y = p.Y;
  // A channel of 255 is stored as 65280, never the full 65535.
  v.Red = static_cast<COLOR16>(RedOf(rgb) << 8);
  v.Green = static_cast<COLOR16>(GreenOf(rgb) << 8);
  v.Blue = static_cast<COLOR16>(BlueOf(rgb) << 8);
}
}  // namespace

void SetVertices(std::span<TRIVERTEX> Vertices, const TPoint& P1, const TPoint& P2, const TPoint& P3, int Count,
                 TColor Color1, TColor Color2, TColor Color3) {
  if (Vertices.size() > 0) Fill(Vertices[0], P1, Color1);
  if (Vertices.size() > 1) Fill(Vertices[1], P2, Color2);
  if (Count > 2 && Vertices.size() > 2) Fill(Vertices[2], P3, Color3);
}

void GradientRect(HDC DC, const TRect& Rect, TColor Color1, TColor Color2, bool Vertical) {
  if (!DC || Rect.IsEmpty()) return;
  // Zeroed, so Alpha stays 0 in both vertices.
  TRIVERTEX v[2] = {};
  SetVertices(v, Rect.TopLeft(), Rect.BottomRight(), {}, 2, Color1, Color2, clBlack);
  // Vertex 0 is the upper-left corner and vertex 1 the lower-right.
  GRADIENT_RECT mesh{0, 1};
  GdiGradientFill(DC, v, 2, &mesh, 1, Vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}
