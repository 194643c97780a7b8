/*
 * Connects the language helpers to real windows. InstallLanguageFiles installs an opener that
 * wraps each file in a resource module. TranslateForm collects the form's controls and their
 * names, asks FormTranslations what applies, and sets each caption, text or hint on the matching
 * control.
 */
#include "app/language/translate_form_win.h"

#include <memory>
#include <vector>

#include "app/language/language_texts.h"
#include "win/forms.h"
#include "win/resource_module.h"

namespace app {

namespace {

class TModuleLanguageFile final : public TLanguageFile {
public:
  explicit TModuleLanguageFile(const std::string& FileName) : FModule(FileName) {}
  bool Loaded() const { return FModule.Loaded(); }
  std::optional<std::string> Text(int Id) const override {
    // Negative identifiers stop here, before the unsigned cast, which would otherwise wrap them to
    // large numbers.
    if (Id < 0) return std::nullopt;
    return FModule.String(static_cast<unsigned>(Id));
  }

private:
  win::TResourceModule FModule;
};

}  // namespace

void InstallLanguageFiles() {
  SetLanguageOpener([](const std::string& FileName) -> std::unique_ptr<TLanguageFile> {
    auto file = std::make_unique<TModuleLanguageFile>(FileName);
    // A file that exists but fails to load gives null, just like a missing one.
    if (!file->Loaded()) return nullptr;
    return file;
  });
}

void TranslateForm(base::TField* NameField, base::TField* IDField, std::string_view BaseFileName, std::string_view Code,
                   TCustomForm* Form) {
  if (!Form || !NameField || !IDField) return;
  std::vector<std::string> names;
  std::vector<TControl*> controls;
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    if (auto* control = dynamic_cast<TControl*>(Form->Components(i))) {
      names.push_back(control->Name());
      controls.push_back(control);
    }
  }
  std::vector<TTranslation> translations =
      FormTranslations(*NameField, *IDField, BaseFileName, Code, Form->Name(), names);
  for (const TTranslation& t : translations) {
    TControl* target = nullptr;
    // The caption entry carries FormName exactly as passed, so this exact comparison finds it even
    // though its row was matched without case.
    if (t.Name == Form->Name()) {
      target = Form;
    } else {
      // When two controls share a name, the later one in component order receives the text.
      for (TControl* c : controls)
        if (c->Name() == t.Name) target = c;
    }
    if (!target) continue;
    switch (t.Kind) {
      case TTextKind::Caption: target->SetCaption(t.Value); break;
      case TTextKind::Text: target->SetText(t.Value); break;
      case TTextKind::Hint: target->SetHint(t.Value); break;
      case TTextKind::None: break;
    }
  }
}

}  // namespace app
