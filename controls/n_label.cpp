/*
 * Implements TnLabel's caption drawing, auto-sizing, selection tint and dragging. Paint and
 * AdjustSize both go through LayoutCaption, which measures with DoDrawText under DT_CALCRECT, fits
 * the rotated caption box and places it by alignment, layout and margin, storing origin, box size
 * and gaps. Setters that change the caption's size call AdjustSize before repainting; the others
 * only invalidate. Selection keeps the unselected ClientColor2 in FKeptColor2 and shows a blend
 * towards SelectColor; ColorChanged, run after each CM_COLORCHANGED, keeps the two consistent. A
 * drag runs from a left press to MouseUp, WM_CANCELMODE or a capture loss.
 */
#include "controls/n_label.h"

#include <algorithm>

#include "base/caption_layout.h"
#include "base/graphics/color_blend.h"
#include "controls/caption_text.h"

namespace {
// Indexed by the TEllipsisPosition value, so the order must follow the enum: none, path, end,
// word.
constexpr unsigned kEllipsisFlags[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
}

// Keeps the position and sets a 64 x 32 default size. FKeptColor2 starts as the current client
// gradient end.
TnLabel::TnLabel(TComponent* AOwner, bool BorderEvents) : TnControl(AOwner, BorderEvents) {
  SetBounds(Left(), Top(), 64, 32);
  SetParentColor(false);
  FKeptColor2 = ClientColor2();
}

void TnLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

// A new angle changes the size of the caption's box, so the label is re-fitted before the repaint.
void TnLabel::SetAngle(int Value) {
  if (Value == FAngle) return;
  FAngle = Value;
  AdjustSize();
  Invalidate();
}

void TnLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustSize();
}

void TnLabel::SetDropshadow(bool Value) {
  if (Value == FDropshadow) return;
  FDropshadow = Value;
  Invalidate();
}

void TnLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TnLabel::SetMargin(int Value) {
  if (Value == FMargin) return;
  FMargin = Value;
  Invalidate();
}

void TnLabel::SetSelectColor(TColor Value) {
  FSelectColor = Value;
  Invalidate();
}

// FSelected is set before the colour changes. The CM_COLORCHANGED that SetClientColor2 sends then
// finds the blended colour already expected in ColorChanged, and the blend is not taken as a new
// unselected colour.
void TnLabel::SetSelected(bool Value) {
  if (Value == FSelected) return;
  if (Value) {
    FKeptColor2 = ClientColor2();
    FSelected = true;
    SetClientColor2(BlendColors(FKeptColor2, FSelectColor, 20, 0, 24));
  } else {
    FSelected = false;
    SetClientColor2(FKeptColor2);
  }
  Invalidate();
}

// Unselected: the current colour becomes the kept one. Selected with the expected blend: nothing
// to do.
void TnLabel::ColorChanged() {
  if (!FSelected) {
    FKeptColor2 = ClientColor2();
  } else if (ClientColor2() != BlendColors(FKeptColor2, FSelectColor, 20, 0, 24)) {
    // Someone set a new colour while selected: remember it and keep the label tinted.
    FKeptColor2 = ClientColor2();
    SetClientColor2(BlendColors(FKeptColor2, FSelectColor, 20, 0, 24));
  }
}

void TnLabel::SetShadowColor(TColor Value) {
  if (Value == FShadowColor) return;
  FShadowColor = Value;
  Invalidate();
}

void TnLabel::SetShadowWidth(int Value) {
  // Example: -3 becomes 0, which turns the shadow off, since Paint draws shadows only above 0.
  Value = std::clamp(Value, 0, 0xFFFF);
  if (Value == FShadowWidth) return;
  FShadowWidth = Value;
  Invalidate();
}

void TnLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  Invalidate();
}

void TnLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustSize();
  Invalidate();
}

