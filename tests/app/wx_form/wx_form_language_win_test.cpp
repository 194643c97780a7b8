// A language change from the language dialog or the setup dialog, and back.
#include <gtest/gtest.h>

#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

// The page's captions are kept in English, switched to DEU and back to ENU, and checked after each
// switch without waiting for a refresh.
TEST_F(BrisaUser, ALanguageChangeAndBackLeavesThePageCompleteAndTranslatedAtOnce) {
  StartShown();
  const std::string feelsLike = main->CurrentPage().glHeatIndex->Caption();
  const std::string visibility = main->CurrentPage().glVisibility->Caption();
  const std::string sunrise = main->CurrentPage().glSunRise->Caption();
  const std::string forecastTime = main->glForecastTime->Caption();
  const std::string detail = main->CurrentPage().glDetail->Caption();
  // The sunrise caption must be filled, or the check that the switch leaves it unchanged would
  // pass on nothing.
  ASSERT_FALSE(sunrise.empty());
  // An equal display count after the switch shows the captions were retranslated in place rather
  // than refilled by a new display.
  const int displays = main->CurrentDisplays();

  // The row is chosen before the click on the language label, which takes the choice.
  ChooseLanguageRow(0);  // DEU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "DEU");
  // Complete at once, without a refresh.
  EXPECT_EQ(main->CurrentDisplays(), displays);
  EXPECT_TRUE(main->glLocation->Caption().starts_with("F\xC3\xBCr ")) << main->glLocation->Caption();
  // None of the header captions may keep an unfilled %s from its translated format.
  for (TgLabel* l : {main->glLocation, main->glService, main->glLatitude, main->glLongitude, main->glForecastTime})
    EXPECT_EQ(l->Caption().find("%s"), std::string::npos) << l->Name() << ": " << l->Caption();
  EXPECT_EQ(main->glLatitude->Caption(), "Breite: 37.23");
  EXPECT_NE(main->CurrentPage().glHeatIndex->Caption(), feelsLike);
  // The feels-like caption changes its words but keeps the reading of 74.
  EXPECT_NE(main->CurrentPage().glHeatIndex->Caption().find("74"), std::string::npos)
      << main->CurrentPage().glHeatIndex->Caption();
  EXPECT_EQ(main->CurrentPage().glSunRise->Caption(), sunrise);
  EXPECT_NE(main->CurrentPage().glVisibility->Caption().find("10"), std::string::npos)
      << main->CurrentPage().glVisibility->Caption();
  EXPECT_EQ(main->CurrentPage().glDetail->Caption(), detail);
  // Beyond the bare translated word, the forecast time must carry its time part.
  EXPECT_NE(main->glForecastTime->Caption(), "Vorhersagezeit");
  EXPECT_TRUE(main->glForecastTime->Caption().starts_with("Vorhersagezeit")) << main->glForecastTime->Caption();
  EXPECT_EQ(main->glTitle->Caption(), main->Texts().Values("glTitle"));
  EXPECT_TRUE(main->glCurrentTime->Caption().starts_with(main->glTitle->Caption() + ": "));

  ChooseLanguageRow(1);  // ENU
  MouseClick(main->iLanguage, 10, 10);
  ASSERT_EQ(main->iLanguage->Caption(), "ENU");
  // Back in ENU, each caption equals the one kept before the first switch.
  EXPECT_EQ(main->CurrentPage().glHeatIndex->Caption(), feelsLike);
  EXPECT_EQ(main->CurrentPage().glVisibility->Caption(), visibility);
  EXPECT_EQ(main->glForecastTime->Caption(), forecastTime);
  EXPECT_EQ(main->glLatitude->Caption(), "Latitude: 37.23");
  EXPECT_TRUE(main->glLocation->Caption().starts_with("For ")) << main->glLocation->Caption();
}

TEST_F(BrisaUser, ASetupCancelThatTakesBackTheLanguageLeavesThePageComplete) {
  StartShown();
  const std::string location = main->glLocation->Caption();
  const std::string feelsLike = main->CurrentPage().glHeatIndex->Caption();
  // The runner stands in for the setup dialog: it makes the language button choose DEU, then
  // cancels, so the change must be taken back.
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.LanguageChooser = [](const std::string&) { return std::string("DEU"); };
    dialog.btnLanguage->Click();
    return mrCancel;
  };
  MouseClick(main->iBtnSetup, 8, 8);
  // After the cancel, the language, the location and the feels-like caption are all as before.
  EXPECT_EQ(main->iLanguage->Caption(), "ENU");
  EXPECT_EQ(main->glLocation->Caption(), location);
  EXPECT_EQ(main->CurrentPage().glHeatIndex->Caption(), feelsLike);
}

}  // namespace
