// Opens a form laid out like the current-conditions gauges (the thermometer, the humidity dial and
// the wind compass on their built-in pictures) showing the values of a recorded observation, and
// saves what the screen shows of it as a PNG (the path given as the first argument). Run under the
// test bed's Xvfb display.
#include "controls/g_label.h"
#include "controls/gauges.h"
#include "tests/controls/showcase/screen_shot.h"
#include "win/application.h"
#include "win/forms.h"
#include "tests/support/ran_to_the_end.h"

namespace {

// The observation in tests/data/nws/nws-current-obs-KSMO-2011.xml: 63 F (wind chill 63), 58 %
// relative humidity, wind from 230 degrees (south-west) at 6.9 mph.
constexpr int kTemperature = 63, kFeelsLike = 63, kHumidity = 58, kWindDirection = 230;

// The client area is 400 x 270 and holds a thermometer, a humidity dial, a compass and three
// captions. Their values come from the constants above, not from parsing the file.
class TGaugesForm : public TForm {
public:
  explicit TGaugesForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Current conditions");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetColor(RGBColor(28, 48, 82));
    SetClientWidth(400);
    SetClientHeight(270);
    SetPosition(TPosition::poDesigned);
    // Passing the form's own size only moves it to 20,20, so the client dimensions set above stay.
    SetBounds(20, 20, Width(), Height());

    auto* t = base::MakeOwned<TTemperature>(this);
    t->SetParent(this);
    t->SetLeft(10);
    t->SetTop(10);
    // Vertical, with an arrow, on the built-in picture. The range runs from -40 to 120 in steps of
    // 20, so 63 lands between the 60 and 80 marks.
    t->SetStyle({TGaugeStyle::gsVertical, TGaugeStyle::gsArrow, TGaugeStyle::gsDefaultPicture});
    t->SetMin(-40);
    t->SetMax(120);
    t->SetStep(20);
    t->SetColor(RGBColor(255, 70, 50));
    t->SetColor2(RGBColor(190, 20, 20));
    t->SetTikColor(clWhite);
    t->SetColorA(clYellow);
    t->SetColorB(clAqua);
    t->Font()->SetColor(clWhite);
    t->Font()->SetSize(7);
    // Value and Alpha both take the temperature, and Beta takes the feels-like value. Here the two
    // are equal at 63.
    t->SetValue(kTemperature);
    t->SetAlpha(kTemperature);
    t->SetBeta(kFeelsLike);

    auto* humidity = base::MakeOwned<TImageGauge>(this);
    humidity->SetParent(this);
    humidity->SetLeft(150);
    humidity->SetTop(30);
    humidity->SetBackResource("GAUGEBACK03.PNG");
    humidity->SetForeResource("GAUGELENSE01.PNG");
    humidity->SetStyle({TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultBack, TGaugeStyle::gsDefaultPicture});
    humidity->SetMin(0);
    humidity->SetMax(100);
    humidity->SetStep(25);
    humidity->SetPostfix("%");
    // The dial starts at 225 degrees and sweeps 270. The values 0 to 100 in steps of 25 are five
    // marks, so with an even spread they sit 67.5 degrees apart, and 58 falls just past the middle
    // one.
    humidity->SetDegreeOffset(225);
    humidity->SetSlideLength(270);
    humidity->SetSlideX(14);
    humidity->SetSlideWidth(6);
    humidity->SetMargin(2);
    humidity->SetTikLength(8);
    humidity->SetItemOffset(18);
    humidity->SetAlphaSize(34);
    humidity->SetColor(RGBColor(80, 200, 255));
    humidity->SetColor2(RGBColor(20, 70, 160));
    humidity->SetTikColor(clSkyBlue);
    humidity->SetColorA(RGBColor(255, 140, 0));
    humidity->Font()->SetColor(clSkyBlue);
    humidity->Font()->SetSize(6);
    humidity->SetValue(kHumidity);
    humidity->SetAlpha(kHumidity);

    auto* compass = base::MakeOwned<TCompass>(this);
    compass->SetParent(this);
    compass->SetLeft(280);
    compass->SetTop(30);
    compass->SetStyle({TGaugeStyle::gsElipse, TGaugeStyle::gsDefaultBack, TGaugeStyle::gsDefaultPicture});
    compass->Font()->SetSize(7);
    compass->SetColor(RGBColor(120, 230, 120));
    compass->SetColor2(RGBColor(20, 90, 60));
    compass->SetTikColor(clSkyBlue);
    // 230 degrees is the recorded wind direction, the south-west that the caption below names.
    compass->SetDegree(kWindDirection);

    Caption(150, 150, "Humidity: " + std::to_string(kHumidity) + "%");
    // This caption is fixed text, not derived from the constants: 6.9 mph is written as 7 and 230
    // degrees as SW.
    Caption(280, 150, "Winds at 7 mph SW");
    // The feels-like figure is the integer mean of the two constants, (63 + 63) / 2 = 63. Unequal
    // values with an odd sum would lose the half.
    Caption(150, 190,
            std::to_string(kTemperature) + "\xC2\xB0  Feels Like " + std::to_string((kTemperature + kFeelsLike) / 2) +
                "\xC2\xB0");
  }

private:
  // Each caption is a transparent, white, 9-point label, so the form's dark blue shows behind the
  // text.
  void Caption(int X, int Y, const std::string& Text) {
    auto* l = base::MakeOwned<TgLabel>(this);
    l->SetParent(this);
    l->SetLeft(X);
    l->SetTop(Y);
    l->SetTransparent(true);
    l->Font()->SetColor(clWhite);
    l->Font()->SetSize(9);
    l->SetCaption(Text);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "gauges_showcase.png";
  Application().Initialize();
  auto* form = Application().CreateForm<TGaugesForm>();
  form->Show();
  showcase::Pump(300);
  // Repainting after the first pump, then pumping again, gets the gauges drawn before the window
  // is saved.
  form->Repaint();
  showcase::Pump(300);
  const int status = showcase::SaveWindow(form->Handle(), out) ? 0 : 1;
  testsupport::RanToTheEnd();
  return status;
}
