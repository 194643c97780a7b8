#pragma once
// What the balloon hint and the pop-up share: the speech-balloon look (rounded translucent body,
// stem, glowing header, icon, background picture, text), its settings, its layout, where it is
// shown, and its window's behaviour (region, sound, hiding and releasing the window). Each of the
// two windows derives from its own window base and from this, which it hands itself as the host.
#include <cstdint>
#include <memory>
#include <string>

#include "base/balloon_geometry.h"
#include "base/event_sounds.h"
#include "base/events.h"
#include "win/custom_control.h"

// The multimedia header turns PlaySound into a macro; here it is the balloon's setting.
#undef PlaySound

class TCanvas;
class TCustomImageList;
class TFont;
class TPicture;

class TBalloonLook {
public:
  TBalloonLook(TCustomControl* Host, base::TBalloonKind Kind);
  virtual ~TBalloonLook();
  TBalloonLook(const TBalloonLook&) = delete;
  TBalloonLook& operator=(const TBalloonLook&) = delete;

  // Body opacity (255 opaque).
  uint8_t AlphaValue() const { return FAlphaValue; }
  void SetAlphaValue(uint8_t Value) { FAlphaValue = Value; }
  // The one-pixel outline (clDefault draws black).
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor Value);
  const std::string& Header() const { return FHeader; }
  virtual void SetHeader(const std::string& Value) { FHeader = Value; }
  TFont* HeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(const TFont* Value);
  // Glow under the header; clNone draws none, 0 becomes a light tint of the header colour.
  TColor HeaderGlow() const { return FHeaderGlow; }
  void SetHeaderGlow(TColor Value);
  base::TIconKind Icon() const { return FIcon; }
  virtual void SetIcon(base::TIconKind Value);
  bool ShowHeader() const { return FShowHeader; }
  void SetShowHeader(bool Value);
  bool ShowIcon() const { return FShowIcon; }
  void SetShowIcon(bool Value);
  bool PlaySound() const { return FPlaySound; }
  void SetPlaySound(bool Value) { FPlaySound = Value; }
  // The system icons: made here (owned) when an icon kind needs them, or borrowed.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The icon picture of ikCustom.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* Value);
  // The background picture.
  TPicture* Image() const { return FImage.get(); }
  void SetImage(const TPicture* Value);
  bool ImageStretch() const { return FImageStretch; }
  void SetImageStretch(bool Value) { FImageStretch = Value; }
  base::TStemSize StemSize() const { return FStemSize; }
  void SetStemSize(base::TStemSize Value) { FStemSize = Value; }
  // Width limit of the balloon (0: none).
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int Value) { FMaxWidth = Value; }
  base::TNotifyEvent OnHide;

  // Layout results, for the windows and the tests.
  TSize IconSize() const { return FIconSize; }
  int StemCorner() const { return FCorner; }
  const base::TBalloonLayout& BalloonLayout() const { return FLayout; }
  bool Activating() const { return FActivating; }
  // Whether the last showing went through a layered window (a translucent body).
  bool ShownLayered() const { return FShownLayered; }

  // Draws the balloon on Canvas (the window's paint).
  void DrawBalloon(TCanvas* Canvas);

protected:
  // Makes the owned list of the five system icons.
  virtual void CreateIconList();
  // Raises OnHide.
  virtual void DoHide();
  // The close button's width when the header must make room for it.
  virtual int CloseButtonWidth() const { return 0; }

  // The width limit for a MaxWidth argument, then the layout of Text in it (the rectangle at the
  // origin with the stem tip on it).
  TRect CalcBalloonRect(int MaxWidthArg, const std::string& Text);
  TRect LayoutBalloon(int Width, const std::string& Text);
  // The corner choice before showing R, in the work area of the monitor that holds the stem tip;
  // R is moved with the corner.
  void ChooseCorner(TRect& R);
  // That monitor's rectangle, which the balloon is kept on (valid after ChooseCorner).
  const TRect& TipMonitor() const { return FTipMonitor; }
  // Sets the window region (stem and body) on the host's window.
  void ApplyRegion();
  void PlayIconSound();
  // Puts the window at R (screen) topmost without activating it; Show shows it too. A translucent
  // body goes through a layered window.
  void PlaceWindow(const TRect& R, bool Show);
  // Draws a shown layered window again (the system does not repaint those).
  void RefreshLayered();
  // Shows the window where PlaceWindow put it, topmost without activating it.
  void ShowPlacedWindow();
  // The icon size becomes that of the image list (when there is one).
  void SetIconSizeFromImages();
  // Hides the window; its handle is released afterwards (see HandleBalloonMessage).
  void HideWindow();
  // The messages both balloons answer alike; true when handled.
  bool HandleBalloonMessage(TMessage& Message);

  TCustomControl* FHost;
  base::TBalloonKind FKind;
  bool FActivating = false;
  unsigned long FLastActivation = 0;
  int FCursorHeight = 0;
  TRect FTipMonitor;

private:
  unsigned TextFlags() const;
  TSize MeasureText(const std::string& Text, int Width, bool Header) const;
  void DrawBalloon(TCanvas* Canvas, const TRect& Client, int Top, int Corner);
  void DrawBackground(TCanvas* Canvas, const TRect& Client, bool Opaque);
  bool DrawImage(TCanvas* Canvas, const TRect& Client, bool Stretch);
  void PresentLayered();
  void FreeOwnedImages();

  uint8_t FAlphaValue = 255;
  TColor FFrameColor = clBtnText;
  std::string FHeader;
  std::unique_ptr<TFont> FHeaderFont;
  TColor FHeaderGlow = clBtnHighlight;
  base::TIconKind FIcon = base::ikInformation;
  bool FShowHeader = false;
  bool FShowIcon = false;
  bool FPlaySound = false;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TCustomImageList> FOwnImages;
  std::unique_ptr<TPicture> FPicture;
  std::unique_ptr<TPicture> FImage;
  bool FImageStretch = true;
  base::TStemSize FStemSize = base::TStemSize::ssNormal;
  int FMaxWidth = 0;
  TSize FIconSize{16, 16};
  int FCorner = base::scNone;
  base::TBalloonLayout FLayout;
  std::string FBody;
  bool FOpaquePass = false;
  bool FShownLayered = false;
  bool FHideReported = true;
};

// True when Window is a window that is visible.
bool IsWindowShowing(HWND Window);
