/*
 * A label that paints its own background (rounded at chosen ends, optionally a two-colour
 * gradient), a caption that may be rotated, shadowed, glowing or cut with an ellipsis, a bevel or
 * themed border, and a selected state toggled by clicks and the space key. Paint runs
 * PaintBackground, then CaptionRect, which measures the caption and autosizes the label, then the
 * shadow copies, the text, the border and the focus rectangle. The bevel setters keep FBorderWidth
 * in step with the active bevels. DoDrawText records in FCaptionCut whether it shortened the
 * caption, and the hint reads it. TgCheckLabel draws a check box, widening the margin only while
 * the inherited Paint runs.
 */
#include "controls/g_label.h"

#include <algorithm>
#include <cmath>

#include "base/caption_layout.h"
#include "controls/caption_text.h"
#include "base/numbers.h"
#include "controls/gradients.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/hint_window.h"
#include "win/themes.h"

// csParentBackground is removed, so the label paints its own opaque background.
TgLabel::TgLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
  Font()->SetName("Tahoma");
  SetColor(clBtnHighlight);
  SetTransparent(false);
  ControlStyle().Exclude(TControlStyleFlag::csParentBackground);
}

void TgLabel::SetAngle(int Value) {
  if (FAngle == Value) return;
  FAngle = Value;
  Invalidate();
}

void TgLabel::SetBevelEdges(TBevelEdges Value) {
  if (StoreChanged(FBevelEdges, Value)) Repaint();
}

// Each active bevel adds one bevel width: inner and outer both set with width 2 give 4, and bkNone
// gives 0. This replaces any width set through SetBorderWidth.
void TgLabel::UpdateBorderWidth() {
  if (FBevelKind == TBevelKind::bkNone) {
    FBorderWidth = 0;
    return;
  }
  FBorderWidth =
      (FBevelInner != TBevelCut::bvNone ? FBevelWidth : 0) + (FBevelOuter != TBevelCut::bvNone ? FBevelWidth : 0);
}

void TgLabel::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  // Switching this bevel off takes one bevel width away, never going below 0. Switching it on adds
  // nothing here.
  if (Value == TBevelCut::bvNone) FBorderWidth = std::max(0, FBorderWidth - FBevelWidth);
  Repaint();
}

void TgLabel::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  if (Value == TBevelCut::bvNone) FBorderWidth = std::max(0, FBorderWidth - FBevelWidth);
  Repaint();
}

void TgLabel::SetBevelKind(TBevelKind Value) {
  if (FBevelKind == Value) return;
  FBevelKind = Value;
  UpdateBorderWidth();
  Repaint();
}

void TgLabel::SetBevelWidth(int Value) {
  // Widths below 1 become 1.
  Value = std::max(Value, 1);
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  UpdateBorderWidth();
  Repaint();
}

void TgLabel::SetBorderWidth(int Value) {
  if (StoreChanged(FBorderWidth, Value)) Repaint();
}

void TgLabel::SetCaptionGlow(bool Value) {
  if (FCaptionGlow == Value) return;
  FCaptionGlow = Value;
  // Glow and drop shadow exclude each other: turning one on turns the other off.
  if (Value) FDropShadow = false;
  Repaint();
}

void TgLabel::SetEndEllipsis(bool Value) {
  if (FEndEllipsis == Value) return;
  FEndEllipsis = Value;
  // Without the ellipsis nothing is cut, so the hint stops adding the full caption.
  if (!Value) FCaptionCut = false;
  Invalidate();
}

void TgLabel::SetDropShadow(bool Value) {
  if (FDropShadow == Value) return;
  FDropShadow = Value;
  if (Value) FCaptionGlow = false;
  Repaint();
}

// Runs even when the value is unchanged, and detaches the label from its parent's colour.
void TgLabel::SetColor2(TColor Value) {
  FColor2 = Value;
  SetParentColor(false);
  Perform(CM_COLORCHANGED);
  Repaint();
}

void TgLabel::SetGradient(bool Value) {
  if (StoreChanged(FGradient, Value)) Repaint();
}

void TgLabel::SetMargin(int Value) {
  if (FMargin == Value) return;
  FMargin = Value;
  // With AutoSize the width grows by the new margin's whole value, not by the difference: width 80
  // and margin 5 give 85.
  if (AutoSize())
    SetWidth(Value + Width());
  else
    Invalidate();
}

void TgLabel::SetRadius(int Value) {
  if (StoreChanged(FRadius, Value)) Repaint();
}

