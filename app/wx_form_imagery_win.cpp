// The imagery page of the main window: the provider's radar or satellite imagery in a zoomable
// picture with an animation switch, a zoom bar, a refresh button and the image options form.
//
// Lifetime rule: the imagery component pumps messages while it downloads and animates, so a
// provider switch or a close can arrive from inside one of its calls. The window holds it in a
// shared pointer and every call keeps its own reference for its duration: a switch only drops the
// window's reference, and the component goes when the last call returns.
#include <algorithm>

#include "app/img_option_form_win.h"
#include "app/place_control.h"
#include "app/program_imagery_win.h"
#include "app/wx_form_win.h"
#include "base/datetime.h"
#include "base/msg_box.h"
#include "controls/g_label.h"
#include "controls/n_button.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/nz_image.h"
#include "providers/accuweather/acu_rx_images.h"
#include "providers/accuweather/acu_service.h"
#include "providers/nws/nws_rx_images.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "service/rx_image.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/track_bar.h"

void TWxForm::CreateImageryPage() {
  if (!Imagery) return;
  FWxImage = Place<TnZImage>(this, Imagery, "FWxImage", 8, 8, 420, 352);
  FWxImage->SetzMin(0);
  FWxImage->SetzMax(10);
  FWxImage->SetZoom(3);
  FWxImage->SetUseMouseWheel(true);
  FWxImage->SetDblClickEnable(true);
  FWxImage->SetProportional(true);
  FWxImage->SetHint(
      "Mouse Wheel:       Zoom In/Zoom Out\nDrag Left Mouse:   Pan Image\nDrag Right Mouse: Define Zomm Area");
  FWxImage->SetShowHint(true);
  FWxImage->OnZoomChange = [this](TObject*) { FWxImageZoomChange(); };

  ImageryControl = Place<TnControl>(this, Imagery, "ImageryControl", 434, 8, 148, 370);
  Animate = Place<TgCheckLabel>(this, ImageryControl, "Animate", 10, 10, 128, 22);
  Animate->SetCaption("Animate");
  Animate->OnClick = [this](TObject*) { AnimateCheck(); };
  ZoomLevelLabel = Place<TgLabel>(this, ImageryControl, "ZoomLevelLabel", 10, 42, 128, 18);
  ZoomLevelLabel->SetCaption("ZOOM Level");
  ZoomBar = Place<TTrackBar>(this, ImageryControl, "ZoomBar", 6, 62, 136, 28);
  ZoomBar->SetMin(0);
  ZoomBar->SetMax(10);
  ZoomBar->SetPosition(3);
  ZoomBar->SetHint("Mouse Wheel: +/- Zoom\nLeft Mouse:     +/- Zoom");
  ZoomBar->SetShowHint(true);
  ZoomBar->OnChange = [this](TObject*) { ZoomBarChange(); };
  iBtnImgOptions = Place<TnButton>(this, ImageryControl, "iBtnImgOptions", 14, 104, 120, 24);
  iBtnImgOptions->SetCaption("Options");
  iBtnImgOptions->SetHint("Extended Image Options");
  iBtnImgOptions->SetShowHint(true);
  iBtnImgOptions->OnClick = [this](TObject*) { iBtnImgOptionsMouseUp(); };
  iBtnImgRefresh = Place<TnButton>(this, ImageryControl, "iBtnImgRefresh", 14, 136, 120, 24);
  iBtnImgRefresh->SetCaption("Refresh");
  iBtnImgRefresh->OnClick = [this](TObject*) { RefreshImagery(); };
  for (TnButton* b : {iBtnImgOptions, iBtnImgRefresh}) {
    b->SetRoundCorners(true);
    b->SetRadius(12);
    b->SetAlignment(TAlignment::taCenter);
    b->SetLayout(TTextLayout::tlCenter);
  }
  struct Legend {
    const char* name;
    const char* caption;
    TColor colour;
  } legends[] = {{"imgTornado", "Tornado", clRed},
                 {"imgHazardous", "Hazardous", clFuchsia},
                 {"imgFlood", "Flood", clLime},
                 {"imgMarine", "Marine", clAqua}};
  int y = 180;
  for (const Legend& l : legends) {
    TgLabel* label = Place<TgLabel>(this, ImageryControl, l.name, 14, y, 120, 20);
    label->SetCaption(l.caption);
    label->SetGradient(true);
    label->SetColor(l.colour);
    label->SetColor2(clWhite);
    label->SetRadius(8);
    FLegends.push_back(label);
    y += 26;
  }
}

