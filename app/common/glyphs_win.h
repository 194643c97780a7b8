#pragma once
// The round button pictures the program draws itself: a coloured disc with a symbol, in the four
// states of an image button.
#include <span>

#include "base/graphics/types.h"

class TCustomImageList;

namespace app {

struct TRoundGlyph {
  const char* Symbol;
  TColor Face;
};

// Adds four pictures for each glyph in turn, in the image buttons' default order: disabled, up,
// hot, down. The round face is as high as the list and centred in its width.
void AddRoundGlyphs(TCustomImageList* List, std::span<const TRoundGlyph> Glyphs);

}  // namespace app
