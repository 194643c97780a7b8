#pragma once
// The small stay-on-top window that shows a message, a progress bar and a percentage while the
// program downloads documents and image frames. The close button only hides it; the next
// download shows it again.
#include <string>

#include "win/forms.h"

class TgLabel;
class TProgressBar;
class TButton;

class TProgressDlg : public TForm {
public:
  explicit TProgressDlg(TComponent* AOwner);

  void SetMessage(const std::string& Value);
  void SetMin(int Value);
  int Max() const;
  void SetMax(int Value);
  // Moves the bar (only when the position differs) and updates the percentage.
  void SetPosition(int Value);

  TgLabel* FMessage = nullptr;
  TgLabel* FPercentage = nullptr;
  TProgressBar* FProgressBar = nullptr;
  TButton* Button = nullptr;

private:
  void ButtonClick(base::TObject* Sender);
};

// The percentage text of a position: "0%" below 1 or without a positive maximum, else the whole
// percent cut towards zero ("99%").
std::string ProgressPercentText(int Position, int Max);
