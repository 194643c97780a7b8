#pragma once
// Drawing helpers for semi-transparent surfaces (balloon hints and pop-ups): premultiplied pixels,
// alpha pattern brushes and bitmaps, per-pixel alpha blending onto a canvas, a translucent
// rectangle fill, and the glow under a balloon header.
#include <cstdint>
#include <memory>
#include <string>

#include "base/graphics/types.h"
#include "win/win32.h"

class TBitmap;
class TCanvas;

// Blue in bits 0-7, green 8-15, red 16-23, each times Alpha shifted right by 8; Alpha in 24-31.
// An Alpha of 255 keeps the colour exactly.
uint32_t PremultipliedColor(TColor Color, uint8_t Alpha);
// A pattern brush of one premultiplied pixel; the caller deletes it.
HBRUSH CreateAlphaBrush(TColor Color, uint8_t Alpha);
// A 32-bit bitmap, transparent with transparent colour clNone: filled with the canvas's default
// brush for Alpha 255, else with white at Alpha.
std::unique_ptr<TBitmap> CreateAlphaBitmap(int Width, int Height, uint8_t Alpha);
// Blends SourceRect onto DestRect (stretching) with per-pixel alpha and constant alpha Alpha.
void AlphaDraw(TCanvas* DestCanvas, const TRect& DestRect, TCanvas* SourceCanvas, const TRect& SourceRect,
               uint8_t Alpha);
// Covers Rect with Color at opacity Alpha / 255.
void FillAlphaRect(TCanvas* Canvas, const TRect& Rect, TColor Color, uint8_t Alpha);

// The glow of Text (not the text) behind Rect, for balloon headers: word break, expanded tabs,
// no prefix; two passes that add light. A call with Alpha above 0 first sets the shared constant
// alpha (32 at start-up); each pass lowers it by 24, wrapping like a byte.
void DrawGlowTextEx(TCanvas* Canvas, const TRect& Rect, const std::string& Text, TColor GlowColor, uint8_t Alpha);
uint8_t GlowTextExAlpha();
