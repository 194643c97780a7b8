// The main window's language: the texts of the language file, the translated window, the shared
// UI texts and the language label with its flag.
#include "app/imagery/imagery_page_win.h"
#include "app/language/language_texts.h"
#include "app/setup/setup_model.h"
#include "app/program/splash_win.h"
#include "app/language/translate_form_win.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/tray/tray_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "app/common/page_navigator_win.h"
#include "base/flag_scope.h"
#include "base/ui_texts.h"
#include "controls/balloon_hint.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_list_box.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "win/graphics/picture.h"
#include "win/resource_module.h"

void TWxForm::ServiceLanguageChange(TObject*, const std::string& Language) {
  if (FClosing || !DataModule) return;
  std::string last;
  base::TStringList texts;
  base::TClientDataSet& table = DataModule->ResourceSet;
  app::LoadLanguageTexts(last, table.FieldByName("Name"), table.FieldByName("ID"), app::LanguageBase(FProgramPath),
                         Language, texts);
  // A file that is no translation changes nothing: the window keeps its captions, so the texts
  // its readings are worded with stay the ones those captions came from.
  if (last.empty() || texts.Count() <= 10) return;
  FTexts.Assign(texts);
  FSettings->WriteString("Options", "Language", Language);
  if (TWxSetupDlg* dialog = SetupDialog()) {
    base::TClientDataSet& table = DataModule->ResourceSet;
    app::TranslateForm(&table.FieldByName("Name"), &table.FieldByName("ID"), app::LanguageBase(FProgramPath), Language,
                       dialog);
    dialog->ApplyTexts(FTexts);
  }
  TranslateTo(Language);
  if (FImageryPage) FImageryPage->ApplyTexts(FTexts);
  // The start's splash, up while this window is made, says its lines in the language too.
  if (TSplashForm* splash = app::Splash()) {
    splash->ApplyTexts(FTexts);
    splash->Compose();
  }
  base::FillUITexts(FTexts);
  if (TBalloonHints* hints = TBalloonHints::Instance()) hints->Header = base::UIText(base::TUIText::CLICK_HINT_HDR);
  ShowLanguageFlag(Language);
  ShowHeldReadings();
  // The gadget and the panels show the window's words: they hear of the language now, not at the
  // next refresh. A provider being loaded takes its language before it shows anything: the
  // readings still on the page are another provider's or place's, and are not sent.
  if (FService && FCurrent->ReadingsShown() && FCurrent->Readings().For == FServiceSerial &&
      FCurrent->ShownPlace() == PlaceKey())
    NotifyClients();
}

void TWxForm::ShowHeldReadings() {
  if (FClosing || !FService) return;
  TServiceCall call(*this);
  ShowHeaderCaptions();
  // The title first: the status bar's observation time is made from it.
  glTitle->SetCaption(FPages->PageTitle(FPages->ShownPage()));
  FCurrent->ShowCurrentReadings(false);
  if (FForecastShownFor == FServiceSerial)
    FCurrent->ShowForecastReadings(false);
  else if (glForecastTime)
    glForecastTime->SetCaption("");
  if (FAlertsShownFor == FServiceSerial) FAdvisories->ShowHeldAdvisory();
  FAdvisories->ShowAdvisoryStatus();
  if (FImageryPage) FImageryPage->ShowHeldStatus();
}

void TWxForm::TranslateTo(const std::string& Code) {
  if (!DataModule) return;
  base::TClientDataSet& table = DataModule->ResourceSet;
  app::TranslateForm(&table.FieldByName("Name"), &table.FieldByName("ID"), app::LanguageBase(FProgramPath), Code, this);
  if (FTray) FTray->ShowMenuCaptions();
}

void TWxForm::ShowLanguageFlag(const std::string& Language) {
  // Only a code of three letters names a language file; anything else loads nothing.
  std::optional<std::string> file = app::LanguageModulePath(app::LanguageBase(FProgramPath), Language);
  win::TResourceModule module(file ? *file : std::string());
  if (file && module.Loaded()) {
    if (std::optional<std::string> flag = module.RCData("FLAG")) {
      try {
        iLanguage->Picture()->LoadFromStream(*flag);
      } catch (const std::exception&) {
        iLanguage->Picture()->SetGraphic(nullptr);
      }
    }
    iLanguage->SetHint(win::LanguageName(module.ResourceLanguage(MAKEINTRESOURCEW(10), "FLAG")));
  }
  iLanguage->SetCaption(Language);
}
