#pragma once
// The gradient fill helpers of the controls: vertex records for msimg32's GradientFill, the
// two-colour blend, and a two-colour linear gradient over a rectangle.
#include <span>

#include "base/graphics/color_blend.h"
#include "base/graphics/types.h"
#include "win/win32.h"

// Fills vertex 0 from P1/Color1, vertex 1 from P2/Color2 and, only when Count > 2, vertex 2 from
// P3/Color3. Colours are resolved to RGB; each channel is stored as value x 256; Alpha is left as
// the caller had it. Vertices that the span does not hold are not written.
void SetVertices(std::span<TRIVERTEX> Vertices, const TPoint& P1, const TPoint& P2, const TPoint& P3, int Count,
                 TColor Color1, TColor Color2, TColor Color3);

// Color1 at the top-left corner to Color2 at the bottom-right, top to bottom when Vertical,
// else left to right. An empty rectangle draws nothing.
void GradientRect(HDC DC, const TRect& Rect, TColor Color1, TColor Color2, bool Vertical);
