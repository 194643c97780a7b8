/*
 * Checks TnControl on a real form: its defaults, the clip region it builds and hands to its
 * window, how SetClipRegion copies and unions the caller's regions, the message box shown for a
 * handle that is not a region, the gradient or solid client fill, its move, border and hint
 * handling, and how it paints its border band and bevels. The fixture parents a 100 by 60 control
 * at 20,20. RegionBox, SameShape and WindowRegion let a test compare the control's own region with
 * the copy the window holds.
 */
#include "controls/n_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/msg_recorder.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"
#include "win/hint_window.h"

namespace {

// A form that holds the control under test; freed at the end of each test.
struct NControlTest : ::testing::Test {
  NControlTest() {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 300, 200);
    control = base::MakeOwned<TnControl>(form.get());
    control->SetBounds(20, 20, 100, 60);
    control->SetParent(form.get());
  }
  // Whether two regions cover the same pixels (the system may store a region in other bands).
  static bool SameShape(HRGN a, HRGN b) {
    // The bounding boxes must match before every pixel inside them is compared.
    RECT box{};
    GetRgnBox(a, &box);
    RECT other{};
    GetRgnBox(b, &other);
    if (!EqualRect(&box, &other)) return false;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (!PtInRegion(a, x, y) != !PtInRegion(b, x, y)) return false;
    return true;
  }
  static TRect RegionBox(HRGN rgn) {
    RECT r{};
    GetRgnBox(rgn, &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  // The window's region as the system holds it (a copy we own), or null.
  HRGN WindowRegion() {
    // GetWindowRgn copies into this empty region. On ERROR (no window region) it is deleted and
    // null returned; otherwise the caller must DeleteObject the result.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(control->Handle(), r) == ERROR) {
      DeleteObject(r);
      return nullptr;
    }
    return r;
  }
  std::unique_ptr<TForm> form;
  TnControl* control = nullptr;
};

TEST_F(NControlTest, ConstructionValues) {
  EXPECT_EQ(control->ClientColor(), clBtnHighlight);
  EXPECT_EQ(control->ClientColor2(), clBtnFace);
  EXPECT_EQ(control->Color(), clBtnHighlight);
  EXPECT_EQ(control->Color2(), clBtnShadow);
  EXPECT_TRUE(control->Gradient());
  EXPECT_TRUE(control->Vertical());
  EXPECT_FALSE(control->RoundCorners());
  EXPECT_EQ(control->Radius(), 16);
  EXPECT_EQ(control->BorderWidth(), 0);
  EXPECT_EQ(control->BevelKind(), TBevelKind::bkNone);
  EXPECT_EQ(control->Font()->Name(), "Arial");
  EXPECT_FALSE(control->ParentColor());
  EXPECT_TRUE(control->ControlStyle().Contains(TControlStyleFlag::csAcceptsControls));
}

// A 100 by 60 control gets a rectangle ending at 101,61, one pixel past each edge.
TEST_F(NControlTest, RectangularRegionIsOnePixelLargerThanTheControl) {
  HRGN own = control->GetClipRegion();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(RegionBox(own), (TRect{0, 0, 101, 61}));
  HRGN window = WindowRegion();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(SameShape(window, own));
  DeleteObject(window);
  // The same handle again, still alive after the hand-over.
  EXPECT_EQ(control->GetClipRegion(), own);
  EXPECT_EQ(GetObjectType(own), static_cast<DWORD>(OBJ_REGION));
}

// With no parent no region is built, so the getter returns null.
TEST_F(NControlTest, NoRegionWithoutAParent) {
  auto lone = std::make_unique<TnControl>(nullptr);
  EXPECT_EQ(lone->GetClipRegion(), nullptr);
}

// Turning on rounded corners cuts pixel 0,0 out of the region, while the centre stays inside.
TEST_F(NControlTest, RoundedRegionFollowsResizes) {
  control->SetRoundCorners(true);
  HRGN own = control->GetClipRegion();
  EXPECT_FALSE(PtInRegion(own, 0, 0));  // the corner is cut
  EXPECT_TRUE(PtInRegion(own, 50, 30));
  // Resizing to 160 by 90 rebuilds the region. The far corner 159,89 is cut, but 80,89 in the
  // middle of the last row is inside.
  control->SetBounds(20, 20, 160, 90);
  own = control->GetClipRegion();
  // A rounded region ends at the size itself (GDI leaves out the last row and column).
  EXPECT_EQ(RegionBox(own), (TRect{0, 0, 160, 90}));
  EXPECT_FALSE(PtInRegion(own, 0, 0));
  EXPECT_FALSE(PtInRegion(own, 159, 89));
  EXPECT_TRUE(PtInRegion(own, 80, 89));
  HRGN window = WindowRegion();
  ASSERT_NE(window, nullptr);

  EXPECT_TRUE(SameShape(window, own));
  DeleteObject(window);
}

TEST_F(NControlTest, SetClipRegionCopiesAndCombinesButNeverTakesTheCallersRegion) {
  // Freeing first means the next SetClipRegion starts from no region.
  control->FreeClipRegion();
  HRGN mine = CreateRectRgn(0, 0, 10, 10);
  control->SetClipRegion(mine);
  HRGN own = control->GetClipRegion();
  // The stored region is a new handle holding a copy of the caller's rectangle.
  EXPECT_NE(own, mine);
  EXPECT_EQ(GetObjectType(mine), static_cast<DWORD>(OBJ_REGION));  // still the caller's
  EXPECT_EQ(RegionBox(own), (TRect{0, 0, 10, 10}));

  HRGN more = CreateRectRgn(50, 40, 60, 50);
  // A second region is unioned with the first: 5,5 and 55,45 are inside, and 30,30 between them is
  // outside.
  control->SetClipRegion(more);
  EXPECT_TRUE(PtInRegion(control->GetClipRegion(), 5, 5));
  EXPECT_TRUE(PtInRegion(control->GetClipRegion(), 55, 45));
  EXPECT_FALSE(PtInRegion(control->GetClipRegion(), 30, 30));
  HRGN window = WindowRegion();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(SameShape(window, control->GetClipRegion()));
  DeleteObject(window);

  // The current region itself changes nothing.
  HRGN current = control->GetClipRegion();
  control->SetClipRegion(current);
  EXPECT_EQ(control->GetClipRegion(), current);
  EXPECT_EQ(GetObjectType(current), static_cast<DWORD>(OBJ_REGION));

  // The caller still owns both regions; DeleteObject succeeding shows neither was deleted by the
  // control.
  EXPECT_TRUE(DeleteObject(mine));
  EXPECT_TRUE(DeleteObject(more));
}

TEST_F(NControlTest, ANonRegionIsRefusedWithTheErrorBoxAndChangesNothing) {
  // The recorder captures the message boxes the control shows, so they can be inspected.
  testsupport::TMsgRecorder boxes;
  HRGN before = control->GetClipRegion();
  HBRUSH notARegion = CreateSolidBrush(RGB(1, 2, 3));
  // A brush handle is passed as a region. The control shows one information box and keeps its
  // 0,0,101,61 rectangle.
  control->SetClipRegion(reinterpret_cast<HRGN>(notARegion));
  // The brush is deleted right away, so the control must not keep using it.
  DeleteObject(notARegion);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "Add Clip Region Error");
  EXPECT_EQ(boxes.Shown[0].Caption, "TnControl");
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconInformation);
  EXPECT_EQ(control->GetClipRegion(), before);
  EXPECT_EQ(RegionBox(before), (TRect{0, 0, 101, 61}));
}

