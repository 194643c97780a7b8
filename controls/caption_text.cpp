/*
 * Paints and places label captions: the text is drawn with optional font rotation, accelerator
 * handling, glow and a disabled emboss, its rotated box is measured, the box is offset by
 * alignment and layout, and the control is resized along the sides its alignment leaves free.
 */
#include "controls/caption_text.h"

#include "controls/glow_text.h"
#include "win/control.h"
#include "win/graphics/canvas.h"

void DrawCaptionText(TCanvas* Canvas, const TControl* Control, std::string Text, TRect& Rect, unsigned Flags,
                     const TCaptionStyle& Style) {
  const bool rotated = Style.Angle > 0 && Style.Angle < 360;
  TFont* font = Canvas->Font();
  const int orientation = font->Orientation();
  // The font takes tenths of a degree, so an Angle of 45 becomes 450; the orientation saved just
  // above is put back at the end.
  if (rotated) font->SetOrientation(Style.Angle * 10);
  const bool calculating = (Flags & DT_CALCRECT) != 0;
  // Measuring nothing, or a lone "&" that prefix handling would swallow, would give an empty
  // rectangle, so a blank is measured instead.
  if (calculating && (Text.empty() || (Style.ShowAccelChar && Text == "&"))) Text += " ";
  if (!Style.ShowAccelChar) Flags |= DT_NOPREFIX;
  Flags = Control->DrawTextBiDiModeFlags(Flags);
  if (Control->Enabled()) {
    // The glow goes down first so the text lands on top of it; measuring calls skip it.
    if (Style.Glow && !calculating) DrawGlowText(Canvas, Rect, Text, Style.GlowColor, 120, Flags);
    Canvas->DrawText(Text, Rect, Flags);
  } else {
    const TColor color = font->Color();
    // The highlight copy is drawn one pixel down and right, then the shadow copy in place over it,
    // giving an embossed look; Rect ends unshifted and the font colour is restored.
    Rect.Offset(1, 1);
    font->SetColor(clBtnHighlight);
    Canvas->DrawText(Text, Rect, Flags);
    Rect.Offset(-1, -1);
    font->SetColor(clBtnShadow);
    Canvas->DrawText(Text, Rect, Flags);
    font->SetColor(color);
  }
  if (rotated) font->SetOrientation(orientation);
}

base::TCaptionBox MeasureCaptionBox(TCanvas* Canvas, const std::string& Text, int Angle, bool WordWrap,
                                    const TRect& Measured) {
  int w, h;
  if (WordWrap && (Angle == 0 || Angle == 360)) {
    w = Measured.Right;
    h = Measured.Bottom;
  } else if (WordWrap) {
    size_t blank = Text.find(' ');
    w = Canvas->TextWidth(blank == std::string::npos ? Text : Text.substr(0, blank + 1));
    h = Canvas->TextHeight(Text);
  } else {
    w = Canvas->TextWidth(Text);
    h = Canvas->TextHeight(Text);
  }
  return base::RotatedCaptionBox(Angle, w, h);
}

TPoint CaptionOffset(const base::TCaptionBox& Box, const TRect& Measured, TAlignment Alignment, TTextLayout Layout,
                     int Margin, int AreaWidth, int ClientHeight, int Border) {
  int dx = Box.OriginX, dy = Box.OriginY;
  switch (Alignment) {
    case TAlignment::taLeftJustify: dx += Margin; break;
    // Right edge: the area minus the measured width; with AreaWidth 100, Measured.Left 2 and
    // Measured.Right 42 this adds 60 plus Margin.
    case TAlignment::taRightJustify: dx += AreaWidth + Measured.Left + Margin - Measured.Right; break;
    case TAlignment::taCenter: dx += (AreaWidth + Measured.Left - Measured.Right) / 2 + Margin; break;
  }
  // The free space below the caption after the frame; bottom layout adds all of it, centring adds
  // half.
  const int bottom = ClientHeight + Measured.Top - Border - Measured.Bottom;
  switch (Layout) {
    case TTextLayout::tlTop: dy += Border; break;
    case TTextLayout::tlBottom: dy += bottom; break;
    case TTextLayout::tlCenter: dy += bottom / 2; break;
  }
  return {dx, dy};
}

void ApplyCaptionAutoSize(TControl* Control, int NewWidth, int NewHeight) {
  switch (Control->Align()) {
    case TAlign::alNone:
      if (NewWidth != Control->Width() || NewHeight != Control->Height())
        Control->SetBounds(Control->Left(), Control->Top(), NewWidth, NewHeight);
      break;
    case TAlign::alTop:
    case TAlign::alBottom:
      if (NewHeight != Control->Height()) Control->SetHeight(NewHeight);
      break;
    case TAlign::alLeft:
    case TAlign::alRight:
      if (NewWidth != Control->Width()) Control->SetWidth(NewWidth);
      break;
    default: break;
  }
}
