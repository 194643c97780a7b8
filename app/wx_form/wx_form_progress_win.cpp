// The main window's progress display: the download progress dialog for large downloads and frame
// sets, and the busy animation on the utility bar for every transfer.
#include <exception>

#include "app/common/busy_picture.h"
#include "app/wx_form/progress_rules.h"
#include "app/common/progress_window_win.h"
#include "app/language/language_texts.h"
#include "app/wx_form/wx_form_win.h"
#include "controls/gif_object.h"
#include "controls/progress_dlg.h"
#include "win/graphics/color.h"
#include "win/graphics/graphic.h"
#include "win/application.h"
#include "win/image.h"
#include "win/std_controls.h"

void TWxForm::ProgressBegin(TObject*, base::TWorkMode Mode, int64_t Max) {
  SetBusy(true);
  if (!app::WantsProgressDialog(Mode == base::TWorkMode::wmRead, FActive, Max, FProgressThreshold)) return;
  TProgressDlg* dialog = app::EnsureProgressDialog();
  // The dialog is made once at start, before a language is known: worded at each showing.
  dialog->SetCaption("    " + app::TextOr(FTexts, "ProgressCaption", "Progress") + "    ");
  dialog->Button->SetCaption(app::TextOr(FTexts, "ProgressClose", "&Close"));
  dialog->SetMessage(app::ProgressMessage(FTexts.Values("PROGRESS_INFO"), Max));
  dialog->SetPosition(0);
  dialog->SetMax(app::ProgressValue(Max));
  if (FActive && Visible()) dialog->Show();
}

void TWxForm::ProgressStep(TObject*, base::TWorkMode Mode, int64_t Count) {
  if (FBusy == 0) SetBusy(true);
  TProgressDlg* dialog = app::ProgressDialog();
  if (Mode == base::TWorkMode::wmRead && dialog && dialog->Visible()) dialog->SetPosition(app::ProgressValue(Count));
}

void TWxForm::ProgressEnd(TObject*, base::TWorkMode Mode) {
  if (TProgressDlg* dialog = app::ProgressDialog(); dialog && Mode == base::TWorkMode::wmRead) dialog->Hide();
  SetBusy(false);
}

void TWxForm::CreateBusyAnimation() {
  if (!WorkImage) return;
  try {
    const std::string gif = win::ResourceBytes(GetModuleHandleW(nullptr), "BUSY.GIF", RT_RCDATA);
    const TColor face = ColorToRGB(clBtnFace);
    WorkImage->Picture()->LoadFromStream(app::PaintGifGround(gif, GetRValue(face), GetGValue(face), GetBValue(face)));
  } catch (const std::exception& e) {
    // A program built without the picture shows no busy animation.
    OutputDebugStringA((std::string("Busy picture: ") + e.what()).c_str());
    return;
  }
  FBusyAnimation = std::make_unique<TGifObject>();
  FBusyAnimation->SetImage(WorkImage);
}

void TWxForm::BeginBusy() {
  SetBusy(true);
  Application().ProcessMessages();
}

void TWxForm::EndBusy() {
  SetBusy(false);
  Application().ProcessMessages();
}

// A stopped animation runs on to its first frame, so the player still animates for a moment.
bool TWxForm::BusyAnimating() const { return FBusy > 0 && FBusyAnimation && FBusyAnimation->Animate(); }

// Work nests (a refresh whose downloads report their own progress): the animation runs from the
// first begin to the last end.
void TWxForm::SetBusy(bool Busy) {
  const bool was = FBusy > 0;
  FBusy = Busy ? FBusy + 1 : (FBusy > 0 ? FBusy - 1 : 0);
  if (FBusyAnimation && was != (FBusy > 0)) FBusyAnimation->SetAnimate(FBusy > 0);
}
