#include "app/imagery/img_option_form_win.h"

#include "controls/g_label.h"
#include "controls/n_check_list_box.h"
#include "service/rx_image.h"
#include "win/graphics/font.h"
#include "win/track_bar.h"

namespace {

template <class T>
T* Place(TForm* form, int x, int y, int w, int h) {
  auto* c = base::MakeOwned<T>(form);
  c->SetBounds(x, y, w, h);
  c->SetParent(form);
  return c;
}

}  // namespace

TImgOptionForm::TImgOptionForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Image Options");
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
  for (const char* item :
       {"BackGround", "Topography", "Lakes / Rivers", "Radar", "Counties", "Highways", "Cities", "Warnings", "Animate"})
    clImgOptions->Items().Add(item);
  clImgOptions->OnClickCheck = [this](base::TObject* Sender) { OptionsClickCheck(Sender); };

  ImageLabel01 = Place<TgLabel>(this, 32, 208, 97, 22);
  ImageLabel01->SetAutoSize(false);
  ImageLabel01->SetCaption("Transparency");
  ImageLabel01->Font()->SetName("Tahoma");
  ImageLabel01->Font()->SetHeight(-13);
  ImageLabel01->SetColor(clBtnHighlight);
  ImageLabel01->SetColor2(clBtnFace);
  ImageLabel01->SetGradient(true);
  ImageLabel01->SetRadius(10);
  ImageLabel01->SetDropShadow(true);
  ImageLabel01->SetLayout(TTextLayout::tlCenter);

  Transparency = Place<TTrackBar>(this, 128, 212, 124, 20);
  Transparency->SetMin(0);
  Transparency->SetMax(10);
  Transparency->SetPosition(10);
  Transparency->SetThumbLength(12);
  Transparency->SetHint("Tranparency Level");
  Transparency->SetShowHint(true);
  Transparency->OnChange = [this](base::TObject* Sender) { TransparencyChange(Sender); };
}

void TImgOptionForm::SetImages(service::TCustomRxImage* Image) {
  if (Image) {
    base::TStringList names;
    const base::TStringList& options = Image->GetOptions();
    for (int i = 0; i < options.Count(); ++i) names.Add(options[i]);
    clImgOptions->SetItems(names);
  } else {
    clImgOptions->Clear();
  }
  if (Image)
    for (int i = 0; i < clImgOptions->Count(); ++i) {
      std::string value;
      clImgOptions->SetChecked(i, Image->GetOption(clImgOptions->Items()[i], value));
    }
  FImages = Image;
}

int TImgOptionForm::AlphaOfPosition(int Position, int Max) { return Position >= Max ? 255 : Position * 25; }

void TImgOptionForm::OptionsClickCheck(base::TObject* Sender) {
  if (!FImages) return;
  auto* list = dynamic_cast<TnCheckListBox*>(Sender);
  if (!list) return;
  int index = list->ItemIndex();
  if (index < 0 || index >= list->Count()) return;
  FImages->SetOptionChecked(list->Items()[index], list->Checked(index));
}

void TImgOptionForm::TransparencyChange(base::TObject*) {
  if (!FImages) return;
  FImages->SetAlpha(AlphaOfPosition(Transparency->Position(), Transparency->Max()));
}
