#include "app/common/page_navigator_win.h"

#include "app/language/language_texts.h"
#include "base/string_list.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"

namespace app {

TPageNavigator::TPageNavigator(const TPageControls& Controls, const base::TStringList& Texts,
                               std::unique_ptr<TPageHost> Host)
    : FControls(Controls), FTexts(Texts), FHost(std::move(Host)) {
  for (TImageButton* tab : {FControls.CurrentTab, FControls.ImageryTab, FControls.AdvisoryTab})
    if (tab) tab->OnClick = [this](TObject* Sender) { btnTabMouseUp(Sender); };
}

TPageNavigator::~TPageNavigator() {
  for (TImageButton* tab : {FControls.CurrentTab, FControls.ImageryTab, FControls.AdvisoryTab})
    if (tab) tab->OnClick = nullptr;
}

TImageButton* TPageNavigator::TabOf(TPage Page) const {
  switch (Page) {
    case TPage::Current: return FControls.CurrentTab;
    case TPage::Imagery: return FControls.ImageryTab;
    case TPage::Advisory: return FControls.AdvisoryTab;
  }
  return nullptr;
}

std::string TPageNavigator::PageTitle(TPage Page) const {
  switch (Page) {
    case TPage::Imagery: return TextOr(FTexts, "ImageryTab", "Imagery");
    case TPage::Advisory: return TextOr(FTexts, "nAdvisories", "Advisories");
    case TPage::Current: break;
  }
  return TextOr(FTexts, "glTitle", "Current Conditions");
}

bool TPageNavigator::PageAvailable(TPage Page) const {
  if (Page == TPage::Current) return true;
  // The advisory page fetches the alert list when it is shown, and says so when none came: it
  // can be shown whenever there is a provider to ask.
  TImageButton* tab = TabOf(Page);
  return FHost->HasProvider() && tab && tab->Enabled();
}

void TPageNavigator::btnTabMouseUp(base::TObject* Sender) {
  for (TPage page : {TPage::Current, TPage::Imagery, TPage::Advisory})
    if (Sender == TabOf(page)) {
      if (!PageAvailable(page)) {
        // A page that cannot be shown is not selected: the shown page's tab stays down.
        PressTab(TabOf(FShownPage));
        return;
      }
      FRequestedPage = page;
      PressTab(TabOf(page));
    }
  if (FRequestedPage != FShownPage) PageChange();
}

void TPageNavigator::RequestPage(TPage Page) {
  if (!PageAvailable(Page)) return;
  FRequestedPage = Page;
  if (FRequestedPage != FShownPage) PageChange();
}

void TPageNavigator::PageChange() {
  // The page asked for may have gone meanwhile (a provider without alert list): the current
  // conditions are shown, and counted as shown, instead.
  if (!PageAvailable(FRequestedPage)) FRequestedPage = TPage::Current;
  FShownPage = FRequestedPage;
  const TPageControls& c = FControls;
  auto hideImagery = [&] {
    if (c.Imagery) c.Imagery->SetVisible(false);
    FHost->ImageryHidden();
  };
  auto showTitle = [&] {
    if (c.Title) c.Title->SetCaption(PageTitle(FShownPage));
  };
  switch (FShownPage) {
    case TPage::Current:
      if (c.Current) c.Current->SetVisible(true);
      if (c.Advisory) c.Advisory->SetVisible(false);
      hideImagery();
      if (c.ForecastTime) c.ForecastTime->SetVisible(true);
      showTitle();
      FHost->CurrentShown();
      PressTab(c.CurrentTab);
      break;
    case TPage::Imagery:
      if (c.Imagery) c.Imagery->SetVisible(true);
      if (c.Current) c.Current->SetVisible(false);
      if (c.Advisory) c.Advisory->SetVisible(false);
      if (c.ForecastTime) c.ForecastTime->SetVisible(false);
      showTitle();
      FHost->ImageryShown();
      PressTab(c.ImageryTab);
      break;
    case TPage::Advisory:
      if (c.Advisory) c.Advisory->SetVisible(true);
      if (c.Current) c.Current->SetVisible(false);
      hideImagery();
      if (c.ForecastTime) c.ForecastTime->SetVisible(false);
      showTitle();
      PressTab(c.AdvisoryTab);
      FHost->AdvisoryShown();
      break;
  }
  // Without the forecast time beside it, the page's own line has the status bar up to the
  // connection label (an imagery failure names its image set there).
  if (c.Status && c.ForecastTime && c.Connected)
    c.Status->SetWidth(c.ForecastTime->Visible() ? c.ForecastTime->Left() - c.Status->Left() - 4
                                                 : c.Connected->Left() - c.Status->Left() - 8);
}

void TPageNavigator::PressTab(TImageButton* Tab) {
  for (TImageButton* t : {FControls.CurrentTab, FControls.ImageryTab, FControls.AdvisoryTab}) {
    if (!t) continue;
    t->SetImageLock(false);
    if (t == Tab) {
      t->SetImageIndex(t->ImageIndexes()->Down());
      t->SetImageLock(true);
    } else {
      t->SetImageIndex(t->Enabled() ? t->ImageIndexes()->Up() : t->ImageIndexes()->Disabled());
    }
  }
}

bool TPageNavigator::TabPressed(TImageButton* Tab) {
  return Tab && Tab->ImageLock() && Tab->ImageIndex() == Tab->ImageIndexes()->Down();
}

void TPageNavigator::ShowStatus(TPage Page, const std::string& Text) {
  if (FShownPage == Page && FControls.Status) FControls.Status->SetCaption(Text);
}

}  // namespace app
