// The overlay image: its three paint phases around the background and main pictures, the
// background's transparency, and a background that cannot be drawn.
#include <gtest/gtest.h>

#include "controls/overlay_image.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"

namespace {

// A picture whose drawing always fails.
class TBrokenGraphic : public TBitmap {
public:
  TBrokenGraphic() : TBitmap(10, 10) {}
  void Draw(TCanvas*, const TRect&) override {
    ++Draws;
    throw EInvalidGraphicOperation("The picture data is damaged");
  }
  int Draws = 0;

protected:
  std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TBrokenGraphic>(); }
};

std::unique_ptr<TBitmap> Solid(TColor Color, int W, int H) {
  auto bmp = std::make_unique<TBitmap>(W, H);
  bmp->Canvas()->Brush()->SetColor(Color);
  bmp->Canvas()->FillRect({0, 0, W, H});
  return bmp;
}

struct OverlayImageTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 100, 100);
    image = base::MakeOwned<TOverlayImage>(form.get());
    image->SetParent(form.get());
    image->SetBounds(0, 0, 40, 40);
    form->Show();
  }
  void TearDown() override { form->Hide(); }
  std::unique_ptr<TForm> form;
  TOverlayImage* image = nullptr;
};

TEST_F(OverlayImageTest, PaintRaisesThreePhasesAroundTheBackgroundAndThePicture) {
  EXPECT_TRUE(image->TransparentBack());  // no background graphic yet
  std::vector<std::pair<int, TColor>> phases;
  image->OnPaint = [&](TObject*, TCanvas* canvas, int phase) { phases.push_back({phase, canvas->Pixels(5, 5)}); };
  PaintControlToBitmap(image, clWhite);
  ASSERT_EQ(phases.size(), 3u);
  EXPECT_EQ(phases[0].first, 0);
  EXPECT_EQ(phases[1].first, 1);
  EXPECT_EQ(phases[2].first, 2);

  // The background goes in between phases 0 and 1, the main picture between 1 and 2.
  // A transparent image leaves out its bitmap's bottom-left colour: that one pixel differs.
  auto main = Solid(clBlue, 40, 40);
  main->Canvas()->SetPixels(0, 39, clGreen);
  image->Picture()->SetGraphic(main.get());
  TPicture back;
  back.SetGraphic(Solid(clRed, 40, 40).get());
  image->SetBackground(&back);
  EXPECT_TRUE(image->Transparent());  // a background makes the image transparent
  EXPECT_FALSE(image->TransparentBack());
  phases.clear();
  auto bmp = PaintControlToBitmap(image, clWhite);
  ASSERT_EQ(phases.size(), 3u);
  EXPECT_EQ(phases[0].second, clWhite);
  EXPECT_EQ(phases[1].second, clRed);
  EXPECT_EQ(phases[2].second, clBlue);
  EXPECT_EQ(BitmapPixel(bmp.get(), 5, 5), clBlue);

  image->SetTransparentBack(true);
  EXPECT_TRUE(image->TransparentBack());
}

TEST_F(OverlayImageTest, ABackgroundThatCannotBeDrawnIsReportedOnceAfterThePaint) {
  testsupport::TMsgRecorder boxes;
  auto broken = std::make_unique<TBrokenGraphic>();
  TBrokenGraphic* graphic = broken.get();
  image->Background()->SetGraphic(std::move(broken));
  std::vector<size_t> boxesAtPhase;
  image->OnPaint = [&](TObject*, TCanvas*, int) { boxesAtPhase.push_back(boxes.Shown.size()); };
  PaintControlToBitmap(image);
  PaintControlToBitmap(image);
  EXPECT_EQ(graphic->Draws, 2);
  // The paint goes on past the failed picture, and no box comes up while it runs.
  EXPECT_EQ(boxesAtPhase, std::vector<size_t>(6, 0));
  EXPECT_TRUE(boxes.Shown.empty());
  Application().ProcessMessages();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "The picture data is damaged");
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconWarning);
  PaintControlToBitmap(image);
  Application().ProcessMessages();
  EXPECT_EQ(boxes.Shown.size(), 1u);

  // A new background that fails again is reported again.
  image->Background()->SetGraphic(std::make_unique<TBrokenGraphic>());
  PaintControlToBitmap(image);
  Application().ProcessMessages();
  EXPECT_EQ(boxes.Shown.size(), 2u);
}

}  // namespace
