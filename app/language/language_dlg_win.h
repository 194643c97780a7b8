#pragma once
// The language dialog (window class "TLanguageDlg", which the gadget and the panel look for before
// they talk to the main window): a list of the four languages with their flags. Choosing one
// switches the dialog's own texts to that language and sets LanguageCode.
#include <string>

#include "win/forms.h"
#include "win/list_box.h"

class TgLabel;
class TImage;
class TnListBox;
class TButton;
class TPngImageList;

class TLanguageDlg : public TForm {
public:
  explicit TLanguageDlg(TComponent* AOwner);
  ~TLanguageDlg() override;

  const std::string& LanguageCode() const { return FLanguageCode; }
  // For 0 to 3: selects the item and shows the dialog's texts in that language.
  void SelectLanguage(int Index);
  // Selects Code when it is one of the language codes (letter case counts) and not the current one.
  void SetLanguage(const std::string& Code);

  TgLabel* Background = nullptr;
  TImage* Image1 = nullptr;
  TgLabel* Query = nullptr;
  TgLabel* Note = nullptr;
  TnListBox* Languages = nullptr;
  TWinControl* BottomPanel = nullptr;
  TButton* bntOK = nullptr;
  TPngImageList* Flags = nullptr;

private:
  void LanguagesClick(TObject* Sender);
  void LanguagesDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);

  std::string FLanguageCode = "ENU";
};

namespace app {

struct TLanguageChoice {
  bool Accepted = false;  // closed with OK
  std::string Code;       // the dialog's language code when it closed
};
// Shows the dialog modally, owned by the application, with Current selected when it is a language
// code; frees it afterwards.
TLanguageChoice ShowLanguageDlg(const std::string& Current);
// The chosen code, or "" when the dialog was closed without OK (the setup dialog's language button).
std::string ChooseLanguage(const std::string& Current);

}  // namespace app
