#pragma once
// The framework's custom label: a window-less control that draws its caption with alignment,
// layout, word wrap and accelerator characters, optionally transparent, sizing itself to the
// caption (AdjustBounds) when AutoSize is on.
#include <string>

#include "win/custom_control.h"

class TCustomLabel : public TGraphicControl {
public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  bool Transparent() const { return !ControlStyle().Contains(TControlStyleFlag::csOpaque); }
  void SetTransparent(bool Value);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);

  void WndProc(TMessage& Message) override;

protected:
  // The text the label shows (its caption).
  virtual std::string GetLabelText() const { return Caption(); }
  // Draws (or with DT_CALCRECT measures into Rect) the caption with DrawText flags.
  virtual void DoDrawText(TRect& Rect, unsigned Flags);
  // Sizes the label to its caption when AutoSize is on.
  virtual void AdjustBounds();
  void Paint() override;

private:
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TTextLayout FLayout = TTextLayout::tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  bool FAutoSize = true;
};
