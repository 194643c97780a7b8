// The progress bar, the track bar and the stand-alone scroll bar: their range and position in the
// window, and the change events of the two the user moves.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/progress_bar.h"
#include "win/scroll_bar.h"
#include "win/track_bar.h"

namespace {

// Each test gets a borderless 300×200 form; Make creates a control owned by that form, sizes it
// and parents it to it, so the form's destruction frees the controls.
struct RangeTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(40, 40, 300, 200);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
  }
  template <class T>
  T* Make(int x, int y, int w, int h) {
    auto* c = base::MakeOwned<T>(form.get());
    c->SetBounds(x, y, w, h);
    c->SetParent(form.get());
    return c;
  }
  std::unique_ptr<TForm> form;
};

TEST_F(RangeTest, AProgressBarKeepsItsPositionInsideItsRange) {
  auto* bar = Make<TProgressBar>(10, 10, 200, 17);
  bar->SetMax(1000);
  // Range and position set before the handle exists are carried into the window when Handle()
  // creates it.
  bar->SetPosition(250);  // before the window
  HWND wnd = bar->Handle();
  EXPECT_EQ(SendMessageW(wnd, PBM_GETRANGE, FALSE, 0), 1000);
  EXPECT_EQ(SendMessageW(wnd, PBM_GETPOS, 0, 0), 250);
  // Position is clamped to the range: 5000 becomes 1000, lowering the maximum to 100 pulls the
  // position down to 100 in the window too, and -3 becomes 0.
  bar->SetPosition(5000);
  EXPECT_EQ(bar->Position(), 1000);
  bar->SetMax(100);
  EXPECT_EQ(bar->Position(), 100);
  EXPECT_EQ(SendMessageW(wnd, PBM_GETPOS, 0, 0), 100);
  bar->SetPosition(-3);
  EXPECT_EQ(bar->Position(), 0);
}

TEST_F(RangeTest, ATrackBarReportsEveryMoveOnce) {
  form->Show();
  auto* bar = Make<TTrackBar>(10, 10, 160, 32);
  bar->SetMax(60);
  bar->SetPosition(12);
  bar->SetSelEnd(30);
  bar->SetThumbLength(12);
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  HWND wnd = bar->Handle();
  EXPECT_EQ(SendMessageW(wnd, TBM_GETRANGEMAX, 0, 0), 60);
  EXPECT_EQ(SendMessageW(wnd, TBM_GETPOS, 0, 0), 12);
  EXPECT_EQ(SendMessageW(wnd, TBM_GETSELEND, 0, 0), 30);
  // Setting the position it already has fires no OnChange, while 99 is clamped to 60 and fires
  // once.
  bar->SetPosition(12);
  EXPECT_EQ(changes, 0);
  bar->SetPosition(99);
  EXPECT_EQ(bar->Position(), 60);
  EXPECT_EQ(changes, 1);
  bar->SetFocus();
  // The key moves the thumb from 60 to 59 and is counted as a change, so moves made by the user
  // report just as SetPosition does.
  SendKey(bar, VK_LEFT);  // the user moves the thumb one line
  EXPECT_EQ(bar->Position(), 59);
  EXPECT_EQ(changes, 2);
}

TEST_F(RangeTest, AScrollBarMovesByItsStepsAndStaysInRange) {
  auto* bar = Make<TScrollBar>(10, 10, 17, 150);
  bar->SetKind(TScrollBarKind::sbVertical);
  bar->SetMax(120);
  bar->SetSmallChange(8);
  bar->SetLargeChange(12);
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  HWND wnd = bar->Handle();
  EXPECT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & SBS_VERT);
  // Sends WM_VSCROLL to the form with the bar's handle in lParam, as the parent receives it from
  // the bar, and returns the position that results.
  auto scroll = [&](int code, int pos = 0) {
    SendMessageW(form->Handle(), WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(wnd));
    return bar->Position();
  };
  // Traced: line down 0→8, page down 8→20, line up 20→12, bottom 120, line down stays at 120, top
  // 0, page up stays at 0, end-scroll stays at 0.
  EXPECT_EQ(scroll(SB_LINEDOWN), 8);
  EXPECT_EQ(scroll(SB_PAGEDOWN), 20);
  EXPECT_EQ(scroll(SB_LINEUP), 12);
  EXPECT_EQ(scroll(SB_BOTTOM), 120);
  EXPECT_EQ(scroll(SB_LINEDOWN), 120);  // no further
  EXPECT_EQ(scroll(SB_TOP), 0);
  EXPECT_EQ(scroll(SB_PAGEUP), 0);
  EXPECT_EQ(scroll(SB_ENDSCROLL), 0);
  // Only the five steps that altered the position fire OnChange; a line down at the bottom, a page
  // up at the top and the end-scroll fire nothing.
  EXPECT_EQ(changes, 5);
  SCROLLINFO si{sizeof(si), SIF_POS | SIF_RANGE, 0, 0, 0, 0, 0};
  // SetPosition writes through to the window's scroll information, which GetScrollInfo reads back.
  bar->SetPosition(33);
  GetScrollInfo(wnd, SB_CTL, &si);
  EXPECT_EQ(si.nPos, 33);
  EXPECT_EQ(si.nMax, 120);
}

}  // namespace
