// The main window's components: the header, the three pages, the tab strip, the status bar and
// the utility bar, with the button pictures the program draws itself, and its colours.
#include <string>

#include "app/common/caption_label_win.h"
#include "app/common/glyphs_win.h"
#include "app/common/place_control.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "base/graphics/color_blend.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/font.h"
#include "win/image_list.h"
#include "win/timer.h"

namespace {

// Makes a square picture button. Each glyph owns four images in a row, so Glyph 2 (Refresh) uses
// image 8 when disabled, 9 when up, 10 when active and 11 when down.
TImageButton* Button(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Size,
                     TCustomImageList* Images, int Glyph, const std::string& Hint) {
  auto* b = Place<TImageButton>(Owner, Parent, Name, X, Y, Size, Size);
  // The indexes before the list: the button then takes one picture (its up image), not one for
  // every index set.
  b->ImageIndexes()->SetDisabled(Glyph * 4);
  b->ImageIndexes()->SetUp(Glyph * 4 + 1);
  b->ImageIndexes()->SetActive(Glyph * 4 + 2);
  b->ImageIndexes()->SetDown(Glyph * 4 + 3);
  b->SetImages(Images);
  b->SetCursor(crHandPoint);
  b->SetHint(Hint);
  b->SetShowHint(true);
  return b;
}

// Gives a plain drawn panel at the given box. Its colours come later from ApplyColors.
TnControl* Panel(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H) {
  auto* p = Place<TnControl>(Owner, Parent, Name, X, Y, W, H);
  return p;
}

}  // namespace

