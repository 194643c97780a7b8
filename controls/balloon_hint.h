#pragma once
// Balloon hints: TCustomHintWindow, a hint window shaped as a speech balloon; TBalloonHint, the
// single balloon the framework shows for every control hint once a TBalloonHints sits on the main
// form; and TBalloonHints, the component that holds the look of all balloons, lets the program fill
// each one, and shows a balloon at any screen point with a hide timer.
#include <functional>
#include <memory>
#include <string>

#include "controls/balloon_look.h"
#include "win/hint_window.h"

class TFont;
class TPicture;

// Fills a balloon before it is measured: the hint text, the header and any setting may change;
// Handled keeps what the handler set (otherwise header, icon and sound are switched off).
using THintEvent = std::function<void(TObject* Sender, std::string& Hint, void* Data, bool& Handled)>;

class TCustomHintWindow : public THintWindow, public TBalloonLook {
public:
  explicit TCustomHintWindow(TComponent* AOwner);
  ~TCustomHintWindow() override;

  THintEvent OnShow;

  void ActivateHint(TRect Rect, const std::string& Hint) override;
  void ActivateHintData(TRect Rect, const std::string& Hint, void* Data) override;
  TRect CalcHintRect(int MaxWidth, const std::string& Hint, void* Data) override;
  // Hides the balloon; its window is released once the hiding is through.
  void ReleaseHandle() override;
  virtual void HideHint();

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  virtual void ResetOptions();
  virtual void DoShow(std::string& Hint, void* Data);
  virtual TRect LayoutHint(int MaxWidth, const std::string& Hint, void* Data);
};

class TBalloonHint : public TCustomHintWindow {
public:
  explicit TBalloonHint(TComponent* AOwner);
  ~TBalloonHint() override;

  // The one balloon hint: the existing one, or a new one when there is none.
  static std::shared_ptr<TBalloonHint> New();
  static std::shared_ptr<TBalloonHint> Instance();
  // The hint window class that hands out the one balloon.
  static THintWindowClass WindowClass();

  // The show handler when no TBalloonHints exists: does nothing, so the options are reset.
  virtual void HintShow(TObject* Sender, std::string& Hint, void* Data, bool& Handled) {}
};

class TBalloonHints : public base::TComponent {
public:
  // The first one on a form makes every control hint of the application a balloon.
  explicit TBalloonHints(TComponent* AOwner);
  ~TBalloonHints() override;
  // The one TBalloonHints of the application, or null.
  static TBalloonHints* Instance();

  uint8_t AlphaValue = 255;
  TColor FrameColor = clBtnText;
  base::TIconKind Icon = base::ikCustom;
  std::string Header;
  TColor HeaderGlow = clBtnHighlight;
  bool ImageStretch = true;
  TCustomImageList* Images = nullptr;
  bool ShowHeader = false;
  bool ShowIcon = false;
  bool UseImage = false;
  bool PlaySound = false;
  base::TStemSize StemSize = base::TStemSize::ssNormal;
  THintEvent OnHintShow;

  TFont* Font() const { return FFont.get(); }
  TFont* HeaderFont() const { return FHeaderFont.get(); }
  TPicture* Image() const { return FImage.get(); }
  TPicture* Picture() const { return FPicture.get(); }
  TColor Color() const { return FColor; }
  // Also becomes the application's hint colour.
  void SetColor(TColor Value);
  // The hint window class the application had before (plain hints for controls that want them).
  const THintWindowClass& SavedHintWindowClass() const { return FSavedClass; }

  // The balloon's OnHide: stops the timer and forgets the balloon.
  virtual void HintHidden(TObject* Sender);
  // Hides the current balloon now.
  virtual void HideHint();
  // Shows a balloon for Hint with its stem at Pos, hidden again after the application's hint hide
  // pause (6000 ms with LongShow). Nothing is shown for an empty text or while one is visible.
  virtual void ShowHint(TPoint Pos, int MaxWidth, const std::string& Hint, void* Data, bool LongShow);

  // The balloon configured last (null when it hid or went).
  TBalloonHint* Current() const { return FCurrent.lock().get(); }
  bool TimerArmed() const { return FTimer != 0; }
  // The show handler every balloon gets while this component exists.
  void BalloonShow(TObject* Sender, std::string& Hint, void* Data, bool& Handled);

private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR Id, DWORD);
  void ArmTimer(unsigned Ms);
  void KillHideTimer();

  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FHeaderFont;
  std::unique_ptr<TPicture> FImage;
  std::unique_ptr<TPicture> FPicture;
  TColor FColor;
  THintWindowClass FSavedClass;
  bool FReplacedClass = false;
  std::shared_ptr<TBalloonHint> FBalloon;  // keeps the balloon this component shows alive
  std::weak_ptr<TBalloonHint> FCurrent;
  UINT_PTR FTimer = 0;
};
