// The current-conditions page: the conditions panel with the thermometer, the day panel, the
// humidity dial, the compass, the moon and the values, and the forecast panel with the tile box
// and the worded-forecast inset; their colours and their clicks.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/current/current_page_win.h"

#include "app/common/built_in_png_win.h"
#include "app/common/place_control.h"
#include "app/current/current_page.h"
#include "app/current/day_control_win.h"
#include "app/wx_form/wx_settings.h"
#include "base/graphics/color_blend.h"
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/n_scroll_box.h"
#include "service/wx_service.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/brush.h"
#include "win/graphics/font.h"
#include "win/graphics/pen.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/resource_module.h"
#include "win/scroll_bar.h"
#include "win/timer.h"
#include "win/wide.h"

namespace {

// Makes a fixed-size, transparent Tahoma caption on Parent with Owner as its owner. The font
// height is passed negated, which in Windows font terms asks for that character height in pixels
// rather than a cell height. Bold only adds the bold style; otherwise the label keeps the style it
// was created with.
TgLabel* PageText(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
                  const std::string& Caption, int FontHeight, bool Bold = false) {
  auto* l = Place<TgLabel>(Owner, Parent, Name, X, Y, W, H);
  l->SetAutoSize(false);
  l->SetGradient(false);
  l->SetTransparent(true);
  l->SetCaption(Caption);
  l->Font()->SetName("Tahoma");
  l->Font()->SetHeight(-FontHeight);
  if (Bold) l->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  return l;
}

// Makes a transparent picture box whose image is stretched proportionally and centred, so a
// picture of any size fits the W by H box without distortion.
TImage* Picture(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H) {
  auto* i = Place<TImage>(Owner, Parent, Name, X, Y, W, H);
  i->SetStretch(true);
  i->SetProportional(true);
  i->SetCenter(true);
  i->SetTransparent(true);
  return i;
}

// A built-in PNG of the program.
void LoadResourcePng(TPicture* Target, const std::string& Name) {
  // A program built without the picture shows none.
  if (std::unique_ptr<TPngImage> png = app::BuiltInPng(Name)) Target->SetGraphic(std::move(png));
}

}  // namespace

