#pragma once
// TForecastBalloon: the balloon a forecast day tile shows for its hint ("Wednesday Night: Clear."):
// the header "Forecast for" and the period's translated name, the worded forecast as the body,
// the balloon's colours and, when the settings ask for it, a background picture.
#include <string>

#include "controls/balloon_hint.h"

class TPicture;

namespace app {
// A balloon's background picture: "*NAME" the built-in picture, otherwise a file of the program's
// "Images\" folder or a full path; nothing for a missing or unreadable one.
void LoadBalloonImage(TPicture* Target, const std::string& Name, const std::string& ProgramFolder);
}  // namespace app

class TForecastBalloon : public TCustomHintWindow {
public:
  explicit TForecastBalloon(TComponent* AOwner);
  ~TForecastBalloon() override;

  // The hint window class of the tiles: a new balloon for every hint.
  static THintWindowClass WindowClass();
  // The balloon shown last (tests look at it); null when none is shown.
  static TForecastBalloon* Shown();

  virtual void BalloonShow(TObject* Sender, std::string& HintText, void* Data, bool& Handled);
  void ActivateHint(TRect Rect, const std::string& Hint) override;
  // The body text the balloon shows.
  const std::string& ShownText() const { return FShownText; }

private:
  std::string FShownText;
  bool FHasShownText = false;
};
