#pragma once
// The light-weight labels of every form: a gradient or solid background with optional rounded
// ends, bevels or a themed border, and a caption that can be rotated, shadowed or glowing.
// TgCheckLabel puts a check box in front of the caption.
#include "base/set.h"
#include "win/application.h"
#include "win/label.h"
#include "win/win_control.h"

enum class TRoundCorner { rcLeft, rcTop, rcRight, rcBottom };
using TRoundCorners = base::TSet<TRoundCorner>;

// The message code OnChange receives when Selected changes (WParam: the new value).
constexpr UINT kSelectedChangedMsg = 0xB002;

class TgLabel : public TCustomLabel {
public:
  explicit TgLabel(TComponent* AOwner);

  // A label shown as a link (the hand over it) that does something when clicked is a stop of its
  // form's keyboard: a dotted frame round it shows that, and Space or Enter clicks it.
  bool KeyStop() const override { return static_cast<bool>(OnClick) && Cursor() == crHandPoint; }
  void SetKeyFocus(bool Value) override;

  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  bool CaptionGlow() const { return FCaptionGlow; }
  void SetCaptionGlow(bool Value);
  TColor Color2() const { return FColor2; }
  void SetColor2(TColor Value);
  // A one-line caption wider than the label ends in "..." where it is cut, and the label's hint
  // then shows the whole caption after its own text.
  bool EndEllipsis() const { return FEndEllipsis; }
  void SetEndEllipsis(bool Value);
  // Whether the last paint cut the caption.
  bool CaptionCut() const { return FCaptionCut; }
  bool DropShadow() const { return FDropShadow; }
  void SetDropShadow(bool Value);
  bool Gradient() const { return FGradient; }
  virtual void SetGradient(bool Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Radius() const { return FRadius; }
  void SetRadius(int Value);
  TRoundCorners RoundCorners() const { return FRoundCorners; }
  void SetRoundCorners(TRoundCorners Value);
  bool Selected() const { return FSelected; }
  virtual void SetSelected(bool Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  int ShadowWidth() const { return FShadowWidth; }
  void SetShadowWidth(int Value);
  bool Vertical() const { return FVertical; }
  virtual void SetVertical(bool Value);

  TColor HintColor = 0;
  int HintMaxWidth = 0;
  int HintTimeOut = 0;
  THintWindowClass HintWindowClass;

  TTextEvent OnChange;
  TTextEvent OnChanging;

  void WndProc(TMessage& Message) override;

protected:
  virtual void DoChange(TMessage& Message);
  virtual void DoChanging(TMessage& Message);
  // A space toggles Selected.
  virtual void KeyPressed(wchar_t& Key);
  virtual void DrawBevelLines(const TRect& Rect, bool Raised);
  virtual void DrawBorder();
  void DoDrawText(TRect& Rect, unsigned Flags) override;
  // The size follows the caption at every paint instead.
  void AdjustBounds() override {}
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Margin without the setter's side effects (the check label's paint uses it).
  void SetMarginDirect(int Value) { FMargin = Value; }

private:
  void UpdateBorderWidth();
  void PaintBackground(TRect& R);
  TRect CaptionRect(unsigned Flags);

  int FAngle = 0;
  TBevelEdges FBevelEdges = kAllBevelEdges;
  TBevelCut FBevelInner = TBevelCut::bvLowered;
  TBevelCut FBevelOuter = TBevelCut::bvRaised;
  TBevelKind FBevelKind = TBevelKind::bkNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  bool FCaptionGlow = false;
  TColor FColor2 = clBtnFace;
  bool FDropShadow = false;
  bool FEndEllipsis = false;
  bool FCaptionCut = false;
  bool FGradient = true;
  int FMargin = 0;
  int FRadius = 10;
  TRoundCorners FRoundCorners;
  bool FSelected = false;
  TColor FShadowColor = clBtnShadow;
  int FShadowWidth = 1;
  bool FVertical = true;
  bool FKeyFocus = false;
};

class TgCheckLabel : public TgLabel {
public:
  explicit TgCheckLabel(TComponent* AOwner);

  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Grayed() const { return FGrayed; }
  void SetGrayed(bool Value);
  // Size of one system check box.
  int CheckWidth() const { return FCheckWidth; }
  int CheckHeight() const { return FCheckHeight; }
  // Where the box is drawn, in client coordinates.
  TRect CheckRect() const;

  // The form's keyboard stops at the box (a dotted frame round it shows that) and Space or Enter
  // ticks it as a click on the box does.
  bool KeyStop() const override { return true; }
  void PressKey() override;

  TNotifyEvent OnCheck;

protected:
  virtual void DoCheck();
  void KeyPressed(wchar_t& Key) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  void DrawCheck();

  bool FChecked = false;
  bool FFlat = false;
  bool FGrayed = false;
  int FCheckWidth = 13;
  int FCheckHeight = 13;
};
