#pragma once
// Picture controls with a caption painted into the picture: TImageLabel shows an image with a
// (rotatable, glowing) caption; TImageButton takes its picture from an image list and changes it
// with the mouse (up, hot, down, disabled), optionally only over a hot area given by a mask image,
// and can close its form with a modal result.
#include <string>

#include "win/application.h"
#include "win/forms.h"
#include "win/image.h"

class TBitmap;
class TCustomImageList;

class TCustomImageLabel : public TImage {
public:
  explicit TCustomImageLabel(TComponent* AOwner);
  ~TCustomImageLabel() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  bool CaptionGlow() const { return FCaptionGlow; }
  void SetCaptionGlow(bool Value);
  TColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(TColor Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // True while the mouse is over the control.
  bool MouseInside() const { return FMouseInside; }
  // The control has the keyboard of its form (it takes no focus of its own: the form hands the
  // keys on): a dotted frame round it shows that.
  bool KeyFocus() const { return FKeyFocus; }
  void SetKeyFocus(bool Value) override;
  // A picture that does something when clicked is a stop of its form's keyboard.
  bool KeyStop() const override { return static_cast<bool>(OnClick); }

  THintWindowClass HintWindowClass;

  void WndProc(TMessage& Message) override;

protected:
  void PictureChanged(TObject* Sender) override;
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual void DrawCaption(TBitmap* Bitmap);
  void Paint() override;
  // Hint colour, maximum width and time-out of the published hint settings (0: the application's).
  TColor FHintColor = 0;
  int FHintMaxWidth = 0;
  int FHintTimeOut = 0;

private:
  TAlignment FAlignment = TAlignment::taLeftJustify;
  int FAngle = 0;
  bool FCaptionGlow = false;
  TColor FGlowColor = 0;
  TTextLayout FLayout = TTextLayout::tlTop;
  int FMargin = 0;
  bool FWordWrap = false;
  bool FShowAccelChar = false;
  bool FMouseInside = false;
  bool FPainting = false;
  bool FKeyFocus = false;
};

class TImageLabel : public TCustomImageLabel {
public:
  using TCustomImageLabel::TCustomImageLabel;
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  int HintMaxWidth() const { return FHintMaxWidth; }
  void SetHintMaxWidth(int Value) { FHintMaxWidth = Value; }
  int HintTimeOut() const { return FHintTimeOut; }
  void SetHintTimeOut(int Value) { FHintTimeOut = Value; }
};

// The five image-list indexes of a button's states; remembers which one was set last.
class TImageIndexes : public TPersistent {
public:
  enum class TIndexKind { ikActive, ikDisabled, ikDown, ikMask, ikUp };

  int Active() const { return FActive; }
  void SetActive(int Value) { Set(FActive, Value, TIndexKind::ikActive); }
  int Disabled() const { return FDisabled; }
  void SetDisabled(int Value) { Set(FDisabled, Value, TIndexKind::ikDisabled); }
  int Down() const { return FDown; }
  void SetDown(int Value) { Set(FDown, Value, TIndexKind::ikDown); }
  int Mask() const { return FMask; }
  void SetMask(int Value) { Set(FMask, Value, TIndexKind::ikMask); }
  int Up() const { return FUp; }
  void SetUp(int Value) { Set(FUp, Value, TIndexKind::ikUp); }
  TIndexKind LastChanged() const { return FLastChanged; }
  // The index of a kind.
  int Index(TIndexKind Kind) const;
  void Assign(const TPersistent* Source) override;

  TNotifyEvent OnIndexChange;

private:
  void Set(int& Field, int Value, TIndexKind Kind);

  int FActive = 2;
  int FDisabled = 0;
  int FDown = 3;
  int FMask = -1;
  int FUp = 1;
  TIndexKind FLastChanged = TIndexKind::ikUp;
};

class TImageButton : public TCustomImageLabel {
public:
  explicit TImageButton(TComponent* AOwner);
  ~TImageButton() override;

  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TImageIndexes* ImageIndexes() { return &FImageIndexes; }
  bool ImageLock() const { return FImageLock; }
  void SetImageLock(bool Value) { FImageLock = Value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  void SetEnabled(bool Value) override;
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  int HintMaxWidth() const { return FHintMaxWidth; }
  void SetHintMaxWidth(int Value) { FHintMaxWidth = Value; }
  int HintTimeOut() const { return FHintTimeOut; }
  void SetHintTimeOut(int Value) { FHintTimeOut = Value; }

  // Applies Enabled once (shows the up or the disabled image), as after loading from a form.
  void Loaded() override;
  void Click() override;
  // True when (X, Y) lies in the hot area: anywhere without a usable mask image, else where the
  // mask image is pure white.
  bool HotTest(int X, int Y) const;

  void WndProc(TMessage& Message) override;

protected:
  void DoMouseEnter() override;
  void DoMouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  void IndexChanged();
  void ShowIndex(int Index) { SetImageIndex(Index); }

  int FImageIndex = -1;
  TImageIndexes FImageIndexes;
  bool FImageLock = false;
  TCustomImageList* FImages = nullptr;
  TModalResult FModalResult = mrNone;
  TPoint FMousePos;
};
