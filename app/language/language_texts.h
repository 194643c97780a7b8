#pragma once
// Translated texts: the four language codes, the language files beside the program, and the
// reading of their strings by the identifiers of the data module's ResourceSet table
// (1000-1999 captions, 2000-2999 texts and UI-text keys, 3000-3999 hints with "/n" for a line
// break).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/client_dataset.h"
#include "base/string_list.h"

namespace app {

inline constexpr std::array<std::string_view, 4> LanguageCodes = {"DEU", "ENU", "ESN", "FRA"};
inline constexpr std::string_view DefaultLanguage = "ENU";
// Index of Code in LanguageCodes (letter case counts), or -1.
int LanguageIndex(std::string_view Code);

// The text of Key in a loaded language list, or Default when the list has none or an empty one
// (app::LanguageText, by contrast, answers Default only while no list is loaded).
std::string TextOr(const base::TStringList& Texts, std::string_view Key, std::string_view Default);

// The base name of the language files beside the program ("...\Lang\Data", without a code);
// ProgramPath ends with its separator.
std::string LanguageBase(const std::string& ProgramPath);

// BaseFileName with its extension replaced by "." + Code ("...\Lang\Data" -> "...\Lang\Data.DEU").
std::string LanguageFileName(std::string_view BaseFileName, std::string_view Code);

// One loaded language file: its strings by identifier.
class TLanguageFile {
public:
  virtual ~TLanguageFile() = default;
  // The string of Id; nullopt when the file has none.
  virtual std::optional<std::string> Text(int Id) const = 0;
};
// Opens a language file by its full path; null when it does not exist or cannot be loaded.
using TLanguageOpener = std::function<std::unique_ptr<TLanguageFile>(const std::string& FileName)>;
// The program's opener (the Windows one loads the file as a data file); tests install their own.
void SetLanguageOpener(TLanguageOpener Opener);
std::unique_ptr<TLanguageFile> OpenLanguageFile(const std::string& FileName);

enum class TTextKind { Caption, Text, Hint, None };
// What an identifier replaces, by its range.
TTextKind TextKindOf(int Id);
// A hint as stored ("two/nlines") as shown.
std::string HintText(std::string_view Stored);

// Without lines, Texts gets one "Name=ID" line per ResourceSet row in table order. With lines
// and an existing language file, each line's value is read as an identifier and replaced by its
// string; a value that is not a number stays. An identifier the file lacks gives an empty value,
// never the number. LastText is the string of the last line read ("" when nothing was read).
void LoadLanguageTexts(std::string& LastText, base::TField& NameField, base::TField& IDField,
                       std::string_view BaseFileName, std::string_view Code, base::TStringList& Texts);

// Puts the program-wide UI texts (base/ui_texts.h) in the language of the file of Code, read by
// their identifiers, as soon as the language is known and before the window that loads the whole
// list exists. A missing file changes nothing.
void LoadUITexts(std::string_view BaseFileName, std::string_view Code);

struct TTranslation {
  std::string Name;  // the form's or the control's name
  TTextKind Kind = TTextKind::None;
  std::string Value;
};

// What TranslateForm applies to a form named FormName with controls named ControlNames: the
// form's caption (its row matched without case), then for each control every row whose Name
// equals the control's name exactly, in table order. Only non-empty strings are returned; hints
// have their line breaks. Empty when the language file does not exist.
std::vector<TTranslation> FormTranslations(base::TField& NameField, base::TField& IDField,
                                           std::string_view BaseFileName, std::string_view Code,
                                           std::string_view FormName, const std::vector<std::string>& ControlNames);

// The language dialog's own texts for an item's text (the tests on "Deu", "Eng", "Esp", "Fra" in
// this order); nullopt for another text.
struct TLanguageDlgTexts {
  std::string_view Caption;
  std::string_view Prompt;
  std::string_view Note;
  std::string_view Code;
};
std::optional<TLanguageDlgTexts> LanguageDlgTextsFor(std::string_view ItemText);
// The items of the language list ("name=flag index"), in the order of LanguageCodes.
extern const std::array<std::string_view, 4> LanguageItems;

}  // namespace app
