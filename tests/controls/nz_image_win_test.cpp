// The zoomable picture: zoom levels and the part of the picture they show, panning and band
// zooming by mouse messages, the double click, the wheel, and sizes that leave nothing to scale.
#include <gtest/gtest.h>

#include "controls/nz_image.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"

namespace {

// A picture W x H, red in its left Split columns and blue in the rest.
std::unique_ptr<TPicture> Picture(int W, int H, int Split = 0) {
  TBitmap bmp(W, H);
  bmp.Canvas()->Brush()->SetColor(clBlue);
  bmp.Canvas()->FillRect({0, 0, W, H});
  bmp.Canvas()->Brush()->SetColor(clRed);
  if (Split > 0) bmp.Canvas()->FillRect({0, 0, Split, H});
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(&bmp);
  return picture;
}

struct ZImageTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 400, 300);
    image = base::MakeOwned<TnZImage>(form.get());
    image->SetParent(form.get());
    image->SetBounds(0, 0, 300, 200);
    image->SetProportional(false);
    image->OnZoomChange = [this](TObject*) { ++zoomChanges; };
    form->Show();
  }
  void TearDown() override { form->Hide(); }
  std::unique_ptr<TForm> form;
  TnZImage* image = nullptr;
  int zoomChanges = 0;
};

TEST_F(ZImageTest, ZoomLevelsShowACentredPartOfThePicture) {
  EXPECT_EQ(image->Zoom(), 2);
  image->SetPicture(Picture(600, 400, 89).get());
  EXPECT_EQ(image->ZoomRect(), (TRect{60, 40, 540, 360}));
  image->SetZoom(3);
  EXPECT_EQ(image->ZoomRect(), (TRect{90, 60, 510, 340}));
  EXPECT_EQ(zoomChanges, 1);
  // The red columns lie left of the shown part: the control shows only blue.
  auto bmp = PaintControlToBitmap(image);
  EXPECT_EQ(BitmapPixel(bmp.get(), 0, 100), clBlue);
  EXPECT_EQ(BitmapPixel(bmp.get(), 299, 199), clBlue);

  image->SetZoom(1);
  bmp = PaintControlToBitmap(image);
  EXPECT_EQ(BitmapPixel(bmp.get(), 0, 100), clRed);
}

TEST_F(ZImageTest, TheZoomWriterKeepsToItsRange) {
  image->SetPicture(Picture(600, 400).get());
  image->SetZoom(3);
  struct Case {
    int write, expected;
  } cases[] = {{10, 3}, {11, 3}, {-1, 3}, {3, 3}, {9, 9}, {0, 0}};
  int expectedChanges = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    const int before = image->Zoom();
    image->SetZoom(c.write);
    EXPECT_EQ(image->Zoom(), c.expected);
    if (c.expected != before) ++expectedChanges;
    EXPECT_EQ(zoomChanges, expectedChanges);
  }
  // Zoom 0 (zMin) shows the whole picture again.
  EXPECT_EQ(image->ZoomRect(), (TRect{0, 0, 600, 400}));

  // A new picture keeps the level and fits the rectangle to itself above zMin.
  image->SetZoom(5);
  image->SetPicture(Picture(200, 100).get());
  EXPECT_EQ(image->Zoom(), 5);
  EXPECT_EQ(image->ZoomRect(), (TRect{50, 25, 150, 75}));
}