void TgLabel::SetRoundCorners(TRoundCorners Value) {
  if (StoreChanged(FRoundCorners, Value)) Repaint();
}

void TgLabel::SetSelected(bool Value) {
  if (FSelected == Value) return;
  FSelected = Value;
  // OnChange receives the change as kSelectedChangedMsg, with the new state in WParam.
  TMessage m{kSelectedChangedMsg, static_cast<WPARAM>(Value), 0, 0};
  DoChange(m);
  Repaint();
}

void TgLabel::SetShadowColor(TColor Value) {
  if (StoreChanged(FShadowColor, Value)) Repaint();
}

void TgLabel::SetShadowWidth(int Value) {
  // Limited to 0..65535; Paint draws one shadow copy per unit of width.
  Value = std::clamp(Value, 0, 0xFFFF);
  if (FShadowWidth == Value) return;
  FShadowWidth = Value;
  Repaint();
}

void TgLabel::SetVertical(bool Value) {
  if (StoreChanged(FVertical, Value)) Repaint();
}

void TgLabel::DoChange(TMessage& Message) {
  if (OnChange) OnChange(this, Message);
}

void TgLabel::DoChanging(TMessage& Message) {
  if (OnChanging) OnChanging(this, Message);
}

// Space toggles selection. The key is left as it is, so WndProc still passes it on.
void TgLabel::KeyPressed(wchar_t& Key) {
  if (Key == L' ') SetSelected(!FSelected);
}

void TgLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomLabel::MouseDown(Button, Shift, X, Y);
  // Any button press selects the label; a press never deselects it.
  SetSelected(true);
}

// Draws each chosen rounded end as a RoundRect FRadius long, then moves R in by half the radius so
// the remaining fill overlaps the end. A radius of 10 moves the edge by 5.
void TgLabel::PaintBackground(TRect& R) {
  TCanvas* canvas = Canvas();
  if (!FRoundCorners.Empty()) {
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(Color());
    const int r = static_cast<int>(base::DelphiRound(FRadius / 2.0));
    if (!FVertical) {
      if (FRoundCorners.Contains(TRoundCorner::rcLeft)) {
        canvas->RoundRect(R.Left, R.Top, R.Left + FRadius, R.Bottom + 1, FRadius, FRadius);
        R.Left += r;
      }
      if (FRoundCorners.Contains(TRoundCorner::rcRight)) {
        // With a gradient, this end takes the gradient's second colour.
        if (FGradient) canvas->Brush()->SetColor(FColor2);
        canvas->RoundRect(R.Right - FRadius, R.Top, R.Right, R.Bottom + 1, FRadius, FRadius);
        R.Right -= r;
      }
    } else {
      if (FRoundCorners.Contains(TRoundCorner::rcTop)) {
        canvas->RoundRect(R.Left, R.Top, R.Right + 1, R.Top + FRadius, FRadius, FRadius);
        R.Top += r;
      }
      if (FRoundCorners.Contains(TRoundCorner::rcBottom)) {
        if (FGradient) canvas->Brush()->SetColor(FColor2);
        canvas->RoundRect(R.Left, R.Bottom - FRadius, R.Right + 1, R.Bottom + 1, FRadius, FRadius);
        R.Bottom -= r;
      }
    }
  }
  // Rounded ends can leave an empty or inverted rectangle: nothing more to fill then.
  if (FGradient) {
    if (R.IsEmpty()) return;
    // The gradient is drawn into an offscreen 32-bit band of R's size, then copied at R's corner.
    TBitmap band(R.Width(), R.Height());
    band.SetPixelFormat(TPixelFormat::pf32bit);
    GradientRect(band.Canvas()->Handle(), {0, 0, R.Width(), R.Height()}, Color(), FColor2, FVertical);
    canvas->Lock();
    canvas->Draw(R.Left, R.Top, &band);
    canvas->Unlock();
  } else if (!R.IsEmpty()) {
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(R);
  }
}