void TWxForm::SetupImagery() {
  FreeImagery();
  for (TgLabel* l : FLegends) l->SetVisible(true);
  if (!FService) return;
  std::shared_ptr<service::TCustomRxImage> imagery;
  if (auto* nws = dynamic_cast<nws::TNWxService*>(FService)) {
    imagery = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, nws);
  } else if (auto* acu = dynamic_cast<acu::TAcuService*>(FService)) {
    auto a = service::TCustomRxImage::Make<acu::TAcuRxImages>(nullptr, acu);
    a->HasMainWindow = [] { return true; };
    imagery = std::move(a);
    for (TgLabel* l : FLegends) l->SetVisible(false);
  }
  if (!imagery) return;
  if (Animate) Animate->SetEnabled(true);
  // The program's hooks (background picture, progress dialog and events); the page's own follow.
  app::InstallImagerySeams(*imagery, this);
  imagery->DataFolder = service::DataFolder();
  imagery->SetDisplayPicture(&FImageryDisplay);
  imagery->ShowProgress = true;
  imagery->ProcessMessages = [] { Application().ProcessMessages(); };
  imagery->IsMainWindowShown = [this] { return ApplicationShown(); };
  imagery->OnAnimate = [this](service::TCustomRxImage*) { ShowImageryPicture(); };
  FImagery = std::move(imagery);
}

void TWxForm::SelectImagery(int Key) {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (!imagery || !DataModule || !FSettings) return;
  imagery->CheckConnection();
  if (!imagery->Online()) return;
  base::TClientDataSet& images = DataModule->ImageSet;
  const std::string saved = images.Filter();
  images.SetFilter("");
  if (images.Locate("Key", base::TFieldValue{Key})) {
    imagery->SetImageID(images.FieldByName("Name").AsString());
  } else if (!saved.empty()) {
    images.SetFilter(saved);
  } else {
    images.First();
  }
  if (FService) FSettings->WriteInteger(FService->GetSectionName(), "Radar", Key);
}

void TWxForm::RefreshImagery() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (FClosing || !imagery || imagery->ImageID().empty()) {
    if (ImageryTab) ImageryTab->SetEnabled(false);
    return;
  }
  imagery->CheckConnection();
  if (!imagery->Online()) {
    // An unreachable image host disables the tab instead of showing an error.
    if (ImageryTab) ImageryTab->SetEnabled(false);
    return;
  }
  imagery->SetForceReload(true);
  if (ImageryTab) ImageryTab->SetEnabled(true);
  imagery->Refresh();
  if (FClosing) return;
  if (glCurrentTime && ImageryTab)
    glCurrentTime->SetCaption(ImageryTab->Caption() + ": " +
                              base::FormatDateTime("mmmmm dd, h:nn AM/PM ", base::Now()));
  ShowImageryPicture();
}

void TWxForm::ShowImageryPicture() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (!imagery || !FWxImage) return;
  base::PixelBuffer* pixels = imagery->GetCurrentPicture();
  if (!pixels || pixels->Width() <= 0) return;
  TBitmap bitmap;
  bitmap.FromPixels(*pixels);
  FWxImage->Picture()->Assign(&bitmap);
  if (ApplicationShown()) FWxImage->UpdateZoomRect({0, 0, pixels->Width(), pixels->Height()});
}

void TWxForm::AnimateCheck() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (imagery && imagery->GetOptions().Count() > 0 && Animate) imagery->SetOptionChecked("Animate", Animate->Checked());
}

void TWxForm::StopImageryAnimation() {
  if (Animate) Animate->SetChecked(false);
  if (std::shared_ptr<service::TCustomRxImage> imagery = FImagery) {
    try {
      imagery->SetAnimating(false);
    } catch (const std::exception&) {
      // A failing stop leaves the imagery as it is.
    }
  }
}

void TWxForm::FreeImagery() {
  if (FImgOptionForm) FImgOptionForm->SetImages(nullptr);
  // Calls still running keep their own reference; the component goes with the last one.
  FImagery.reset();
}

void TWxForm::ZoomBarChange() {
  if (!ZoomBar || !FWxImage) return;
  if (FWxImage->Zoom() != ZoomBar->Position()) FWxImage->SetZoom(ZoomBar->Position());
  ZoomBar->SetSelEnd(ZoomBar->Position());
}

void TWxForm::FWxImageZoomChange() {
  if (!ZoomBar || !FWxImage) return;
  ZoomBar->SetPosition(FWxImage->Zoom());
  ZoomBar->SetSelEnd(FWxImage->Zoom());
}

void TWxForm::iBtnImgOptionsMouseUp() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (imagery && imagery->GetOptions().Count() > 1) {
    // The program's form made at start-up, or one of our own when there is none (tests).
    if (!FImgOptionForm) FImgOptionForm = app::ImageOptionsForm();
    if (!FImgOptionForm) FImgOptionForm = base::MakeOwned<TImgOptionForm>(this);
    FImgOptionForm->SetImages(imagery.get());
    FImgOptionForm->Show();
    return;
  }
  base::ShowMsg(this, "Sorry, there are no extended options for the current Imagery.", "Imagery Options", "",
                base::MsgButtonHidden, base::MsgIconInformation);
}
