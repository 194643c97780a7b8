#pragma once
// The licence agreement viewer: the agreement file beside the program (RTF in a rich edit box, or
// else the HTML page in the HTML viewer's text form), or the built-in text after a message when
// neither file is the one the program shipped with. In agree mode it has AGREE and DECLINE
// (declining ends the program at the first start); for plain reading a Close button only, which
// Escape presses too.
#include <string>

#include "win/forms.h"

class TgLabel;
class TnButton;
class TRichEdit;
class THtmlView;

class TLicenseDlg : public TForm {
public:
  explicit TLicenseDlg(TComponent* AOwner);

  // Shows the dialog modally; true when it closed with AGREE or Close. ProgramFolder (ending in a
  // separator) defaults to the running program's folder.
  bool Execute(const std::string& ProductName, bool AgreeMode, const std::string& ProgramFolder = {});
  void SetAgreeMode(bool AgreeMode);
  bool AgreeMode() const { return FAgreeMode; }
  // A name containing "htm" goes to the HTML view, any other to the rich edit box as RTF.
  void LoadDocument(const std::string& FileName);
  // Fills the rich edit box with the built-in agreement (after the missing-file message).
  void ShowBuiltIn(const std::string& ProductName);

  TgLabel* gLabel2 = nullptr;
  TgLabel* gLabel1 = nullptr;
  TgLabel* gLabel3 = nullptr;
  TgLabel* gLabel4 = nullptr;
  THtmlView* WebBrowser = nullptr;
  TRichEdit* RTF = nullptr;
  TnButton* btnAgree = nullptr;
  TnButton* btnDecline = nullptr;
  TnButton* btnClose = nullptr;

protected:
  void CreateHandleDone() override;
  // Escape closes the reading viewer as its Close button does, wherever the focus is in it.
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  TnButton* MakeButton(const std::string& Caption, int Left, TModalResult Result);
  TgLabel* MakeBand(int Left, int Top, int Width, int Height);

  bool FAgreeMode = false;
};
