#pragma once
// The single-line edit box (a superclass of the system edit control) and the mask edit that takes
// digits only, as many as its mask has places.
#include <string>

#include "win/ctl_color.h"
#include "win/win_control.h"

class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Most characters the box takes (0: the system's limit).
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  void SelectAll();

  // Raised whenever the text changes, by the user or by SetText.
  base::TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  virtual void Change();

private:
  TCtlColorBrush FCtlBrush;
  bool FReadOnly = false;
  int FMaxLength = 0;
};

class TEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
};

// An edit box with an edit mask of the form "99;0; ": the part before the first ";" has one
// character per place (every one a digit place here); the box then takes only digits, at most
// one per place. Literals are not kept in Text.
class TCustomMaskEdit : public TCustomEdit {
public:
  explicit TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

  const std::string& EditMask() const { return FEditMask; }
  void SetEditMask(const std::string& Value);
  // Number of places of the mask (characters before the first ";").
  int MaskPlaces() const;
  bool IsMasked() const { return MaskPlaces() > 0; }

  void WndProc(TMessage& Message) override;

private:
  std::string FEditMask;
};

class TMaskEdit : public TCustomMaskEdit {
public:
  using TCustomMaskEdit::TCustomMaskEdit;
};
