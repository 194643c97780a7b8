#pragma once
// Applies a language file to a form: its caption and its controls' captions, texts and hints by
// the ResourceSet rows that carry their names.
#include <string_view>

#include "base/client_dataset.h"

class TCustomForm;

namespace app {

void TranslateForm(base::TField* NameField, base::TField* IDField, std::string_view BaseFileName, std::string_view Code,
                   TCustomForm* Form);

// The program's language files: LoadLibraryEx as a data file, strings from the string table.
void InstallLanguageFiles();

}  // namespace app
