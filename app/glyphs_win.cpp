/*
 * Draws round glyphs with a centred symbol into an image list, adding four bitmaps per call.
 */
#include "app/glyphs_win.h"

#include "base/graphics/color_blend.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/brush.h"
#include "win/graphics/font.h"
#include "win/graphics/pen.h"
#include "win/image_list.h"

namespace app {

void AddRoundGlyph(TCustomImageList* List, const std::string& Symbol, TColor Face) {
  const int size = List->Width();
  // The four looks, added in this order: silver with grey edge and text (the first one), the face,
  // the face blended with white, and the face blended with black.
  const TColor faces[4] = {clSilver, Face, BlendColors(Face, clWhite, 6, 0, 20), BlendColors(Face, clBlack, 6, 0, 20)};
  for (int state = 0; state < 4; ++state) {
    TBitmap bmp(size, size);
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    TCanvas* c = bmp.Canvas();
    // Fuchsia fills the square first; AddMasked makes that colour transparent, so only the ellipse
    // shows.
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({0, 0, size, size});
    c->Brush()->SetColor(faces[state]);
    c->Pen()->SetColor(state == 0 ? clGray : BlendColors(Face, clBlack, 10, 0, 20));
    c->Ellipse(1, 1, size - 1, size - 1);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Font()->SetName("Tahoma");
    // The symbol is three fifths of the list's width high, e.g. 9 pixels on a 16-pixel list.
    c->Font()->SetHeight(-(size * 3 / 5));
    c->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    c->Font()->SetColor(state == 0 ? clGray : clWhite);
    TRect r{0, 0, size, size};
    c->TextRect(r, (size - c->TextWidth(Symbol)) / 2, (size - c->TextHeight(Symbol)) / 2, Symbol);
    List->AddMasked(&bmp, clFuchsia);
  }
}

}  // namespace app
