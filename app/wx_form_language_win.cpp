// The main window's language: the texts of the language file, the translated window, the shared
// UI texts and the language label with its flag.
#include "app/language_texts.h"
#include "app/setup_model.h"
#include "app/splash_win.h"
#include "app/translate_form_win.h"
#include "app/wx_form_win.h"
#include "app/wx_setup_dlg_win.h"
#include "base/ui_texts.h"
#include "controls/balloon_hint.h"
#include "controls/image_label.h"
#include "service/data_module.h"
#include "win/graphics/picture.h"
#include "win/resource_module.h"

namespace {

// Both setup paths build this same prefix from FProgramPath; TranslateTo, ShowLanguageFlag and
// ServiceLanguageChange all rely on it.
std::string LanguageBase(const std::string& ProgramPath) { return ProgramPath + "Lang\\Data"; }

}  // namespace

void TWxForm::ServiceLanguageChange(TObject*, const std::string& Language) {
  if (FClosing || !DataModule) return;
  std::string last;
  // The texts are emptied first, so a failed load leaves no mix of two languages behind.
  FTexts.Clear();
  base::TClientDataSet& table = DataModule->ResourceSet;
  app::LoadLanguageTexts(last, table.FieldByName("Name"), table.FieldByName("ID"), LanguageBase(FProgramPath), Language,
                         FTexts);
  // A load that reports no last value, or brings ten texts or fewer (for example 8), counts as
  // failed: the texts are emptied and the saved language, window, hints and flag all stay as they
  // were.
  if (last.empty() || FTexts.Count() <= 10) {
    FTexts.Clear();
    return;
  }
  // The choice is stored only after the load succeeded.
  FSettings->WriteString("Options", "Language", Language);
  // An open setup dialog is translated as well, so it matches the window behind it.
  if (FSetupDialog) {
    base::TClientDataSet& table = DataModule->ResourceSet;
    app::TranslateForm(&table.FieldByName("Name"), &table.FieldByName("ID"), LanguageBase(FProgramPath), Language,
                       FSetupDialog);
  }
  TranslateTo(Language);
  // The shared texts are filled before the balloon header reads one of them.
  base::FillUITexts(FTexts);
  if (TBalloonHints* hints = TBalloonHints::Instance()) hints->Header = base::UIText(base::TUIText::CLICK_HINT_HDR);
  ShowLanguageFlag(Language);
}

void TWxForm::TranslateTo(const std::string& Code) {
  if (!DataModule) return;
  base::TClientDataSet& table = DataModule->ResourceSet;
  app::TranslateForm(&table.FieldByName("Name"), &table.FieldByName("ID"), LanguageBase(FProgramPath), Code, this);
}

void TWxForm::ShowLanguageFlag(const std::string& Language) {
  // Only a code of three letters names a language file; anything else loads nothing.
  std::optional<std::string> file = app::LanguageModulePath(LanguageBase(FProgramPath), Language);
  // Without a file the module is still built, from an empty path; the check below keeps it unused.
  win::TResourceModule module(file ? *file : std::string());
  if (file && module.Loaded()) {
    if (std::optional<std::string> flag = module.RCData("FLAG")) {
      try {
        iLanguage->Picture()->LoadFromStream(*flag);
      } catch (const std::exception&) {
        // A broken flag resource clears the picture instead of leaving the previous language's
        // flag.
        iLanguage->Picture()->SetGraphic(nullptr);
      }
    }
    iLanguage->SetHint(win::LanguageName(module.ResourceLanguage(MAKEINTRESOURCEW(10), "FLAG")));
  }
  // The caption shows the code even when no file or flag was found.
  iLanguage->SetCaption(Language);
}

void TWxForm::AboutClick(TObject*) {
  if (FClosing) return;
  auto about = std::make_unique<TSplashForm>(nullptr, true);
  about->Loaded();
  about->ShowModal();
}
