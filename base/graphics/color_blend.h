#pragma once
// Blending two colours by where a value lies between two bounds.
#include "base/graphics/types.h"

// Color1 at or below Min, Color2 at or above Max (both returned unchanged, system colours
// included); in between, each of the three low bytes moves from Color1 towards Color2 by
// (Position - Min) / (Max - Min), truncated so it never overshoots; the top byte becomes 0.
// Bounds with Min >= Max never divide: a Position above Min gives Color2, any other Color1.
TColor BlendColors(TColor Color1, TColor Color2, long double Position, long double Min, long double Max);
