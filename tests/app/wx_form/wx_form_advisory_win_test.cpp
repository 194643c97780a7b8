// The advisory tab: the alert list fetched on its click, and a page that says when none came.
#include <gtest/gtest.h>

#include "app/advisories/advisory_page_win.h"
#include "app/common/page_navigator_win.h"
#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, TheAdvisoryTabFetchesTheAlertListOnItsClickAndShowsThePage) {
  StartShown();
  ASSERT_EQ(main->Service()->Alerts(), nullptr);  // no alert refresh has run yet
  ASSERT_TRUE(main->AdvisoryTab->Visible());
  MouseClick(main->AdvisoryTab, 20, 10);
  ASSERT_NE(main->Service()->Alerts(), nullptr);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->AdvisoryTab));
  EXPECT_FALSE(app::TPageNavigator::TabPressed(main->CurrentTab));
  EXPECT_GT(main->Advisories().clbAdvisories->Items().Count(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(),
            app::AdvisorySentCaption(main->glTitle->Caption(), main->Service()->Alerts()->GetSent()));
  // The refresh button refreshes the advisories, the page shown.
  const int before = main->CurrentDisplays();
  MouseClick(main->iBtnRefresh, 8, 8);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_EQ(main->CurrentDisplays(), before);
}

TEST_F(BrisaUser, WhenNoAlertListComesTheAdvisoryPageSaysSoAndRefreshStaysWithIt) {
  // The alert host does not answer; the weather does.
  Start(base::ReplaceAll(Seed(""), "AlertsHost=" + testsupport::FixtureHost(), "AlertsHost=http://127.0.0.1:9"));
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  MouseClick(main->AdvisoryTab, 20, 10);
  EXPECT_EQ(main->Service()->Alerts(), nullptr);
  // The page the user asked for, saying that nothing came, with no time of its own.
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_TRUE(main->Advisory->Visible());
  EXPECT_FALSE(main->Current->Visible());
  EXPECT_TRUE(app::TPageNavigator::TabPressed(main->AdvisoryTab));
  EXPECT_TRUE(main->AdvisoryTab->Visible());
  EXPECT_EQ(MemoText(*main->Advisories().mAdvisory), app::NoAdvisoryList);
  EXPECT_EQ(main->Advisories().clbAdvisories->Items().Count(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(), main->glTitle->Caption() + ": N/A");
  // Refresh asks again for this page and stays with it.
  const int before = main->CurrentDisplays();
  MouseClick(main->iBtnRefresh, 8, 8);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_EQ(main->CurrentDisplays(), before);
  EXPECT_EQ(MemoText(*main->Advisories().mAdvisory), app::NoAdvisoryList);
  // Back to the current page, which shows its observation again.
  MouseClick(main->CurrentTab, 20, 10);
  EXPECT_EQ(main->Pages().ShownPage(), app::TPage::Current);
  EXPECT_TRUE(main->Current->Visible());
  EXPECT_FALSE(main->Advisory->Visible());
  EXPECT_NE(main->glCurrentTime->Caption().find(main->glTitle->Caption() + ": "), std::string::npos);
  EXPECT_EQ(main->glCurrentTime->Caption().find("N/A"), std::string::npos) << main->glCurrentTime->Caption();

  // Another language chosen in the setup dialog while the page says so: it says so, under its
  // headline and link words for none, in that language.
  MouseClick(main->AdvisoryTab, 20, 10);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  EXPECT_EQ(main->Advisories().glHeadline->Caption(), "INFORMATION");
  EXPECT_EQ(main->Advisories().glAlertLink->Caption(), "No Advisory Link");
  struct Case {
    const char* code;
    const char* text;
    const char* headline;
    const char* link;
  };
  const Case cases[] = {
      {"DEU", "F\xC3\xBCr diesen Ort wurden keine Warnungen empfangen.", "INFORMATION", "Kein Link zur Warnung"},
      {"ESN", "No se recibieron avisos para este lugar.", "INFORMACI\xC3\x93N", "Sin enlace al aviso"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
      dialog.LanguageChooser = [&](const std::string&) { return std::string(c.code); };
      SendMessageW(dialog.btnLanguage->Handle(), BM_CLICK, 0, 0);
      return mrOk;
    };
    main->ShowSetup(2);
    ASSERT_EQ(main->iLanguage->Caption(), c.code);
    EXPECT_EQ(MemoText(*main->Advisories().mAdvisory), c.text);
    EXPECT_EQ(main->Advisories().glHeadline->Caption(), c.headline);
    EXPECT_EQ(main->Advisories().glAlertLink->Caption(), c.link);
  }
}

}  // namespace
