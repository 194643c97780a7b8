// The utility bar's history button: the provider's observation history page in a window of its
// own.
#include "app/current/history_form_win.h"
#include "app/language/language_texts.h"
#include "app/tray/tray_logic.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/component.h"
#include "base/flag_scope.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "controls/image_label.h"
#include "service/wx_service.h"

namespace {

constexpr std::string_view kHistoryCaption = "History";

}  // namespace

void TWxForm::ShowHistory() {
  if (FClosing || !FService) return;
  std::string url;
  {
    TServiceCall call(*this);
    url = FService->GetHistoryURL();
  }
  ShowHistoryPage(url);
}

void TWxForm::ShowHistoryPage(const std::string& URL) {
  // A second click while the page downloads (the download pumps messages) or while the window is
  // open does nothing.
  if (FClosing || !FService || FShowingHistory) return;
  base::TFlagScope showing(FShowingHistory);
  const std::string caption =
      iBtnHistory && !iBtnHistory->Hint().empty() ? iBtnHistory->Hint() : std::string(kHistoryCaption);
  // The address comes from the provider's document: only a web page is read, never a file or
  // another scheme.
  if (!app::MayOpenDocument(URL)) {
    base::ShowMsg(this, app::TextOr(FTexts, "HistoryNone", "There is no history page for this location."), caption, "",
                  base::MsgButtonHidden, base::MsgIconInformation);
    return;
  }
  std::string page;
  bool read = false;
  SetBusy(true);
  try {
    TServiceCall call(*this);
    read = FService && FService->FetchDocument(URL, "History.html", false, page);
  } catch (const std::exception&) {
    read = false;
  }
  SetBusy(false);
  if (FClosing) return;
  if (!read) {
    base::ShowMsg(
        this,
        base::ReplaceAll(app::TextOr(FTexts, "HistoryUnreadable", "The history page could not be read from %s."), "%s",
                         URL),
        caption, "", base::MsgButtonHidden, base::MsgIconWarning);
    return;
  }
  // Owned by the window, so it opens above it; freed when it closes, whatever happens.
  auto* history = base::MakeOwned<THistoryForm>(this);
  base::TFreeComponentScope free(history);
  history->SetCaption(caption);
  history->ShowPage(page, URL);
  if (HistoryRunner)
    HistoryRunner(*history);
  else
    history->ShowModal();
}
