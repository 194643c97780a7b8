/*
 * Semi-transparent drawing built on premultiplied 32-bit pixels: PremultipliedColor packs a
 * colour, the brush, bitmap and rectangle fill write that value into pixels, and AlphaDraw blends
 * such pixels onto a canvas through GdiAlphaBlend. DrawGlowTextEx shares one constant alpha across
 * calls in g_glowExAlpha, lowering it after each pass.
 */
#include "controls/alpha_graphics.h"

#include "base/graphics/effects_core.h"
#include "controls/glow_text.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"

namespace {

// Shared by DrawGlowTextEx and GlowTextExAlpha; each drawn glow lowers it by 48 in all.
uint8_t g_glowExAlpha = 32;
// AC_SRC_ALPHA makes GdiAlphaBlend read the source pixels as premultiplied; AlphaDraw rewrites the
// constant alpha before every blend.
BLENDFUNCTION g_drawBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// Writes one 32-bit value into every pixel, row by row through the view, so the alpha byte lands
// exactly as given.
void FillPremultiplied(TBitmap& b, uint32_t value) {
  base::PixelView v = b.View();
  for (int y = 0; y < v.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(v.Row(y));
    for (int x = 0; x < v.width; ++x) row[x] = value;
  }
}

}  // namespace

uint32_t PremultipliedColor(TColor Color, uint8_t Alpha) {
  const TColor rgb = ColorToRGB(Color);
  // x * 255 >> 8 would take one level off every channel of an opaque colour.
  if (Alpha == 255) return 0xFF000000u | (RedOf(rgb) << 16) | (GreenOf(rgb) << 8) | BlueOf(rgb);
  // Red 200 at Alpha 128 gives 200 * 128 >> 8 = 100.
  const uint32_t r = (RedOf(rgb) * Alpha) >> 8, g = (GreenOf(rgb) * Alpha) >> 8, b = (BlueOf(rgb) * Alpha) >> 8;
  return b | (g << 8) | (r << 16) | (static_cast<uint32_t>(Alpha) << 24);
}

HBRUSH CreateAlphaBrush(TColor Color, uint8_t Alpha) {
  // The pixel follows the header directly, the packed layout CreateDIBPatternBrushPt reads.
  struct {
    BITMAPINFOHEADER header;
    uint32_t pixel;
  } packed{};
  packed.header.biSize = sizeof(BITMAPINFOHEADER);
  packed.header.biWidth = 1;
  packed.header.biHeight = 1;
  packed.header.biPlanes = 1;
  packed.header.biBitCount = 32;
  packed.header.biCompression = BI_RGB;
  packed.pixel = PremultipliedColor(Color, Alpha);
  return CreateDIBPatternBrushPt(&packed, DIB_RGB_COLORS);
}

std::unique_ptr<TBitmap> CreateAlphaBitmap(int Width, int Height, uint8_t Alpha) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(TPixelFormat::pf32bit);
  b->SetSize(Width, Height);
  b->SetTransparent(true);
  b->SetTransparentColor(clNone);
  // A bitmap of zero size is returned unfilled.
  if (b->Empty()) return b;
  if (Alpha == 255) {
    b->Canvas()->FillRect({0, 0, Width, Height});
  } else {
    // What a fill with CreateAlphaBrush(clWhite, Alpha) leaves, written directly: GDI fills are
    // not bound to keep the fourth byte of a pattern.
    FillPremultiplied(*b, PremultipliedColor(clWhite, Alpha));
  }
  return b;
}

void AlphaDraw(TCanvas* DestCanvas, const TRect& DestRect, TCanvas* SourceCanvas, const TRect& SourceRect,
               uint8_t Alpha) {
  if (!DestCanvas || !SourceCanvas) return;
  HDC dest = DestCanvas->Handle(), src = SourceCanvas->Handle();
  // Null handles or empty rectangles draw nothing.
  if (!dest || !src || DestRect.IsEmpty() || SourceRect.IsEmpty()) return;
  g_drawBlend.SourceConstantAlpha = Alpha;
  GdiAlphaBlend(dest, DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(), src, SourceRect.Left,
                SourceRect.Top, SourceRect.Width(), SourceRect.Height(), g_drawBlend);
}

void FillAlphaRect(TCanvas* Canvas, const TRect& Rect, TColor Color, uint8_t Alpha) {
  if (!Canvas || Rect.IsEmpty()) return;
  // An opaque tile whose pixels are then overwritten, so the blend below, at constant alpha 255,
  // takes its opacity from the per-pixel alpha alone.
  auto tile = CreateAlphaBitmap(32, 32, 255);
  FillPremultiplied(*tile, PremultipliedColor(Color, Alpha));  // the tile filled with the alpha brush
  AlphaDraw(Canvas, Rect, tile->Canvas(), {0, 0, 32, 32}, 255);
}

uint8_t GlowTextExAlpha() { return g_glowExAlpha; }

void DrawGlowTextEx(TCanvas* Canvas, const TRect& Rect, const std::string& Text, TColor GlowColor, uint8_t Alpha) {
  if (!Canvas || !Canvas->Handle()) return;
  const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
  // An Alpha of 0 keeps the value left by the previous call.
  if (Alpha > 0) g_glowExAlpha = Alpha;
  if (w <= 0 || h <= 0) {
    g_glowExAlpha = static_cast<uint8_t>(g_glowExAlpha - 48);  // both passes still count
    return;
  }
  std::unique_ptr<TBitmap> bitmap =
      GlowTextBitmap(Canvas, w, h, Text, GlowColor, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX, 0);
  TBitmap& glow = *bitmap;
  // Blurred onto itself, all four channels, radius 4.
  base::fx::Blur(glow.View(), glow.View(), base::fx::Mask{}, base::fx::Selection{true, true, true, true}, 4);
  // The first pass is shifted by (1, 2) and 2 pixels larger; the second by (-1, 0) and 4 larger.
  // From 32, the passes draw at 32 and 8.
  AddGlowToCanvas(Canvas, {Rect.Left + 1, Rect.Top + 2, Rect.Left + 1 + w + 2, Rect.Top + 2 + h + 2}, glow,
                  g_glowExAlpha);
  g_glowExAlpha = static_cast<uint8_t>(g_glowExAlpha - 24);
  AddGlowToCanvas(Canvas, {Rect.Left - 1, Rect.Top, Rect.Left - 1 + w + 4, Rect.Top + h + 4}, glow, g_glowExAlpha);
  g_glowExAlpha = static_cast<uint8_t>(g_glowExAlpha - 24);
}
