// The main window's hints: every control hint of the program is a speech balloon, except those of
// the utility and header buttons and the language label, which keep the plain hint window.
#include "app/wx_form/wx_form_win.h"
#include "controls/balloon_hint.h"
#include "controls/image_label.h"

void TWxForm::UseBalloonHints() {
  if (!BalloonHints) {
    BalloonHints = base::MakeOwned<TBalloonHints>(this);
    BalloonHints->SetName("BalloonHints");
    BalloonHints->AlphaValue = 212;
    BalloonHints->FrameColor = static_cast<TColor>(0x494949);
    BalloonHints->Header = "Click here to. . .";
    BalloonHints->ShowHeader = true;
  }
  const THintWindowClass& plain = BalloonHints->SavedHintWindowClass();
  for (TCustomImageLabel* control :
       std::initializer_list<TCustomImageLabel*>{iBtnSetup, iBtnHelp, iBtnRefresh, iBtnHistory, iBtnPrint, iBtnNext,
                                                 iBtnService, iBtnWxView, iBtnAbout, iLanguage})
    if (control) control->HintWindowClass = plain;
}
