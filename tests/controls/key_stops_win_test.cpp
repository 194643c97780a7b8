// The drawn controls a form's keyboard presses, with the keys a user presses (xdotool on the test
// bed's display): Tab stops at a picture button that does something and at a drawn check box
// between the windowed controls, a dotted frame shows which, and Space or Enter presses it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/g_label.h"
#include "controls/image_label.h"
#include "tests/support/real_input.h"
#include "win/edit.h"
#include "win/forms.h"
#include "win/std_controls.h"

namespace {

TEST(FormKeyStops, TabStopsAtDrawnButtonsAndCheckBoxesAndSpaceOrEnterPressesThem) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(80, 80, 360, 220);
  form->SetCaption("Drawn");
  testsupport::TRealKeyboard keyboard;
  auto place = [&](TControl* c, const char* Name, int Top) {
    c->SetName(Name);
    c->SetBounds(10, Top, 150, 24);
    c->SetParent(form.get());
  };
  auto* edit = base::MakeOwned<TEdit>(form.get());
  place(edit, "Edit", 10);
  // A picture without a click does nothing: no stop.
  place(base::MakeOwned<TImageButton>(form.get()), "Idle", 40);
  auto* print = base::MakeOwned<TImageButton>(form.get());
  place(print, "Print", 70);
  print->SetCaption("Print");
  int prints = 0;
  print->OnClick = [&](TObject*) { ++prints; };
  auto* animate = base::MakeOwned<TgCheckLabel>(form.get());
  place(animate, "Animate", 100);
  animate->SetCaption("Animate");
  int clicks = 0, checks = 0;
  animate->OnClick = [&](TObject*) { ++clicks; };
  animate->OnCheck = [&](TObject*) { ++checks; };
  auto* ok = base::MakeOwned<TButton>(form.get());
  place(ok, "Ok", 130);
  form->Show();
  ASSERT_TRUE(keyboard.FocusIn(form->Handle(), edit->Handle()));
  auto press = [&](const char* Keys, int Releases) { return keyboard.Press(Keys, Releases); };

  ASSERT_TRUE(press("Tab", 1));
  EXPECT_TRUE(print->KeyFocus());
  EXPECT_EQ(GetFocus(), form->Handle());
  ASSERT_TRUE(press("Return", 1));
  EXPECT_EQ(prints, 1);
  ASSERT_TRUE(press("Tab", 1));
  EXPECT_FALSE(print->KeyFocus());
  ASSERT_TRUE(press("space", 1));
  EXPECT_TRUE(animate->Checked());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(checks, 1);
  ASSERT_TRUE(press("Tab", 1));
  EXPECT_TRUE(ok->Focused());
  // Back from the windowed button to the check box, which Enter unticks.
  ASSERT_TRUE(press("shift+Tab", 2));
  ASSERT_TRUE(press("Return", 1));
  EXPECT_FALSE(animate->Checked());
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(prints, 1);
  form->Hide();
}

}  // namespace
