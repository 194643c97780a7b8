// The current-conditions page: the conditions panel with the thermometer, the day panel, the
// humidity dial, the compass, the moon and the values, and the forecast panel with the tile box
// and the worded-forecast inset; their colours and their clicks.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/common/built_in_png_win.h"
#include "app/current/current_page.h"
#include "app/common/place_control.h"
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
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
#include "win/scroll_bar.h"
#include "win/timer.h"
#include "win/wide.h"

namespace {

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

void TWxForm::LoadMoonImages() {
  auto* moons = dynamic_cast<TPngImageList*>(MoonImages);
  if (!moons || moons->Count() > 0) return;
  for (int i = 0; i < 8; ++i) {
    TPicture p;
    LoadResourcePng(&p, "MOON" + std::to_string(i) + ".PNG");
    if (auto* png = dynamic_cast<TPngImage*>(p.Graphic())) moons->AddPng(png);
  }
}

void TWxForm::CreateCurrentPage() {
  // The moon pictures are read when the first phase is shown (LoadMoonImages).
  auto* moons = base::MakeOwned<TPngImageList>(this);
  moons->SetName("MoonImages");
  moons->SetSize(64, 64);
  MoonImages = moons;

  // The conditions panel.
  nConditions = Place<TnControl>(this, Current, "nConditions", 0, 0, 587, 228);
  Temperature = Place<TTemperature>(this, nConditions, "Temperature", 0, 4, 100, 220);
  Temperature->SetStyle({TGaugeStyle::gsVertical, TGaugeStyle::gsArrow, TGaugeStyle::gsDefaultPicture});
  Temperature->SetMin(-40);
  Temperature->SetMax(120);
  Temperature->SetStep(20);
  Temperature->SetColor(RGBColor(255, 70, 50));
  Temperature->SetColor2(RGBColor(190, 20, 20));
  Temperature->SetColorA(clYellow);
  Temperature->SetColorB(clAqua);
  Temperature->Font()->SetSize(7);
  Temperature->SetValue(0);
  glForecast = PageText(this, nConditions, "glForecast", 128, 200, 100, 18, "Forecast", 12, true);
  glForecast->SetAlignment(TAlignment::taCenter);
  glForecast->SetCursor(crHandPoint);
  glForecast->SetCaptionGlow(true);
  glForecast->SetShadowColor(clTeal);
  Scale = PageText(this, nConditions, "Scale", 100, 10, 20, 200, "Fahrenheit", 13);
  Scale->SetAngle(90);
  Scale->SetCursor(crHandPoint);
  Scale->SetHint("Celsius / Fahrenheit");

  glDay = Place<TnControl>(this, nConditions, "glDay", 122, 6, 250, 190);
  CurrentPic = Picture(this, glDay, "CurrentPic", 6, 6, 88, 88);
  glTemperature = PageText(this, glDay, "glTemperature", 98, 2, 146, 56, "0", 44, true);
  glTemperature->SetCaptionGlow(true);
  glWeather = PageText(this, glDay, "glWeather", 98, 58, 148, 38, "", 13, true);
  glWeather->SetWordWrap(true);
  glHeatIndex = PageText(this, glDay, "glHeatIndex", 8, 96, 236, 18, "", 13, true);
  glVisibility = PageText(this, glDay, "glVisibility", 8, 114, 236, 18, "", 12);
  glWind = PageText(this, glDay, "glWind", 8, 118, 236, 18, "", 12);
  glWind->SetVisible(false);
  iSunRise = Picture(this, glDay, "iSunRise", 6, 134, 24, 24);
  LoadResourcePng(iSunRise->Picture(), "SUNRISE.PNG");
  glSunRise = PageText(this, glDay, "glSunRise", 34, 138, 84, 18, "", 12);
  iSunDown = Picture(this, glDay, "iSunDown", 6, 160, 24, 24);
  LoadResourcePng(iSunDown->Picture(), "SUNSET.PNG");
  glSunDown = PageText(this, glDay, "glSunDown", 34, 164, 84, 18, "", 12);
  glConstellation = PageText(this, glDay, "glConstellation", 118, 134, 76, 16, "Lunar Cycle", 11);
  iMoon = Picture(this, glDay, "iMoon", 196, 126, 44, 44);
  glMoonPhase = PageText(this, glDay, "glMoonPhase", 112, 168, 132, 18, "", 12);
  glMoonPhase->SetAlignment(TAlignment::taRightJustify);

  HumidityGauge = Place<TImageGauge>(this, nConditions, "HumidityGauge", 378, 4, 100, 100);
  HumidityGauge->SetBackResource("GAUGEBACK03.PNG");
  HumidityGauge->SetForeResource("GAUGELENSE01.PNG");
  HumidityGauge->SetStyle({TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultBack, TGaugeStyle::gsDefaultPicture});
  HumidityGauge->SetMin(0);
  HumidityGauge->SetMax(100);
  HumidityGauge->SetStep(25);
  HumidityGauge->SetPostfix("%");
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

  Compass = Place<TCompass>(this, nConditions, "Compass", 482, 4, 100, 100);
  Compass->SetStyle({TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultBack, TGaugeStyle::gsDefaultPicture});
  Compass->Font()->SetSize(7);
  Compass->SetColor(RGBColor(120, 230, 120));
  Compass->SetColor2(RGBColor(20, 90, 60));
  Compass->SetTikColor(clSkyBlue);

  int row = 110;
  auto caption = [&](const char* Name, const char* Text_) {
    return PageText(this, nConditions, Name, 378, row, 96, 18, Text_, 12, true);
  };
  // The values keep a gap after the captions' room, which the Spanish dew point fills.
  auto value = [&](const char* Name, int W = 104) {
    TgLabel* l = PageText(this, nConditions, Name, 480, row, W, 18, "", 12);
    row += 19;
    return l;
  };
  HumidityLabel = caption("HumidityLabel", " Humidity: ");
  glHumidity = value("glHumidity");
  DewPointLabel = caption("DewPointLabel", " Dew Point: ");
  glDewPoint = value("glDewPoint");
  BarometerLabel = caption("BarometerLabel", " Barometer: ");
  iPressure = Picture(this, nConditions, "iPressure", 560, row - 2, 20, 20);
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
  nForecast = Place<TnControl>(this, Current, "nForecast", 0, 230, 587, 176);
  nForecasts = Place<TnScrollBox>(this, nForecast, "nForecasts", 0, 0, 380, 176);
  nForecasts->SetGradient(true);
  nInset = Place<TnControl>(this, nForecast, "nInset", 383, 0, 204, 176);
  InsetImage = Picture(this, nInset, "InsetImage", 0, 0, 204, 176);
  glDetail = PageText(this, nInset, "glDetail", 4, 0, 184, 176, "", 11);
  glDetail->SetWordWrap(true);
  InsetScrollBar = Place<TScrollBar>(this, nInset, "InsetScrollBar", 204 - 16, 0, 16, 176);
  InsetScrollBar->SetKind(TScrollBarKind::sbVertical);
  InsetScrollBar->SetParams(0, 0, 120);
  InsetScrollBar->SetSmallChange(8);
  InsetScrollBar->SetLargeChange(12);
  InsetScrollBar->SetVisible(false);
  InsetScrollBar->OnChange = [this](TObject*) { glDetail->SetTop(-InsetScrollBar->Position()); };
  btnInset = Place<TnLabel>(this, nForecast, "btnInset", 383 - 26, 2, 24, 16);
  btnInset->SetCaption("   \xC2\xBB   ");
  btnInset->SetAlignment(TAlignment::taCenter);
  btnInset->SetCursor(crHandPoint);
  btnInset->OnClick = [this](TObject* Sender) { InsetClick(Sender); };
  btnInset->BringToFront();
  iDayEdge = Picture(this, nForecast, "iDayEdge", 0, 0, 1, 1);
  iDayEdge->SetVisible(false);
  LoadResourcePng(iDayEdge->Picture(), "DAYEDGE.PNG");

  // Clicks: the day panel and its values refresh the current conditions, the forecast button the
  // forecast, the scale and the wind speed switch the units.
  auto refresh = [this](TObject*) { RefreshCurrent(); };
  for (TControl* c : std::initializer_list<TControl*>{glDay, CurrentPic, glTemperature, glWeather, glHeatIndex,
                                                      glVisibility, HumidityGauge, Compass, Temperature})
    c->OnClick = refresh;
  glForecast->OnClick = [this](TObject*) { RefreshForecast(); };
  Scale->OnClick = [this](TObject* Sender) { ScaleClick(Sender); };
  glWindSpeed->OnClick = [this](TObject* Sender) { SpeedClick(Sender); };
}

void TWxForm::ApplyPageColors() {
  if (!nConditions) return;
  const TColor form = Color();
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

void TWxForm::InsetClick(TObject*) {
  if (nInset->Width() < 4) {
    nInset->SetBounds(nForecast->ClientWidth() - 204, 0, 204, nInset->Height());
    glDetail->SetWidth(nInset->ClientWidth() - 3 - (InsetScrollBar->Visible() ? InsetScrollBar->Width() + 2 : 0));
    btnInset->SetLeft(btnInset->Left() - 197);
    btnInset->SetCaption("   \xC2\xBB   ");
  } else {
    nInset->SetBounds(nForecast->ClientWidth() - 3, 0, 3, nInset->Height());
    btnInset->SetLeft(btnInset->Left() + 197);
    btnInset->SetCaption("   \xC2\xAB   ");
  }
  nForecasts->SetWidth(std::max(0, nInset->Left() - 3));
  btnInset->BringToFront();
  LayoutForecastTiles();
}

void TWxForm::InsetTextResize() {
  // The text's height at its width, measured with its own font.
  TBitmap probe(1, 1);
  TCanvas* c = probe.Canvas();
  c->Font()->Assign(glDetail->Font());
  const int width = 184;
  RECT r{0, 0, width, 0};
  const std::wstring text = win::Wide(glDetail->Caption());
  DrawTextW(c->Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  const int height = std::max(160, static_cast<int>(r.bottom) + 8);
  glDetail->SetHeight(height);
  if (height > nInset->ClientHeight()) {
    if (!FInsetScrollShown) {
      FInsetScrollShown = true;
      InsetScrollBar->SetVisible(true);
      glDetail->SetWidth(width - (InsetScrollBar->Width() + 2));
    }
    InsetScrollBar->SetMax(static_cast<int>(std::lround(height * 0.72)));
    glDetail->SetTop(-(InsetScrollBar->Position() / 2));
  } else {
    glDetail->SetTop(0);
    glDetail->SetWidth(width);
    if (FInsetScrollShown) {
      FInsetScrollShown = false;
      InsetScrollBar->SetPosition(0);
      InsetScrollBar->SetVisible(false);
    }
  }
}

void TWxForm::ScaleClick(TObject*) {
  if (!FService) return;
  const int refreshes = FCurrentRefreshes;
  {
    TServiceCall call(*this);
    const uint8_t metric = FService->GetScale() != 0 ? 0 : 1;
    FService->SetScale(metric);
    Scale->SetCaption(metric != 0 ? "Celsius" : "Fahrenheit");
  }
  // The provider's change event refreshes in the new units already; only without it (no handler,
  // or one that did not run) is the observation fetched here.
  if (FCurrentRefreshes == refreshes) RefreshCurrent();
}

void TWxForm::SpeedClick(TObject*) {
  if (!FService) return;
  {
    TServiceCall call(*this);
    FService->SetSpeed(FService->GetSpeed() != 0 ? 0 : 1);
    Scale->SetCaption(FService->GetScale() != 0 ? "Celsius" : "Fahrenheit");
  }
  RefreshCurrent();
}
