#pragma once
// The start-up splash and, with its two buttons on, the about box: a borderless window whose look
// is the built-in picture "SPLASH00" with per-pixel alpha, with the form's labels, logo and
// buttons painted into it and made opaque. After 100 ms a service logo slides in; 18 seconds
// later the window closes itself.
#include <memory>
#include <optional>
#include <string>

#include "base/graphics/pixel_buffer.h"
#include "win/forms.h"

class TBitmap;

class TgLabel;
class TImage;
class TImageButton;
class TCustomImageList;
class TTimer;

namespace base {
class TStringList;
}

class TSplashForm : public TForm {
public:
  // AboutBox shows the close and help buttons.
  TSplashForm(TComponent* AOwner, bool AboutBox = false);
  ~TSplashForm() override;

  // Shows the form, paints it and starts the timer.
  void ShowSplash();
  // Switches the timer on without running its event.
  void StartTimer();
  TTimer* Timer() const { return FTimer; }
  // "Version: %d.%d.%d.%d" of the running program, or "0.0.0.0" without a version.
  static std::string GetVersionText();
  // Words the box in the language whose texts (name=text) are given; a missing one stays English.
  void ApplyTexts(const base::TStringList& Texts);
  // Builds the composed picture and hands it to the system; false without the splash picture.
  bool Compose();
  // The composed picture alone: the splash picture with the controls drawn over it, premultiplied,
  // the controls opaque; false without the splash picture.
  bool ComposeImage(TBitmap& Image);
  // The splash picture's bytes (the resource "SPLASH00" at creation); nullopt: no picture.
  void SetPictureStream(std::optional<std::string> Bytes) {
    FSplashStream = std::move(Bytes);
    FSplashPixels.reset();
  }
  // True while the logos slide in (the splash must not be freed then).
  bool Sliding() const { return FSliding; }
  // The promotion link's target (the update check fills it).
  std::string PromoTarget;

  TImage* iBackground = nullptr;
  TImage* Ad = nullptr;
  TImage* Logo = nullptr;
  TgLabel* Version = nullptr;
  TgLabel* Contact = nullptr;
  TgLabel* Notice = nullptr;
  TgLabel* PromoLink = nullptr;
  TImage* iLogo1 = nullptr;
  TImage* iLogo2 = nullptr;
  TImage* iLogo3 = nullptr;
  TImageButton* btnClose = nullptr;
  TImageButton* btnHelp = nullptr;
  TCustomImageList* ButtonImages = nullptr;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  void TimerEvent(TObject* Sender);
  void TimerEvent2(TObject* Sender);
  void SlideLogos(int Duration);
  void CloseClick(TObject* Sender);
  void HelpClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  TTimer* FTimer = nullptr;
  std::optional<std::string> FSplashStream;
  // The decoded picture, kept only while the logos slide.
  std::optional<base::PixelBuffer> FSplashPixels;
  bool FComposing = false;
  bool FSliding = false;
};

namespace app {

// Handles waiting messages until at least Ms milliseconds have passed (once for Ms <= 0); errors
// raised meanwhile are swallowed.
void WaitMs(int Ms);

// The program's built-in picture resource "SPLASH00" (nullopt without one).
std::optional<std::string> SplashPicture();

// The splash while it is up (null otherwise), held by the program block; the main window asks
// for it here, so that the window needs nothing of the program block (which includes the window).
TSplashForm* Splash();
void CloseSplash();

}  // namespace app
