#pragma once
// The small tool window in which the user switches the layers of the current imagery on and off
// and sets its transparency. It edits the imagery the main window hands to it and owns nothing
// but its controls.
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

  // The opacity of a track bar position: 255 at the maximum, else 25 a step.
  static int AlphaOfPosition(int Position, int Max);

  TnCheckListBox* clImgOptions = nullptr;
  TgLabel* ImageLabel01 = nullptr;
  TTrackBar* Transparency = nullptr;

private:
  void OptionsClickCheck(base::TObject* Sender);
  void TransparencyChange(base::TObject* Sender);
  // Fills the list with Names, each shown by its word.
  void ShowLayers(std::vector<std::string> Names);
  std::string LayerWord(const std::string& Name) const;

  service::TCustomRxImage* FImages = nullptr;
  std::vector<std::string> FLayerNames;  // the imagery's names of the rows shown
  // The words of the layers by name (English until a language is applied).
  std::vector<std::pair<std::string, std::string>> FLayerWords;
};