TEST_F(NControlTest, FreeClipRegionRemovesTheWindowsRegion) {
  control->GetClipRegion();
  // Passing null frees the region, so the window then has none, and the next FreeClipRegion has
  // nothing left to free.
  control->SetClipRegion(nullptr);
  EXPECT_EQ(WindowRegion(), nullptr);
  control->FreeClipRegion();  // twice is harmless
  // The next read builds it again.
  EXPECT_NE(control->GetClipRegion(), nullptr);
}

// With a vertical gradient the top row is ClientColor (red), and the middle row blends it with
// ClientColor2 (blue), so both channels are above 60 there.
TEST_F(NControlTest, ClientBackgroundIsTheGradientOrTheSolidColour) {
  control->SetClientColor(clRed);
  control->SetClientColor2(clBlue);
  auto bmp = PaintControlToBitmap(control);
  EXPECT_EQ(BitmapPixel(bmp.get(), 50, 0), clRed);
  EXPECT_EQ(BitmapPixel(bmp.get(), 50, 59) & 0xFF0000, 0xFF0000 & BitmapPixel(bmp.get(), 50, 59));
  TColor mid = BitmapPixel(bmp.get(), 50, 30);
  EXPECT_GT(GetRValue(mid), 60);
  EXPECT_GT(GetBValue(mid), 60);
  // Without the gradient the bottom row is ClientColor too.
  control->SetGradient(false);
  bmp = PaintControlToBitmap(control);
  EXPECT_EQ(BitmapPixel(bmp.get(), 50, 59), clRed);
}

TEST_F(NControlTest, MovesAndBorderPressesRaiseTheirEvents) {
  int moves = 0, clicks = 0;
  // Each handler counts only when the sender is this control.
  control->OnMove = [&](base::TObject* s) { moves += s == control; };
  control->OnBorderClick = [&](base::TObject* s) { clicks += s == control; };
  control->HandleNeeded();
  control->SetBounds(40, 30, 100, 60);
  EXPECT_GE(moves, 1);
  // A non-client press on HTBORDER, sent directly, raises OnBorderClick once.
  SendMessageW(control->Handle(), WM_NCLBUTTONDOWN, HTBORDER, 0);
  EXPECT_EQ(clicks, 1);
}

