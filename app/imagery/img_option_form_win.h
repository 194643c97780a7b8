#pragma once
// The small tool window in which the user switches the layers of the current imagery on and off
// and sets its transparency. It edits the imagery the main window hands to it and owns nothing
// but its controls.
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

  // The opacity of a track bar position: 255 at the maximum, else 25 a step.
  static int AlphaOfPosition(int Position, int Max);

  TnCheckListBox* clImgOptions = nullptr;
  TgLabel* ImageLabel01 = nullptr;
  TTrackBar* Transparency = nullptr;

private:
  void OptionsClickCheck(base::TObject* Sender);
  void TransparencyChange(base::TObject* Sender);

  service::TCustomRxImage* FImages = nullptr;
};
