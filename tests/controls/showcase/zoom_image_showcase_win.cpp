// Opens a form with two zoomable pictures of the same map-like drawing: the left one shows it
// whole, the right one is zoomed in by a level, then panned and band-zoomed by mouse messages.
// Saves what the screen shows of the form as a PNG (the path given as the first argument). Run
// under the test bed's Xvfb display.
#include "controls/nz_image.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "tests/support/ran_to_the_end.h"

namespace {

// A 600 x 400 drawing with a labelled grid and coloured cells, so the shown part is recognisable.
std::unique_ptr<TPicture> MapPicture() {
  TBitmap bmp(600, 400);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(RGBColor(210, 225, 200));
  c->FillRect({0, 0, 600, 400});
  const TColor cells[] = {RGBColor(90, 200, 90), RGBColor(250, 230, 60), RGBColor(240, 140, 40), RGBColor(220, 40, 40),
                          RGBColor(160, 60, 200)};
  for (int i = 0; i < 14; ++i) {
    const int x = 40 + (i * 97) % 520, y = 30 + (i * 61) % 330;
    c->Brush()->SetColor(cells[i % 5]);
    c->Pen()->SetColor(cells[i % 5]);
    c->Ellipse(x, y, x + 30 + (i % 4) * 12, y + 24 + (i % 3) * 10);
  }
  c->Pen()->SetColor(RGBColor(90, 110, 140));
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Font()->SetName("Arial");
  c->Font()->SetSize(8);
  for (int x = 0; x <= 600; x += 50) {
    c->MoveTo(x, 0);
    c->LineTo(x, 400);
  }
  for (int y = 0; y <= 400; y += 50) {
    c->MoveTo(0, y);
    c->LineTo(600, y);
  }
  for (int y = 0; y < 400; y += 50)
    for (int x = 0; x < 600; x += 50)
      c->TextOut(x + 3, y + 2, std::string(1, char('A' + x / 50)) + std::to_string(y / 50 + 1));
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(&bmp);
  return picture;
}

class TZoomForm : public TForm {
public:
  explicit TZoomForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Zoomable picture");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetColor(RGBColor(40, 60, 90));
    SetClientWidth(630);
    SetClientHeight(220);
    SetPosition(TPosition::poDesigned);
    SetBounds(20, 20, Width(), Height());
    auto picture = MapPicture();
    whole = Make(10, 0, picture.get());  // the lowest level before any picture: all of it
    zoomed = Make(320, 3, picture.get());
  }
  TnZImage* whole = nullptr;
  TnZImage* zoomed = nullptr;

private:
  TnZImage* Make(int Left, int Zoom, const TPicture* Picture) {
    auto* z = base::MakeOwned<TnZImage>(this);
    z->SetParent(this);
    z->SetBounds(Left, 10, 300, 200);
    z->SetZoom(Zoom);
    z->SetPicture(Picture);
    return z;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "zoom_image_showcase.png";
  Application().Initialize();
  auto* form = Application().CreateForm<TZoomForm>();
  form->Show();
  showcase::Pump(300);
  // Pan: drag the picture 60 pixels right and 40 down (towards its top-left corner).
  TnZImage* z = form->zoomed;
  MouseDown(z, 100, 100);
  MouseMoveTo(z, 130, 120);
  MouseMoveTo(z, 160, 140);
  MouseUp(z, 160, 140);
  // Band-zoom into the middle of what is shown.
  MouseDown(z, 60, 40, TMouseButton::mbRight);
  MouseMoveTo(z, 240, 160);
  MouseUp(z, 240, 160, TMouseButton::mbRight);
  std::printf("zoomed: level %d, showing %d,%d - %d,%d of the picture\n", z->Zoom(), z->ZoomRect().Left,
              z->ZoomRect().Top, z->ZoomRect().Right, z->ZoomRect().Bottom);
  form->Repaint();
  showcase::Pump(300);
  const int status = showcase::SaveWindow(form->Handle(), out) ? 0 : 1;
  testsupport::RanToTheEnd();
  return status;
}
