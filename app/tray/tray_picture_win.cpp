/*
 * Draws the tray's temperature picture and an enlarged preview of it. DrawTrayTemperature fills a
 * 64 x 64 bitmap with a mask colour derived from the text colour and writes the caption centred on
 * it, on a rounded box for the cold and hot styles. TrayIconBitmap reduces that bitmap to 16 x 16.
 * DrawTrayPicture paints each small pixel as a square and swaps mask pixels for the task bar
 * colour. TTraySample::Paint runs these three steps in order, and the tray icon shares the first
 * two, so the setup sample matches the tray.
 */
#include "app/tray/tray_picture_win.h"

#include <algorithm>
#include <cstdint>

#include "base/graphics/color_blend.h"
#include "controls/resample.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/windows_version.h"

namespace app {

namespace {

// The colour that stands for "transparent" in the tray bitmap; the fill is a blend towards it.
constexpr TColor kTrayTransparent = clGray;

}  // namespace

// The mask follows Colour rather than being fixed, so every caller that fills or compares must use
// the same Colour. Otherwise the mask pixels are not recognised and show as a solid background.
TColor TrayMaskColor(TColor Colour) { return BlendColors(ColorToRGB(Colour), kTrayTransparent, 10, 0, 20); }

void DrawTrayTemperature(TBitmap* Bitmap, const TFont* Font, const TTrayText& Text, TColor Colour) {
  if (!Bitmap) return;
  TCanvas* c = Bitmap->Canvas();
  if (Font) c->Font()->Assign(Font);
  c->Font()->SetStyle({TFontStyle::fsBold});
  c->Font()->SetHeight(-40);
  c->Font()->SetColor(Colour);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(TrayMaskColor(Colour));
  // Filling the whole bitmap with the mask first makes every pixel that no later drawing touches
  // see-through.
  c->FillRect({0, 0, Bitmap->Width(), Bitmap->Height()});
  // Cold and hot captions sit on a box inset by 1 pixel with no outline. The pen is cleared for
  // the box and then restored. The text height drops from 40 to 36 so the caption fits inside the
  // box.
  if (Text.Style != TTrayTextStyle::Plain) {
    c->Brush()->SetColor(TrayBoxColor(Text.Style));
    c->Pen()->SetStyle(TPenStyle::psClear);
    c->RoundRect(1, 1, Bitmap->Width() - 1, Bitmap->Height() - 1, 12, 12);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Font()->SetColor(TrayTextColor(Text.Style, Colour));
    c->Font()->SetHeight(-36);
  }
  // A clear brush keeps TextOut from painting a background over the fill or the box.
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  const int w = c->TextWidth(Text.Text), h = c->TextHeight(Text.Text);
  // The text is centred. For example, text 40 wide on a 64-wide bitmap starts at x = 12. Text
  // wider than the bitmap gets a negative start and is clipped on both sides.
  c->TextOut((Bitmap->Width() - w) / 2, (Bitmap->Height() - h) / 2, Text.Text);
}

std::unique_ptr<TBitmap> TrayIconBitmap(TBitmap* Big) {
  auto small = std::make_unique<TBitmap>(16, 16);
  small->SetPixelFormat(TPixelFormat::pf32bit);
  // A null Big still yields a blank 16 x 16 bitmap, so callers never receive null.
  if (Big) ResizeBitmap(Big, small.get());
  return small;
}

TColor TaskbarColor() { return WindowsVersion().Major == 5 ? ColorToRGB(clBtnFace) : TColor(0x202020); }

void DrawTrayPicture(TCanvas* Canvas, int X, int Y, TBitmap* Small, TColor Colour, int Scale) {
  if (!Canvas || !Small || Small->Empty() || Scale < 1) return;
  // Only the low three bytes are compared with GetPixel's result. The match is exact, so resampled
  // pixels that lie between the mask and the text colour keep their own colour.
  const uint32_t mask = static_cast<uint32_t>(TrayMaskColor(Colour)) & 0xFFFFFF;
  const TColor behind = ColorToRGB(TaskbarColor());
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  HDC source = Small->Canvas()->Handle();
  for (int row = 0; row < Small->Height(); ++row) {
    for (int col = 0; col < Small->Width(); ++col) {
      const uint32_t rgb = GetPixel(source, col, row) & 0xFFFFFF;
      Canvas->Brush()->SetColor(rgb == mask ? behind : static_cast<TColor>(rgb));
      // Icon pixel (col, row) covers a Scale-wide square. For example, with Scale 3, X = 10 and
      // col 2, it spans x from 16 to 19.
      Canvas->FillRect({X + col * Scale, Y + row * Scale, X + (col + 1) * Scale, Y + (row + 1) * Scale});
    }
  }
}

}  // namespace app

TTraySample::TTraySample(TComponent* AOwner) : TGraphicControl(AOwner), FTrayFont(std::make_unique<TFont>()) {
  // The control draws itself again when its colour (its font's) or caption changes; so too for
  // the face.
  FTrayFont->OnChange = [this](base::TObject*) { Invalidate(); };
}

// For example, 50 x 40 gives 40 / 16 = 2. Any side under 32 gives 1.
int TTraySample::Scale() const { return std::max(1, std::min(Width(), Height()) / 16); }

void TTraySample::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(ColorToRGB(app::TaskbarColor()));
  c->FillRect(ClientRect());
  TBitmap big(64, 64);
  big.SetPixelFormat(TPixelFormat::pf32bit);
  // A provider is assumed, so an empty caption shows the temperature 0 and never "W+".
  app::DrawTrayTemperature(&big, FTrayFont.get(), app::TrayTemperatureText(Caption(), true, 0), Font()->Color());
  std::unique_ptr<TBitmap> small = app::TrayIconBitmap(&big);
  const int scale = Scale();
  // The 16 x Scale square is centred. For example, width 50 at scale 2 starts at (50 - 32) / 2 =
  // 9.
  app::DrawTrayPicture(c, (Width() - 16 * scale) / 2, (Height() - 16 * scale) / 2, small.get(), Font()->Color(), scale);
}
