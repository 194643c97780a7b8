#pragma once
// The themed message box: a small fixed-size dialog that stays on top, with a picture chosen by a
// Windows message-box icon value (or given by the caller), a bold message, an optional detail
// text, up to two buttons, an optional "Don't ask again." check box, the matching event sound and
// an automatic close.
//
// Code calls base::ShowMsgDialog and its short forms (base/msg_box.h); InstallMsgDialog makes
// them show this dialog. ShowMsgEx, which takes a picture, lives here.
#include <array>
#include <memory>

#include "base/msg_box.h"
#include "win/forms.h"

class TgLabel;
class TgCheckLabel;
class TnLabel;
class TnControl;
class TImage;
class TScrollBox;
class TButton;
class TTimer;
class TGraphic;
class TBitmap;

class TMsgDialog : public TForm {
public:
  explicit TMsgDialog(TComponent* AOwner);
  ~TMsgDialog() override;

  // The window the box stays above while it is shown: the form of Owner when it has a window
  // (set before the box's window exists; otherwise the application's usual owner).
  void SetOwnerComponent(base::TComponent* Owner);

  // Fills the box from a request (steps of ShowMsgDialog before showing): wrapped texts, button
  // captions, check box, caption, picture and sound.
  void Prepare(const base::TMsgRequest& Request);
  // Enables the auto-close timer (when MsgAutoClose, and never for a warning or an error unless a
  // caller's handler runs on it), brings the box to the front, plays the
  // sound, shows modally. Returns the modal result.
  TModalResult Execute();

  // The auto-close timer (interval MsgAutoCloseTime at creation, enabled by MsgAutoClose).
  TTimer* Timer() const { return FTimer; }
  // The timer's handler; a caller's handler replaces the automatic close.
  base::TNotifyEvent OnTimer() const;
  void SetOnTimer(base::TNotifyEvent Value);
  // Whether the event sound plays when the box opens (MsgSound at creation).
  bool PlaySound() const { return FPlaySound; }
  void SetPlaySound(bool Value) { FPlaySound = Value; }
  // What the automatic close answers (the first button by default).
  TModalResult AutoCloseResult() const { return FAutoCloseResult; }
  void SetAutoCloseResult(TModalResult Value) { FAutoCloseResult = Value; }
  // The event sound kind chosen by Prepare.
  base::TIconKind SoundKind() const { return FSoundKind; }

  TgLabel* glTopPanel = nullptr;
  TgLabel* glRightPanel = nullptr;
  TnLabel* nLeftPanel = nullptr;
  TImage* Image = nullptr;
  TScrollBox* ScrollBox = nullptr;
  TgLabel* Message = nullptr;
  TgLabel* Detail = nullptr;
  TnControl* nButtons = nullptr;
  TgCheckLabel* cbAsk = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;

  // The box this program shows now (the innermost while boxes are nested), or null.
  static TMsgDialog* Current();

  // The box's built-in pictures: 0 application, 1 question, 2 information, 3 error, 4 warning.
  static std::unique_ptr<TBitmap> BuiltInPicture(int Index);

protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  void AutoCloseTimer(base::TObject* Sender);
  // Counts the automatic close's time from now (the box came back on top).
  void RestartAutoClose();
  // The height Label needs for its caption at its width; the box made tall enough for both.
  int TextHeight(TgLabel* Label);
  void FitText();
  void RefuseResize(base::TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);

  HWND FOwnerWindow = nullptr;
  TTimer* FTimer = nullptr;
  bool FPlaySound = true;
  TModalResult FAutoCloseResult = mrOk;
  // A warning or an error waits for the user: closed by itself it would go unread.
  bool FWaitsForAnswer = false;
  bool FCallersTimer = false;
  base::TIconKind FSoundKind = base::ikApplication;
};

namespace controls {

// Makes base::ShowMsgDialog and its short forms show the dialog (program start-up).
void InstallMsgDialog();

// Shows one box as the dialog; the sink InstallMsgDialog installs.
base::TMsgAnswer ShowMsgDialogWindow(const base::TMsgRequest& Request);

}  // namespace controls

// ShowMsgDialog with a picture of the caller's instead of an icon value; a missing picture counts
// as icon value 0.
int ShowMsgEx(base::TComponent* Owner, std::string_view Message, std::string_view Detail, std::string_view Caption,
              std::string_view Button1, std::string_view Button2, TGraphic* Icon, bool& DontAsk);
