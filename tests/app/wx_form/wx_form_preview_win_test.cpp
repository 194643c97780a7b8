// The print button of the main window.
#include <gtest/gtest.h>

#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, PrintOnTheCurrentPageSaysItIsNotThereYet) {
  StartShown();
  MouseClick(main->iBtnPrint, 8, 8);
  // The print click brings up exactly one message box.
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, base::UIText(base::TUIText::FEATURE_SOON));
  // The detail joins the window title and the current page's forecast caption with a comma, then
  // the unavailable notice.
  EXPECT_EQ(boxes.Shown[0].Detail, main->glTitle->Caption() + ", " + main->CurrentPage().glForecast->Caption() +
                                       " printing is not available.");
  EXPECT_EQ(boxes.Shown[0].Caption, base::UIText(base::TUIText::PRINT_PREVIEW));
}

}  // namespace
