// The imagery page: its controls, the imagery component's set-up, the image-set and area-filter
// lists and their tables, zoom, animation and the options form.
#include "app/imagery/imagery_page_win.h"

#include <algorithm>
#include <utility>

#include "app/imagery/img_option_form_win.h"
#include "app/language/language_texts.h"
#include "app/common/place_control.h"
#include "app/program/program_imagery_win.h"
#include "base/datetime.h"
#include "base/flag_scope.h"
#include "base/scope_exit.h"
#include "base/ini_file.h"
#include "base/msg_box.h"
#include "base/string_list.h"
#include "base/strings.h"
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
#include "win/db_lookup_combo_box.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/image.h"
#include "win/track_bar.h"
#include "win/wide.h"

namespace {

// A picture built into the program; none when it is missing.
void LoadProgramPicture(TImage* Image, const char* Name) {
  try {
    Image->Picture()->LoadFromResourceName(GetModuleHandleW(nullptr), Name);
  } catch (const std::exception&) {
    Image->Picture()->SetGraphic(nullptr);
  }
}

// Runs a data module step; a broken table leaves the imagery as it was.
template <class Step>
void WithTables(Step step) {
  try {
    step();
  } catch (const base::EDatabaseError&) {
  }
}

}  // namespace

namespace app {

TImageryPage::TImageryPage(TForm& Owner, TnControl* Page, std::unique_ptr<TImageryHost> Host)
    : FOwner(Owner), FHost(std::move(Host)) {
  CreateControls(Page);
}

TImageryPage::~TImageryPage() {
  // The controls stay with the window a little longer: none of them calls the page any more.
  if (dblImages) {
    dblImages->OnDropDown = nullptr;
    dblImages->OnSelect = nullptr;
  }
  if (dbFilters) dbFilters->OnSelect = nullptr;
  if (FWxImage) {
    FWxImage->OnZoomChange = nullptr;
    FWxImage->OnMouseWheelDown = nullptr;
    FWxImage->OnMouseWheelUp = nullptr;
  }
  if (Animate) Animate->OnClick = nullptr;
  if (ZoomBar) ZoomBar->OnChange = nullptr;
  if (iBtnImgOptions) iBtnImgOptions->OnClick = nullptr;
  if (iBtnImgRefresh) iBtnImgRefresh->OnClick = nullptr;
  // The options form outlives the page (the program's form, or one the window owns).
  if (FImgOptionForm) FImgOptionForm->OnChange = nullptr;
  // A call still holding the component finds no page behind its events.
  if (FImagery) {
    FImagery->OnAnimate = nullptr;
    FImagery->IsMainWindowShown = nullptr;
  }
}

void TImageryPage::CreateControls(TnControl* Imagery) {
  if (!Imagery) return;
  // The title strip with the two lookup lists: area filter, then image set.
  ImageFade = Place<TnControl>(&FOwner, Imagery, "ImageFade", 0, 0, 587, 30);
  ImageFade->SetGradient(true);
  dbFilters = Place<TDBLookupComboBox>(&FOwner, ImageFade, "dbFilters", 8, 3, 150, 24);
  dblImages = Place<TDBLookupComboBox>(&FOwner, ImageFade, "dblImages", 166, 3, 262, 24);
  dbFilters->SetKeyField("Key");
  dbFilters->SetListField("Name");
  dbFilters->SetDataField("Filter");
  dblImages->SetKeyField("Key");
  dblImages->SetListField("Name;State");
  dblImages->SetDataField("Location");
  dblImages->SetDropDownRows(10);
  if (DataModule) {
    dbFilters->SetDataSource(&DataModule->OptionSource);
    dbFilters->SetListSource(&DataModule->FilterSource);
    dblImages->SetDataSource(&DataModule->OptionSource);
    dblImages->SetListSource(&DataModule->ImageSource);
  }
  // A pick, whichever of the system's notifications reports it first (under Wine the close-up
  // comes before the selection): the lists raise it once, with the picked row current.
  dblImages->OnDropDown = [this](TObject*) { dblImagesDropDown(); };
  dblImages->OnSelect = [this](TObject*) { dblImagesCloseUp(); };
  dbFilters->OnSelect = [this](TObject*) { dbFiltersCloseUp(); };

  FWxImage = Place<TnZImage>(&FOwner, Imagery, "FWxImage", 8, 34, 420, 352);
  FWxImage->SetzMin(0);
  FWxImage->SetzMax(10);
  FWxImage->SetZoom(3);
  FWxImage->SetUseMouseWheel(true);
  FWxImage->SetDblClickEnable(true);
  FWxImage->SetProportional(true);
  FWxImage->SetHint(
      "Mouse Wheel:       Zoom In/Zoom Out\nDrag Left Mouse:   Pan Image\nDrag Right Mouse: Define Zoom Area");
  FWxImage->SetShowHint(true);
  FWxImage->OnZoomChange = [this](TObject*) { FWxImageZoomChange(); };
  FWxImage->OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& Handled) {
    FWxImageMouseWheelDown(Handled);
  };
  FWxImage->OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool& Handled) { FWxImageMouseWheelUp(Handled); };
  ImageLegend = Place<TImage>(&FOwner, Imagery, "ImageLegend", 8, 388, 420, 18);
  ImageLegend->SetCenter(true);
  ImageLegend->SetTransparent(true);
  LoadProgramPicture(ImageLegend, "IMAGERYLEGEND.PNG");

  ImageryControl = Place<TnControl>(&FOwner, Imagery, "ImageryControl", 434, 34, 148, 370);
  Animate = Place<TgCheckLabel>(&FOwner, ImageryControl, "Animate", 10, 10, 128, 22);
  Animate->SetCaption("Animate");
  Animate->OnClick = [this](TObject*) { AnimateCheck(); };
  ZoomLevelLabel = Place<TgLabel>(&FOwner, ImageryControl, "ZoomLevelLabel", 10, 42, 128, 18);
  ZoomLevelLabel->SetCaption("ZOOM Level");
  ZoomBar = Place<TTrackBar>(&FOwner, ImageryControl, "ZoomBar", 6, 62, 136, 28);
  ZoomBar->SetMin(0);
  ZoomBar->SetMax(10);
  ZoomBar->SetPosition(3);
  ZoomBar->SetHint("Mouse Wheel: +/- Zoom\nLeft Mouse:     +/- Zoom");
  ZoomBar->SetShowHint(true);
  ZoomBar->OnChange = [this](TObject*) { ZoomBarChange(); };
  iBtnImgOptions = Place<TnButton>(&FOwner, ImageryControl, "iBtnImgOptions", 14, 104, 120, 24);
  iBtnImgOptions->SetCaption("Options");
  iBtnImgOptions->SetHint("Extended Image Options");
  iBtnImgOptions->SetShowHint(true);
  iBtnImgOptions->OnClick = [this](TObject*) { iBtnImgOptionsMouseUp(); };
  iBtnImgRefresh = Place<TnButton>(&FOwner, ImageryControl, "iBtnImgRefresh", 14, 136, 120, 24);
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
    TgLabel* label = Place<TgLabel>(&FOwner, ImageryControl, l.name, 14, y, 120, 20);
    label->SetCaption(l.caption);
    label->SetGradient(true);
    label->SetColor(l.colour);
    label->SetColor2(clWhite);
    label->SetRadius(8);
    FLegends.push_back(label);
    y += 26;
  }
  ImageryAd = Place<TImage>(&FOwner, ImageryControl, "ImageryAd", 10, 290, 128, 72);
  ImageryAd->SetCenter(true);
  ImageryAd->SetProportional(true);
  ImageryAd->SetStretch(true);
  ImageryAd->SetTransparent(true);
  LoadProgramPicture(ImageryAd, "IMAGERYAD.PNG");
}

