// Canvas, colours, fonts, pens and brushes drawing into 32-bit DIB sections.
#include <gtest/gtest.h>

#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"

namespace {

// The colour at (x, y) read straight from the section's memory, as a TColor.
TColor At(TBitmap& b, int x, int y) {
  // ScanLine gives the start of row y; each pixel takes BitCount / 8 bytes, so x = 3 at 32 bits is
  // byte 12. DIB pixels are stored blue, green, red, so p[2] is red.
  auto* p = static_cast<uint8_t*>(b.ScanLine(y)) + x * (b.BitCount() / 8);
  return RGBColor(p[2], p[1], p[0]);
}

}  // namespace

TEST(Color, SystemColoursResolveOthersStay) {
  // System colours are turned into the current RGB value from GetSysColor.
  EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(ColorToRGB(clWindowText), static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT)));
  // Plain RGB values and the special values clNone and clDefault come back unchanged.
  for (TColor c : {clRed, clWhite, clNone, clDefault, TColor{0x123456}}) EXPECT_EQ(ColorToRGB(c), c);
  // Unlike ColorToRGB, GdiColor turns clNone into 0 for GDI.
  EXPECT_EQ(GdiColor(clNone), 0u);
}

TEST(Bitmap, IsATopDown32BitSection) {
  TBitmap b;
  b.SetSize(10, 6);
  EXPECT_EQ(b.BitCount(), 32);
  ASSERT_NE(b.Handle(), nullptr);
  DIBSECTION ds{};
  // GetObjectW fills a whole DIBSECTION and returns its size only when the handle is a DIB
  // section; a device-dependent bitmap gives just a BITMAP.
  ASSERT_EQ(GetObjectW(b.Handle(), sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBmih.biBitCount, 32);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect({0, 0, 10, 1});
  EXPECT_EQ(At(b, 3, 0), clRed);  // row 0 is the top row
  // A new section starts zeroed, which reads as clBlack.
  EXPECT_EQ(At(b, 3, 1), clBlack);
  // Valid rows are 0 to 5 for a height of 6; rows on either side throw.
  EXPECT_THROW(b.ScanLine(6), EInvalidGraphicOperation);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, FormatAndSizeChangesKeepThePixels) {
  TBitmap b(4, 4);
  b.Canvas()->Brush()->SetColor(clLime);
  b.Canvas()->FillRect({0, 0, 2, 2});
  // Converting to 24 bits copies the existing pixels into the new format.
  b.SetPixelFormat(TPixelFormat::pf24bit);
  EXPECT_EQ(b.BitCount(), 24);
  EXPECT_EQ(At(b, 1, 1), clLime);
  EXPECT_EQ(At(b, 3, 3), clBlack);
  // Resizing to 8 x 3 keeps the old pixels where the two sizes overlap, so the lime corner stays.
  b.SetSize(8, 3);
  EXPECT_EQ(b.Width(), 8);
  EXPECT_EQ(At(b, 0, 0), clLime);
  // The canvas follows the new section.
  b.Canvas()->Brush()->SetColor(clBlue);
  // The right and bottom edges are excluded, so this rectangle covers the single pixel (7, 2).
  b.Canvas()->FillRect({7, 2, 8, 3});
  EXPECT_EQ(At(b, 7, 2), clBlue);
  b.SetPixelFormat(TPixelFormat::pf32bit);
  EXPECT_EQ(At(b, 7, 2), clBlue);
  // Reading through the canvas gives the same colour as reading the memory directly.
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clLime);
  b.SetSize(0, 0);
  EXPECT_TRUE(b.Empty());
}

TEST(Canvas, ShapesUsePenAndBrush) {
  TBitmap b(20, 20);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect({0, 0, 20, 20});
  c->Pen()->SetColor(clRed);
  c->Brush()->SetColor(clBlue);
  c->Rectangle(2, 2, 10, 10);
  // The right edge at x = 10 is excluded from the rectangle, which is why that pixel stays white.
  EXPECT_EQ(c->Pixels(2, 5), clRed);   // outline
  EXPECT_EQ(c->Pixels(5, 5), clBlue);  // inside
  EXPECT_EQ(c->Pixels(10, 5), clWhite);
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Pen()->SetStyle(TPenStyle::psClear);
  c->Ellipse(0, 0, 20, 20);  // draws nothing at all
  // With a clear brush, FillRect leaves the white fill untouched.
  c->FillRect({0, 0, 20, 20});
  EXPECT_EQ(c->Pixels(15, 15), clWhite);
  c->Pen()->SetStyle(TPenStyle::psSolid);
  c->Pen()->SetColor(clLime);
  c->MoveTo(0, 15);
  c->LineTo(19, 15);
  // LineTo leaves the pen at the end point of the line.
  EXPECT_EQ(c->PenPos(), (TPoint{19, 15}));
  EXPECT_EQ(c->Pixels(12, 15), clLime);
  const TPoint tri[] = {{12, 0}, {19, 0}, {19, 7}};
  c->Brush()->SetColor(clYellow);
  // The closed triangle is filled with the brush, so a point inside it turns yellow.
  c->Polygon(tri);
  EXPECT_EQ(c->Pixels(18, 2), clYellow);
  c->SetPixels(0, 19, clFuchsia);
  EXPECT_EQ(c->Pixels(0, 19), clFuchsia);
}

