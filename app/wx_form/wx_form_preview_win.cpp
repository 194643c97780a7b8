// The main window's print preview: the print button hands it the shown advisory.
#include "app/language/language_texts.h"
#include "app/print/print_preview_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/component.h"
#include "base/msg_box.h"
#include "base/string_list.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/n_list_box.h"
#include "win/memo.h"

// The preview is freed when this returns, even if showing it throws. A PreviewRunner, when set,
// replaces the modal showing and may use the preview only during the call.
void TWxForm::ShowPrintPreview(const std::vector<std::string>& Lines, const std::string& Title) {
  if (FClosing) return;
  // Owned by the window, so it opens above it; freed when it closes, whatever happens.
  auto* preview = base::MakeOwned<TPrintPreview>(this);
  base::TFreeComponentScope free(preview);
  preview->SetFileName(Title);
  preview->SetLines(Lines);
  preview->ApplyTexts(FTexts);
  if (PreviewRunner)
    PreviewRunner(*preview);
  else
    preview->ShowModal();
}

// Printing goes ahead only when the advisory page is shown and holds a list. Every other case ends
// in an information message.
void TWxForm::PrintClick(TObject*) {
  if (FClosing) return;
  const bool imagery = Imagery && Imagery->Visible();
  // The Current page is shown when neither Imagery nor Advisory is visible. It is named by title
  // and forecast caption, so a title "Weather" and a forecast caption "Today" give "Weather,
  // Today".
  if (imagery || !Advisory || !Advisory->Visible()) {
    // Only advisories print so far; the other pages say so.
    const std::string page = imagery ? (ImageryTab ? ImageryTab->Caption() : std::string())
                                     : (glTitle ? glTitle->Caption() : std::string()) + ", " +
                                           (FCurrent->glForecast ? FCurrent->glForecast->Caption() : std::string());
    base::ShowMsgDetail(this, base::UIText(base::TUIText::FEATURE_SOON),
                        base::ReplaceAll(base::UIText(base::TUIText::PRINT_NOT), "%s", page),
                        base::UIText(base::TUIText::PRINT_PREVIEW), "", base::MsgButtonHidden,
                        base::MsgIconInformation);
    return;
  }
  // On the advisory page with no advisories, the message names the advisory tab's caption instead
  // of opening an empty preview.
  if (!FAdvisories->HasList()) {
    base::ShowMsg(
        this,
        base::ReplaceAll(base::UIText(base::TUIText::PRINT_NONE), "%s", AdvisoryTab ? AdvisoryTab->Caption() : ""),
        base::UIText(base::TUIText::PRINT_PREVIEW), "", base::MsgButtonHidden, base::MsgIconInformation);
    return;
  }
  // One title serves both as the heading in the printed lines and as the preview's file name.
  const std::string title = FAdvisories->PrintTitle();
  ShowPrintPreview(FAdvisories->PrintLines(title), title);
}