void TImageryPage::ApplyColors(TColor FormColor, TColor PageColor) {
  if (!ImageFade) return;
  ImageFade->SetClientColor(FormColor);
  ImageFade->SetClientColor2(PageColor);
}

void TImageryPage::SetupImagery() {
  FreeImagery();
  for (TgLabel* l : FLegends) l->SetVisible(true);
  service::TCustomWxService* provider = FHost->ImageryProvider();
  if (!provider) return;
  std::shared_ptr<service::TCustomRxImage> imagery;
  if (auto* nws = dynamic_cast<nws::TNWxService*>(provider)) {
    imagery = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, nws);
  } else if (auto* acu = dynamic_cast<acu::TAcuService*>(provider)) {
    auto a = service::TCustomRxImage::Make<acu::TAcuRxImages>(nullptr, acu);
    a->HasMainWindow = [] { return true; };
    imagery = std::move(a);
    for (TgLabel* l : FLegends) l->SetVisible(false);
  }
  if (!imagery) return;
  if (Animate) Animate->SetEnabled(true);
  // The program's hooks (background picture, progress dialog and events); the page's own follow.
  FHost->HookImagery(*imagery);
  imagery->DataFolder = service::DataFolder();
  imagery->SetDisplayPicture(&FImageryDisplay);
  imagery->ShowProgress = true;
  imagery->ProcessMessages = [] { Application().ProcessMessages(); };
  imagery->IsMainWindowShown = [this] { return FHost->WindowShown(); };
  // A picture refused for its cost leaves the one shown; the reason goes to the debug trace.
  imagery->OnRefused = [](service::TCustomRxImage*, const std::string& Reason) {
    OutputDebugStringW(win::Wide("Imagery: " + Reason + "\n").c_str());
  };
  // The provider's own step (the next frame; for AccuWeather also its GIF form) comes first, then
  // the page shows the picture it painted.
  imagery->OnAnimate = [this, step = imagery->OnAnimate](service::TCustomRxImage* Sender) {
    ImageryAnimateStep(Sender, step);
  };
  FImagery = std::move(imagery);
}