TRect TgLabel::CaptionRect(unsigned Flags) {
  const int bw = FBorderWidth;
  // Wrapped lines are measured in the width they are drawn in, which the margin narrows: measured
  // wider, a caption that wraps once more when drawn is fitted and placed for fewer lines, and
  // its last line falls out of the label.
  const int wrapMargin = WordWrap() && (FAngle == 0 || FAngle == 360) ? FMargin : 0;
  // Measured inside the border; DT_CALCRECT makes DoDrawText fill in the caption's extent without
  // drawing.
  TRect measured{bw, bw, Width() - 2 * bw - wrapMargin, Height() - 2 * bw};
  DoDrawText(measured, Flags | DT_CALCRECT);

  // An empty caption is measured as a blank, as the text itself is: one line high, never 0 x 0.
  const std::string text = GetLabelText();
  // The box is the caption as laid out at FAngle, which both autosizing and placement use.
  base::TCaptionBox box =
      MeasureCaptionBox(Canvas(), text.empty() ? std::string(" ") : text, FAngle, WordWrap(), measured);

  if (AutoSize()) {
    int bevels = 0;
    if (FBevelKind != TBevelKind::bkNone)
      bevels = (FBevelInner != TBevelCut::bvNone ? 1 : 0) + (FBevelOuter != TBevelCut::bvNone ? 1 : 0);
    // Two pixels per active bevel plus the border on both sides: two bevels with border 4 give 12.
    // The margin adds to the width only.
    const int frame = 2 * bevels + 2 * bw;
    ApplyCaptionAutoSize(this, box.Width() + frame + FMargin, box.Height() + frame);
  }
  const TPoint d = CaptionOffset(box, measured, Alignment(), Layout(), FMargin, Width() - 2 * bw, ClientHeight(), bw);
  // The corner is shifted by the computed offset, while Right and Bottom remain the inner width
  // and height.
  return {measured.Left + d.X, measured.Top + d.Y, Width() - 2 * bw, Height() - 2 * bw};
}

void TgLabel::Paint() {
  TCanvas* canvas = Canvas();
  // Nothing can be painted without a device context.
  if (!canvas->Handle()) return;
  canvas->Font()->Assign(Font());
  // A clear pen keeps the background's rounded rectangles free of outlines.
  canvas->Pen()->SetStyle(TPenStyle::psClear);
  TRect r = ClientRect();
  if (!Transparent()) PaintBackground(r);
  // A clear brush keeps the caption from painting a box behind itself.
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);

  const unsigned flags = DT_EXPANDTABS | DT_NOCLIP | (WordWrap() ? DT_WORDBREAK : 0);
  TRect text = CaptionRect(flags);
  // The shadow is the caption drawn FShadowWidth times in FShadowColor, offset 1 up to that many
  // pixels right and down; a width of 3 gives three copies. The font colour is then put back for
  // the real text.
  if (FDropShadow && FShadowWidth > 0) {
    const TColor fontColor = canvas->Font()->Color();
    canvas->Font()->SetColor(FShadowColor);
    for (int i = 1; i <= FShadowWidth; ++i) {
      TRect s = text;
      s.Offset(i, i);
      DoDrawText(s, flags);
    }
    canvas->Font()->SetColor(fontColor);
  }
  DoDrawText(text, flags);
  // Border and focus rectangle are drawn after the text, over it.
  DrawBorder();
  if (FKeyFocus) canvas->DrawFocusRect(ClientRect());
}

void TgLabel::SetKeyFocus(bool Value) {
  if (FKeyFocus == Value) return;
  FKeyFocus = Value;
  Invalidate();
}

void TgLabel::DoDrawText(TRect& Rect, unsigned Flags) {
  std::string text = GetLabelText();
  // Only what is drawn is cut: the label is measured (and autosized) for its whole caption, so a
  // size limit (Constraints) decides where the cut falls.
  if (FEndEllipsis && !(Flags & DT_CALCRECT) && !WordWrap() && (FAngle == 0 || FAngle == 360)) {
    const std::string whole = text;
    // Candidates are measured as one line without DT_NOCLIP, against Rect's width.
    const unsigned measureFlags = (Flags & ~DT_NOCLIP) | DT_SINGLELINE | DT_CALCRECT;
    text = base::ShortenToWidth(
        whole,
        [&](const std::string& candidate) {
          TRect m{0, 0, 0, 0};
          DrawCaptionText(Canvas(), this, candidate, m, measureFlags, {.ShowAccelChar = ShowAccelChar()});
          return m.Width();
        },
        Rect.Right - Rect.Left);
    // Read by CM_HINTSHOW, which adds the full caption to the hint when it was cut.
    FCaptionCut = text != whole;
  }
  DrawCaptionText(Canvas(), this, text, Rect, Flags,
                  {.Angle = FAngle, .ShowAccelChar = ShowAccelChar(), .Glow = FCaptionGlow, .GlowColor = FShadowColor});
}

