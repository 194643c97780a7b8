// The main window's page tabs (image buttons on the tab pictures the program carries), the maker's
// logo at the end of the tab bar, the links of the service caption and the provider logo, and the
// language label that opens the language dialog.
#include <exception>
#include <string>

#include "app/language/language_dlg_win.h"
#include "app/common/place_control.h"
#include "app/tray/tray_logic.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/wx_form/wx_settings.h"
#include "base/strings.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "service/rx_image.h"
#include "service/wx_service.h"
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

}  // namespace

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

void TWxForm::PressTab(TImageButton* Tab) {
  for (TImageButton* t : {CurrentTab, ImageryTab, AdvisoryTab}) {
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

bool TWxForm::TabPressed(TImageButton* Tab) {
  return Tab && Tab->ImageLock() && Tab->ImageIndex() == Tab->ImageIndexes()->Down();
}

void TWxForm::OpenServicePage() {
  if (!FService || FClosing) return;
  TServiceCall call(*this);
  std::string imageryPage, alertLink, httpBase;
  switch (FShownPage) {
    case 0: break;
    case 1:
      if (std::shared_ptr<service::TCustomRxImage> imagery = FImagery) imageryPage = imagery->GetWebPageURL();
      break;
    case 2:
      if (auto* link = dynamic_cast<TControl*>(FindComponent("glAlertLink"))) alertLink = link->Caption();
      break;
    default:
      if (FSettings) httpBase = FSettings->ReadString(FService->GetSectionName(), "httpBase", "");
      break;
  }
  OpenDocument(app::ServiceLinkTarget(FShownPage, FService->GetWebPageURL(), imageryPage, alertLink, httpBase));
}

void TWxForm::OrvikLogoClick(TObject*) { OpenDocument(std::string(app::DefaultUpdateBase)); }

void TWxForm::iLanguageClick(TObject*) {
  if (FClosing || !FService || !FSettings) return;
  const std::string current = FSettings->ReadString(FService->GetSectionName(), "Language", "ENU");
  // The dialog is owned by ShowLanguageDlg and freed there on every path.
  const app::TLanguageChoice choice = app::ShowLanguageDlg(current);
  if (!choice.Accepted || FClosing || !FService) return;
  TServiceCall call(*this);
  FService->SetLanguage(choice.Code);
}
