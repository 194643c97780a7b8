// The weather notice over the tray.
#include <gtest/gtest.h>

#include "app/tray/tray_win.h"
#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, TheWeatherNoticeShowsTheConditionPictureOnTheTrayBackground) {
  StartShown();
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  for (int i = 0; i < 25; ++i)
    PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), WM_MOUSEMOVE);
  ASSERT_TRUE(PumpUntil([&] { return main->Notice() && main->Notice()->Visible(); }, 3000));
  TnPopUp* notice = main->Notice();
  ASSERT_TRUE(notice->Picture()->Graphic() && !notice->Picture()->Graphic()->Empty());
  EXPECT_EQ(notice->Picture()->Width(), main->CurrentPage().CurrentPic->Picture()->Width());
  ASSERT_TRUE(notice->Image()->Graphic() && !notice->Image()->Graphic()->Empty());
  // What the notice draws (the layered window's picture is drawn the same way): the condition
  // picture's opaque pixels stand at the icon's place.
  EXPECT_GT(DrawnShare(notice, *main->CurrentPage().CurrentPic->Picture()), 0.9);
  // trImage off: no background.
  PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), WM_LBUTTONDOWN);
  Pump(100);
  main->Settings()->WriteBool("Options", "trImage", false);
  for (int i = 0; i < 33; ++i)
    PostMessageW(main->Tray().TrayIcon->Handle(), WM_TRAYICON_CALLBACK, main->Tray().TrayIcon->Id(), WM_MOUSEMOVE);
  ASSERT_TRUE(PumpUntil([&] { return main->Notice()->Visible(); }, 3000));
  EXPECT_TRUE(!notice->Image()->Graphic() || notice->Image()->Graphic()->Empty());
}

}  // namespace
