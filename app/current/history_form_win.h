#pragma once
// The observation history window of the utility bar's history button: a 700 x 500 window in the
// middle of the screen, filled by a page viewer showing the provider's history page.
#include <string>
#include <string_view>

#include "win/forms.h"

class THtmlView;

class THistoryForm : public TForm {
public:
  explicit THistoryForm(TComponent* AOwner);

  // Shows the page Html, as read from URL.
  void ShowPage(std::string_view Html, const std::string& URL);

  THtmlView* WebBrowser = nullptr;
};
