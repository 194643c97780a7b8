#include "app/common/glyphs_win.h"

#include "base/graphics/color_blend.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/brush.h"
#include "win/graphics/font.h"
#include "win/graphics/pen.h"
#include "win/image_list.h"

namespace app {

void AddRoundGlyphs(TCustomImageList* List, std::span<const TRoundGlyph> Glyphs) {
  // The round face is as high as the list; a wider list centres it between clear sides.
  const int width = List->Width(), size = List->Height(), left = (width - size) / 2;
  // One drawing surface and one font for every picture (each paints it all over): the main
  // window draws its buttons while it is made, before it first shows.
  TBitmap bmp(width, size);
  bmp.SetPixelFormat(TPixelFormat::pf32bit);
  TCanvas* c = bmp.Canvas();
  c->Font()->SetName("Tahoma");
  c->Font()->SetHeight(-(size * 3 / 5));
  c->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  const TRect r{0, 0, width, size};
  for (const TRoundGlyph& glyph : Glyphs) {
    const TColor face = glyph.Face;
    const TColor faces[4] = {clSilver, face, BlendColors(face, clWhite, 6, 0, 20),
                             BlendColors(face, clBlack, 6, 0, 20)};
    const std::string symbol = glyph.Symbol;
    const int x = left + (size - c->TextWidth(symbol)) / 2, y = (size - c->TextHeight(symbol)) / 2;
    for (int state = 0; state < 4; ++state) {
      c->Brush()->SetStyle(TBrushStyle::bsSolid);
      c->Brush()->SetColor(clFuchsia);
      c->FillRect(r);
      c->Brush()->SetColor(faces[state]);
      c->Pen()->SetColor(state == 0 ? clGray : BlendColors(face, clBlack, 10, 0, 20));
      c->Ellipse(left + 1, 1, left + size - 1, size - 1);
      c->Brush()->SetStyle(TBrushStyle::bsClear);
      c->Font()->SetColor(state == 0 ? clGray : clWhite);
      c->TextRect(r, x, y, symbol);
      List->AddMasked(&bmp, clFuchsia);
    }
  }
}

}  // namespace app