namespace app {

// The host is held by reference; the click and wheel handlers set in Create call into it for as
// long as they stay attached.
TCurrentPage::TCurrentPage(TCurrentPageHost& Host) : FHost(Host) {}

// Each control pointer is checked because the page may be destroyed before Create made its
// controls. The list is the controls whose OnClick Create set, so none of them is left calling
// into a destroyed page.
TCurrentPage::~TCurrentPage() {
  // The balloon of a tile shown later must not reach the window's texts and pictures.
  TForecastBalloonLook& look = ForecastBalloonLook();
  look.Texts = nullptr;
  look.Icons = nullptr;
  look.LoadImage = nullptr;
  for (TControl* c :
       std::initializer_list<TControl*>{glDay, CurrentPic, glTemperature, glWeather, glHeatIndex, glVisibility,
                                        HumidityGauge, Compass, Temperature, glForecast, Scale, glWindSpeed, btnInset})
    if (c) c->OnClick = nullptr;
  if (InsetScrollBar) InsetScrollBar->OnChange = nullptr;
  if (nForecasts) nForecasts->OnMouseWheel = nullptr;
}

void TCurrentPage::LoadMoonImages() {
  // Only a PNG list that is still empty is filled. Once any phase picture is added, later calls
  // return at once; if none could be read, the next call tries again.
  auto* moons = dynamic_cast<TPngImageList*>(MoonImages);
  if (!moons || moons->Count() > 0) return;
  // Reads MOON0.PNG to MOON7.PNG in order, one per phase. A picture the program lacks is skipped
  // rather than added empty.
  for (int i = 0; i < 8; ++i) {
    TPicture p;
    LoadResourcePng(&p, "MOON" + std::to_string(i) + ".PNG");
    if (auto* png = dynamic_cast<TPngImage*>(p.Graphic())) moons->AddPng(png);
  }
}

void TCurrentPage::Create(TComponent* Owner, TWinControl* Page) {
  // The moon pictures are read when the first phase is shown (LoadMoonImages).
  auto* moons = base::MakeOwned<TPngImageList>(Owner);
  // The list is only made and sized to 64 by 64 here; its pictures are added later by
  // LoadMoonImages.
  moons->SetName("MoonImages");
  moons->SetSize(64, 64);
  MoonImages = moons;

  // The conditions panel.
  nConditions = Place<TnControl>(Owner, Page, "nConditions", 0, 0, 587, 228);
  Temperature = Place<TTemperature>(Owner, nConditions, "Temperature", 0, 4, 100, 220);
  Temperature->SetStyle({TGaugeStyle::gsVertical, TGaugeStyle::gsArrow, TGaugeStyle::gsDefaultPicture});
  // The scale runs from -40 to 120 with marks every 20, which gives nine marks. RestThermometer
  // runs after Min is set, so the mercury rests at -40.
  Temperature->SetMin(-40);
  Temperature->SetMax(120);
  Temperature->SetStep(20);
  Temperature->SetColor(RGBColor(255, 70, 50));
  Temperature->SetColor2(RGBColor(190, 20, 20));
  Temperature->SetColorA(clYellow);
  Temperature->SetColorB(clAqua);
  Temperature->Font()->SetSize(7);
  RestThermometer();
  glForecast = PageText(Owner, nConditions, "glForecast", 128, 200, 100, 18, "Forecast", 12, true);
  glForecast->SetAlignment(TAlignment::taCenter);
  glForecast->SetCursor(crHandPoint);
  glForecast->SetCaptionGlow(true);
  glForecast->SetShadowColor(clTeal);
  Scale = PageText(Owner, nConditions, "Scale", 100, 10, 20, 200, "Fahrenheit", 13);
  // Turned 90 degrees, the unit caption runs along the thermometer in its 20 by 200 box.
  Scale->SetAngle(90);
  Scale->SetCursor(crHandPoint);
  Scale->SetHint("Celsius / Fahrenheit");

  glDay = Place<TnControl>(Owner, nConditions, "glDay", 122, 6, 250, 190);
  CurrentPic = Picture(Owner, glDay, "CurrentPic", 6, 6, 88, 88);
  glTemperature = PageText(Owner, glDay, "glTemperature", 98, 2, 146, 56, "0", 44, true);
  glTemperature->SetCaptionGlow(true);
  glWeather = PageText(Owner, glDay, "glWeather", 98, 58, 148, 38, "", 13, true);
  glWeather->SetWordWrap(true);
  glHeatIndex = PageText(Owner, glDay, "glHeatIndex", 8, 96, 236, 18, "", 13, true);
  glVisibility = PageText(Owner, glDay, "glVisibility", 8, 114, 236, 18, "", 12);
  glWind = PageText(Owner, glDay, "glWind", 8, 118, 236, 18, "", 12);
  glWind->SetVisible(false);
  iSunRise = Picture(Owner, glDay, "iSunRise", 6, 134, 24, 24);
  LoadResourcePng(iSunRise->Picture(), "SUNRISE.PNG");
  glSunRise = PageText(Owner, glDay, "glSunRise", 34, 138, 84, 18, "", 12);
  iSunDown = Picture(Owner, glDay, "iSunDown", 6, 160, 24, 24);
  LoadResourcePng(iSunDown->Picture(), "SUNSET.PNG");
  glSunDown = PageText(Owner, glDay, "glSunDown", 34, 164, 84, 18, "", 12);
  glConstellation = PageText(Owner, glDay, "glConstellation", 118, 134, 76, 16, "Lunar Cycle", 11);
  iMoon = Picture(Owner, glDay, "iMoon", 196, 126, 44, 44);
  glMoonPhase = PageText(Owner, glDay, "glMoonPhase", 112, 168, 132, 18, "", 12);
  glMoonPhase->SetAlignment(TAlignment::taRightJustify);

  HumidityGauge = Place<TImageGauge>(Owner, nConditions, "HumidityGauge", 378, 4, 100, 100);
  HumidityGauge->SetBackResource("GAUGEBACK03.PNG");
  HumidityGauge->SetForeResource("GAUGELENSE01.PNG");
  HumidityGauge->SetStyle({TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultBack, TGaugeStyle::gsDefaultPicture});
  HumidityGauge->SetMin(0);
  HumidityGauge->SetMax(100);
  HumidityGauge->SetStep(25);
  HumidityGauge->SetPostfix("%");
  // With a 225 degree offset and a 270 degree slide, the dial spans three quarters of a circle. A
  // step of 25 over 0 to 100 puts marks at 0, 25, 50, 75 and 100, each 67.5 degrees apart.
  HumidityGauge->SetDegreeOffset(225);
  HumidityGauge->SetSlideLength(270);
  HumidityGauge->SetSlideX(14);
  HumidityGauge->SetSlideWidth(6);
  HumidityGauge->SetMargin(2);
  HumidityGauge->SetTikLength(8);
  HumidityGauge->SetItemOffset(18);
  HumidityGauge->SetAlphaSize(34);
  HumidityGauge->SetColor(RGBColor(80, 200, 255));
  HumidityGauge->SetColor2(RGBColor(20, 70, 160));
  HumidityGauge->SetTikColor(clSkyBlue);
  HumidityGauge->SetColorA(RGBColor(255, 140, 0));
  HumidityGauge->Font()->SetColor(clSkyBlue);
  HumidityGauge->Font()->SetSize(6);
  HumidityGauge->SetValue(0);

  Compass = Place<TCompass>(Owner, nConditions, "Compass", 482, 4, 100, 100);
  Compass->SetStyle({TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultBack, TGaugeStyle::gsDefaultPicture});
  Compass->Font()->SetSize(7);
  Compass->SetColor(RGBColor(120, 230, 120));
  Compass->SetColor2(RGBColor(20, 90, 60));
  Compass->SetTikColor(clSkyBlue);

  // Each caption is placed at x 378 on the current row, and value places its label at x 480 on the
  // same row before moving down 19 pixels. Every caption call must therefore come before its value
  // call. The rows run 110, 129, 148, 167, 186 and 205.
  int row = 110;
  auto caption = [&](const char* Name, const char* Text_) {
    return PageText(Owner, nConditions, Name, 378, row, 96, 18, Text_, 12, true);
  };
  // The values keep a gap after the captions' room, which the Spanish dew point fills.
  auto value = [&](const char* Name, int W = 104) {
    TgLabel* l = PageText(Owner, nConditions, Name, 480, row, W, 18, "", 12);
    row += 19;
    return l;
  };
  HumidityLabel = caption("HumidityLabel", " Humidity: ");
  glHumidity = value("glHumidity");
  DewPointLabel = caption("DewPointLabel", " Dew Point: ");
  glDewPoint = value("glDewPoint");
  BarometerLabel = caption("BarometerLabel", " Barometer: ");
  // Placed before the barometer value so that row - 2 is that value's row (146). The narrower
  // value (480 + 62 = 542) leaves room for the trend glyph at 560; ShowHumidity later moves it to
  // the caption's right edge.
  iPressure = Picture(Owner, nConditions, "iPressure", 560, row - 2, 20, 20);
  glBarometer = value("glBarometer", 62);
  glBarometer->SetCaption("00.00 in.");
  PrecipLabel = caption("PrecipLabel", " Precipitation: ");
  glPrecipAmount = value("glPrecipAmount");
  WindSpeedLabel = caption("WindSpeedLabel", app::kBuiltInSpeedLabel);
  glWindSpeed = value("glWindSpeed");
  glWindSpeed->SetCursor(crHandPoint);
  WindGustLabel = caption("WindGustLabel", app::kBuiltInGustLabel);
  glWindGust = value("glWindGust");

  // The forecast panel: the tile box and the inset with the worded forecast.
  nForecast = Place<TnControl>(Owner, Page, "nForecast", 0, 230, 587, 176);
  nForecasts = Place<TnScrollBox>(Owner, nForecast, "nForecasts", 0, 0, 380, 176);
  nForecasts->SetGradient(true);
  nInset = Place<TnControl>(Owner, nForecast, "nInset", 383, 0, 204, 176);
  InsetImage = Picture(Owner, nInset, "InsetImage", 0, 0, 204, 176);
  glDetail = PageText(Owner, nInset, "glDetail", 4, 0, 184, 176, "", 11);
  glDetail->SetWordWrap(true);
  // Sits against the inset's right edge (204 - 16 = 188) and stays hidden until InsetTextResize
  // finds the text taller than the inset.
  InsetScrollBar = Place<TScrollBar>(Owner, nInset, "InsetScrollBar", 204 - 16, 0, 16, 176);
  InsetScrollBar->SetKind(TScrollBarKind::sbVertical);
  InsetScrollBar->SetParams(0, 0, 120);
  InsetScrollBar->SetSmallChange(8);
  InsetScrollBar->SetLargeChange(12);
  InsetScrollBar->SetVisible(false);
  // Scrolling moves the detail text up by the bar's position.
  InsetScrollBar->OnChange = [this](TObject*) { glDetail->SetTop(-InsetScrollBar->Position()); };
  // Placed just left of the inset (383 - 26 = 357). InsetClick moves it 197 pixels either way and
  // swaps between this caption and the other arrow.
  btnInset = Place<TnLabel>(Owner, nForecast, "btnInset", 383 - 26, 2, 24, 16);
  btnInset->SetCaption("   \xC2\xBB   ");
  btnInset->SetAlignment(TAlignment::taCenter);
  btnInset->SetCursor(crHandPoint);
  btnInset->OnClick = [this](TObject* Sender) { InsetClick(Sender); };
  // Raised above the tile box and the inset so neither panel covers it.
  btnInset->BringToFront();
  iDayEdge = Picture(Owner, nForecast, "iDayEdge", 0, 0, 1, 1);
  iDayEdge->SetVisible(false);
  LoadResourcePng(iDayEdge->Picture(), "DAYEDGE.PNG");

  // Clicks: the day panel and its values refresh the current conditions, the forecast button the
  // forecast, the scale and the wind speed switch the units.
  auto refresh = [this](TObject*) { FHost.RefreshCurrent(); };
  // Each of these shares one handler, so a click anywhere on the day panel, its values or the
  // three gauges asks the host for fresh conditions.
  for (TControl* c : std::initializer_list<TControl*>{glDay, CurrentPic, glTemperature, glWeather, glHeatIndex,
                                                      glVisibility, HumidityGauge, Compass, Temperature})
    c->OnClick = refresh;
  glForecast->OnClick = [this](TObject*) { FHost.RefreshForecast(); };
  Scale->OnClick = [this](TObject* Sender) { ScaleClick(Sender); };
  glWindSpeed->OnClick = [this](TObject* Sender) { SpeedClick(Sender); };
  // The wheel scrolls the tiles through ScrollTiles. It is marked handled so the scroll box does
  // not also act on it.
  nForecasts->OnMouseWheel = [this](TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled) {
    ScrollTiles(WheelDelta);
    Handled = true;
  };
}

void TCurrentPage::ApplyColors(TColor Form, TColor FColor1, TColor FColor2) {
  // Does nothing before Create has made the panels.
  if (!nConditions) return;
  const TColor form = Form;
  // Text on the lighter panels is derived from the window colour blended toward black. The
  // captions on the gradient panels are set to white further down.
  const TColor text = BlendColors(form, clBlack, 16, 0, 20);
  nConditions->SetClientColor(FColor1);
  nConditions->SetClientColor2(form);
  glDay->SetClientColor(BlendColors(clWhite, FColor1, 11, 0, 20));
  glDay->SetClientColor2(FColor1);
  nForecast->SetClientColor(FColor1);
  nForecast->SetClientColor2(FColor2);
  nForecasts->SetColor(FColor1);
  nForecasts->SetColor2(FColor2);
  nInset->SetClientColor(FColor2);
  nInset->SetClientColor2(FColor1);
  HumidityGauge->SetBackColor(form);
  Compass->SetBackColor(form);
  // Blends again from the day panel's top colour toward FColor1, so the dials' figures follow the
  // panel gradient.
  const TColor gaugeFont = BlendColors(BlendColors(clWhite, FColor1, 11, 0, 20), FColor1, 12, 0, 20);
  HumidityGauge->Font()->SetColor(gaugeFont);
  Compass->Font()->SetColor(gaugeFont);
  for (TgLabel* l :
       {glTemperature, glWeather, glHeatIndex, glVisibility, glSunRise, glSunDown, glMoonPhase, glConstellation, Scale})
    l->Font()->SetColor(text);
  for (TgLabel* l : {glHumidity, glDewPoint, glBarometer, glPrecipAmount, glWindSpeed, glWindGust, HumidityLabel,
                     DewPointLabel, BarometerLabel, PrecipLabel, WindSpeedLabel, WindGustLabel, glForecast})
    l->Font()->SetColor(clWhite);
  glDetail->Font()->SetColor(BlendColors(form, clBlack, 16, 0, 20));
  glDetail->SetShadowColor(BlendColors(FColor1, clBtnHighlight, 10, 0, 20));
}

void TCurrentPage::InsetClick(TObject*) {
  // A width under 4 means the inset is collapsed to its 3-pixel strip, so this click opens it.
  if (nInset->Width() < 4) {
    // Anchored to the panel's right edge at full width. At a client width of 587 that is Left 383,
    // and the tile box gets 380.
    nInset->SetBounds(nForecast->ClientWidth() - 204, 0, 204, nInset->Height());
    // Leaves 3 pixels, plus the scroll bar and a 2-pixel gap while the bar is shown.
    glDetail->SetWidth(nInset->ClientWidth() - 3 - (InsetScrollBar->Visible() ? InsetScrollBar->Width() + 2 : 0));
    btnInset->SetLeft(btnInset->Left() - 197);
    btnInset->SetCaption("   \xC2\xBB   ");
  } else {
    // Collapsed to a 3-pixel strip at the right edge. At a client width of 587 the strip starts at
    // 584, and the tile box widens to 581.
    nInset->SetBounds(nForecast->ClientWidth() - 3, 0, 3, nInset->Height());
    btnInset->SetLeft(btnInset->Left() + 197);
    btnInset->SetCaption("   \xC2\xAB   ");
  }
  // The tile box ends 3 pixels before the inset; max keeps the width from going negative when the
  // panel is narrow.
  nForecasts->SetWidth(std::max(0, nInset->Left() - 3));
  btnInset->BringToFront();
  LayoutForecastTiles();
}

void TCurrentPage::InsetTextResize() {
  // The text's height at its width, measured with its own font.
  TBitmap probe(1, 1);
  TCanvas* c = probe.Canvas();
  c->Font()->Assign(glDetail->Font());
  const int width = 184;
  RECT r{0, 0, width, 0};
  const std::wstring text = win::Wide(glDetail->Caption());
  // DT_CALCRECT makes DrawTextW compute the wrapped height into r.bottom instead of drawing.
  // DT_NOPREFIX keeps an ampersand in the forecast text from being read as a mnemonic.
  DrawTextW(c->Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  // At least 160 pixels plus an 8-pixel margin. A measured 300 gives 308, and a measured 100 gives
  // 160.
  const int height = std::max(160, static_cast<int>(r.bottom) + 8);
  glDetail->SetHeight(height);
  if (height > nInset->ClientHeight()) {
    // The flag shows the bar and narrows the text only once, when the text first outgrows the
    // inset. With a 16-pixel bar the width goes from 184 to 166.
    if (!FInsetScrollShown) {
      FInsetScrollShown = true;
      InsetScrollBar->SetVisible(true);
      glDetail->SetWidth(width - (InsetScrollBar->Width() + 2));
    }
    // The bar's range is 72 percent of the text's height, rounded. A height of 400 gives a maximum
    // of 288.
    InsetScrollBar->SetMax(static_cast<int>(std::lround(height * 0.72)));
    glDetail->SetTop(-(InsetScrollBar->Position() / 2));
  } else {
    glDetail->SetTop(0);
    glDetail->SetWidth(width);
    // When the text fits again, the bar is reset to the top and hidden once, and the text is given
    // back its full width.
    if (FInsetScrollShown) {
      FInsetScrollShown = false;
      InsetScrollBar->SetPosition(0);
      InsetScrollBar->SetVisible(false);
    }
  }
}

void TCurrentPage::ScaleClick(TObject*) {
  // Without a provider there is no scale to switch.
  if (!FHost.Service()) return;
  const int refreshes = FHost.CurrentRefreshes();
  {
    // The braces end the provider call before any refresh is asked for, so the refresh below runs
    // outside it.
    TServiceCallScope call(FHost);
    // Toggles the scale: a provider on 0 switches to 1, and any other value switches to 0. The
    // caption follows the new value.
    const uint8_t metric = FHost.Service()->GetScale() != 0 ? 0 : 1;
    FHost.Service()->SetScale(metric);
    Scale->SetCaption(metric != 0 ? "Celsius" : "Fahrenheit");
  }
  // The provider's change event refreshes in the new units already; only without it (no handler,
  // or one that did not run) is the observation fetched here.
  if (FHost.CurrentRefreshes() == refreshes) FHost.RefreshCurrent();
}

// Without a provider there is no speed unit to switch.
void TCurrentPage::SpeedClick(TObject*) {
  if (!FHost.Service()) return;
  {
    TServiceCallScope call(FHost);
    service::TCustomWxService* s = FHost.Service();
    s->SetSpeed(s->GetSpeed() != 0 ? 0 : 1);
    // The scale caption is set again from the provider's scale, so it matches the provider after
    // the speed unit changes.
    Scale->SetCaption(s->GetScale() != 0 ? "Celsius" : "Fahrenheit");
  }
  // Unlike ScaleClick, this always fetches the conditions again so the wind shows in the new unit.
  FHost.RefreshCurrent();
}

}  // namespace app