void TImageryPage::RunLoad(TWaiting Kind, const std::function<void()>& Load) {
  if (FLoading) {
    switch (Kind) {
      case TWaiting::Layers: FLayersWaiting = true; break;
      case TWaiting::Animate: FAnimateWaiting = true; break;
      case TWaiting::Refresh:
        if (FWaiting == TWaiting::None) FWaiting = Kind;
        break;
      case TWaiting::None: break;  // a step of the radar: the next one runs
      default: FWaiting = Kind; break;
    }
    return;
  }
  base::TFlagScope loading(FLoading);
  // A close or a provider switch handled while the load downloads retires the provider the
  // imagery reads; it is freed once the load is done with it.
  FHost->BeginServiceCall();
  base::TScopeExit callEnd([this] { FHost->EndServiceCall(); });
  Load();
  while (FWaiting != TWaiting::None || FLayersWaiting || FAnimateWaiting) {
    const TWaiting next = std::exchange(FWaiting, TWaiting::None);
    const bool layers = std::exchange(FLayersWaiting, false);
    const bool animate = std::exchange(FAnimateWaiting, false);
    if (FHost->ImageryClosing()) return;
    switch (next) {
      case TWaiting::Refresh: LoadRefresh(); break;
      case TWaiting::Select: SelectImageSet(FWaitingKey); break;
      case TWaiting::Images: LoadListChoice(); break;
      case TWaiting::Filters: LoadFilterChoice(); break;
      default: break;
    }
    // The layers and the animation belong to the imagery, not to a set: they apply to the set the
    // choice above loaded.
    if (layers && !FHost->ImageryClosing()) LoadLayers();
    if (animate && !FHost->ImageryClosing()) LoadAnimateSwitch();
  }
}

void TImageryPage::SelectImagery(int Key) {
  if (FLoading) FWaitingKey = Key;
  RunLoad(TWaiting::Select, [this, Key] { SelectImageSet(Key); });
}

void TImageryPage::SelectImageSet(int Key) {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  base::TMemIniFile* settings = FHost->ImagerySettings();
  if (!imagery || !settings) return;
  imagery->CheckConnection();
  if (!imagery->Online()) return;
  if (DataModule) {
    WithTables([&] {
      base::TClientDataSet& images = DataModule->ImageSet;
      const std::string saved = images.Filter();
      images.SetFilter("");
      if (!images.Locate("Key", base::TFieldValue{Key})) {
        if (!saved.empty())
          images.SetFilter(saved);
        else
          images.First();
        return;
      }
      const std::string name = images.FieldByName("Name").AsString();
      const std::string id = images.FieldByName("ID").AsString();
      // The area filter of the image's region comes first, so the imagery reads the filter that
      // goes with its image (a radar site is composed only under its own filter).
      base::TClientDataSet& filters = DataModule->FilterSet;
      const bool filterFound = filters.Locate("Region", base::TFieldValue{images.FieldByName("Region").AsString()},
                                              {.caseInsensitive = true});
      if (filterFound) {
        images.SetFilter(filters.FieldByName("Filter").AsString());
        images.Locate("Key", base::TFieldValue{Key});
      }
      base::TClientDataSet& options = DataModule->OptionSet;
      if (options.Active() && !options.IsEmpty() && DataModule->OptionSetImage().AsInteger() != Key) {
        if (options.State() == base::TDataSetState::Browse) options.Edit();
        if (filterFound) options.FieldByName("Filter").SetAsInteger(filters.FieldByName("Key").AsInteger());
        DataModule->OptionSetImage().SetAsInteger(Key);
        options.FieldByName("ID").SetAsString(id);
        options.Post();
      }
      imagery->SetImageID(name);
    });
  }
  if (service::TCustomWxService* provider = FHost->ImageryProvider())
    settings->WriteInteger(provider->GetSectionName(), "Radar", Key);
}