// Raised bevels are light on the left and top and dark on the right and bottom; sunken ones are
// the reverse. bkTile takes the window frame colour for the dark side. Only edges in FBevelEdges
// are drawn, and the pen is restored afterwards.
void TgLabel::DrawBevelLines(const TRect& Rect, bool Raised) {
  TCanvas* canvas = Canvas();
  TPen* pen = canvas->Pen();
  const int oldWidth = pen->Width();
  const TColor oldColor = pen->Color();
  const TPenStyle oldStyle = pen->Style();
  const TColor dark = FBevelKind == TBevelKind::bkTile ? clWindowFrame : clBtnShadow;
  const TColor topLeft = Raised ? clBtnHighlight : dark;
  const TColor bottomRight = Raised ? dark : clBtnHighlight;
  pen->SetWidth(FBevelWidth);
  pen->SetStyle(TPenStyle::psSolid);
  auto edge = [&](TBevelEdge e, TColor color, TPoint from, TPoint to) {
    if (!FBevelEdges.Contains(e)) return;
    pen->SetColor(color);
    canvas->MoveTo(from.X, from.Y);
    canvas->LineTo(to.X, to.Y);
  };
  const TPoint bl{Rect.Left, Rect.Bottom}, tl{Rect.Left, Rect.Top}, tr{Rect.Right, Rect.Top},
      br{Rect.Right, Rect.Bottom};
  edge(TBevelEdge::beLeft, topLeft, bl, tl);
  edge(TBevelEdge::beTop, topLeft, tl, tr);
  edge(TBevelEdge::beRight, bottomRight, tr, br);
  edge(TBevelEdge::beBottom, bottomRight, br, bl);
  pen->SetWidth(oldWidth);
  pen->SetColor(oldColor);
  pen->SetStyle(oldStyle);
}

void TgLabel::DrawBorder() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  // With themes and a border width, a themed edit border replaces the bevels, clipped to a ring
  // FBorderWidth wide.
  if (ThemeServices().ThemesEnabled() && FBorderWidth != 0) {
    HDC dc = canvas->Handle();
    // Saved and restored rather than reset: the parent's clipping to this label stays.
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
    ThemeServices().DrawEditBorder(dc, r, Enabled());
    RestoreDC(dc, saved);
    return;
  }
  if (FBevelKind == TBevelKind::bkNone) return;
  // Pulled in by 1 so the lines fall on the last pixels inside the client area; the inner bevel
  // sits one bevel width further in.
  TRect outer{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
  if (FBevelOuter != TBevelCut::bvNone) DrawBevelLines(outer, FBevelOuter == TBevelCut::bvRaised);
  if (FBevelInner != TBevelCut::bvNone) {
    TRect inner = outer;
    inner.Inflate(-FBevelWidth, -FBevelWidth);
    DrawBevelLines(inner, FBevelInner == TBevelCut::bvRaised);
  }
}

void TgLabel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CHAR: {
      TCustomForm* form = GetParentForm(this);
      // With KeyPreview on, the form receives the character instead, and the label neither handles
      // it nor passes it on.
      if (form && form->KeyPreview()) {
        form->Perform(WM_CHAR, Message.WParam, Message.LParam);
        return;
      }
      if (!ControlStyle().Contains(TControlStyleFlag::csNoStdEvents)) {
        wchar_t key = static_cast<wchar_t>(Message.WParam);
        KeyPressed(key);
        if (key == 0) return;  // handled
      }
      TCustomLabel::WndProc(Message);
      return;
    }
    case WM_SETTEXT:
      // OnChanging fires before the text changes; OnChange fires after CM_TEXTCHANGED reports the
      // change.
      DoChanging(Message);
      TCustomLabel::WndProc(Message);
      return;
    case CM_TEXTCHANGED:
      TCustomLabel::WndProc(Message);
      DoChange(Message);
      return;
    case CM_HINTSHOW: {
      auto& info = *reinterpret_cast<THintInfo*>(Message.LParam);
      ApplyHintSettings(info, HintWindowClass, HintColor, HintTimeOut, HintMaxWidth);
      // The part of the caption the label could not show.
      if (FCaptionCut) {
        const std::string whole = GetLabelText();
        // The full caption goes on its own line after any hint already set.
        info.HintStr = info.HintStr.empty() ? whole : info.HintStr + "\n" + whole;
      }
      // A result of 0 lets the hint be shown.
      Message.Result = 0;
      return;
    }
    default: TCustomLabel::WndProc(Message); return;
  }
}

// ---- TgCheckLabel

// The system bitmap of check-box images (OBM_CHECKBOXES, declared only with OEMRESOURCE).
constexpr int kObmCheckBoxes = 32759;

