/*
 * Builds the layer options tool window and holds the user's layer ticks and transparency moves
 * until the bound imagery takes them. SetImages fills the check list from the imagery's option
 * names and ticks each row by the imagery's own setting. A tick or a track bar move is recorded
 * and passed to Changed, which raises OnChange if set and otherwise applies at once. ApplyChanges
 * then hands each recorded layer's tick, and the opacity, to the imagery. The rows show words from
 * FLayerWords while FLayerNames keeps the imagery's names in the same row order, so rewording the
 * list never loses a name.
 */
#include "app/imagery/img_option_form_win.h"

#include <algorithm>
#include <utility>

#include "app/language/language_texts.h"
#include "controls/g_label.h"
#include "controls/n_check_list_box.h"
#include "service/rx_image.h"
#include "win/graphics/font.h"
#include "win/track_bar.h"

namespace {

// English words, used until ApplyTexts finds a language's own.
constexpr std::string_view kCaption = "Image Options";
constexpr std::string_view kLabel = "Transparency";
constexpr std::string_view kHint = "Transparency Level";

// The layers the imagery knows by name (stored and asked for by it), and the rows of their words.
struct Layer {
  std::string_view name;
  std::string_view textName;
  std::string_view word;
};
// textName is the key looked up in a language list, word the English fallback; the table's order
// is the list's rows before any imagery is bound.
constexpr Layer kLayers[] = {{"BackGround", "LayerBackGround", "Background"},
                             {"Topography", "LayerTopography", "Topography"},
                             {"Lakes/Rivers", "LayerLakesRivers", "Lakes / Rivers"},
                             {"Radar", "LayerRadar", "Radar"},
                             {"Counties", "LayerCounties", "Counties"},
                             {"Highways", "LayerHighways", "Highways"},
                             {"Cities", "LayerCities", "Cities"},
                             {"Warnings", "LayerWarnings", "Warnings"},
                             {"Animate", "LayerAnimate", "Animate"}};

// Creates a T through base::MakeOwned with the form as owner, sets its bounds and makes the form
// its parent.
template <class T>
T* Place(TForm* form, int x, int y, int w, int h) {
  auto* c = base::MakeOwned<T>(form);
  c->SetBounds(x, y, w, h);
  c->SetParent(form);
  return c;
}

}  // namespace

TImgOptionForm::TImgOptionForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(std::string(kCaption));
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetClientSize(270, 242);
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);

  clImgOptions = Place<TnCheckListBox>(this, 16, 16, 233, 185);
  clImgOptions->SetBevelKind(TBevelKind::bkSoft);
  clImgOptions->SetColor(clBtnFace);
  clImgOptions->SetFlat(false);
  clImgOptions->Font()->SetName("Arial");
  clImgOptions->Font()->SetHeight(-13);
  clImgOptions->SetHeaderColor(clCaptionText);
  clImgOptions->SetHeaderBackgroundColor(clActiveCaption);
  clImgOptions->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  clImgOptions->SetItemHeight(18);
  clImgOptions->SetColor1(static_cast<TColor>(14675679));
  clImgOptions->SetColor2(static_cast<TColor>(16312022));
  clImgOptions->SetTextColor1(clNavy);
  clImgOptions->SetTextColor2(clMaroon);
  clImgOptions->SetHeaderGroups(false);
  clImgOptions->SetHScrollBar(false);
  clImgOptions->OnClickCheck = [this](base::TObject* Sender) { OptionsClickCheck(Sender); };

  ImageLabel01 = Place<TgLabel>(this, 32, 208, 97, 22);
  ImageLabel01->SetAutoSize(false);
  ImageLabel01->SetCaption(std::string(kLabel));
  ImageLabel01->Font()->SetName("Tahoma");
  ImageLabel01->Font()->SetHeight(-13);
  ImageLabel01->SetColor(clBtnHighlight);
  ImageLabel01->SetColor2(clBtnFace);
  ImageLabel01->SetGradient(true);
  ImageLabel01->SetRadius(10);
  ImageLabel01->SetDropShadow(true);
  ImageLabel01->SetLayout(TTextLayout::tlCenter);

  // Range 0 to 10, starting at the opaque end: AlphaOfPosition(10, 10) gives 255, and position 4
  // gives 4 * 25 = 100.
  Transparency = Place<TTrackBar>(this, 128, 212, 124, 20);
  Transparency->SetMin(0);
  Transparency->SetMax(10);
  Transparency->SetPosition(10);
  Transparency->SetThumbLength(12);
  Transparency->SetHint(std::string(kHint));
  Transparency->SetShowHint(true);
  Transparency->OnChange = [this](base::TObject* Sender) { TransparencyChange(Sender); };

  // FLayerWords must be filled before ShowLayers looks words up; until an imagery is bound, every
  // known layer is listed in English.
  for (const Layer& l : kLayers) FLayerWords.emplace_back(l.name, l.word);
  std::vector<std::string> names;
  for (const Layer& l : kLayers) names.emplace_back(l.name);
  ShowLayers(std::move(names));
}

