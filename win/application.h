#pragma once
// The application object: the message loop and its hooks, the hidden application window, the
// application-wide exception handler, the main form, and the hint settings and hint manager.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "base/component.h"
#include "base/events.h"
#include "base/graphics/types.h"
#include "win/messages.h"

class TControl;
class TCustomForm;
class THintWindow;
class TTimer;
class TUtilityWindow;
struct THintInfo;

using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(base::TObject* Sender, const std::exception& E)>;
// Makes the hint window of a control (the application's class unless a control names its own).
// Shared, so a hint window class that keeps a single window (the balloon hint) can hand the same
// window to the application and to whoever else shows it.
using THintWindowClass = std::function<std::shared_ptr<THintWindow>(base::TComponent* AOwner)>;

class TApplication : public base::TComponent {
public:
  TApplication();
  ~TApplication() override;

  // The hidden application window (created on first use).
  HWND Handle();
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);
  std::string HelpFile;
  bool ShowMainForm = true;

  void Initialize();
  // Creates a form owned by the application; the first one becomes the main form.
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    T* form = base::MakeOwned<T>(this, std::forward<Args>(args)...);
    form->Loaded();
    if (!FMainForm) FMainForm = form;
    return form;
  }
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* Form) { FMainForm = Form; }

  // Shows the main form and runs the message loop until Terminate.
  void Run();
  // Waits for and handles one message (or idles when none).
  void HandleMessage();
  // Handles every message that is waiting, then returns.
  void ProcessMessages();
  // Hands a message taken from the queue (not WM_QUIT) to OnMessage and, unless that handled it,
  // dispatches it: what the loop does with each message, for loops of others (a wait that pumps).
  void DispatchQueuedMessage(MSG& Msg);
  // Ends the message loop (the quit message); Terminated turns true when the loop sees it.
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // To be called inside a catch block: passes the current exception to OnException, or shows it.
  void HandleException(base::TObject* Sender);
  void ShowException(const std::exception& E);

  TMessageEvent OnMessage;
  TExceptionEvent OnException;
  base::TNotifyEvent OnIdle;

  // Hints.
  TColor HintColor = clInfoBk;
  int HintPause = 500;
  int HintShortPause = 50;
  int HintHidePause = 2500;
  bool ShowHint = true;
  THintWindowClass HintWindowClass;
  void CancelHint();
  // The mouse moved onto Control (null: off every control of ours).
  void HintMouseMessage(TControl* Control);
  // Shows the hint of Control now (what the hint timer does after HintPause).
  void ActivateHint(TControl* Control);
  THintWindow* HintWindow() const { return FHintWindow.get(); }
  TControl* HintControl() const { return FHintControl; }

  // Frees the hidden application window and the hint window and timers (made again on next use):
  // a library calls it when no object of it is left, so that no window of it keeps it loaded.
  void ReleaseWindows();

  // Forms and controls call these to keep the hint state consistent when they go.
  void ControlDestroyed(const TControl* Control);

private:
  bool ProcessMessage(MSG& Msg);
  void HintTimerExpired();
  void HideTimerExpired();

  std::unique_ptr<TUtilityWindow> FWindow;
  std::string FTitle;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  TControl* FHintControl = nullptr;
  std::shared_ptr<THintWindow> FHintWindow;
  std::unique_ptr<TTimer> FHintTimer;
  std::unique_ptr<TTimer> FHideTimer;
  bool FHintActive = false;
};

// The one application object of the process.
TApplication& Application();
