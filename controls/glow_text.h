#pragma once
// The soft glow under a caption: the text drawn in the glow colour, blurred, and added twice onto
// the canvas, each time a little larger. Callers draw the text itself over it afterwards.
#include <cstdint>
#include <memory>
#include <string>

#include "base/graphics/types.h"

class TBitmap;
class TCanvas;

void DrawGlowText(TCanvas* Canvas, const TRect& Rect, const std::string& Text, TColor GlowColor, uint8_t Alpha,
                  unsigned Format);

// The constant alpha the next glow pass uses. It is shared by every call: a call with Alpha above 0
// starts from Alpha, each pass lowers it by 16 (wrapping like a byte), so a call with Alpha 0
// continues where the last call stopped.
uint8_t GlowTextAlpha();
void SetGlowTextAlpha(uint8_t Value);

// The text in the glow colour on black in a W x H 32-bit bitmap (GDI leaves every alpha byte 0),
// drawn with the canvas's font and Format; PenWidth above 0 sets the bitmap's pen width.
std::unique_ptr<TBitmap> GlowTextBitmap(TCanvas* Canvas, int W, int H, const std::string& Text, TColor GlowColor,
                                        unsigned Format, int PenWidth);

// Adds Glow, stretched over Dest and scaled by Alpha, onto the canvas (saturating; only what the
// canvas shows changes). Shared by the glow text drawers.
void AddGlowToCanvas(TCanvas* Canvas, const TRect& Dest, TBitmap& Glow, uint8_t Alpha);