// The window is stacked from fixed pixel boxes that add up to its client size of 620 by 522:
// header 57, a page 408, tab strip 32 and status bar 25 down the left 588 pixels, with the
// 32-pixel utility bar beside the pages and the tabs. Moving or resizing one box means shifting
// the boxes below or beside it.
void TWxForm::CreateComponents() {
  SetCaption("Weather");
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
  SetPosition(TPosition::poScreenCenter);
  // With key preview on, the window's own key handlers see a key before the focused control does.
  SetKeyPreview(true);
  SetColor(clNavy);
  SetClientSize(620, 522);

  ButtonImages = base::MakeOwned<TCustomImageList>(this);
  ButtonImages->SetName("ButtonImages");
  ButtonImages->SetSize(24, 24);
  // The position in this list is the Glyph number handed to Button below: Setup 0, Help 1, Refresh
  // 2, and so on up to About 8. Reordering it swaps the buttons' pictures.
  const app::TRoundGlyph glyphs[] = {{"S", 0xA05020}, {"?", 0x2080C0}, {"R", 0x30A030},
                                     {"H", 0x806040}, {">", 0xA07020}, {"W", 0x8040A0},
                                     {"V", 0x2060A0}, {"P", 0x606060}, {"i", 0xC08020}};
  app::AddRoundGlyphs(ButtonImages, glyphs);

  nHeader = Panel(this, this, "nHeader", 0, 0, 620, 57);
  nHeader->SetClientColor(0xC07830);
  glTitle = NewCaption(this, nHeader, "glTitle", 10, 4, 150, 26, "Weather", 18, clWhite, true);
  glTitle->SetCaptionGlow(true);
  glService = NewCaption(this, nHeader, "glService", 10, 34, 200, 16, "From %s", 11, clWhite);
  glLocation = NewCaption(this, nHeader, "glLocation", 176, 7, 290, 20, " For %s", 13, clWhite, true);
  glLatitude = NewCaption(this, nHeader, "glLatitude", 214, 34, 120, 16, "Latitude: %s", 11, clWhite);
  glLongitude = NewCaption(this, nHeader, "glLongitude", 336, 34, 130, 16, "Longitude: %s", 11, clWhite);
  // The logo is placed before the location's width limit is set, because that limit is measured
  // from the logo's left edge.
  Logo1 = Place<TImage>(this, nHeader, "Logo1", 470, 4, 64, 48);
  Logo1->SetProportional(true);
  Logo1->SetStretch(true);
  Logo1->SetCenter(true);
  Logo1->SetTransparent(true);
  Logo1->SetCursor(crHandPoint);
  Logo1->SetShowHint(true);
  // The title and the location size themselves to their captions. The location is the provider's
  // name of the place (a long airport name): it stops at the provider logo, cut with "..." and
  // whole in its hint.
  glTitle->SetAutoSize(true);
  glLocation->SetAutoSize(true);
  // The limit is 470 minus 176, so the location is at most 294 pixels wide and ends where the logo
  // starts.
  glLocation->Constraints().MaxWidth = Logo1->Left() - glLocation->Left();
  glLocation->SetEndEllipsis(true);
  // Its hint is where a cut name is read whole.
  glLocation->SetShowHint(true);
  Logo1->SendToBack();
  iBtnSetup = Button(this, nHeader, "iBtnSetup", 546, 16, 24, ButtonImages, 0, "Setup");
  iBtnHelp = Button(this, nHeader, "iBtnHelp", 580, 16, 24, ButtonImages, 1, "Help");

  // The three pages share one rectangle, and only one is visible at a time, starting with Current.
  Current = Panel(this, this, "Current", 0, 57, 588, 408);
  Imagery = Panel(this, this, "Imagery", 0, 57, 588, 408);
  Advisory = Panel(this, this, "Advisory", 0, 57, 588, 408);
  Imagery->SetVisible(false);
  Advisory->SetVisible(false);
  // This builds the current-conditions page (FCurrent) into the Current panel, so it must come
  // after that panel exists. The inset timer and ApplyColors below use FCurrent.
  CreateCurrentPage();

  // The bar is 440 high, the page's 408 plus the tab strip's 32, and starts at x 588, right of
  // both.
  nUtility = Panel(this, this, "nUtility", 588, 57, 32, 440);
  int y = 8;
  // Each call returns the next slot and moves down 32: Refresh at 8, History 40, and so on to
  // About at 200. The language label then gets 232 plus 8, which is 240.
  auto next = [&y] {
    int at = y;
    y += 32;
    return at;
  };
  iBtnRefresh = Button(this, nUtility, "iBtnRefresh", 4, next(), 24, ButtonImages, 2, "Refresh");
  iBtnHistory = Button(this, nUtility, "iBtnHistory", 4, next(), 24, ButtonImages, 3, "History");
  iBtnNext = Button(this, nUtility, "iBtnNext", 4, next(), 24, ButtonImages, 4, "Next location");
  iBtnService = Button(this, nUtility, "iBtnService", 4, next(), 24, ButtonImages, 5, "Next service");
  iBtnWxView = Button(this, nUtility, "iBtnWxView", 4, next(), 24, ButtonImages, 6, "Weather view");
  iBtnPrint = Button(this, nUtility, "iBtnPrint", 4, next(), 24, ButtonImages, 7, "Print");
  iBtnAbout = Button(this, nUtility, "iBtnAbout", 4, next(), 24, ButtonImages, 8, "About");
  iBtnAbout->OnClick = [this](TObject* Sender) { AboutClick(Sender); };
  iBtnPrint->OnClick = [this](TObject* Sender) { PrintClick(Sender); };
  iLanguage = Place<TImageLabel>(this, nUtility, "iLanguage", 0, next() + 8, 32, 40);
  // This caption holds only until ShowLanguageFlag writes the chosen language code.
  iLanguage->SetCaption(" ENU");
  iLanguage->SetLayout(TTextLayout::tlBottom);
  iLanguage->SetAlignment(TAlignment::taCenter);
  iLanguage->SetProportional(true);
  iLanguage->SetShowHint(true);
  // A negative height sets the character height itself, here 10 pixels.
  iLanguage->Font()->SetHeight(-10);
  WorkImage = Place<TImage>(this, nUtility, "WorkImage", 4, 372, 24, 24);

  // The strip sits at 465, the pages' 57 plus 408. The status bar follows at 497, and 497 plus 25
  // gives 522.
  Tabs = Panel(this, this, "Tabs", 0, 465, 588, 32);
  CreateTabs();

  nStatus = Panel(this, this, "nStatus", 0, 497, 620, 25);
  glCurrentTime = NewCaption(this, nStatus, "glCurrentTime", 8, 4, 250, 16, "", 11, clNavy);
  glForecastTime = NewCaption(this, nStatus, "glForecastTime", 262, 4, 250, 16, "", 11, clNavy);
  iConnected = NewCaption(this, nStatus, "iConnected", 540, 4, 72, 16, "Internet", 11, clNavy, true);

  // The timers are made stopped. Their intervals are in milliseconds: 15 minutes, an hour, 2
  // minutes and 5 minutes. ScheduleForecastTimer later replaces the forecast interval.
  CurrentTimer = base::MakeOwned<TTimer>(this);
  ForecastTimer = base::MakeOwned<TTimer>(this);
  AlertTimer = base::MakeOwned<TTimer>(this);
  InsetTimer = base::MakeOwned<TTimer>(this);
  for (TTimer* t : {CurrentTimer, ForecastTimer, AlertTimer, InsetTimer}) t->SetEnabled(false);
  CurrentTimer->SetInterval(15 * 60000);
  ForecastTimer->SetInterval(60 * 60000);
  AlertTimer->SetInterval(2 * 60000);
  InsetTimer->SetInterval(5 * 60000);
  CurrentTimer->SetOnTimer([this](TObject* Sender) { CurrentTimerTick(Sender); });
  ForecastTimer->SetOnTimer([this](TObject* Sender) { ForecastTimerTick(Sender); });
  AlertTimer->SetOnTimer([this](TObject* Sender) { AlertTimerTick(Sender); });
  InsetTimer->SetOnTimer([this](TObject*) { FCurrent->RefreshInset(); });
}

// Colours every panel with a two-colour fill from the window colour, FColor1 and FColor2. The
// status texts and the tab captions share one colour mixed from the window colour and black.
void TWxForm::ApplyColors() {
  // Before CreateComponents has run there is nothing to colour.
  if (!nHeader) return;
  const TColor form = Color();
  nHeader->SetClientColor2(form);
  for (TnControl* page : {Current, Imagery, Advisory}) {
    page->SetClientColor(FColor1);
    page->SetClientColor2(FColor2);
  }
  nUtility->SetClientColor(BlendColors(clWhite, FColor1, 11, 0, 20));
  nUtility->SetClientColor2(FColor1);
  Tabs->SetClientColor(FColor2);
  Tabs->SetClientColor2(FColor1);
  nStatus->SetClientColor(FColor2);
  nStatus->SetClientColor2(FColor1);
  const TColor text = BlendColors(form, clBlack, 16, 0, 20);
  for (TgLabel* l : {glCurrentTime, glForecastTime, iConnected}) l->Font()->SetColor(text);
  if (FCurrent) FCurrent->ApplyColors(form, FColor1, FColor2);
  // The imagery page may not exist yet, so it is checked like the current page.
  if (FImageryPage) FImageryPage->ApplyColors(form, FColor1);
  for (TImageButton* tab : {CurrentTab, ImageryTab, AdvisoryTab}) tab->Font()->SetColor(text);
}