void TnLabel::SetEllipsisPosition(TEllipsisPosition Value) {
  if (Value == FEllipsisPosition) return;
  FEllipsisPosition = Value;
  // AutoSize is cleared without re-fitting, because DoDrawText applies an ellipsis only while
  // AutoSize is off.
  FAutoSize = false;
  Invalidate();
}

void TnLabel::SetText(const std::string& Value) {
  TnControl::SetText(Value);
  AdjustSize();
  Invalidate();
}

void TnLabel::FontChanged() {
  TnControl::FontChanged();
  AdjustSize();
}

void TnLabel::DoChange() { base::Fire(OnChange, this); }

TCaptionStyle TnLabel::CaptionStyle() const { return {FAngle, FShowAccelChar, false, 0}; }

void TnLabel::DoDrawText(TRect& R, unsigned Flags) {
  std::string text = Caption();
  if (FEllipsisPosition != TEllipsisPosition::epNone && !FAutoSize) {
    // The ellipsis flag takes the place of DT_EXPANDTABS.
    Flags = (Flags & ~DT_EXPANDTABS) | kEllipsisFlags[static_cast<int>(FEllipsisPosition)];
    // The system cuts a wrapped caption only inside a word: drop whole words instead, so that
    // the lines that fit end in "..." and never in half a word.
    if (!(Flags & DT_CALCRECT) && FWordWrap &&
        (FEllipsisPosition == TEllipsisPosition::epEndEllipsis ||
         FEllipsisPosition == TEllipsisPosition::epWordEllipsis)) {
      TRect room = R;
      room.Right -= Canvas()->TextWidth("...");
      // Measuring is left to the lambda: a candidate's wrapped height in a room narrowed by the
      // width of "...", set against the client height and the font height. Only drawing is
      // shortened; measuring with DT_CALCRECT sees the whole caption.
      text = base::ShortenWordsToFit(
          text,
          [&](const std::string& candidate) {
            TRect m = room;
            DrawCaptionText(Canvas(), this, candidate, m, Flags | DT_CALCRECT, CaptionStyle());
            return m.Height();
          },
          ClientHeight(), Canvas()->Font()->Height());
      if (text.empty()) return;
    }
  }
  DrawCaptionText(Canvas(), this, text, R, Flags, CaptionStyle());
}

// Example: a 100 x 40 client and a 60 x 16 box give TextWidth 60, TextHeight 16, GapWidth 40 and
// GapHeight 24. The returned rectangle runs from the origin to the client's bottom-right corner.
TRect TnLabel::LayoutCaption(unsigned Flags) {
  TRect client = ClientRect();
  TRect measured = client;
  DoDrawText(measured, Flags | DT_CALCRECT);
  // An empty caption is measured as a blank, as the text itself is: one line high, never 0 x 0.
  const std::string& caption = Caption();
  base::TCaptionBox box =
      MeasureCaptionBox(Canvas(), caption.empty() ? std::string(" ") : caption, FAngle, FWordWrap, measured);
  // Aligned by the caption's (rotated) box in the client area.
  TRect boxRect{client.Left, client.Top, client.Left + box.Width(), client.Top + box.Height()};
  TPoint offset = CaptionOffset(box, boxRect, FAlignment, FLayout, FMargin, client.Width(), client.Height(), 0);
  FOriginX = client.Left + offset.X;
  FOriginY = client.Top + offset.Y;
  FTextWidth = box.Width();
  FTextHeight = box.Height();
  FGapWidth = client.Width() - FTextWidth;
  FGapHeight = client.Height() - FTextHeight;
  return {FOriginX, FOriginY, client.Right, client.Bottom};
}

