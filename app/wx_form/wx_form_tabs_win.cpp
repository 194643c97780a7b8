// The main window's page tabs (image buttons on the tab pictures the program carries), the maker's
// logo at the end of the tab bar, the links of the service caption and the provider logo, and the
// language label that opens the language dialog.
#include <exception>
#include <string>

#include "app/language/language_dlg_win.h"
#include "app/common/place_control.h"
#include "app/tray/tray_logic.h"
#include "app/advisories/advisory_page_win.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/wx_form/wx_settings.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/strings.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/font.h"
#include "app/common/built_in_png_win.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/wide.h"

namespace {

constexpr int kTabWidth = 124;
constexpr int kTabHeight = 28;
// The tab's picture sits at its left; the caption is centred in the room beside it.
constexpr int kTabPictureRoom = 24;

// What the pages do in the window as they come and go.
class TFormPageHost final : public app::TPageHost {
public:
  explicit TFormPageHost(TWxForm& Form) : FForm(Form) {}
  bool HasProvider() const override { return FForm.Service() != nullptr; }
  void ImageryHidden() override {
    FForm.ImageryPage().StopImageryAnimation();
    FForm.ImageryPage().ReleaseImageryPictures();
  }
  void CurrentShown() override {
    if (!FForm.Service()) return;
    FForm.Pages().ShowStatus(app::TPage::Current, FForm.CurrentPage().CurrentStatusCaption());
    FForm.ShowForecastTime();
  }
  void ImageryShown() override { FForm.ImageryPage().RefreshImagery(); }
  void AdvisoryShown() override {
    Application().ProcessMessages();
    // The list is fetched now when there is none yet (or it is stale); then the page shows its
    // own time, or says that no list came (also when this switch came from inside an alert
    // refresh, which then does not run again).
    FForm.RefreshAlerts();
    FForm.Advisories().ShowAdvisoryStatus();
  }

private:
  TWxForm& FForm;
};

}  // namespace

void TWxForm::CreatePageNavigator() {
  FPages = std::make_unique<app::TPageNavigator>(app::TPageControls{.Current = Current,
                                                                    .Imagery = Imagery,
                                                                    .Advisory = Advisory,
                                                                    .CurrentTab = CurrentTab,
                                                                    .ImageryTab = ImageryTab,
                                                                    .AdvisoryTab = AdvisoryTab,
                                                                    .Title = glTitle,
                                                                    .Status = glCurrentTime,
                                                                    .ForecastTime = glForecastTime,
                                                                    .Connected = iConnected},
                                                 FTexts, std::make_unique<TFormPageHost>(*this));
}

void TWxForm::CreateTabs() {
  TabImages = base::MakeOwned<TPngImageList>(this);
  TabImages->SetName("TabImages");
  for (int i = 0; i < 12; ++i) {
    const std::string name = (i < 10 ? "TAB0" : "TAB") + std::to_string(i) + ".PNG";
    if (auto png = app::BuiltInPng(name)) TabImages->AddPng(png.get());
  }

  // Indexes in TabImages: disabled, up, hot and down for each tab in turn.
  const struct {
    TImageButton** tab;
    const char* name;
    const char* caption;
  } tabs[] = {{&CurrentTab, "CurrentTab", "Current"},
              {&ImageryTab, "ImageryTab", "Imagery"},
              {&AdvisoryTab, "AdvisoryTab", "Advisory"}};
  int x = 6;
  for (int k = 0; k < 3; ++k) {
    auto* tab = Place<TImageButton>(this, Tabs, tabs[k].name, x, 0, kTabWidth, kTabHeight);
    x += kTabWidth + 4;
    tab->SetCaption(tabs[k].caption);
    tab->SetAlignment(TAlignment::taCenter);
    tab->SetLayout(TTextLayout::tlCenter);
    tab->SetMargin(kTabPictureRoom / 2);
    tab->SetTransparent(true);
    tab->Font()->SetName("Tahoma");
    tab->Font()->SetHeight(-12);
    tab->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    tab->SetCursor(crHandPoint);
    TImageIndexes* indexes = tab->ImageIndexes();
    indexes->SetDisabled(4 * k);
    indexes->SetActive(4 * k + 2);
    indexes->SetDown(4 * k + 3);
    indexes->SetUp(4 * k + 1);
    tab->SetImages(TabImages);
    *tabs[k].tab = tab;
  }

  OrvikLogo = Place<TImage>(this, Tabs, "OrvikLogo", 588 - 4 - kTabHeight, 2, kTabHeight, kTabHeight);
  OrvikLogo->SetStretch(true);
  OrvikLogo->SetProportional(true);
  OrvikLogo->SetCenter(true);
  OrvikLogo->SetTransparent(true);
  OrvikLogo->SetCursor(crHandPoint);
  if (auto logo = app::BuiltInPng("MAKERLOGO.PNG")) OrvikLogo->Picture()->Assign(logo.get());
}

void TWxForm::OpenServicePage() {
  if (!FService || FClosing) return;
  TServiceCall call(*this);
  std::string imageryPage, alertLink;
  const app::TPage shown = FPages->ShownPage();
  switch (shown) {
    case app::TPage::Current: break;
    case app::TPage::Imagery: imageryPage = FImageryPage->WebPageURL(); break;
    case app::TPage::Advisory: alertLink = FAdvisories->glAlertLink->Caption(); break;
  }
  OpenDocument(app::ServiceLinkTarget(static_cast<int>(shown), FService->GetWebPageURL(), imageryPage, alertLink, {}));
}

void TWxForm::OrvikLogoClick(TObject*) { OpenDocument(std::string(app::DefaultUpdateBase)); }

void TWxForm::iLanguageClick(TObject*) {
  if (FClosing || !FService || !FSettings || SwitchRunning()) return;
  TSwitchScope running(*this);
  const std::string current = FSettings->ReadString(FService->GetSectionName(), "Language", "ENU");
  // The dialog is owned by ShowLanguageDlg and freed there on every path.
  const app::TLanguageChoice choice = app::ShowLanguageDlg(current);
  if (!choice.Accepted || FClosing || !FService) return;
  TServiceCall call(*this);
  FService->SetLanguage(choice.Code);
}
