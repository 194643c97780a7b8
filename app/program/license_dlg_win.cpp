/*
 * Builds the licence dialog in code. Four gradient label bands frame a client area shared by an
 * HTML view and a rich edit box, only one of which is visible at a time. The AGREE, DECLINE and
 * Close buttons sit on the bottom band. Execute picks the document through ChooseLicenseDocument,
 * loads that file or the built-in text, sets the mode and shows the dialog modally. SetAgreeMode
 * decides which buttons show and whether Escape closes; CreateHandleDone rounds the window once
 * its handle exists.
 */
#include "app/program/license_dlg_win.h"

#include "app/program/license_choice.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_button.h"
#include "service/wx_folders.h"
#include "win/graphics/font.h"
#include "win/html_view.h"
#include "win/rich_edit.h"

TLicenseDlg::TLicenseDlg(TComponent* AOwner) : TForm(AOwner) {
  SetName("LicenseDlg");
  // The words of the language in force; the agreement at the first start comes before any is
  // chosen, and its document names the AGREE and DECLINE buttons, which keep those words.
  const std::string& title = base::UIText(base::TUIText::LICENSE_CAPTION);
  SetCaption(title);
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetPosition(TPosition::poDesktopCenter);
  SetClientSize(612, 497);
  // The form sees the keys first (Escape closes the reading viewer from the text too).
  SetKeyPreview(true);
  Font()->SetName("Arial");
  Font()->SetHeight(-11);

  // Each band is aligned to its edge, so the client-aligned viewers fill the middle: 612-138-138 =
  // 336 wide and 497-37-34 = 426 high.
  gLabel2 = MakeBand(0, 0, 612, 37);
  gLabel2->SetAlign(TAlign::alTop);
  gLabel2->SetCaption(title);
  gLabel2->Font()->SetHeight(-21);
  gLabel2->SetColor(clBtnHighlight);
  gLabel2->SetColor2(clActiveCaption);
  gLabel2->SetRadius(24);
  gLabel2->SetRoundCorners({TRoundCorner::rcTop});

  gLabel1 = MakeBand(0, 463, 612, 34);
  gLabel1->SetAlign(TAlign::alBottom);
  gLabel1->SetColor(clActiveCaption);
  gLabel1->SetColor2(clNavy);
  gLabel1->SetRadius(24);
  gLabel1->SetRoundCorners({TRoundCorner::rcBottom});

  gLabel3 = MakeBand(0, 37, 138, 426);
  gLabel3->SetAlign(TAlign::alLeft);
  gLabel4 = MakeBand(474, 37, 138, 426);
  gLabel4->SetAlign(TAlign::alRight);
  for (TgLabel* side : {gLabel3, gLabel4}) {
    side->SetCaption(title);
    side->Font()->SetHeight(-16);
    side->SetGradient(false);
    side->SetColor(clActiveCaption);
    side->SetColor2(clActiveCaption);
    side->SetRadius(10);
  }
  // The side bands turn the title by 90 and 270 degrees, so the two read in opposite directions.
  gLabel3->SetAngle(90);
  gLabel4->SetAngle(270);

  WebBrowser = base::MakeOwned<THtmlView>(this);
  WebBrowser->SetParent(this);
  WebBrowser->SetAlign(TAlign::alClient);
  // Both viewers start hidden; LoadDocument or ShowBuiltIn shows one of them.
  WebBrowser->SetVisible(false);
  RTF = base::MakeOwned<TRichEdit>(this);
  RTF->SetParent(this);
  RTF->SetAlign(TAlign::alClient);
  RTF->SetVisible(false);

  btnAgree = MakeButton("AGREE", 174, mrOk);
  btnDecline = MakeButton(" DECLINE", 358, mrCancel);
  // Close returns mrOk like AGREE, so Execute answers true for either. Close starts hidden until
  // SetAgreeMode shows it.
  btnClose = MakeButton(base::UIText(base::TUIText::LICENSE_CLOSE), 266, mrOk);
  btnClose->SetVisible(false);
}

TgLabel* TLicenseDlg::MakeBand(int Left, int Top, int Width, int Height) {
  auto* band = base::MakeOwned<TgLabel>(this);
  band->SetBounds(Left, Top, Width, Height);
  band->SetParent(this);
  band->SetAutoSize(false);
  band->Font()->SetName("Arial");
  band->SetAlignment(TAlignment::taCenter);
  band->SetLayout(TTextLayout::tlCenter);
  band->SetGradient(true);
  band->SetVertical(true);
  band->SetDropShadow(true);
  band->SetShadowColor(clBtnShadow);
  return band;
}

