// The page tabs and the status bar of the page shown.
#include <gtest/gtest.h>

#include "app/common/page_navigator_win.h"
#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, BackOnTheCurrentTabTheStatusBarKeepsTheForecastTimeInTheUsersFormat) {
  StartShown();
  const std::string shown = main->glForecastTime->Caption();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.find("2013-"), std::string::npos) << shown;
  EXPECT_NE(shown.find(":47:26"), std::string::npos) << shown;
  const std::string observed = main->glCurrentTime->Caption();
  ASSERT_TRUE(observed.starts_with(main->glTitle->Caption() + ": ")) << observed;
  // The refresh button on the current page brings the alert list; then the advisory tab shows.
  MouseClick(main->iBtnRefresh, 8, 8);
  ASSERT_NE(main->Service()->Alerts(), nullptr);
  MouseClick(main->AdvisoryTab, 20, 10);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_FALSE(main->glForecastTime->Visible());
  // The advisory page's own time: when its list was sent, not when the weather was observed
  // (the list loaded by the refresh is not fetched again for the page).
  const std::string sent = app::AdvisorySentCaption(main->glTitle->Caption(), main->Service()->Alerts()->GetSent());
  EXPECT_NE(main->Service()->Alerts()->GetSent(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(), sent);
  // A current-conditions refresh behind the advisory page leaves the page's time alone.
  const int displays = main->CurrentDisplays();
  main->CurrentTimer->OnTimer()(main->CurrentTimer);
  ASSERT_GT(main->CurrentDisplays(), displays);
  EXPECT_EQ(main->glCurrentTime->Caption(), sent);
  // The refresh button refreshes the page shown, and the page keeps its time.
  MouseClick(main->iBtnRefresh, 8, 8);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_EQ(main->glCurrentTime->Caption(), sent);

  // Every way back to the current page shows the observation and the forecast time as read.
  MouseClick(main->CurrentTab, 20, 10);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  ExpectForecastTimeInTheUsersFormat(*main, shown);
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
  // After a refresh of the current page ...
  MouseClick(main->iBtnRefresh, 8, 8);
  ExpectForecastTimeInTheUsersFormat(*main, shown);
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
  // ... and after a language change on another page and back.
  MouseClick(main->AdvisoryTab, 20, 10);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  ChooseLanguageRow(0);  // DEU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "DEU");
  EXPECT_EQ(main->glCurrentTime->Caption(),
            app::AdvisorySentCaption(main->glTitle->Caption(), main->Service()->Alerts()->GetSent()));
  ChooseLanguageRow(1);  // ENU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "ENU");
  MouseClick(main->CurrentTab, 20, 10);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  ExpectForecastTimeInTheUsersFormat(*main, shown);
  EXPECT_EQ(main->glCurrentTime->Caption(), observed);
}

}  // namespace
