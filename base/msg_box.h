#pragma once
// The suite's message box, seen from code that knows no windows.
//
// Every message and question of every subsystem goes through ShowMsgDialog and its short forms.
// They hand a TMsgRequest to the installed message sink: the program installs the themed dialog
// (controls/msg_dialog.h, InstallMsgDialog), tests install a recorder that answers without a
// window (tests/support/msg_recorder.h). The window layer adds ShowMsgEx, which takes a picture.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/component.h"
#include "base/event_sounds.h"

namespace base {

// Module-wide settings that callers may change; a caller that changes one sets it back itself.
// MsgAutoClose is read when a box is shown, MsgAutoCloseTime and MsgSound when it is created.
extern bool MsgAutoClose;
extern int MsgAutoCloseTime;  // ms
extern bool MsgSound;

// Modal results of the box.
inline constexpr int MsgOk = 1;      // the first button, and the automatic close
inline constexpr int MsgCancel = 2;  // the second button, Escape and the close box

// A button text that hides its button.
inline constexpr std::string_view MsgButtonHidden = "btnHidden";

// Windows message-box icon values that the box understands.
inline constexpr int MsgIconNone = 0;
inline constexpr int MsgIconError = 16;
inline constexpr int MsgIconQuestion = 32;
inline constexpr int MsgIconWarning = 48;
inline constexpr int MsgIconInformation = 64;

// The box's picture (an index into its five built-in pictures) and sound for an icon value.
struct TMsgIconInfo {
  int Picture;  // 0 application, 1 question, 2 information, 3 error, 4 warning; -1 the caller's
  TIconKind Sound;
};
// Any value other than the five known ones counts as MsgIconNone: a number is never a picture.
TMsgIconInfo MsgIconInfo(int icon);

struct TMsgRequest;
// The picture and sound of a request: the caller's own picture (Picture -1) sounds as ikCustom.
TMsgIconInfo MsgIconInfo(const TMsgRequest& request);

// One box as the caller asked for it.
struct TMsgRequest {
  TComponent* Owner = nullptr;  // the box stays above the owner's window while it is shown
  std::string Message;
  std::string Detail;
  std::string Caption;
  std::string Button1;  // empty keeps "&Ok", "btnHidden" hides it
  std::string Button2;  // empty keeps "&Cancel", "btnHidden" hides it
  int Icon = MsgIconNone;
  // The caller's own picture (ShowMsgEx: the window layer's graphic, a TGraphic* the caller keeps
  // alive or a std::shared_ptr<TGraphic> the request shares), used instead of Icon when set; the
  // box shows Icon's picture for anything else. A number in Icon is never taken for a picture.
  std::any Picture;
  bool ShowDontAsk = false;     // show the "Don't ask again." check box
  bool DontAskChecked = false;  // the check box starts ticked (a question asked again only when unticked)
  // What the automatic close answers; the first button unless a caller whose first answer is the
  // dangerous one chooses the safe answer for a question nobody answered.
  int AutoCloseResult = MsgOk;
  // The time before the automatic close, in ms; below 0 the module's MsgAutoCloseTime. A caller
  // that wants a time of its own gives it here, so that a box shown meanwhile keeps the usual one.
  int AutoCloseTime = -1;
};

struct TMsgAnswer {
  int ModalResult = MsgOk;
  bool DontAsk = false;  // the check box was ticked
};

using TMsgSink = std::function<TMsgAnswer(const TMsgRequest&)>;

// Installs the sink; returns the one it replaces. Without a sink a message is written to the
// standard error stream and answered as its automatic close would answer it.
TMsgSink SetMsgSink(TMsgSink sink);

// Swaps in a sink for one scope and puts the previous one back.
class TMsgSinkScope {
public:
  explicit TMsgSinkScope(TMsgSink sink) : previous_(SetMsgSink(std::move(sink))) {}
  ~TMsgSinkScope() { SetMsgSink(std::move(previous_)); }
  TMsgSinkScope(const TMsgSinkScope&) = delete;
  TMsgSinkScope& operator=(const TMsgSinkScope&) = delete;

private:
  TMsgSink previous_;
};

// The most of a message or a detail a box shows (bytes): more is no message anybody reads, and
// a box of megabytes of text takes the program down with it.
inline constexpr size_t kMsgTextLimit = 2000;
// Text as a box shows it: unchanged up to the limit, else its beginning (cut between characters)
// and an ellipsis.
std::string MsgTextShown(std::string_view Text);

// Shows one box through the sink, its message, detail and caption as MsgTextShown gives them.
TMsgAnswer ShowMsgBox(const TMsgRequest& request);

// A request for the routines' arguments.
TMsgRequest MakeMsgRequest(TComponent* Owner, std::string_view Message, std::string_view Detail,
                           std::string_view Caption, std::string_view Button1, std::string_view Button2, int Icon);

// Shows the request with the "Don't ask again." check box when DontAsk is set on entry; on return
// DontAsk holds whether the user ticked it. Returns the modal result.
int ShowMsgRequest(TMsgRequest request, bool& DontAsk);

// DontAsk on entry shows the "Don't ask again." check box; on return it holds whether the user
// ticked it. Returns the modal result.
int ShowMsgDialog(TComponent* Owner, std::string_view Message, std::string_view Detail, std::string_view Caption,
                  std::string_view Button1, std::string_view Button2, int Icon, bool& DontAsk);
int ShowMsg(TComponent* Owner, std::string_view Message, std::string_view Caption, std::string_view Button1,
            std::string_view Button2, int Icon);
int ShowMsgDetail(TComponent* Owner, std::string_view Message, std::string_view Detail, std::string_view Caption,
                  std::string_view Button1, std::string_view Button2, int Icon);

// The caption a button shows for the caller's text: the default for an empty text, nothing (the
// button is hidden) for "btnHidden", otherwise the text.
std::optional<std::string> MsgButtonCaption(std::string_view text, std::string_view defaultCaption);

// For a label that breaks lines only at blanks and line breaks: inserts a line break ("\n") into
// each word longer than Width characters (code points) after the characters that fill a line, so
// that no line needs more than Width characters. Nothing else changes: taking the inserted line
// breaks out gives Text back, and a word that fits on a line is never split. A Width below 1
// counts as 1.
std::string WrapMsgText(std::string_view Text, int Width);

// Characters per line of a label LabelWidth pixels wide, when one character measured from the
// label's left edge ends at MeasuredRight: at least 1.
int MsgCharsPerLine(int LabelWidth, int MeasuredRight);

}  // namespace base
