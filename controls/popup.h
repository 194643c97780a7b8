#pragma once
// Balloon pop-ups: the balloon the program raises by itself at a point (near the tray) for
// advisories, connection failures and the current conditions, with a close button in its corner
// and an optional time-out. TPopUpWindow is a plain pop-up window that behaves like a hint window;
// TCustomPopUp adds the balloon (the twin of the balloon hint); TnPopUp is the one the program
// uses. TPopUpButton is the close button and TPopUpCancel the action behind it.
#include <functional>
#include <memory>
#include <string>

#include "controls/balloon_look.h"
#include "win/custom_control.h"

class TPicture;

// The pop-up's private message, sent to its own window when it hides through its hide timer.
constexpr UINT WM_POPUPHIDE = 0x0800;

// Fills a pop-up before it is measured (the text may change); Handled is for the program's use.
using TPopUpEvent = std::function<void(TObject* Sender, std::string& Msg, void* Data, bool& Handled)>;

class TPopUpWindow : public TCustomControl {
public:
  explicit TPopUpWindow(TComponent* AOwner);

  virtual void ActivateHint(TRect Rect, const std::string& Text);
  virtual void ActivateHintData(TRect Rect, const std::string& Text, void* Data);
  // The window rectangle (at 0, 0) that Text needs at most MaxWidth wide.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& Text, void* Data);

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  virtual void NCPaint(HDC DC);

private:
  bool FWindowActivating = false;
  unsigned long FWindowShownAt = 0;
};

// The action behind the close button: hides its owner (or does what OnExecute says).
class TPopUpCancel : public base::TComponent {
public:
  explicit TPopUpCancel(TComponent* AOwner) : base::TComponent(AOwner) {}
  base::TNotifyEvent OnExecute;
  void Execute();
};

class TCustomPopUpButton : public TGraphicControl {
public:
  enum class TButtonState { bsNormal, bsHot, bsPressed };
  explicit TCustomPopUpButton(TComponent* AOwner);
  ~TCustomPopUpButton() override;

  TButtonState State() const { return FState; }
  TPopUpCancel* Action() const { return FAction; }
  void SetAction(TPopUpCancel* Value) { FAction = Value; }
  void WndProc(TMessage& Message) override;
  void Click() override;

protected:
  void Paint() override;
  void SetState(TButtonState Value);
  std::unique_ptr<TPicture> FEnabledImage;
  std::unique_ptr<TPicture> FDisabledImage;
  std::unique_ptr<TPicture> FFocusedImage;
  std::unique_ptr<TPicture> FPressedImage;

private:
  TButtonState FState = TButtonState::bsNormal;
  TPopUpCancel* FAction = nullptr;
  bool FPainting = false;
};

class TPopUpButton : public TCustomPopUpButton {
public:
  explicit TPopUpButton(TComponent* AOwner) : TCustomPopUpButton(AOwner) {}
  TPicture* EnabledImage() const { return FEnabledImage.get(); }
  TPicture* DisabledImage() const { return FDisabledImage.get(); }
  TPicture* FocusedImage() const { return FFocusedImage.get(); }
  TPicture* PressedImage() const { return FPressedImage.get(); }
  void SetEnabledImage(const TPicture* Value);
  void SetDisabledImage(const TPicture* Value);
  void SetFocusedImage(const TPicture* Value);
  void SetPressedImage(const TPicture* Value);
};

class TCustomPopUp : public TPopUpWindow, public TBalloonLook {
public:
  explicit TCustomPopUp(TComponent* AOwner);
  ~TCustomPopUp() override;

  TPopUpEvent OnShow;

  void ActivateHint(TRect Rect, const std::string& Text) override;
  void ActivateHintData(TRect Rect, const std::string& Text, void* Data) override;
  TRect CalcHintRect(int MaxWidth, const std::string& Text, void* Data) override;
  // Hides the pop-up; its window is released once the hiding is through.
  virtual void HideHint();
  // The close button (null until Cancel was switched on).
  TPopUpButton* CloseButton() const { return FButton; }

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  virtual void ResetOptions() {}
  virtual void DoShow(std::string& Text, void* Data);
  virtual TRect LayoutHint(int MaxWidth, const std::string& Text, void* Data);
  int CloseButtonWidth() const override;
  // Arms the hide timer (a running one is killed first); hides at once when no timer is left.
  void ArmHideTimer(unsigned Ms);
  // Kills the hide timer, tells the window (WM_POPUPHIDE) and hides it.
  void HideByTimer();
  // Shows the placed translucent window sliding up into Rect in steps (the system's slide is not
  // defined for layered windows).
  void SlideIn(const TRect& Rect);

  TPopUpButton* FButton = nullptr;
  TPopUpCancel* FCancelAction = nullptr;
  bool FCancel = false;
  UINT_PTR FTimerId = 0;
};

class TnPopUp : public TCustomPopUp {
public:
  explicit TnPopUp(TComponent* AOwner);

  TFont* BodyFont() const { return Font(); }
  void SetBodyFont(const TFont* Value) { SetFont(Value); }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value);
  void SetIcon(base::TIconKind Value) override;
  void SetHeader(const std::string& Value) override;

  // The default show handler: does nothing.
  virtual void PopUpShow(TObject* Sender, std::string& Msg, void* Data, bool& Handled) {}
  // Shows Text (or only the header) with no stem, 220 opaque and the close button, 8 right of and
  // 12 below Pos, and hides it after TimeOut ms (never for 0). False when there is nothing to show.
  virtual bool ShowPopUp(std::string& Text, TPoint Pos, int TimeOut, void* Data);
  // Hides the pop-up as its hide timer does, unless it is being shown.
  void HidePopUp();
  bool HideTimerArmed() const { return FTimerId != 0; }

protected:
  // The private hide message; only the pop-up's own window gets it.
  virtual void WMPopUpHide(TMessage& Message) {}

public:
  void WndProc(TMessage& Message) override;
};
