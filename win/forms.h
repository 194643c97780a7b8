#pragma once
// Top-level windows: border styles and icons, position, key preview, show and hide, close with a
// close action, and ShowModal with a modal loop driven by window messages.
#include <functional>

#include "win/custom_control.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = base::TSet<TBorderIcon>;
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TCustomControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Construction is complete: its components complete (Loaded), then OnCreate.
  void Loaded() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t Value);
  HICON Icon() const { return FIcon; }
  // The form does not take ownership of the icon.
  void SetIcon(HICON Value);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Modal() const { return FModal; }
  // Shows the form and runs a message loop until ModalResult is set; returns it.
  virtual TModalResult ShowModal();
  // Asks OnCloseQuery, then closes with the action OnClose chooses (hide by default; the main
  // form ends the application).
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages now waiting are handled (never from inside its handlers).
  void Release();
  void SetFocus() override;

  // The control Tab (Backward: Shift+Tab) moves to from the one with the keyboard: the enabled,
  // shown tab stops and key stops of the form in their order, going round the end, including
  // those inside panels and pages. Null when the form has none.
  TControl* NextTabStop(bool Backward);
  // The window-less control the keyboard is on while the form itself has the focus, or null.
  TControl* KeyControl() const;

  TControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);

  void SetVisible(bool Value) override;
  bool Showing() const override;
  // Before the window exists, the client area the window's frame will leave.
  TRect ClientRect() const override;
  void WndProc(TMessage& Message) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  void Paint() override;
  virtual void DoClose(TCloseAction& Action);
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();
  // Message entries a form may take over; each one does the window's default by default.
  // WM_NCHITTEST: a form that wants other answers calls this first, then changes the result.
  virtual void WMNCHitTest(TMessage& Message);
  // WM_EXITSIZEMOVE: the user finished moving or sizing the window.
  virtual void WMExitSizeMove(TMessage& Message);
  // WM_COPYDATA: data another program sent (WParam its window, LParam a COPYDATASTRUCT that is
  // valid only during the call). The result goes back to the sender.
  virtual void WMCopyData(TMessage& Message);

private:
  void PlaceOnShow();
  void ApplyLayered();
  void HandleDialogKey(TMessage& Message);
  void SetKeyControl(TControl* Control);

  TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
  TBorderIcons FBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  TFormStyle FFormStyle = TFormStyle::fsNormal;
  TPosition FPosition = TPosition::poDesigned;
  bool FKeyPreview = false;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 255;
  HICON FIcon = nullptr;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FPlaced = false;
  TControl* FActiveControl = nullptr;
  TControl* FKeyControl = nullptr;
  bool FDestroyCalled = false;
};

class TForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;
};