TgCheckLabel::TgCheckLabel(TComponent* AOwner) : TgLabel(AOwner) {
  SetMarginDirect(0);
  // One check image is taken as a quarter of the system bitmap's width and a third of its height,
  // with the menu-check metrics as the fallback. The bitmap is only measured, then deleted.
  HBITMAP checks = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kObmCheckBoxes));
  BITMAP info{};
  if (checks && GetObjectW(checks, sizeof(info), &info)) {
    FCheckWidth = info.bmWidth / 4;
    FCheckHeight = info.bmHeight / 3;
  } else {
    FCheckWidth = GetSystemMetrics(SM_CXMENUCHECK);
    FCheckHeight = GetSystemMetrics(SM_CYMENUCHECK);
  }
  if (checks) DeleteObject(checks);
}

void TgCheckLabel::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  Changed();
  Invalidate();
}

void TgCheckLabel::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TgCheckLabel::SetGrayed(bool Value) {
  if (FGrayed == Value) return;
  FGrayed = Value;
  Invalidate();
}

void TgCheckLabel::DoCheck() { base::Fire(OnCheck, this); }

// Space toggles the check, then the inherited handler toggles selection as well.
void TgCheckLabel::KeyPressed(wchar_t& Key) {
  if (Key == L' ') SetChecked(!FChecked);
  TgLabel::KeyPressed(Key);
}

// Half a check width plus one in from the left, and centred vertically. A 13 x 13 box in a client
// 21 high gives {7, 4, 20, 17}.
TRect TgCheckLabel::CheckRect() const {
  const TRect c = ClientRect();
  const int left = c.Left + (FCheckWidth + 2) / 2;
  const int top = c.Top + (c.Height() - FCheckHeight) / 2;
  return {left, top, left + FCheckWidth, top + FCheckHeight};
}

// Widens the margin by two check widths only while the inherited Paint lays out the caption,
// restoring it on exceptions too. The box is then drawn over the result.
void TgCheckLabel::Paint() {
  const int margin = Margin();
  SetMarginDirect(margin + 2 * FCheckWidth);
  try {
    TgLabel::Paint();
  } catch (...) {
    SetMarginDirect(margin);
    throw;
  }
  SetMarginDirect(margin);
  DrawCheck();
}

// Toggles the check, fires OnCheck, then calls Click, in that order.
void TgCheckLabel::PressKey() {
  SetChecked(!FChecked);
  DoCheck();
  Click();
}

void TgCheckLabel::DrawCheck() {
  TCanvas* canvas = Canvas();
  HDC dc = canvas->Handle();
  const TRect box = CheckRect();
  int saved = SaveDC(dc);
  // Flat boxes clip the drawing to 2 pixels inside the box so its frame is left out. After the
  // clip is restored, a shadow-coloured rectangle 1 pixel inside takes the frame's place.
  if (FFlat) IntersectClipRect(dc, box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2);
  RECT r{box.Left, box.Top, box.Right, box.Bottom};
  if (ThemeServices().ThemesEnabled()) {
    // Mixed takes precedence over checked.
    int state = FGrayed ? CBS_MIXEDNORMAL : FChecked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
    if (!Enabled()) state += 3;  // the disabled state of each kind
    ThemeServices().DrawCheckBox(dc, box, state);
  } else {
    UINT flags = FGrayed    ? (DFCS_BUTTON3STATE | DFCS_CHECKED)
                 : FChecked ? (DFCS_BUTTONCHECK | DFCS_CHECKED)
                            : DFCS_BUTTONCHECK;
    if (!Enabled()) flags |= DFCS_INACTIVE;
    DrawFrameControl(dc, &r, DFC_BUTTON, flags);
  }
  RestoreDC(dc, saved);
  if (FFlat) {
    TBrushStyle brushStyle = canvas->Brush()->Style();
    TColor penColor = canvas->Pen()->Color();
    TPenStyle penStyle = canvas->Pen()->Style();
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->Pen()->SetStyle(TPenStyle::psSolid);
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->Rectangle(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
    canvas->Brush()->SetStyle(brushStyle);
    canvas->Pen()->SetColor(penColor);
    canvas->Pen()->SetStyle(penStyle);
  }
}

// Strict bounds starting half a check width in, with the box centred vertically: width 13 and
// height 21 accept X 7 to 18 and Y 5 to 16. The inherited handler then selects the label.
void TgCheckLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const int left = FCheckWidth / 2;
  const int top = (Height() - FCheckHeight) / 2;
  if (X > left && X < left + FCheckWidth && Y > top && Y < top + FCheckHeight) {
    SetChecked(!FChecked);
    DoCheck();
  }
  TgLabel::MouseDown(Button, Shift, X, Y);
}