void TImageryPage::PositionImageSet() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (!imagery || !DataModule) return;
  WithTables(
      [&] { DataModule->ImageSet.Locate("Name", base::TFieldValue{imagery->ImageID()}, {.caseInsensitive = true}); });
}

void TImageryPage::RefreshImagery() {
  RunLoad(TWaiting::Refresh, [this] { LoadRefresh(); });
}

void TImageryPage::LoadRefresh() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (FHost->ImageryClosing() || !imagery || imagery->ImageID().empty()) {
    FHost->SetImageryReachable(false);
    return;
  }
  imagery->CheckConnection();
  if (!imagery->Online()) {
    // An unreachable image host disables the tab instead of showing an error.
    FHost->SetImageryReachable(false);
    return;
  }
  imagery->SetForceReload(true);
  FHost->SetImageryReachable(true);
  imagery->Refresh();
  if (FHost->ImageryClosing()) return;
  // A refresh of a set none of whose pictures came says so, as a pick of it does, and leaves no
  // picture of the set shown before under its name. The status line speaks of the imagery only
  // while its page is shown (an options change in the setup dialog refreshes the imagery behind
  // the other pages too).
  const std::string listed = dblImages ? dblImages->Text() : std::string();
  ShowChosenImageSet(imagery, listed.empty() ? imagery->ImageID() : listed);
}

void TImageryPage::ShowHeldStatus() {
  if (!FStatusHeld) return;
  FHost->ShowImageryStatus(FFailedSet.empty() ? base::FormatDateTime("mmmmm dd, h:nn AM/PM ", FFetchedAt)
                                              : base::ReplaceAll(TextOr(FHost->ImageryTexts(), "ImageryNotFetched",
                                                                        "the pictures of %s could not be fetched."),
                                                                 "%s", FFailedSet));
}

void TImageryPage::ShowImageryPicture() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (!imagery || !FWxImage) return;
  base::PixelBuffer* pixels = imagery->GetCurrentPicture();
  if (!pixels || pixels->Width() <= 0) return;
  // Written into the bitmap the picture holds (its section is kept while the size stays), not into
  // a new bitmap copied again by the picture: an animation step makes no new picture.
  FWxImage->Picture()->Bitmap()->FromPixels(*pixels);
  if (FHost->WindowShown()) FWxImage->UpdateZoomRect({0, 0, pixels->Width(), pixels->Height()});
}

void TImageryPage::ImageryAnimateStep(service::TCustomRxImage* Sender,
                                      const std::function<void(service::TCustomRxImage*)>& Step) {
  // The step downloads and pumps messages: a provider switch can drop the page's reference in the
  // middle, so the step holds its own. A late tick of a component already replaced does nothing.
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (!imagery || imagery.get() != Sender) return;
  // The step pumps messages (and an AccuWeather radar fetches its picture again): it is a load as
  // a pick is, and a pick that arrives meanwhile runs after it, not between the step and the
  // picture it shows. A tick while a set loads would paint from the frame list the load is
  // filling: RunLoad drops it, and the next one shows the loaded set.
  RunLoad(TWaiting::None, [&] {
    if (Step) Step(Sender);
    if (FHost->ImageryClosing() || FImagery != imagery) return;
    ShowImageryPicture();
  });
}

void TImageryPage::AnimateCheck() {
  // Switching the radar on loads the set's frames again.
  RunLoad(TWaiting::Animate, [this] { LoadAnimateSwitch(); });
}

void TImageryPage::LoadAnimateSwitch() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (imagery && imagery->GetOptions().Count() > 0 && Animate) imagery->SetOptionChecked("Animate", Animate->Checked());
}

