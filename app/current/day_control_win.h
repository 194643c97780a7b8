#pragma once
// TDayControl: one forecast day tile of the main window: the period's name, the day of the month,
// a condition picture, the summary, the high or low temperature and the precipitation chance; its
// hint opens the forecast balloon with the worded forecast.
#include <functional>
#include <string>

#include "base/datetime.h"
#include "base/string_list.h"
#include "controls/n_label.h"

class TgLabel;
class TImage;
class TPicture;
class TCustomImageList;

class TDayControl : public TnLabel {
public:
  // Owner must be a windowed control; it becomes the parent.
  explicit TDayControl(TComponent* AOwner);
  ~TDayControl() override;

  bool Night() const { return FNight; }
  virtual void SetNight(bool Value);
  base::TDateTime DateTime() const { return FDateTime; }
  // Sets the period label and the night state from the period's start. Texts: the language.
  virtual void SetDateTime(base::TDateTime Value);
  TgLabel* DateText() const { return FDateText; }
  TgLabel* OfWeek() const { return FOfWeek; }
  TImage* Image() const { return FImage; }
  TImage* Background() const { return FBackground; }
  TColor TagColor() const { return FTagColor; }
  void SetTagColor(TColor Value) { FTagColor = Value; }
  const std::string& Summary() const { return FSummaryText; }
  void SetSummary(const std::string& Value);
  int SummaryMax() const { return FSummaryMax; }
  void SetSummaryMax(int Value);
  std::string High() const;
  void SetHigh(const std::string& Value);
  std::string Low() const;
  void SetLow(const std::string& Value);
  std::string Info() const;
  void SetInfo(const std::string& Value);
  TgLabel* HighLabel() const { return FHigh; }
  TgLabel* LowLabel() const { return FLow; }
  TgLabel* SummaryLabel() const { return FSummary; }
  // The condition picture's file name.
  std::string PictureFile;
  // The tile's place in its box (the first tile shows the day of a "Tonight").
  int Index = 0;
  // The language texts the labels are looked up in (the main window's).
  const base::TStringList* Texts = nullptr;

  // The layout every tile gets.
  void LayoutTile();

private:
  TImage* FBackground = nullptr;
  TImage* FImage = nullptr;
  TgLabel* FDateText = nullptr;
  TgLabel* FOfWeek = nullptr;
  TgLabel* FInfo = nullptr;
  TgLabel* FSummary = nullptr;
  TgLabel* FHigh = nullptr;
  TgLabel* FLow = nullptr;
  TgLabel* FDetail = nullptr;
  bool FNight = false;
  base::TDateTime FDateTime = 0;
  TColor FTagColor = clHighlightText;
  std::string FSummaryText;
  int FSummaryMax = 40;
};

// The forecast balloon's look, read from the settings by the main window, and what the page that
// shows the tiles lends it while it lives: the language texts, the message pictures (the sixth is
// the balloon's icon) and the loading of its background picture (none when not set).
struct TForecastBalloonLook {
  TColor Color = 0xDED8DB;
  TColor TextColor = clDefault;
  int Alpha = 212;
  const base::TStringList* Texts = nullptr;
  TCustomImageList* Icons = nullptr;
  std::function<void(TPicture*)> LoadImage;
};
TForecastBalloonLook& ForecastBalloonLook();
