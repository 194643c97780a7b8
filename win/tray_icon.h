#pragma once
// The notification-area icon on Shell_NotifyIcon: its picture (an icon handle it owns; each new
// one replaces and destroys the previous), hint, pop-up menu on the right button, mouse events,
// an animation through the frames of an image list on a timer, the balloon (show and hide), and
// showing and hiding the application's main form. The shell reports mouse actions with the fixed
// message WM_TRAYICON_CALLBACK to the icon's own window, so tests can post it.
#include <functional>
#include <memory>
#include <string>

#include "base/component.h"
#include "base/events.h"
#include "base/graphics/types.h"
#include "win/control.h"

class TCustomImageList;
class TPopupMenu;
class TTimer;
class TUtilityWindow;

// The shell's callback message: WParam the icon identifier, LParam the mouse message.
constexpr UINT WM_TRAYICON_CALLBACK = WM_APP + 0x3E0;

enum class TBalloonType { btNone, btInfo, btWarning, btError };

class TTrayIcon : public base::TComponent {
public:
  explicit TTrayIcon(base::TComponent* AOwner);
  ~TTrayIcon() override;

  // Active: the icon may be in the tray (added when Visible too).
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  // Visible: the icon is in the tray while Active. With AutoHide the icon leaves the tray while
  // the application is shown and comes back when it is hidden.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool AutoHide = false;
  // True while the shell has the icon.
  bool InTray() const { return FInTray; }

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  // Takes Value over; the previous icon handle is destroyed. Null leaves the icon without picture.
  void SetIcon(HICON Value);
  HICON Icon() const { return FIcon; }
  // The handle the shell shows now (an animation frame while animating).
  HICON ShownIcon() const { return FShownIcon; }

  TPopupMenu* PopupMenu = nullptr;

  // Animation: the frames of Icons in turn every AnimateInterval ms; the picture comes back when
  // it stops. Icons is not owned.
  TCustomImageList* Icons() const { return FIcons; }
  void SetIcons(TCustomImageList* Value);
  bool Animate() const { return FAnimate; }
  void SetAnimate(bool Value);
  unsigned AnimateInterval() const { return FAnimateInterval; }
  void SetAnimateInterval(unsigned Value);
  int AnimateFrame() const { return FFrame; }

  // The balloon above the icon (only while it is in the tray); Timeout in ms.
  void BalloonHint(const std::string& Title, const std::string& Text, TBalloonType Type = TBalloonType::btNone,
                   unsigned Timeout = 10000);
  void HideBalloon();
  bool BalloonShown() const { return FBalloonShown; }

  // Shows the main form (restored, in front) or hides it and the application to the tray.
  void ShowApplication();
  void HideApplication();
  bool ApplicationVisible() const { return FApplicationVisible; }

  // Where the mouse was at the last callback, in screen pixels (what pop-ups near the icon use:
  // without a real tray the shell cannot tell the icon's own rectangle).
  TPoint LastPosition() const { return FLastPosition; }
  // True once the shell reported the mouse over the icon.
  bool PositionKnown() const { return FPositionKnown; }
  // The icon's window (the callback goes there).
  HWND Handle() const;
  UINT Id() const { return FId; }

  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseEvent OnClick;
  TMouseEvent OnDblClick;
  // A frame of the animation was shown (its index in Icons).
  std::function<void(base::TObject* Sender, int ImageIndex)> OnAnimate;

private:
  bool HandleMessage(TMessage& Message);
  void Callback(UINT MouseMessage);
  void Update();
  bool Notify(DWORD Message, DWORD Flags);
  void AnimateTick(base::TObject* Sender);
  void ShowFrame();

  mutable std::unique_ptr<TUtilityWindow> FWindow;
  std::unique_ptr<TTimer> FTimer;
  UINT FId;
  UINT FTaskbarCreated = 0;
  bool FActive = false;
  bool FVisible = true;
  bool FInTray = false;
  bool FApplicationVisible = true;
  bool FBalloonShown = false;
  std::string FHint;
  HICON FIcon = nullptr;
  HICON FFrameIcon = nullptr;
  HICON FShownIcon = nullptr;
  TCustomImageList* FIcons = nullptr;
  bool FAnimate = false;
  unsigned FAnimateInterval = 200;
  int FFrame = -1;
  TPoint FLastPosition{};
  bool FPositionKnown = false;
};