void TImageryPage::LoadLayers() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (!imagery || !FImgOptionForm || FImgOptionForm->Images() != imagery.get()) return;
  FImgOptionForm->ApplyChanges();
  if (FHost->ImageryClosing() || FImagery != imagery) return;
  // The picture as its layers now stand (the radar, when it runs, shows it at its next step).
  ShowImageryPicture();
  if (FWxImage) FWxImage->Invalidate();
}

void TImageryPage::StopImageryAnimation() {
  if (Animate) Animate->SetChecked(false);
  if (std::shared_ptr<service::TCustomRxImage> imagery = FImagery) {
    try {
      imagery->SetAnimating(false);
    } catch (const std::exception&) {
      // A failing stop leaves the imagery as it is.
    }
  }
}

void TImageryPage::ReleaseImageryPictures() {
  // The imagery's pictures are megabytes: while its page is hidden they are not kept (showing the
  // page refreshes the imagery, which makes them again from the files on disk).
  if (std::shared_ptr<service::TCustomRxImage> imagery = FImagery) imagery->ReleasePictures();
}

void TImageryPage::FreeImagery() {
  if (FImgOptionForm) FImgOptionForm->SetImages(nullptr);
  // Calls still running keep their own reference; the component goes with the last one.
  FImagery.reset();
  // What was said of the freed imagery is not said again of the next one.
  FStatusHeld = false;
}

void TImageryPage::ZoomBarChange() {
  if (!ZoomBar || !FWxImage) return;
  if (FWxImage->Zoom() != ZoomBar->Position()) FWxImage->SetZoom(ZoomBar->Position());
  ZoomBar->SetSelEnd(ZoomBar->Position());
}

void TImageryPage::FWxImageZoomChange() {
  if (!ZoomBar || !FWxImage) return;
  ZoomBar->SetPosition(FWxImage->Zoom());
  ZoomBar->SetSelEnd(FWxImage->Zoom());
}

void TImageryPage::iBtnImgOptionsMouseUp() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (imagery && imagery->GetOptions().Count() > 1 && dbFilters && dbFilters->Text() == "Local") {
    // The program's form made at start-up, or one of our own when there is none (tests).
    if (!FImgOptionForm) FImgOptionForm = app::ImageOptionsForm();
    if (!FImgOptionForm) FImgOptionForm = base::MakeOwned<TImgOptionForm>(&FOwner);
    FImgOptionForm->ApplyTexts(FHost->ImageryTexts());
    FImgOptionForm->SetImages(imagery.get());
    // A tick or the opacity reloads the imagery's picture: one load at a time.
    FImgOptionForm->OnChange = [this] { RunLoad(TWaiting::Layers, [this] { LoadLayers(); }); };
    FImgOptionForm->Show();
    return;
  }
  const base::TStringList& texts = FHost->ImageryTexts();
  base::ShowMsg(&FOwner,
                app::TextOr(texts, "ImageryNoOptions", "Sorry, there are no extended options for the current Imagery."),
                app::TextOr(texts, "ImageryOptionsCaption", "Imagery Options"), "", base::MsgButtonHidden,
                base::MsgIconInformation);
}

void TImageryPage::ApplyTexts(const base::TStringList& Texts) {
  // The program's form, open or not, and one of our own.
  if (TImgOptionForm* form = app::ImageOptionsForm()) form->ApplyTexts(Texts);
  if (FImgOptionForm && FImgOptionForm != app::ImageOptionsForm()) FImgOptionForm->ApplyTexts(Texts);
}

void TImageryPage::FWxImageMouseWheelDown(bool& Handled) {
  // The picture ignores a zoom outside its levels, so the wheel stops at either end.
  if (FWxImage) FWxImage->SetZoom(FWxImage->Zoom() - 1);
  Handled = true;
}

void TImageryPage::FWxImageMouseWheelUp(bool& Handled) {
  if (FWxImage) FWxImage->SetZoom(FWxImage->Zoom() + 1);
  Handled = true;
}

void TImageryPage::dblImagesDropDown() {
  if (dblImages) FImagesText = dblImages->Text();
}

void TImageryPage::dblImagesCloseUp() {
  RunLoad(TWaiting::Images, [this] { LoadListChoice(); });
}

