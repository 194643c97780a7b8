// Opens a form with the graphic labels, check labels, an image and a button in their main looks,
// moves the mouse over one check label by messages, and saves what the screen shows of the form as
// a PNG (the path given as the first argument). Run under the test bed's Xvfb display.
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "tests/controls/showcase/screen_shot.h"
#include "win/application.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/std_controls.h"
#include "tests/support/ran_to_the_end.h"

namespace {

// main reaches into the public check and buttons fields to hover over them by messages.
class TShowcaseForm : public TForm {
public:
  explicit TShowcaseForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Controls");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetColor(RGBColor(40, 60, 90));
    SetClientWidth(520);
    SetClientHeight(300);
    SetPosition(TPosition::poDesigned);
    // Passing the form's own Width() and Height() keeps the size that the client dimensions gave
    // and only moves the form to 20,20. poDesigned lets that position stand.
    SetBounds(20, 20, Width(), Height());

    // Each Label call makes a 12-point TgLabel at the given point with its caption, and the lambda
    // then applies only what differs.
    Label(10, 10, "Gradient label", [](TgLabel* l) {
      l->SetColor(clWhite);
      l->SetColor2(RGBColor(90, 140, 220));
    });
    Label(10, 50, "Glowing caption", [](TgLabel* l) {
      l->SetTransparent(true);
      l->SetCaptionGlow(true);
      l->SetShadowColor(clYellow);
      l->Font()->SetColor(clBlack);
    });
    Label(10, 90, "Drop shadow", [](TgLabel* l) {
      l->SetGradient(false);
      l->SetColor(clWhite);
      l->SetDropShadow(true);
      l->SetShadowWidth(3);
    });
    Label(10, 130, "Rounded ends", [](TgLabel* l) {
      l->SetVertical(false);
      l->SetRoundCorners({TRoundCorner::rcLeft, TRoundCorner::rcRight});
      l->SetColor(clMoneyGreen);
      l->SetColor2(clSkyBlue);
      l->SetMargin(8);
    });
    Label(10, 170, "Bevelled", [](TgLabel* l) {
      l->SetBevelKind(TBevelKind::bkSoft);
      l->SetBevelWidth(2);
    });
    Label(10, 215, "Disabled", [](TgLabel* l) { l->SetEnabled(false); });
    Label(250, 20, "Rotated 90", [](TgLabel* l) {
      l->SetAngle(90);
      l->SetColor(clYellow);
      l->SetColor2(clRed);
    });
    Label(300, 20, "Rotated 45", [](TgLabel* l) {
      l->SetAngle(45);
      l->SetTransparent(true);
      l->Font()->SetColor(clWhite);
    });

    // AutoSize is off so the 180 x 28 bounds hold.
    check = base::MakeOwned<TgCheckLabel>(this);
    check->SetParent(this);
    check->SetBounds(300, 170, 180, 28);
    check->SetAutoSize(false);
    check->SetCaption("Check label (hover)");
    check->SetChecked(true);
    auto* flat = base::MakeOwned<TgCheckLabel>(this);
    flat->SetParent(this);
    flat->SetAutoSize(false);
    flat->SetBounds(300, 205, 180, 28);
    flat->SetCaption("Flat, grayed");
    flat->SetFlat(true);
    flat->SetGrayed(true);

    auto* button = base::MakeOwned<TButton>(this);
    button->SetParent(this);
    button->SetCaption("Button");
    button->SetBounds(420, 260, 90, 28);

    auto* image = base::MakeOwned<TImage>(this);
    image->SetParent(this);
    image->SetBounds(420, 110, 48, 48);
    // A 48 x 48, 32-bit bitmap with a lime ellipse filling it becomes the image's picture.
    TBitmap pic(48, 48);
    pic.SetPixelFormat(TPixelFormat::pf32bit);
    pic.Canvas()->Brush()->SetColor(clLime);
    pic.Canvas()->Ellipse(0, 0, 48, 48);
    image->Picture()->SetGraphic(&pic);

