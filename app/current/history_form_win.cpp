/*
 * Builds the history window in code and passes each page straight to its viewer; ShowPage relies
 * on the constructor having made WebBrowser.
 */
#include "app/current/history_form_win.h"

#include "base/component.h"
#include "win/graphics/font.h"
#include "win/html_view.h"

THistoryForm::THistoryForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("HistoryForm");
  SetCaption("History");
  SetPosition(TPosition::poScreenCenter);
  SetClientSize(700, 500);
  WebBrowser = base::MakeOwned<THtmlView>(this);
  WebBrowser->SetName("WebBrowser");
  WebBrowser->SetParent(this);
  WebBrowser->SetAlign(TAlign::alClient);
  WebBrowser->Font()->SetName("Tahoma");
  // A negative height sets the character height, not the cell height, to 12 pixels.
  WebBrowser->Font()->SetHeight(-12);
}

void THistoryForm::ShowPage(std::string_view Html, const std::string& URL) { WebBrowser->ShowHtml(Html, URL); }
