#pragma once
// The tray icon's temperature picture, drawn in one place for the tray and for the setup dialog's
// sample of the tray colour, so that the sample shows what the tray will show.
#include <memory>

#include "app/tray/tray_logic.h"
#include "win/custom_control.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/font.h"

namespace app {

// The colour the tray picture is filled with; in the icon it is the see-through colour.
TColor TrayMaskColor(TColor Colour);

// Draws Text over the whole of Bitmap (the tray's 64 x 64 picture): Font's face, bold, 40 pixels
// high, in Colour on the mask colour of Colour (the cold and hot styles on their rounded boxes).
void DrawTrayTemperature(TBitmap* Bitmap, const TFont* Font, const TTrayText& Text, TColor Colour);

// The 16 x 16 picture of the icon: Big (drawn by DrawTrayTemperature) reduced as the tray needs it.
std::unique_ptr<TBitmap> TrayIconBitmap(TBitmap* Big);

// The colour of the task bar behind the tray icons: light on Windows 5.x (where the tray colour
// defaults to black), dark on later versions (where it defaults to the highlight-text colour).
TColor TaskbarColor();

// Draws the icon picture Small as the tray shows it: its mask-colour pixels let the task bar's
// colour through. Each icon pixel becomes a Scale x Scale square at (X, Y) on Canvas.
void DrawTrayPicture(TCanvas* Canvas, int X, int Y, TBitmap* Small, TColor Colour, int Scale);

}  // namespace app

// The setup dialog's sample of the tray colour: its caption (the temperature label's) drawn as
// the tray icon will show it, in its font's colour, on the task bar's colour.
class TTraySample : public TGraphicControl {
public:
  explicit TTraySample(TComponent* AOwner);
  // The face the tray draws with (the main window's font).
  TFont* TrayFont() const { return FTrayFont.get(); }
  // Each pixel of the 16 x 16 icon as a square of this many pixels (at least 1).
  int Scale() const;

protected:
  void Paint() override;

private:
  std::unique_ptr<TFont> FTrayFont;
};