void TnLabel::Paint() {
  if (!Canvas() || !Canvas()->Handle()) return;
  Canvas()->SetFont(Font());
  Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
  // DT_NOCLIP keeps text that is rotated or offset for the shadow from being cut at R.
  unsigned flags = (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_NOCLIP;
  TRect R = LayoutCaption(flags);
  if (FDropshadow && FShadowWidth > 0) {
    TColor fontColor = Canvas()->Font()->Color();
    Canvas()->Font()->SetColor(FShadowColor);
    // Example: ShadowWidth 3 draws copies offset by (1,1), (2,2) and (3,3) in ShadowColor, all
    // before the caption, so the caption lies on top.
    for (int i = 1; i <= FShadowWidth; ++i) {
      TRect shadow = R;
      shadow.Offset(i, i);
      DoDrawText(shadow, flags);
    }
    Canvas()->Font()->SetColor(fontColor);
  }
  DoDrawText(R, flags);
}

void TnLabel::AdjustSize() {
  // Does nothing without AutoSize or without a parent window to measure in.
  if (!FAutoSize || (!Parent() && !ParentWindow())) return;
  // Children below the caption keep their room.
  int lowest = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Visible()) lowest = std::max(lowest, Controls(i)->Top() + Controls(i)->Height());
  if (lowest > ClientHeight()) SetClientHeight(lowest);

  Canvas()->SetFont(Font());
  unsigned flags = (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS;
  LayoutCaption(flags);
  int cuts =
      BevelKind() == TBevelKind::bkNone ? 0 : (BevelInner() != TBevelCut::bvNone) + (BevelOuter() != TBevelCut::bvNone);
  // Example: BorderWidth 2 with a bevel kind and both cuts gives 2*2 + 2*2 = 8, so a 50 x 14
  // caption without word wrap yields a 58 x 22 label. With WordWrap the width is kept.
  int frame = 2 * cuts + 2 * BorderWidth();
  int width = FWordWrap ? Width() : FTextWidth + frame;
  int height = FTextHeight + frame;
  int left = Left();
  bool rightAligned = (FAlignment == TAlignment::taRightJustify) != UseRightToLeftAlignment();
  // Right-aligned, or left-aligned under right-to-left reading, the label keeps its right edge:
  // the left edge moves by the old width minus the new one.
  if (rightAligned) left += Width() - width;
  SetBounds(left, Top(), width, height);
}

void TnLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FMovable && Button == TMouseButton::mbLeft && !FDragging) {
    // The anchor is the press point in client coordinates.
    FAnchor = {X, Y};
    FDragging = true;
  }
  TnControl::MouseDown(Button, Shift, X, Y);
}

void TnLabel::MouseMove(TShiftState Shift, int X, int Y) {
  if (FMovable && FDragging && Shift.Contains(TShiftFlag::ssLeft)) {
    int left = Left(), top = Top();
    // Example: anchor (10,5), label at (100,50), mouse at (14,5): left becomes 104 and top stays
    // 50. SetBounds runs only when something moved.
    if (FAnchor.X != left || left <= 0) left += X - FAnchor.X;
    if (FAnchor.Y != top || top <= 0) top += Y - FAnchor.Y;
    if (left != Left() || top != Top()) SetBounds(left, top, Width(), Height());
  }
  TnControl::MouseMove(Shift, X, Y);
}

void TnLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FDragging) {
    FDragging = false;
    FAnchor = {0, 0};
  }
  TnControl::MouseUp(Button, Shift, X, Y);
}

void TnLabel::KeyDown(WORD& Key, TShiftState Shift) {
  // Space toggles the selection, and the key is still passed on.
  if (Key == VK_SPACE) SetSelected(!FSelected);
  TnControl::KeyDown(Key, Shift);
}

void TnLabel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_COLORCHANGED) {
    // The inherited handler runs first, so ColorChanged sees the new ClientColor2.
    TnControl::WndProc(Message);
    ColorChanged();
    return;
  }
  if (Message.Msg == WM_CANCELMODE || (Message.Msg == WM_CAPTURECHANGED && FDragging)) {
    FDragging = false;
    FAnchor = {0, 0};
  }
  TnControl::WndProc(Message);
}