void TImageryPage::LoadListChoice() {
  if (!dblImages || dblImages->Text() == FImagesText || !DataModule) return;
  FImagesText = dblImages->Text();
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (imagery) {
    imagery->CheckConnection();
    if (imagery->Online()) {
      WithTables([&] {
        // The list made its row the current one; the close-up may come before the choice does.
        base::TClientDataSet& images = DataModule->ImageSet;
        const std::string key = dblImages->KeyValue();
        if (!key.empty()) images.Locate("Key", base::TFieldValue{key});
        if (!images.IsEmpty()) imagery->SetImageID(images.FieldByName("Name").AsString());
      });
    }
  }
  if (FHost->ImageryClosing()) return;
  ShowChosenImageSet(imagery, FImagesText);
}

void TImageryPage::ShowChosenImageSet(const std::shared_ptr<service::TCustomRxImage>& Imagery,
                                      const std::string& SetText) {
  const bool nothingCame = Imagery && Imagery->Frames().Count() == 0;
  // A set none of whose pictures came is said on the page's status line, not left as a blank
  // picture without a word; a set that came shows its time again.
  if (Imagery) {
    FStatusHeld = true;
    FFailedSet = nothingCame ? SetText : std::string();
    FFetchedAt = base::Now();
    ShowHeldStatus();
  }
  // The previous set's picture does not stay under the name of a set that sent none, nor does its
  // radar run on there: with no picture there is nothing to run.
  if (nothingCame) StopImageryAnimation();
  if (nothingCame && FWxImage)
    FWxImage->Picture()->SetGraphic(static_cast<const TGraphic*>(nullptr));
  else
    ShowImageryPicture();
  if (FWxImage) FWxImage->Invalidate();
}

void TImageryPage::dbFiltersCloseUp() {
  RunLoad(TWaiting::Filters, [this] { LoadFilterChoice(); });
}

void TImageryPage::LoadFilterChoice() {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  if (!DataModule || !imagery) return;
  StopImageryAnimation();
  WithTables([&] {
    base::TClientDataSet& filters = DataModule->FilterSet;
    const std::string chosen = dbFilters ? dbFilters->KeyValue() : std::string();
    if (!chosen.empty()) filters.Locate("Key", base::TFieldValue{chosen});
    if (filters.IsEmpty()) return;
    base::TClientDataSet& images = DataModule->ImageSet;
    images.SetFilter(filters.FieldByName("Filter").AsString());
    images.First();
    if (images.IsEmpty()) return;
    // The image shown stays when the filter lists it; otherwise the configured one, when listed.
    const std::string current = imagery->ImageID();
    if (images.FieldByName("Name").AsString() != current &&
        !images.Locate("Name", base::TFieldValue{current}, {.caseInsensitive = true, .partialKey = true})) {
      service::TCustomWxService* provider = FHost->ImageryProvider();
      base::TMemIniFile* settings = FHost->ImagerySettings();
      const int radar = provider && settings ? settings->ReadInteger(provider->GetSectionName(), "Radar", 0) : 0;
      images.Locate("Key", base::TFieldValue{radar});
    }
    const std::string name = images.FieldByName("Name").AsString();
    const int32_t key = images.FieldByName("Key").AsInteger();
    imagery->SetForceReload(true);
    imagery->SetImageID(name);
    base::TClientDataSet& options = DataModule->OptionSet;
    if (options.Active() && !options.IsEmpty()) {
      if (options.State() == base::TDataSetState::Browse) options.Edit();
      // The row holds the filter chosen, whatever came first: Wine's list tells its close-up before
      // the change of selection that stores the key, and the edit above shows the row's filter.
      options.FieldByName("Filter").SetAsInteger(filters.FieldByName("Key").AsInteger());
      DataModule->OptionSetImage().SetAsInteger(key);
    }
  });
  if (FHost->ImageryClosing()) return;
  // The image list now names the filter's set: said as a choice in that list is, whether or not
  // its pictures came.
  if (dblImages) FImagesText = dblImages->Text();
  ShowChosenImageSet(imagery, FImagesText);
  // The zoom is applied anew to the new picture.
  if (ZoomBar) {
    const int position = ZoomBar->Position();
    ZoomBar->SetPosition(position - 1);
    ZoomBar->SetPosition(position);
  }
}

bool TImageryPage::Animating() const { return Animate && Animate->Checked(); }

void TImageryPage::ResumeAnimation() {
  if (!Animate || !Animate->Enabled()) return;
  Animate->SetChecked(true);
  AnimateCheck();
}

std::string TImageryPage::WebPageURL() const {
  std::shared_ptr<service::TCustomRxImage> imagery = FImagery;
  return imagery ? imagery->GetWebPageURL() : std::string();
}

}  // namespace app
