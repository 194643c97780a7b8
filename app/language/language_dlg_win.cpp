/*
 * Shows a modal language dialog (a logo, a prompt, a note and a list of the program's languages
 * drawn with their flags) and returns the code of the one chosen. SelectLanguage moves the list to
 * a row, rewords the caption, prompt and note in that language's own dialog texts, and stores its
 * code in FLanguageCode. ShowLanguageDlg first sets the current language so the list opens on it,
 * then reads the code back after the modal run.
 */
#include "app/language/language_dlg_win.h"

#include "app/common/built_in_png_win.h"
#include "app/language/language_texts.h"
#include "app/common/place_control.h"
#include "app/common/plain_panel_win.h"
#include "base/numbers.h"
#include "controls/g_label.h"
#include "controls/n_list_box.h"
#include "win/graphics/font.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/std_controls.h"

namespace {

// Used as both the flag's left and top inset within a row.
constexpr int kFlagLeft = 2;
constexpr int kRowHeight = 20;

TgLabel* TextLabel(TLanguageDlg* Owner, int X, int Y, int W, int H, const std::string& Caption) {
  auto* label = Place<TgLabel>(Owner, Owner, nullptr, X, Y, W, H);
  label->SetAutoSize(false);
  label->SetTransparent(true);
  label->SetWordWrap(true);
  label->SetCaption(Caption);
  return label;
}

}  // namespace

TLanguageDlg::TLanguageDlg(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Language");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poDesktopCenter);
  SetClientSize(340, 236);
  SetColor(clBtnFace);
  Font()->SetName("Tahoma");
  Font()->SetHeight(-11);

  // A gradient label covering the client area above the bottom panel (196 of 236 pixels) serves as
  // the background.
  Background = Place<TgLabel>(this, this, nullptr, 0, 0, 340, 196);
  Background->SetAutoSize(false);
  Background->SetCaption("");
  Background->SetColor(clWindow);
  Background->SetColor2(clBtnFace);
  Background->SetGradient(true);

  Image1 = Place<TImage>(this, this, nullptr, 12, 12, 64, 64);
  Image1->SetTransparent(true);
  // Without that built-in picture the image stays empty.
  if (std::unique_ptr<TPngImage> logo = app::BuiltInPng("LANGUAGELOGO.PNG"))
    Image1->Picture()->SetGraphic(std::move(logo));

  Query = TextLabel(this, 88, 12, 240, 18, "Please choose a language. . .");
  Query->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  Note = TextLabel(this, 88, 32, 240, 42,
                   "Note: These languages are not supported by all services. See help for information.");

  Flags = base::MakeOwned<TPngImageList>(this);
  // A code with no built-in flag adds nothing to Flags.
  for (std::string_view code : app::LanguageCodes)
    if (std::unique_ptr<TPngImage> flag = app::BuiltInPng("FLAG_" + std::string(code) + ".PNG"))
      Flags->AddPng(flag.get());

  // Four rows tall plus 4 pixels: 4 * 20 + 4 = 84.
  Languages = Place<TnListBox>(this, this, nullptr, 88, 84, 240, 4 * kRowHeight + 4);
  Languages->SetColor1(clWindow);
  Languages->SetColor2(clWindow);
  Languages->SetItemHeight(kRowHeight);
  Languages->Font()->SetName("Tahoma");
  Languages->Font()->SetHeight(-12);
  // The flags come only from our own drawing (the list's image column stays off).
  for (std::string_view item : app::LanguageItems) Languages->Items().Add(std::string(item));
  // Opens on DefaultLanguage's row; SetLanguage may move it later.
  Languages->SetItemIndex(app::LanguageIndex(app::DefaultLanguage));
  Languages->OnDrawItem = [this](TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
    LanguagesDrawItem(Control, Index, Rect, State);
  };
  Languages->OnClick = [this](TObject* Sender) { LanguagesClick(Sender); };

  BottomPanel = Place<TPlainPanel>(this, this, nullptr, 0, 196, 340, 40);
  bntOK = Place<TButton>(this, BottomPanel, nullptr, 253, 8, 75, 25);
  bntOK->SetText("&OK");
  bntOK->SetModalResult(mrOk);
  bntOK->SetDefault(true);
}

TLanguageDlg::~TLanguageDlg() = default;

// Index must fall within both the item table and the list; a language with no dialog texts keeps
// its row selected but leaves the words and FLanguageCode as they were.
void TLanguageDlg::SelectLanguage(int Index) {
  if (Index < 0 || Index >= static_cast<int>(app::LanguageItems.size()) || Index >= Languages->Count()) return;
  Languages->SetItemIndex(Index);
  std::optional<app::TLanguageDlgTexts> texts = app::LanguageDlgTextsFor(Languages->Items()[Index]);
  if (!texts) return;
  SetCaption(std::string(texts->Caption));
  Query->SetCaption(std::string(texts->Prompt));
  Note->SetCaption(std::string(texts->Note));
  FLanguageCode = std::string(texts->Code);
}

void TLanguageDlg::SetLanguage(const std::string& Code) {
  // An unchanged code returns early; an unknown code leaves the default row. FLanguageCode is set
  // before SelectLanguage, which sets it again from the texts' code when that language has texts.
  if (Code == FLanguageCode) return;
  int index = app::LanguageIndex(Code);
  if (index < 0) return;
  FLanguageCode = Code;
  SelectLanguage(index);
}

void TLanguageDlg::LanguagesClick(TObject*) { SelectLanguage(Languages->ItemIndex()); }

// Each item holds a name, the list's name-value separator and the index of its flag in Flags: a
// row "X=2" draws flag 2 followed by "X".
void TLanguageDlg::LanguagesDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
  TCanvas* canvas = Languages->Canvas();
  // The list has chosen the row's colours (the selection's when selected).
  canvas->FillRect(Rect);
  if (Index < 0 || Index >= Languages->Count()) return;
  const std::string text = Languages->Items()[Index];
  TRect r = Rect;
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  try {
    size_t p = text.find(Languages->Items().NameValueSeparator());
    // A missing separator or a value that is not a number gives -1, so the whole text is drawn
    // without a flag.
    const int flag = p == std::string::npos ? -1 : base::TryStrToInt(text.substr(p + 1)).value_or(-1);
    if (flag >= 0 && flag < Flags->Count()) {
      Flags->Draw(canvas, Rect.Left + kFlagLeft, Rect.Top + kFlagLeft, flag);
      // The text starts 4 pixels past the flag's right edge.
      r.Left += kFlagLeft + Flags->Width() + 4;
      canvas->DrawText(text.substr(0, p), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
      r.Left += 2;
      canvas->DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  } catch (const std::exception&) {
    // On an exception the whole item text is drawn unparsed.
    TRect whole = Rect;
    whole.Left += 2;
    canvas->DrawText(text, whole, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  // The brush is set back to solid so the next row's FillRect paints its background.
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

namespace app {

// The dialog is made through base::MakeUnowned; Code is read even when the dialog is cancelled,
// and only Accepted tells the caller whether OK was pressed.
TLanguageChoice ShowLanguageDlg(const std::string& Current) {
  auto dialog = base::MakeUnowned<TLanguageDlg>();
  dialog->SetLanguage(Current);
  TLanguageChoice choice;
  choice.Accepted = dialog->ShowModal() == mrOk;
  choice.Code = dialog->LanguageCode();
  return choice;
}

// An empty string when the dialog is cancelled.
std::string ChooseLanguage(const std::string& Current) {
  TLanguageChoice choice = ShowLanguageDlg(Current);
  return choice.Accepted ? choice.Code : std::string();
}

}  // namespace app