TEST(Canvas, TextUsesFontColourAndMovesThePen) {
  TBitmap b(120, 40);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect({0, 0, 120, 40});
  c->Font()->SetName("Arial");
  c->Font()->SetSize(14);
  c->Font()->SetColor(clBlack);
  const int w = c->TextWidth("Wind");
  const int h = c->TextHeight("Wind");
  EXPECT_GT(w, 10);
  EXPECT_GT(h, 10);
  // Changing the style makes a new font while the old one is still selected into the context, and
  // measuring afterwards must use the new font.
  c->Font()->SetStyle({TFontStyle::fsBold});  // a new font while the old one is selected
  EXPECT_GE(c->TextWidth("Wind"), w);
  // A clear brush leaves the background behind the text unpainted.
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->TextOut(2, 2, "Wind");
  // TextOut moves the pen right by the width of the text it drew.
  EXPECT_EQ(c->PenPos().X, 2 + c->TextWidth("Wind"));
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      if (At(b, x, y) != clWhite) ++dark;
  EXPECT_GT(dark, 20);
}

TEST(Canvas, DrawStretchDrawAndCopyRect) {
  TBitmap src(2, 2);
  src.Canvas()->Brush()->SetColor(clRed);
  src.Canvas()->FillRect({0, 0, 2, 2});
  src.Canvas()->SetPixels(1, 1, clBlue);
  TBitmap dst(10, 10);
  TCanvas* c = dst.Canvas();
  // Draw copies the 2 x 2 source unscaled, with its top-left corner at (3, 3).
  c->Draw(3, 3, &src);
  EXPECT_EQ(c->Pixels(3, 3), clRed);
  EXPECT_EQ(c->Pixels(4, 4), clBlue);
  EXPECT_EQ(c->Pixels(5, 5), clBlack);
  // Stretched to 10 x 10, each source pixel becomes a 5 x 5 block, so (2, 2) lies in the red
  // top-left block and (8, 8) in the blue bottom-right block.
  c->StretchDraw({0, 0, 10, 10}, &src);
  EXPECT_EQ(c->Pixels(2, 2), clRed);
  EXPECT_EQ(c->Pixels(8, 8), clBlue);
  TBitmap third(4, 4);
  // The source rectangle from 6 to 10 lies inside the blue block left by the stretch.
  third.Canvas()->CopyRect({0, 0, 4, 4}, c, {6, 6, 10, 10});
  EXPECT_EQ(third.Canvas()->Pixels(0, 0), clBlue);
  // A transparent bitmap leaves its transparent colour (bottom-left pixel) out.
  TBitmap spot(3, 3);
  spot.Canvas()->Brush()->SetColor(clLime);
  spot.Canvas()->FillRect({0, 0, 3, 3});
  spot.Canvas()->SetPixels(1, 1, clYellow);
  spot.SetTransparent(true);
  // Only the low 24 bits, the RGB part, are compared.
  EXPECT_EQ(spot.TransparentColor() & 0xFFFFFF, clLime);
  c->Brush()->SetColor(clWhite);
  c->FillRect({0, 0, 10, 10});
  c->Draw(0, 0, &spot);
  // (0, 0) is lime, the transparent colour, so the white underneath stays.
  EXPECT_EQ(c->Pixels(0, 0), clWhite);
  EXPECT_EQ(c->Pixels(1, 1), clYellow);
}

TEST(Canvas, ForeignContextKeepsItsObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  {
    TCanvas c(dc);
    c.Font()->SetSize(20);
    c.TextWidth("x");
    // Measuring text selected the canvas's own font into the foreign context.
    EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), font);
  }
  // The canvas put stock objects back, so its own font could be deleted.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  // The context was made by the test, so the test deletes it.
  DeleteDC(dc);
}
