// The main window's keyboard, with the keys a user presses (through the system's input queue):
// Tab and the arrows move along the picture buttons, the page tabs and the page's own controls,
// Enter and Space press the picture button that has the keyboard, and a dotted frame shows which.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/current/current_page_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/common/page_navigator_win.h"
#include "controls/image_label.h"
#include "tests/app/wx_form/started_program_win.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/test_paths.h"
#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using testsupport::PumpUntil;

// Presses and releases keys through the system's input queue (SendInput), as the keyboard does:
// "Tab", "shift+Tab", "Left", "Right", "Return", "space".
bool SystemKeys(const std::string& Keys) {
  const bool shift = Keys.rfind("shift+", 0) == 0;
  const std::string key = shift ? Keys.substr(6) : Keys;
  const WORD vk = key == "Tab"      ? VK_TAB
                  : key == "Left"   ? VK_LEFT
                  : key == "Right"  ? VK_RIGHT
                  : key == "Return" ? VK_RETURN
                  : key == "space"  ? VK_SPACE
                                    : 0;
  if (!vk) return false;
  std::vector<INPUT> inputs;
  auto add = [&](WORD k, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = k;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  };
  if (shift) add(VK_SHIFT, false);
  add(vk, false);
  add(vk, true);
  if (shift) add(VK_SHIFT, true);
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

// Starts Brisa and shows its window in front with the focus; null when it did not start.
TWxForm* StartInFront(testsupport::TStartedProgram& Brisa) {
  if (!Brisa.Start()) return nullptr;
  TWxForm* main = Brisa.Main();
  main->Show();
  SetForegroundWindow(main->Handle());
  SetFocus(main->Handle());
  showcase::Pump(300);
  return main;
}

// Presses Tab until the ring's keyboard is on Stop (at most 40 presses); whether it got there.
bool TabTo(TWxForm* Main, const TControl* Stop) {
  for (int i = 0; i < 40 && Main->KeyButton() != Stop; ++i) {
    const TControl* before = Main->KeyButton();
    const HWND focus = GetFocus();
    if (!SystemKeys("Tab")) return false;
    PumpUntil([&] { return Main->KeyButton() != before || GetFocus() != focus; }, 5000);
  }
  return Main->KeyButton() == Stop;
}

TEST(BrisaKeyboard, TabTheArrowsAndEnterReachThePictureButtonsAndTheTabs) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::TStartedProgram brisa;
  TWxForm* main = StartInFront(brisa);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->KeyButton(), nullptr);

  // Presses Keys and handles messages until Done holds.
  auto press = [&](const char* Keys, const std::function<bool()>& Done) {
    return SystemKeys(Keys) && PumpUntil(Done, 5000);
  };
  // From the window itself Tab gives the keyboard to the first stop, the setup button.
  ASSERT_TRUE(press("Tab", [&] { return main->KeyButton() == main->iBtnSetup; }));
  EXPECT_TRUE(main->iBtnSetup->KeyFocus());
  EXPECT_EQ(GetFocus(), main->Handle());
  // The arrows move from a picture button; the frame goes with the keyboard.
  ASSERT_TRUE(press("Right", [&] { return main->KeyButton() == main->iBtnHelp; }));
  EXPECT_FALSE(main->iBtnSetup->KeyFocus());
  EXPECT_TRUE(main->iBtnHelp->KeyFocus());
  showcase::Pump(200);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("main_key_focus.png")));
  ASSERT_TRUE(press("Left", [&] { return main->KeyButton() == main->iBtnSetup; }));
  // Backwards round the start: the last stop, the language label.
  ASSERT_TRUE(press("shift+Tab", [&] { return main->KeyButton() == main->iLanguage; }));

  // Tab on along the ring (through the page's own controls) to the advisory tab; Enter shows its
  // page.
  ASSERT_TRUE(TabTo(main, main->AdvisoryTab));
  ASSERT_TRUE(press("Return", [&] { return main->Pages().ShownPage() == app::TPage::Advisory; }));
  // Space presses too: the current page's tab, two stops back (the imagery tab is off without a
  // radar choice).
  ASSERT_FALSE(main->ImageryTab->Enabled());
  ASSERT_TRUE(press("Left", [&] { return main->KeyButton() == main->CurrentTab; }));
  ASSERT_TRUE(press("space", [&] { return main->Pages().ShownPage() == app::TPage::Current; }));
  EXPECT_TRUE(brisa.Boxes.Shown.empty()) << brisa.Boxes.Shown.front().Message;
}

// The labels shown as links (the hand over them) are stops of the ring too: Tab reaches the
// temperature scale of the current page, framed, and Enter switches the units as a click does.
TEST(BrisaKeyboard, TabReachesTheLinkLabelsOfThePageAndEnterClicksThem) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::TStartedProgram brisa;
  TWxForm* main = StartInFront(brisa);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(TabTo(main, main->CurrentPage().Scale));
  const std::string shown = main->CurrentPage().glTemperature->Caption();
  ASSERT_TRUE(SystemKeys("Return"));
  EXPECT_TRUE(PumpUntil([&] { return main->CurrentPage().glTemperature->Caption() != shown; }, 5000)) << shown;
  EXPECT_TRUE(brisa.Boxes.Shown.empty()) << brisa.Boxes.Shown.front().Message;
}

using namespace brisauser;

TEST_F(BrisaUser, AltF4AsksTheMinimiseQuestionAsTheCloseButtonDoes) {
  StartShown();
  // Alt+F4 as the keyboard sends it: a system key with the Alt bit.
  PostMessageW(main->Current->Handle(), WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
  // The question comes from the close the key posts; unanswered, it minimises.
  EXPECT_TRUE(PumpUntil([&] { return !boxes.Shown.empty() && !main->ApplicationShown(); }, 4000));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Brisa Interface");
  // Unanswered, the question minimises.
  EXPECT_FALSE(main->Closing());
  EXPECT_FALSE(main->ApplicationShown());
  // The close button asks the same (its command is sent, not queued).
  main->Tray().TrayIcon->ShowApplication();
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[1].Caption, "Brisa Interface");
  EXPECT_FALSE(main->Closing());
}

}  // namespace