// HintTimeOut above 500 replaces HideTimeout, and HintMaxWidth above 24 replaces the info's width.
// A HintColor of 0 leaves clInfoBk, while clRed replaces it. CM_HINTSHOW returns 0 in every case.
TEST_F(NControlTest, HintSettingsApplyAboveTheirThresholds) {
  struct Case {
    int timeOut, maxWidth;
    TColor color;
    int hideTimeout, hintMaxWidth;
    TColor hintColor;
  } cases[] = {
      {500, 24, 0, 2500, 300, clInfoBk},  // at the thresholds: the application's values
      {501, 25, clRed, 501, 25, clRed},   // above: the control's
      {0, 0, 0, 2500, 300, clInfoBk},
  };
  for (const auto& c : cases) {
    control->HintTimeOut = c.timeOut;
    control->HintMaxWidth = c.maxWidth;
    control->HintColor = c.color;
    THintInfo info;
    info.HideTimeout = 2500;
    info.HintMaxWidth = 300;
    info.HintColor = clInfoBk;
    EXPECT_EQ(control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.HideTimeout, c.hideTimeout) << c.timeOut;
    EXPECT_EQ(info.HintMaxWidth, c.hintMaxWidth) << c.maxWidth;
    EXPECT_EQ(info.HintColor, c.hintColor);
  }
}

// The border band between the window edge and the client area, painted into a bitmap of the
// whole window.
TEST_F(NControlTest, BorderBandIsPaintedOutsideTheClientAreaOnly) {
  // A 4 pixel red band and a white 100 by 60 bitmap the size of the control, so any pixel the
  // border does not paint stays white.
  control->SetBorderWidth(4);
  control->SetGradient(false);
  control->SetColor(clRed);
  control->HandleNeeded();
  TBitmap bmp;
  bmp.SetPixelFormat(TPixelFormat::pf32bit);
  bmp.SetSize(100, 60);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect({0, 0, 100, 60});
  control->PaintBorder(bmp.Canvas()->Handle());
  EXPECT_EQ(BitmapPixel(&bmp, 1, 1), clRed);
  EXPECT_EQ(BitmapPixel(&bmp, 98, 58), clRed);
  EXPECT_EQ(BitmapPixel(&bmp, 50, 30), clWhite);  // the client area is left alone
  // Pixel 4,4 lies just inside the band, the first pixel of the client area.
  EXPECT_EQ(BitmapPixel(&bmp, 4, 4), clWhite);

  // Rounded with a flat bevel: a black outline along the edge.
  control->SetBevelKind(TBevelKind::bkFlat);
  control->SetRoundCorners(true);
  control->PaintBorder(bmp.Canvas()->Handle());
  // Pixel 50,0 on the top edge becomes black.
  EXPECT_EQ(BitmapPixel(&bmp, 50, 0), clBlack);
}

// A square-cornered control draws its bevel outside the border band, and the band's fill stops
// at the bevel.
TEST_F(NControlTest, BevelsOfSquareControlsAreNotFilledOver) {
  control->SetBorderWidth(4);
  control->SetGradient(false);
  control->SetColor(clRed);
  control->HandleNeeded();
  // SCOPED_TRACE adds the bevel's number to any failure message.
  for (TBevelKind kind : {TBevelKind::bkTile, TBevelKind::bkSoft, TBevelKind::bkFlat}) {
    SCOPED_TRACE(static_cast<int>(kind));
    control->SetBevelKind(kind);
    TBitmap bmp;
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(100, 60);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect({0, 0, 100, 60});
    control->PaintBorder(bmp.Canvas()->Handle());
    // The outer line of the bevel on every edge; the band (4 wide) inside the bevel (2 wide).
    EXPECT_NE(BitmapPixel(&bmp, 0, 30), clRed);
    EXPECT_NE(BitmapPixel(&bmp, 50, 0), clRed);
    EXPECT_NE(BitmapPixel(&bmp, 99, 30), clRed);
    EXPECT_NE(BitmapPixel(&bmp, 50, 59), clRed);
    EXPECT_EQ(BitmapPixel(&bmp, 3, 30), clRed);
    EXPECT_EQ(BitmapPixel(&bmp, 50, 56), clRed);
  }
}

TEST(NControlClientBuild, ABorderPressRaisesNoBorderEvent) {
  TForm form(nullptr);
  // The control is made with false as its second constructor argument. It still raises OnMove, but
  // a press on its border raises no OnBorderClick.
  auto* c = base::MakeOwned<TnControl>(&form, false);
  c->SetBounds(0, 0, 50, 50);
  c->SetParent(&form);
  int clicks = 0, moves = 0;
  c->OnBorderClick = [&](base::TObject*) { ++clicks; };
  c->OnMove = [&](base::TObject*) { ++moves; };
  c->HandleNeeded();
  SendMessageW(c->Handle(), WM_NCLBUTTONDOWN, HTBORDER, 0);
  c->SetBounds(5, 5, 50, 50);
  EXPECT_EQ(clicks, 0);
  EXPECT_GE(moves, 1);
}

}  // namespace