TnButton* TLicenseDlg::MakeButton(const std::string& Caption, int Left, TModalResult Result) {
  auto* button = base::MakeOwned<TnButton>(this);
  // Every button sits at y 468, inside the bottom band (463..497); only Left differs: 174, 266 or
  // 358.
  button->SetBounds(Left, 468, 80, 24);
  button->SetParent(this);
  button->SetCaption(Caption);
  button->SetModalResult(Result);
  button->SetClientColor(static_cast<TColor>(14737632));
  button->SetClientColor2(static_cast<TColor>(10878976));
  button->SetColor(clBtnHighlight);
  button->SetColor2(static_cast<TColor>(12976128));
  button->SetGradient(true);
  button->SetVertical(true);
  button->SetRadius(12);
  button->SetRoundCorners(true);
  button->Font()->SetName("Arial");
  button->Font()->SetHeight(-15);
  button->Font()->SetStyle({TFontStyle::fsBold});
  button->Font()->SetColor(clWhite);
  button->SetDropshadow(true);
  button->SetAlignment(TAlignment::taCenter);
  button->SetLayout(TTextLayout::tlCenter);
  // The buttons sit on the bottom band, in front of it.
  button->BringToFront();
  return button;
}

void TLicenseDlg::CreateHandleDone() {
  TForm::CreateHandleDone();
  // Rounded once, at creation; the system owns the region afterwards.
  HRGN region = CreateRoundRectRgn(0, 0, Width() + 1, Height() + 1, 32, 32);
  // If SetWindowRgn fails, the region still belongs to the caller and is deleted here.
  if (region && !SetWindowRgn(Handle(), region, TRUE)) DeleteObject(region);
}

void TLicenseDlg::KeyDown(WORD& Key, TShiftState Shift) {
  // In agree mode Escape passes on unchanged to TForm::KeyDown. Key = 0 stops further handling of
  // the consumed key.
  if (Key == VK_ESCAPE && !FAgreeMode) {
    SetModalResult(btnClose->ModalResult());
    Key = 0;
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TLicenseDlg::SetAgreeMode(bool AgreeMode) {
  FAgreeMode = AgreeMode;
  btnAgree->SetVisible(AgreeMode);
  btnDecline->SetVisible(AgreeMode);
  btnClose->SetVisible(!AgreeMode);
}

void TLicenseDlg::LoadDocument(const std::string& FileName) {
  // For example, ...\License.html goes to the HTML view and ...\License.rtf to the rich edit box.
  if (FileName.find("htm") != std::string::npos) {
    // The viewer being hidden is emptied (Clear, or about:blank) so that it keeps no earlier
    // document.
    RTF->Clear();
    RTF->SetVisible(false);
    WebBrowser->SetVisible(true);
    WebBrowser->Navigate(FileName);
  } else {
    WebBrowser->Navigate("about:blank");
    WebBrowser->SetVisible(false);
    RTF->SetVisible(true);
    RTF->LoadFromFile(FileName);
  }
}

void TLicenseDlg::ShowBuiltIn(const std::string& ProductName) {
  WebBrowser->Navigate("about:blank");
  WebBrowser->SetVisible(false);
  // The built-in text is plain, so its size comes from the rich edit box's own font.
  RTF->Font()->SetSize(12);
  RTF->SetVisible(true);
  RTF->SetText(app::BuiltInAgreement(ProductName));
}

bool TLicenseDlg::Execute(const std::string& ProductName, bool AgreeMode, const std::string& ProgramFolder) {
  // An empty ProgramFolder falls back to service::ProgramFolder().
  const app::TLicenseChoice choice =
      app::ChooseLicenseDocument(ProgramFolder.empty() ? service::ProgramFolder() : ProgramFolder);
  if (choice.Kind == app::TLicenseDocument::BuiltIn) {
    base::ShowMsg(this, app::MissingLicenseText(), base::UIText(base::TUIText::LICENSE_MISSING_CAPTION), "",
                  base::MsgButtonHidden, base::MsgIconInformation);
    ShowBuiltIn(ProductName);
  } else {
    LoadDocument(choice.FileName);
  }
  // The mode is set after the document is loaded and just before ShowModal, so the buttons match
  // the current call.
  SetAgreeMode(AgreeMode);
  return ShowModal() == mrOk;
}
