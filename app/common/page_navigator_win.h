#pragma once
// The main window's pages and their tabs: the page asked for and the page shown, which pages can
// be shown, the tabs' pressed state and clicks, the header's page title and the status line of
// the shown page. What a page does when it comes or goes is its host's.
#include <memory>
#include <string>

#include "app/common/page.h"

namespace base {
class TObject;
class TStringList;
}  // namespace base
class TnControl;
class TgLabel;
class TImageButton;

namespace app {

// What the pages do as they come and go.
class TPageHost {
public:
  virtual ~TPageHost() = default;
  // There is a provider to ask (without one only the current page can be shown).
  virtual bool HasProvider() const = 0;
  // The imagery's page went out of sight: its radar stops and its pictures go.
  virtual void ImageryHidden() = 0;
  // The page came into sight: it shows its own status (and, for the imagery and the advisories,
  // fetches what it shows; the advisories' fetch pumps messages).
  virtual void CurrentShown() = 0;
  virtual void ImageryShown() = 0;
  virtual void AdvisoryShown() = 0;
};

// The window's controls the pages are shown with (the window owns them all).
struct TPageControls {
  TnControl* Current = nullptr;
  TnControl* Imagery = nullptr;
  TnControl* Advisory = nullptr;
  TImageButton* CurrentTab = nullptr;
  TImageButton* ImageryTab = nullptr;
  TImageButton* AdvisoryTab = nullptr;
  TgLabel* Title = nullptr;
  TgLabel* Status = nullptr;
  TgLabel* ForecastTime = nullptr;
  TgLabel* Connected = nullptr;
};

class TPageNavigator {
public:
  // Texts are the window's language texts (the page titles); the tabs' clicks come here.
  TPageNavigator(const TPageControls& Controls, const base::TStringList& Texts, std::unique_ptr<TPageHost> Host);
  ~TPageNavigator();
  TPageNavigator(const TPageNavigator&) = delete;
  TPageNavigator& operator=(const TPageNavigator&) = delete;

  TPage RequestedPage() const { return FRequestedPage; }
  TPage ShownPage() const { return FShownPage; }
  // The header's title of a page in the window's language.
  std::string PageTitle(TPage Page) const;
  // The page has something to show: the imagery with its tab enabled, the advisories with an
  // alert list.
  bool PageAvailable(TPage Page) const;
  // Shows Page as its tab does, when it can be shown.
  void RequestPage(TPage Page);
  // Shows the page asked for (the current conditions when it cannot be shown any more).
  void PageChange();
  // A tab's click: its page when it can be shown; otherwise the shown page's tab stays down.
  void btnTabMouseUp(base::TObject* Sender);
  // Shows Tab pressed (its down picture, locked) and the other tabs up (or disabled), unlocked.
  void PressTab(TImageButton* Tab);
  static bool TabPressed(TImageButton* Tab);
  // The status line says Text while Page is the one shown.
  void ShowStatus(TPage Page, const std::string& Text);

private:
  TImageButton* TabOf(TPage Page) const;
  TPageControls FControls;
  const base::TStringList& FTexts;
  std::unique_ptr<TPageHost> FHost;
  TPage FRequestedPage = TPage::Current;
  TPage FShownPage = TPage::Current;
};

}  // namespace app
