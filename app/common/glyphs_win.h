#pragma once
// The round button pictures the program draws itself: a coloured disc with a symbol, in the four
// states of an image button.
#include <string>

#include "base/graphics/types.h"

class TCustomImageList;

namespace app {

// Adds four pictures in the image buttons' default order: disabled, up, hot, down. The round
// face is as high as the list and centred in its width.
void AddRoundGlyph(TCustomImageList* List, const std::string& Symbol, TColor Face);

}  // namespace app
