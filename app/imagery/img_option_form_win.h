#pragma once
// The small tool window in which the user switches the layers of the current imagery on and off
// and sets its transparency. It edits the imagery the main window hands to it and owns nothing
// but its controls.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/string_list.h"
#include "win/forms.h"

class TnCheckListBox;
class TgLabel;
class TTrackBar;

namespace service {
class TCustomRxImage;
}

class TImgOptionForm : public TForm {
public:
  explicit TImgOptionForm(TComponent* AOwner);

  // Binds the form to an imagery object, or to none (nullptr empties the list).
  void SetImages(service::TCustomRxImage* Image);
  service::TCustomRxImage* Images() const { return FImages; }
  // Words the form in a loaded language list ("name=text" lines; English where it has none): its
  // caption, label and hint, and the layers, which the list shows by their words and the imagery
  // knows by their names.
  void ApplyTexts(const base::TStringList& Texts);
  // The imagery's name of the layer in row Index ("" outside the list).
  std::string LayerName(int Index) const;

  // Brings the layers ticked or unticked and the opacity moved since the last call to the imagery
  // (each one that differs reloads its picture, which downloads and pumps messages).
  void ApplyChanges();
  // Set by the page that shows the form: a tick or a move of the track bar is noted and this is
  // raised, and the page runs ApplyChanges when no other load of the imagery runs. Without it the
  // form applies the change at once.
  std::function<void()> OnChange;

  // The opacity of a track bar position: 255 at the maximum, else 25 a step.
  static int AlphaOfPosition(int Position, int Max);

  TnCheckListBox* clImgOptions = nullptr;
  TgLabel* ImageLabel01 = nullptr;
  TTrackBar* Transparency = nullptr;

private:
  void OptionsClickCheck(base::TObject* Sender);
  void TransparencyChange(base::TObject* Sender);
  void Changed();
  // Fills the list with Names, each shown by its word.
  void ShowLayers(std::vector<std::string> Names);
  std::string LayerWord(const std::string& Name) const;

  service::TCustomRxImage* FImages = nullptr;
  // What the user changed that the imagery has not taken yet: the layers by name, the opacity.
  std::vector<std::string> FChangedLayers;
  bool FAlphaChanged = false;
  std::vector<std::string> FLayerNames;  // the imagery's names of the rows shown
  // The words of the layers by name (English until a language is applied).
  std::vector<std::pair<std::string, std::string>> FLayerWords;
};
