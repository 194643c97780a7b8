/*
 * Draws a caption with DrawText flags built from alignment, word wrap and the accelerator setting,
 * and places it vertically by measuring it first. DoDrawText serves both painting and measuring
 * (DT_CALCRECT). AdjustBounds measures against the screen's device context and resizes the label
 * when text, font, word wrap or AutoSize change.
 */
#include "win/label.h"

#include "win/graphics/font.h"

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle().Include(TControlStyleFlag::csOpaque);
  ControlStyle().Include(TControlStyleFlag::csReplicatable);
  SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  // Transparency is held only in the csOpaque flag, so there is no separate field to keep in step.
  if (Transparent() == Value) return;
  if (Value)
    ControlStyle().Exclude(TControlStyleFlag::csOpaque);
  else
    ControlStyle().Include(TControlStyleFlag::csOpaque);
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& Rect, unsigned Flags) {
  std::string text = GetLabelText();
  // When measuring, empty text or a lone '&' would measure to no width, so a space is measured
  // instead and an auto-sized label keeps one line of height.
  if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags);
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  // A disabled caption is drawn twice: in the highlight colour one pixel down and right, then in
  // the shadow colour at its true place, for an engraved look.
  if (!Enabled()) {
    Rect.Offset(1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->DrawText(text, Rect, Flags);
    Rect.Offset(-1, -1);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->DrawText(text, Rect, Flags);
  } else {
    canvas->DrawText(text, Rect, Flags);
  }
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  unsigned flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
  flags |= FAlignment == TAlignment::taRightJustify ? DT_RIGHT
           : FAlignment == TAlignment::taCenter     ? DT_CENTER
                                                    : DT_LEFT;
  if (FLayout != TTextLayout::tlTop) {
    TRect calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    // Example: a 40-pixel-high client with 16 pixels of text gives an offset of 24; tlBottom moves
    // the top down 24 and tlCenter down 12.
    int offset = r.Height() - calc.Height();
    r.Top += FLayout == TTextLayout::tlBottom ? offset : offset / 2;
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize) return;
  // Measuring needs a device context even before the label has painted, so the screen's is
  // borrowed and released once the canvas scope has ended.
  HDC dc = GetDC(nullptr);
  TRect r = ClientRect();
  {
    TCanvasPaintScope scope(Canvas(), dc);
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  }
  ReleaseDC(nullptr, dc);
  int x = Left();
  // Example: right aligned, 100 wide, text measured 60 wide: x moves right by 40 so the right edge
  // stays put; centred text moves it by 20.
  if (FAlignment == TAlignment::taRightJustify) x += Width() - r.Right;
  if (FAlignment == TAlignment::taCenter) x += (Width() - r.Right) / 2;
  SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::WndProc(TMessage& Message) {
  TGraphicControl::WndProc(Message);
  switch (Message.Msg) {
    case CM_TEXTCHANGED:
    // Text and font changes alter the measured size, so the label fits itself again after the
    // default handling.
    case CM_FONTCHANGED: AdjustBounds(); break;
    default: break;
  }
}