void TImgOptionForm::ApplyTexts(const base::TStringList& Texts) {
  SetCaption(app::TextOr(Texts, "ImgOptionForm", kCaption));
  ImageLabel01->SetCaption(app::TextOr(Texts, "ImageLabel01", kLabel));
  Transparency->SetHint(app::HintText(app::TextOr(Texts, "TransparencyHint", kHint)));
  // Rebuilt from the whole table, so a layer missing from the language list falls back to its
  // English word rather than keeping an older translation.
  FLayerWords.clear();
  for (const Layer& l : kLayers) FLayerWords.emplace_back(l.name, app::TextOr(Texts, l.textName, l.word));
  // The rows shown again in the new words, each keeping its tick.
  std::vector<bool> checked;
  for (int i = 0; i < clImgOptions->Count(); ++i) checked.push_back(clImgOptions->Checked(i));
  ShowLayers(FLayerNames);
  // ShowLayers with the same names gives the same rows, so row i gets its tick back; the bound on
  // both sizes keeps the indexing in range.
  for (int i = 0; i < clImgOptions->Count() && i < static_cast<int>(checked.size()); ++i)
    clImgOptions->SetChecked(i, checked[static_cast<size_t>(i)]);
}

// Linear search by the imagery's name.
std::string TImgOptionForm::LayerWord(const std::string& Name) const {
  for (const auto& [name, word] : FLayerWords)
    if (name == Name) return word;
  // A layer of another imagery is shown by its name.
  return Name;
}

std::string TImgOptionForm::LayerName(int Index) const {
  return Index >= 0 && Index < static_cast<int>(FLayerNames.size()) ? FLayerNames[static_cast<size_t>(Index)]
                                                                    : std::string();
}

// Names is taken by value, so passing FLayerNames itself copies it before the move replaces it;
// the words are looked up before that move.
void TImgOptionForm::ShowLayers(std::vector<std::string> Names) {
  base::TStringList words;
  for (const std::string& name : Names) words.Add(LayerWord(name));
  FLayerNames = std::move(Names);
  // FLayerNames and the list's rows stay the same length and order, which LayerName and
  // ApplyChanges rely on.
  if (FLayerNames.empty())
    clImgOptions->Clear();
  else
    clImgOptions->SetItems(words);
}

void TImgOptionForm::SetImages(service::TCustomRxImage* Image) {
  std::vector<std::string> names;
  if (Image) {
    const base::TStringList& options = Image->GetOptions();
    for (int i = 0; i < options.Count(); ++i) names.push_back(options[i]);
  }
  ShowLayers(std::move(names));
  if (Image)
    for (int i = 0; i < clImgOptions->Count(); ++i) {
      std::string value;
      // Each row is ticked by what GetOption returns for that row's layer name.
      clImgOptions->SetChecked(i, Image->GetOption(LayerName(i), value));
    }
  FImages = Image;
  // Changes not yet taken belonged to the imagery before.
  FChangedLayers.clear();
  FAlphaChanged = false;
}

// Position 10 of 10 gives 255, 9 gives 225, 0 gives 0.
int TImgOptionForm::AlphaOfPosition(int Position, int Max) { return Position >= Max ? 255 : Position * 25; }

void TImgOptionForm::OptionsClickCheck(base::TObject* Sender) {
  if (!FImages) return;
  auto* list = dynamic_cast<TnCheckListBox*>(Sender);
  if (!list) return;
  int index = list->ItemIndex();
  if (index < 0 || index >= list->Count()) return;
  const std::string name = LayerName(index);
  // A layer ticked and unticked before the imagery takes it is recorded once; ApplyChanges reads
  // the row's tick then, so the last state wins.
  if (std::find(FChangedLayers.begin(), FChangedLayers.end(), name) == FChangedLayers.end())
    FChangedLayers.push_back(name);
  Changed();
}

// Only a flag: the position is read when ApplyChanges runs, so several moves apply the last one.
void TImgOptionForm::TransparencyChange(base::TObject*) {
  if (!FImages) return;
  FAlphaChanged = true;
  Changed();
}

void TImgOptionForm::Changed() {
  if (OnChange)
    OnChange();
  else
    ApplyChanges();
}

void TImgOptionForm::ApplyChanges() {
  // The pending changes are taken and cleared before any reload pumps messages, so a change made
  // meanwhile is recorded afresh for the next call instead of being lost or applied twice.
  const std::vector<std::string> layers = std::exchange(FChangedLayers, {});
  const bool alpha = std::exchange(FAlphaChanged, false);
  for (const std::string& name : layers) {
    // A reload pumps messages: the form may have let go of the imagery meanwhile.
    if (!FImages) return;
    // A name no longer among the rows gives an offset equal to FLayerNames' size, which the Count
    // check skips.
    const auto row = std::find(FLayerNames.begin(), FLayerNames.end(), name) - FLayerNames.begin();
    if (row < clImgOptions->Count()) FImages->SetOptionChecked(name, clImgOptions->Checked(static_cast<int>(row)));
  }
  // FImages is tested again because the layer reloads above may have let go of the imagery.
  if (alpha && FImages) FImages->SetAlpha(AlphaOfPosition(Transparency->Position(), Transparency->Max()));
}
