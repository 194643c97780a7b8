// The download progress dialog: its window, the percentage and the close button.
#include <gtest/gtest.h>

#include <memory>

#include "controls/g_label.h"
#include "controls/progress_dlg.h"
#include "tests/support/control_driver.h"
#include "win/graphics/font.h"
#include "win/progress_bar.h"
#include "win/std_controls.h"

namespace {

// The cases pin the rule: 999 of 1000 shows 99% and 2 of 3 shows 66%, so the whole percent is cut
// down, never rounded up. A maximum of zero or below, or a negative position, shows 0% instead of
// dividing.
TEST(ProgressDlg, PercentTextIsTheWholePercentAndZeroWithoutAMaximum) {
  struct Case {
    int Position, Max;
    const char* Text;
  };
  const Case cases[] = {{999, 1000, "99%"}, {1000, 1000, "100%"}, {0, 1000, "0%"}, {1, 3, "33%"},
                        {2, 3, "66%"},      {5, 0, "0%"},         {5, -10, "0%"},  {-4, 10, "0%"}};
  // Streaming the position and maximum names the failing case in the report.
  for (const Case& c : cases) EXPECT_EQ(ProgressPercentText(c.Position, c.Max), c.Text) << c.Position << "/" << c.Max;
}

struct ProgressDlgTest : ::testing::Test {
  // The fixture's unique_ptr holds the dialog, so each test starts from a new one and it is
  // destroyed when the fixture goes.
  void SetUp() override { dlg = base::MakeUnowned<TProgressDlg>(); }
  std::unique_ptr<TProgressDlg> dlg;
};

// The missing WS_SYSMENU style is why there are no border icons. The fonts and the 0% caption
// checked here are the state before any position is set.
TEST_F(ProgressDlgTest, TheWindowIsASmallStayOnTopDialogWithoutBorderIcons) {
  HWND wnd = dlg->Handle();
  RECT client;
  GetClientRect(wnd, &client);
  EXPECT_EQ(client.right, 370);
  EXPECT_EQ(client.bottom, 90);
  wchar_t caption[32] = {};
  GetWindowTextW(wnd, caption, 32);
  EXPECT_STREQ(caption, L"    Progress    ");
  EXPECT_TRUE(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongW(wnd, GWL_STYLE) & WS_SYSMENU);
  EXPECT_EQ(dlg->FPercentage->Caption(), "0%");
  EXPECT_TRUE(dlg->FMessage->Font()->Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(dlg->FMessage->Font()->Name(), "Tahoma");
  EXPECT_EQ(dlg->FPercentage->Font()->Name(), "Arial");
  EXPECT_EQ(dlg->Button->Caption(), "&Close");
  // SetMessage puts its text straight into FMessage's caption.
  dlg->SetMessage("Downloading radar frames. . .");
  EXPECT_EQ(dlg->FMessage->Caption(), "Downloading radar frames. . .");
}

TEST_F(ProgressDlgTest, PositionsShowTheirPercentage) {
  dlg->SetMin(0);
  dlg->SetMax(1000);
  EXPECT_EQ(dlg->Max(), 1000);
  dlg->SetPosition(999);
  EXPECT_EQ(dlg->FPercentage->Caption(), "99%");
  // The label and the native progress bar move together; PBM_GETPOS reads the bar's own position,
  // not the dialog's copy.
  EXPECT_EQ(SendMessageW(dlg->FProgressBar->Handle(), PBM_GETPOS, 0, 0), 999);
  dlg->SetPosition(1000);
  EXPECT_EQ(dlg->FPercentage->Caption(), "100%");
  dlg->SetPosition(0);
  EXPECT_EQ(dlg->FPercentage->Caption(), "0%");
  dlg->SetPosition(5000);  // the bar stops at its maximum, and so does the percentage
  EXPECT_EQ(dlg->FPercentage->Caption(), "100%");
  // With a maximum of zero, the percentage falls back to 0%, as in ProgressPercentText's cases.
  dlg->SetMax(0);
  dlg->SetPosition(3);
  EXPECT_EQ(dlg->FPercentage->Caption(), "0%");
}

TEST_F(ProgressDlgTest, TheSamePositionTwiceLeavesTheBarAlone) {
  dlg->SetMax(100);
  dlg->SetPosition(40);
  HWND bar = dlg->FProgressBar->Handle();
  // Moving the native bar directly shows whether a repeated SetPosition still sends its value to
  // the bar. The bar stays at 10, so the repeat is skipped, while the label keeps 40%.
  SendMessageW(bar, PBM_SETPOS, 10, 0);  // someone else moved the bar
  dlg->SetPosition(40);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 10);
  EXPECT_EQ(dlg->FPercentage->Caption(), "40%");
}

// The close button hides the dialog but does not free it. ControlAlive confirms the object still
// exists, so a later download can set a position and show it again.
TEST_F(ProgressDlgTest, CloseOnlyHidesAndTheNextDownloadShowsItAgain) {
  dlg->Show();
  EXPECT_TRUE(IsWindowVisible(dlg->Handle()));
  // BM_CLICK makes the button run its click handling as if the mouse had clicked it.
  SendMessageW(dlg->Button->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(dlg->Visible());
  EXPECT_FALSE(IsWindowVisible(dlg->Handle()));
  EXPECT_TRUE(ControlAlive(dlg.get()));
  dlg->SetPosition(20);
  dlg->Show();
  EXPECT_TRUE(IsWindowVisible(dlg->Handle()));
}

}  // namespace