TEST_F(ZImageTest, DoubleClickGoesBackToTheWholePicture) {
  image->SetPicture(Picture(600, 400, 30).get());
  auto doubleClick = [this] {
    SendMouse(image, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(image, WM_LBUTTONUP, 10, 10);
    SendMouse(image, WM_LBUTTONDBLCLK, 10, 10, MK_LBUTTON);
    SendMouse(image, WM_LBUTTONUP, 10, 10);
  };
  image->SetZoom(4);
  EXPECT_EQ(BitmapPixel(PaintControlToBitmap(image).get(), 0, 100), clBlue);  // the red edge is cut off
  doubleClick();
  EXPECT_EQ(image->Zoom(), 0);
  EXPECT_EQ(image->ZoomRect(), (TRect{0, 0, 600, 400}));
  EXPECT_EQ(BitmapPixel(PaintControlToBitmap(image).get(), 0, 100), clRed);

  // A band so wide that it reads as the lowest level: the double click still shows the whole.
  image->SetZoom(3);
  image->SetZoom(0);
  MouseDown(image, 0, 0, TMouseButton::mbRight);
  MouseMoveTo(image, 290, 190);
  MouseUp(image, 290, 190, TMouseButton::mbRight);
  ASSERT_NE(image->ZoomRect(), (TRect{0, 0, 600, 400}));
  ASSERT_EQ(image->Zoom(), 0);
  doubleClick();
  EXPECT_EQ(image->ZoomRect(), (TRect{0, 0, 600, 400}));

  image->SetZoom(4);
  image->SetDblClickEnable(false);
  SendMouse(image, WM_LBUTTONDBLCLK, 10, 10, MK_LBUTTON);
  SendMouse(image, WM_LBUTTONUP, 10, 10);
  EXPECT_EQ(image->Zoom(), 4);
}

TEST_F(ZImageTest, DraggingPansUpToThePicturesEdges) {
  image->SetPicture(Picture(600, 400).get());
  image->SetZoom(5);  // shows (150, 100, 450, 300): half the picture over 300 x 200
  PaintControlToBitmap(image);
  MouseDown(image, 100, 100);
  EXPECT_EQ(image->Cursor(), crSizeAll);
  MouseMoveTo(image, 120, 90);  // right 20, up 10: the picture follows, the part moves left and down
  EXPECT_EQ(image->ZoomRect(), (TRect{130, 110, 430, 310}));
  MouseMoveTo(image, 300, 90);  // far right: stops at the left edge
  EXPECT_EQ(image->ZoomRect(), (TRect{0, 110, 300, 310}));
  MouseMoveTo(image, 0, -200);  // far left and up: stops at the right and bottom edges
  EXPECT_EQ(image->ZoomRect(), (TRect{300, 200, 600, 400}));
  MouseUp(image, 0, -200);
  EXPECT_EQ(image->Cursor(), crHandPoint);
  MouseMoveTo(image, 50, 50);  // no longer panning
  EXPECT_EQ(image->ZoomRect(), (TRect{300, 200, 600, 400}));
}

TEST_F(ZImageTest, ARightButtonBandZoomsIntoTheBand) {
  image->SetPicture(Picture(600, 400).get());
  image->SetZoom(5);  // (150, 100, 450, 300), one control pixel per picture pixel
  PaintControlToBitmap(image);
  const int before = zoomChanges;
  MouseDown(image, 10, 10, TMouseButton::mbRight);
  MouseMoveTo(image, 40, 60);
  MouseUp(image, 13, 60, TMouseButton::mbRight);  // 3 pixels wide: nothing
  EXPECT_EQ(image->ZoomRect(), (TRect{150, 100, 450, 300}));
  EXPECT_EQ(zoomChanges, before);

  MouseDown(image, 60, 40, TMouseButton::mbRight);
  MouseMoveTo(image, 30, 20);
  MouseUp(image, 0, 10, TMouseButton::mbRight);  // dragged up and left: normalised
  EXPECT_EQ(image->ZoomRect(), (TRect{150, 110, 210, 140}));
  EXPECT_EQ(zoomChanges, before + 1);
  // 60 of 600 picture pixels: the level the zoom writer gives a part that narrow.
  EXPECT_EQ(image->Zoom(), 9);

  // A band running out of the control ends at its edge, and the level stays in range.
  image->SetZoom(1);  // (30, 20, 570, 380) over 300 x 200: 1.8 picture pixels per control pixel
  MouseDown(image, 0, 0, TMouseButton::mbRight);
  MouseUp(image, 900, 900, TMouseButton::mbRight);
  EXPECT_EQ(image->ZoomRect(), (TRect{30, 20, 570, 380}));
  EXPECT_EQ(image->Zoom(), 1);
  EXPECT_GE(image->Zoom(), image->zMin());
  EXPECT_LT(image->Zoom(), image->zMax());
}

TEST_F(ZImageTest, ProportionalFitsThePartToTheControlsShape) {
  image->SetProportional(true);
  image->SetBounds(0, 0, 200, 100);
  image->SetZoom(0);  // the whole picture
  image->SetPicture(Picture(400, 400).get());
  PaintControlToBitmap(image);
  EXPECT_EQ(image->ZoomRect(), (TRect{0, 100, 400, 300}));
  image->SetBounds(0, 0, 100, 200);
  PaintControlToBitmap(image);
  EXPECT_EQ(image->ZoomRect(), (TRect{150, 100, 250, 300}));
}

TEST_F(ZImageTest, SizesWithNothingToScaleNeverFail) {
  struct Case {
    int controlW, controlH, pictureW, pictureH, zoom;
  } cases[] = {
      {0, 0, 600, 400, 3},   {0, 50, 600, 400, 3}, {50, 0, 600, 400, 3}, {300, 200, 1, 1, 0},
      {300, 200, 1, 400, 9}, {300, 200, 5, 5, 9},  {1, 1, 600, 400, 9},
  };
  for (bool proportional : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.controlW) + "x" + std::to_string(c.controlH) + " picture " +
                   std::to_string(c.pictureW) + "x" + std::to_string(c.pictureH));
      image->SetProportional(proportional);
      image->SetBounds(0, 0, c.controlW, c.controlH);
      image->SetPicture(Picture(c.pictureW, c.pictureH).get());
      image->SetZoom(c.zoom);
      PaintControlToBitmap(image);
      const TRect r = image->ZoomRect();
      if (c.controlW > 0 && c.controlH > 0) {
        EXPECT_GE(r.Left, 0);
        EXPECT_GE(r.Top, 0);
        EXPECT_LE(r.Right, c.pictureW);
        EXPECT_LE(r.Bottom, c.pictureH);
        EXPECT_GE(r.Width(), 1);
        EXPECT_GE(r.Height(), 1);
      }
      MouseDown(image, 0, 0);
      MouseMoveTo(image, 5, 5);
      MouseUp(image, 5, 5);
      MouseDown(image, 0, 0, TMouseButton::mbRight);
      MouseUp(image, 40, 40, TMouseButton::mbRight);
      EXPECT_GE(image->Zoom(), image->zMin());
      EXPECT_LT(image->Zoom(), image->zMax());
      image->SetZoom(0);
    }
  }
  // A rectangle left over from a bigger picture is kept inside the smaller one.
  image->SetBounds(0, 0, 300, 200);
  image->SetPicture(Picture(600, 400).get());
  image->SetZoom(3);
  image->SetZoom(0);
  image->SetPicture(Picture(50, 40).get());
  PaintControlToBitmap(image);
  EXPECT_LE(image->ZoomRect().Right, 50);
  EXPECT_LE(image->ZoomRect().Bottom, 40);
}

TEST_F(ZImageTest, TheWheelStaysWithThePictureUnlessSwitchedOff) {
  int down = 0, up = 0, formWheel = 0;
  image->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
    ++down;
    handled = true;
  };
  image->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) {
    ++up;
    handled = true;
  };
  form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
    ++formWheel;
    handled = true;
  };
  image->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MakeXY(10, 10));
  image->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MakeXY(10, 10));
  image->OnMouseWheelUp = nullptr;  // unhandled, still not passed on
  image->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MakeXY(10, 10));
  EXPECT_EQ(down, 1);
  EXPECT_EQ(up, 1);
  EXPECT_EQ(formWheel, 0);
  image->SetUseMouseWheel(false);
  image->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MakeXY(10, 10));
  EXPECT_EQ(down, 1);
  EXPECT_EQ(formWheel, 1);
}

}  // namespace
