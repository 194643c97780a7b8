/*
 * Builds a small stay-on-top progress dialog entirely in code and keeps its percentage label in
 * step with its progress bar. The message label, percentage label, bar and close button are
 * created, owned and parented by the form in the constructor. SetPosition is the only path that
 * updates the percentage text.
 */
#include "controls/progress_dlg.h"

#include "controls/g_label.h"
#include "win/graphics/font.h"
#include "win/progress_bar.h"
#include "win/std_controls.h"

std::string ProgressPercentText(int Position, int Max) {
  // Without a positive maximum there is nothing to divide by: no download is measured yet.
  if (Position < 1 || Max <= 0) return "0%";
  // Example: Position 199 of Max 200 gives 99.5, which is cut to "99%"; a position above Max gives
  // more than 100%.
  return std::to_string(static_cast<long long>(static_cast<double>(Position) / Max * 100)) + "%";
}

namespace {

template <class T>
T* Place(TForm* form, int x, int y, int w, int h) {
  // Owned by the form, so it is freed with the form.
  auto* c = base::MakeOwned<T>(form);
  c->SetBounds(x, y, w, h);
  c->SetParent(form);
  return c;
}

void RoundedLabel(TgLabel* label, const char* fontName, bool bold) {
  label->SetAutoSize(false);
  label->SetAlignment(TAlignment::taCenter);
  label->SetRadius(10);
  label->SetRoundCorners(TRoundCorners{TRoundCorner::rcTop, TRoundCorner::rcBottom});
  label->Font()->SetName(fontName);
  label->Font()->SetHeight(-13);
  if (bold) label->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  label->SetColor(clBtnHighlight);
}

}  // namespace

TProgressDlg::TProgressDlg(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("    Progress    ");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  // With no border icons, the Close button is the only way to dismiss the dialog.
  SetBorderIcons(TBorderIcons{});
  SetBorderWidth(1);
  SetFormStyle(TFormStyle::fsStayOnTop);
  TForm::SetPosition(TPosition::poDesktopCenter);
  SetClientSize(370, 90);
  SetDoubleBuffered(true);

  FMessage = Place<TgLabel>(this, 16, 4, 281, 28);
  RoundedLabel(FMessage, "Tahoma", true);
  FMessage->SetLayout(TTextLayout::tlCenter);
  FMessage->SetWordWrap(true);
  FMessage->SetColor2(clBtnFace);
  FMessage->SetDropShadow(false);

  FPercentage = Place<TgLabel>(this, 300, 8, 42, 21);
  RoundedLabel(FPercentage, "Arial", false);
  FPercentage->SetCaption("0%");
  FPercentage->SetColor2(clBtnHighlight);
  FPercentage->SetDropShadow(true);

  FProgressBar = Place<TProgressBar>(this, 24, 36, 320, 17);

  Button = Place<TButton>(this, 150, 63, 80, 23);
  Button->SetCaption("&Close");
  Button->OnClick = [this](base::TObject* Sender) { ButtonClick(Sender); };
}

void TProgressDlg::ButtonClick(base::TObject*) { Hide(); }

void TProgressDlg::SetMessage(const std::string& Value) { FMessage->SetCaption(Value); }

void TProgressDlg::SetMin(int Value) {
  // The bar is touched only when the value differs.
  if (FProgressBar->Min() != Value) FProgressBar->SetMin(Value);
}

int TProgressDlg::Max() const { return FProgressBar->Max(); }

void TProgressDlg::SetMax(int Value) {
  if (FProgressBar->Max() != Value) FProgressBar->SetMax(Value);
}

void TProgressDlg::SetPosition(int Value) {
  if (FProgressBar->Position() == Value) return;
  FProgressBar->SetPosition(Value);
  // The percentage is computed from the position read back from the bar, not from Value.
  FPercentage->SetCaption(ProgressPercentText(FProgressBar->Position(), FProgressBar->Max()));
}