    // Image buttons from a PNG list: 0 disabled, 1 up, 2 hot, 3 down.
    auto* list = base::MakeOwned<TPngImageList>(this);
    // The colours are added in the order of the roles above: gray for disabled, then up, hot and
    // down.
    for (TColor c : {clGray, RGBColor(70, 110, 200), RGBColor(120, 200, 255), RGBColor(20, 40, 120)})
      list->AddPng(RoundButton(c).get());
    // Only three buttons are made. The third is disabled, the role of image 0, and main hovers
    // over the second.
    for (int i = 0; i < 3; ++i) {
      auto* b = base::MakeOwned<TImageButton>(this);
      b->SetParent(this);
      b->SetBounds(250 + i * 44, 250, 36, 36);
      b->SetImages(list);
      b->SetCaption(i == 0 ? "up" : i == 1 ? "hot" : "off");
      b->Font()->SetColor(clWhite);
      b->SetAlignment(TAlignment::taCenter);
      b->SetLayout(TTextLayout::tlCenter);
      if (i == 2) b->SetEnabled(false);
      buttons[i] = b;
    }
    auto* imageLabel = base::MakeOwned<TImageLabel>(this);
    imageLabel->SetParent(this);
    imageLabel->SetBounds(10, 250, 200, 40);
    TBitmap band(200, 40);
    band.SetPixelFormat(TPixelFormat::pf32bit);
    band.Canvas()->Brush()->SetColor(RGBColor(20, 20, 20));
    band.Canvas()->FillRect({0, 0, 200, 40});
    imageLabel->Picture()->SetGraphic(&band);
    imageLabel->Font()->SetSize(14);
    imageLabel->Font()->SetColor(clWhite);
    imageLabel->SetCaption("Image label glow");
    imageLabel->SetCaptionGlow(true);
    imageLabel->SetGlowColor(RGBColor(255, 160, 0));
    imageLabel->SetLayout(TTextLayout::tlCenter);
    imageLabel->SetMargin(8);
  }
  TgCheckLabel* check = nullptr;
  TImageButton* buttons[3] = {};

private:
  // Builds a 36 x 36 RGBA PNG. Pixels within 17 of the centre (18,18) get the colour fully opaque,
  // and all others are transparent black. For example, (1,18) lies 17 away and is filled, while
  // (0,18) lies 18 away and is left clear.
  static std::unique_ptr<TPngImage> RoundButton(TColor Color) {
    auto png = std::make_unique<TPngImage>();
    png->CreateBlank(base::PngColorType::RgbAlpha, 8, 36, 36);
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 36; ++x) {
        const bool in = (x - 18) * (x - 18) + (y - 18) * (y - 18) <= 17 * 17;
        png->Data().pixels.Row(y)[x] =
            in ? base::Bgra{BlueOf(Color), GreenOf(Color), RedOf(Color), 255} : base::Bgra{0, 0, 0, 0};
      }
    // The rows were written straight into Data(), so DataChanged follows the writes.
    png->DataChanged();
    return png;
  }

  // setup runs last, so a lambda can override the 12-point size or anything else set before it.
  template <class Setup>
  void Label(int x, int y, const char* caption, Setup setup) {
    auto* l = base::MakeOwned<TgLabel>(this);
    l->SetParent(this);
    l->SetLeft(x);
    l->SetTop(y);
    l->Font()->SetSize(12);
    l->SetCaption(caption);
    setup(l);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "controls_showcase.png";
  Application().Initialize();
  auto* form = Application().CreateForm<TShowcaseForm>();
  form->Show();
  showcase::Pump(300);
  // Mouse messages go to the check label at (60,10) and then to the centre of the middle 36 x 36
  // image button.
  MouseMoveTo(form->check, 60, 10);
  MouseMoveTo(form->buttons[1], 18, 18);  // the middle button shows its hot image
  // Repainting and pumping again lets the hover looks be drawn before the capture.
  form->Repaint();
  showcase::Pump(300);
  // The exit status is 0 only when the PNG was saved. RanToTheEnd is called on either outcome.
  const int status = showcase::SaveWindow(form->Handle(), out) ? 0 : 1;
  testsupport::RanToTheEnd();
  return status;
}
