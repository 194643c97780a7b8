#pragma once
// Caption drawing shared by the graphic labels and the image labels: the text of a label drawn
// with an optional rotation, accelerator characters, the disabled look and a glow underneath, and
// the box a (rotated) caption needs.
#include <string>

#include "base/caption_layout.h"
#include "base/graphics/types.h"
#include "win/control.h"

class TCanvas;

struct TCaptionStyle {
  int Angle = 0;  // 1..359 rotate the font
  bool ShowAccelChar = true;
  bool Glow = false;
  TColor GlowColor = 0;
};

// Draws Text into Rect on Canvas in the canvas font's colour (with DT_CALCRECT: measures into Rect,
// an empty text measured as a blank). A disabled Control draws highlight at (1, 1) under shadow.
void DrawCaptionText(TCanvas* Canvas, const TControl* Control, std::string Text, TRect& Rect, unsigned Flags,
                     const TCaptionStyle& Style);

// The box the caption needs: with WordWrap and Angle 0 or 360 the measured rectangle's right and
// bottom, with WordWrap and another angle the width up to and including the first blank (the whole
// text when it has none), otherwise the text's width and height, rotated by Angle.
base::TCaptionBox MeasureCaptionBox(TCanvas* Canvas, const std::string& Text, int Angle, bool WordWrap,
                                    const TRect& Measured);

// Where a caption goes inside its control: the rotated text's origin in its box, then the
// horizontal alignment (with Margin) over AreaWidth and the vertical layout over ClientHeight,
// inside a frame of Border pixels. Measured is the caption measured from (Border, Border).
TPoint CaptionOffset(const base::TCaptionBox& Box, const TRect& Measured, TAlignment Alignment, TTextLayout Layout,
                     int Margin, int AreaWidth, int ClientHeight, int Border);

// The size that follows the caption: both sides when the control is not aligned, only the height
// for top and bottom alignment, only the width for left and right, nothing otherwise.
void ApplyCaptionAutoSize(TControl* Control, int NewWidth, int NewHeight);
