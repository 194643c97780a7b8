/*
 * Implements the language helpers declared in the header. Language files are opened through one
 * replaceable opener, which SetLanguageOpener fills and OpenLanguageFile asks only for paths that
 * exist. ResourceSet rows are read through ForEachRow. LoadLanguageTexts, LoadUITexts and
 * FormTranslations each build the file name from the base name and code, open that file and map
 * identifiers to its strings; without a file they change or return nothing. LanguageDlgTextsFor
 * answers the language dialog's fixed texts from a built-in table.
 */
#include "app/language/language_texts.h"

#include "base/files.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/ui_texts.h"

namespace app {

namespace {

// A function-local static, so it exists from first use. It stays empty until SetLanguageOpener
// runs, and while it is empty every language file counts as missing.
TLanguageOpener& Opener() {
  static TLanguageOpener opener;
  return opener;
}

// Visits the ResourceSet rows in table order with their name and identifier.
template <class Visit>
void ForEachRow(base::TField& NameField, base::TField& IDField, Visit visit) {
  base::TClientDataSet& table = NameField.DataSet();
  // An inactive table is not visited at all. Record numbers start at 1, hence row + 1. A null
  // identifier is passed as 0, which TextKindOf maps to None. The cursor is put back on the first
  // record afterwards.
  if (!table.Active()) return;
  for (int row = 0; row < table.RecordCount(); ++row) {
    table.SetRecNo(row + 1);
    visit(NameField.AsString(), IDField.IsNull() ? 0 : IDField.AsInteger());
  }
  table.First();
}

}  // namespace

const std::array<std::string_view, 4> LanguageItems = {"Deutsch (Deutschland)=0", "English (United States)=1",
                                                       "Espa\xC3\xB1ol (Internacional)=2",
                                                       "Fran\xC3\xA7"
                                                       "ais (France)=3"};

int LanguageIndex(std::string_view Code) {
  for (size_t i = 0; i < LanguageCodes.size(); ++i)
    if (LanguageCodes[i] == Code) return static_cast<int>(i);
  return -1;
}

std::string TextOr(const base::TStringList& Texts, std::string_view Key, std::string_view Default) {
  std::string value = Texts.Values(Key);
  return value.empty() ? std::string(Default) : value;
}

std::string LanguageBase(const std::string& ProgramPath) { return ProgramPath + "Lang\\Data"; }

std::string LanguageFileName(std::string_view BaseFileName, std::string_view Code) {
  return base::ChangeFileExt(BaseFileName, "." + std::string(Code));
}

void SetLanguageOpener(TLanguageOpener Value) { Opener() = std::move(Value); }

std::unique_ptr<TLanguageFile> OpenLanguageFile(const std::string& FileName) {
  // The path is checked before the opener is asked, so the opener only sees files that exist; a
  // missing opener and a missing file both give null.
  if (!Opener() || !base::FileExists(FileName)) return nullptr;
  return Opener()(FileName);
}

// The bounds are inclusive: 1000 and 1999 are captions, 2500 is a text, and 0 or 4000 give None.
TTextKind TextKindOf(int Id) {
  if (Id >= 1000 && Id <= 1999) return TTextKind::Caption;
  if (Id >= 2000 && Id <= 2999) return TTextKind::Text;
  if (Id >= 3000 && Id <= 3999) return TTextKind::Hint;
  return TTextKind::None;
}

std::string HintText(std::string_view Stored) { return base::ReplaceAll(Stored, "/n", "\n"); }

void LoadLanguageTexts(std::string& LastText, base::TField& NameField, base::TField& IDField,
                       std::string_view BaseFileName, std::string_view Code, base::TStringList& Texts) {
  LastText.clear();
  // Only an empty list is filled from the table, so a list that was already loaded keeps its names
  // and only its numeric values are looked up.
  if (Texts.Count() == 0) {
    ForEachRow(NameField, IDField,
               [&](const std::string& name, int id) { Texts.Add(name + "=" + std::to_string(id)); });
    // The language's strings replace the identifiers at once.
  }
  std::unique_ptr<TLanguageFile> file = OpenLanguageFile(LanguageFileName(BaseFileName, Code));
  if (!file) return;
  for (int i = 0; i < Texts.Count(); ++i) {
    // A value that is not a whole number, such as one already translated, is skipped. For
    // "lblFont=1005" the line becomes "lblFont=" followed by string 1005.
    std::optional<int32_t> id = base::TryStrToInt(Texts.ValueFromIndex(i));
    if (!id) continue;
    std::optional<std::string> text = file->Text(*id);
    Texts.SetStrings(i, Texts.Names(i) + "=" + text.value_or(""));
    // The string of the last line: a file without the table's last identifier is incomplete.
    LastText = text.value_or("");
  }
}

void LoadUITexts(std::string_view BaseFileName, std::string_view Code) {
  std::unique_ptr<TLanguageFile> file = OpenLanguageFile(LanguageFileName(BaseFileName, Code));
  if (!file) return;
  base::TStringList texts;
  // Every UI text is listed in enum order as Key=string, and the whole list is handed to
  // FillUITexts in one call.
  for (size_t i = 0; i < base::UITextCount; ++i) {
    const base::TUITextInfo& info = base::UITextInfo(static_cast<base::TUIText>(i));
    texts.Add(std::string(info.Key) + "=" + file->Text(info.Id).value_or(""));
  }
  base::FillUITexts(texts);
}

std::vector<TTranslation> FormTranslations(base::TField& NameField, base::TField& IDField,
                                           std::string_view BaseFileName, std::string_view Code,
                                           std::string_view FormName, const std::vector<std::string>& ControlNames) {
  std::vector<TTranslation> out;
  std::unique_ptr<TLanguageFile> file = OpenLanguageFile(LanguageFileName(BaseFileName, Code));
  if (!file) return out;
  struct Row {
    std::string name;
    int id;
  };
  // The rows are copied first, so the table is walked once and then searched for the form and for
  // each control.
  std::vector<Row> rows;
  ForEachRow(NameField, IDField, [&](const std::string& name, int id) { rows.push_back({name, id}); });
  for (const Row& r : rows) {
    // Only the first row whose name matches the form without case is used. The loop stops there
    // even when that row's string is empty, so a later matching row is never tried.
    if (!base::SameText(r.name, FormName)) continue;
    if (std::optional<std::string> text = file->Text(r.id); text && !text->empty())
      out.push_back({std::string(FormName), TTextKind::Caption, *text});
    break;
  }
  for (const std::string& control : ControlNames) {
    if (control.empty()) continue;
    // Every row with the control's exact name counts, in table order. A control with rows 1010 and
    // 3010 therefore gets both a caption and a hint; rows outside the three ranges are skipped.
    for (const Row& r : rows) {
      if (r.name != control) continue;
      TTextKind kind = TextKindOf(r.id);
      if (kind == TTextKind::None) continue;
      std::optional<std::string> text = file->Text(r.id);
      if (!text || text->empty()) continue;
      out.push_back({control, kind, kind == TTextKind::Hint ? HintText(*text) : *text});
    }
  }
  return out;
}

std::optional<TLanguageDlgTexts> LanguageDlgTextsFor(std::string_view ItemText) {
  static constexpr TLanguageDlgTexts Table[] = {
      {"Sprache", "W\xC3\xA4hlen Sie bitte eine Sprache. . .",
       "Note: Verzeichnete Sprachen werden durch alle Dienstleistungen nicht unterst\xC3\xBCtzt. Siehe Hilfe "
       "f\xC3\xBCr "
       "Informationen.",
       "DEU"},
      {"Language", "Please select a language. . .",
       "Note: These languages are not supported by all services. See help for information.", "ENU"},
      {"Lengua", "Escoja una lengua por favor. . .",
       "Note: Estas lenguas no son apoyadas por todos los servicios.Consulte la ayuda de la informaci\xC3\xB3n.",
       "ESN"},
      {"Langue", "S'il vous pla\xC3\xAEt, choisissez une langue. . .",
       "Note: Ces langues ne sont pas support\xC3\xA9"
       "es par tous les services. Voir l'aide pour des informations.",
       "FRA"},
  };
  static constexpr std::string_view Tests[] = {"Deu", "Eng", "Esp", "Fra"};
  // The first test found anywhere in ItemText wins, and Table follows the order of LanguageCodes.
  // The Spanish item contains "Esp", so it gives the third entry, with code ESN.
  for (size_t i = 0; i < 4; ++i)
    if (ItemText.find(Tests[i]) != std::string_view::npos) return Table[i];
  return std::nullopt;
}

}  // namespace app
