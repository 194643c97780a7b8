// The about box, the help and the licence from the main window, as a user opens them.
#include <gtest/gtest.h>

#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, TheAboutBoxNeverOpensOverTheSplashOrTwiceAndItsHelpButtonOpensTheHelp) {
  Start(Seed(""), true);
  RecordHelp();
  ASSERT_NE(app::Splash(), nullptr);
  // Over the splash: nothing opens (a box that did is closed again by a key).
  int overSplash = 0;
  TLater closeStray(500, [&] {
    overSplash = static_cast<int>(AboutBoxes().size());
    for (HWND w : AboutBoxes()) PostMessageW(w, WM_KEYDOWN, 'A', 0);
  });
  MouseClick(main->iBtnAbout, 8, 8);
  Pump(700);
  EXPECT_EQ(overSplash, 0);
  ASSERT_TRUE(PumpUntil([] { return app::Splash() == nullptr; }));

  int duringFirst = 0, afterSecondClick = 0;
  TLater second(300, [&] {
    duringFirst = static_cast<int>(AboutBoxes().size());
    MouseClick(main->iBtnAbout, 8, 8);
    afterSecondClick = static_cast<int>(AboutBoxes().size());
    // The help button, as a click on the about box.
    auto* about = dynamic_cast<TSplashForm*>(TWinControl::FromHandle(FindVisible(L"TSplashForm")));
    if (about) MouseClick(about->btnHelp, 16, 16);
  });
  MouseClick(main->iBtnAbout, 8, 8);
  EXPECT_EQ(duringFirst, 1);
  EXPECT_EQ(afterSecondClick, 1);
  EXPECT_TRUE(AboutBoxes().empty());
  ASSERT_EQ(helpOpened.size(), 1u);
  EXPECT_EQ(helpOpened[0], folders->program.File("Brisa.chm"));
}

TEST_F(BrisaUser, F10ShowsTheLicenceAndF1TheHelpFromAnyControl) {
  StartShown();
  RecordHelp();
  // The licence is closed as soon as it shows (its modal loop runs the watch).
  bool licence = false;
  TTimer watch{nullptr};
  watch.SetInterval(20);
  watch.SetOnTimer([&](base::TObject*) {
    if (HWND w = FindVisible(L"TLicenseDlg")) {
      licence = true;
      watch.SetEnabled(false);
      PostMessageW(w, WM_CLOSE, 0, 0);
    }
  });
  watch.SetEnabled(true);
  // F10 is a system key: it comes as WM_SYSKEYDOWN, to the control with the focus.
  HWND focus = main->Current->Handle();
  PostMessageW(focus, WM_SYSKEYDOWN, VK_F10, 1);
  PostMessageW(focus, WM_SYSKEYUP, VK_F10, 0xC0000001);
  EXPECT_TRUE(PumpUntil([&] { return licence && !FindVisible(L"TLicenseDlg"); }, 8000));
  watch.SetEnabled(false);
  EXPECT_TRUE(licence);
  EXPECT_EQ(FindVisible(L"TLicenseDlg"), nullptr);
  PostMessageW(main->nStatus->Handle(), WM_KEYDOWN, VK_F1, 1);
  PostMessageW(main->nStatus->Handle(), WM_KEYUP, VK_F1, 0xC0000001);
  EXPECT_TRUE(PumpUntil([&] { return !helpOpened.empty(); }, 4000));
  ASSERT_EQ(helpOpened.size(), 1u);
  EXPECT_EQ(helpOpened[0], folders->program.File("Brisa.chm"));
}

}  // namespace
