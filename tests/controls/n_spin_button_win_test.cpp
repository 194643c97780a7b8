// The suite's spin button stepping the number of an edit box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/n_spin_button.h"
#include "tests/support/control_driver.h"
#include "win/application.h"
#include "win/edit.h"
#include "win/forms.h"

namespace {

// SpinValueText pads the magnitude with zeros to the given number of places, keeps the minus sign
// outside the padding, never shortens longer numbers, and with places of 0 or below pads nothing
// but still gives "0" for zero.
TEST(NSpinButton, ValueTextIsZeroPaddedAndNeverEmpty) {
  EXPECT_EQ(SpinValueText(0, 0), "0");
  EXPECT_EQ(SpinValueText(5, 2), "05");
  EXPECT_EQ(SpinValueText(212, 2), "212");
  EXPECT_EQ(SpinValueText(-5, 2), "-05");
  EXPECT_EQ(SpinValueText(7, -1), "7");
}

struct NSpinTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(40, 40, 200, 100);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    edit = base::MakeOwned<TMaskEdit>(form.get());
    edit->SetBounds(10, 10, 40, 24);
    edit->SetParent(form.get());
    spin = base::MakeOwned<TnSpinButton>(form.get());
    spin->SetBounds(50, 10, 20, 24);
    spin->SetParent(form.get());
    spin->OnIncrement = [this](base::TObject*) { ++increments; };
  }
  // Clicks at y=3 and y=20 on the 24-pixel-high button land in its upper and lower halves.
  void Up() { MouseClick(spin, 10, 3); }
  void Down() { MouseClick(spin, 10, 20); }
  std::unique_ptr<TForm> form;
  TMaskEdit* edit = nullptr;
  TnSpinButton* spin = nullptr;
  int increments = 0;
};

TEST_F(NSpinTest, StepsStayBetweenMinAndMax) {
  spin->SetFocusControl(edit);
  spin->SetMin(5);
  spin->SetMax(90);
  spin->SetIncrement(5);
  spin->SetPlaces(2);
  // SetPlaces on a mask edit writes a mask with one "9" per place.
  EXPECT_EQ(edit->EditMask(), "99;0; ");
  EXPECT_EQ(spin->Places(), 2);
  struct Case {
    const char* From;
    bool Up;
    const char* To;
  };
  // Each step is clamped to Min and Max: 05 down stays 05, 90 up stays 90, 88 up stops at 90
  // instead of 93, and " 7" parses as 7 and steps to 12.
  const Case cases[] = {{"05", false, "05"}, {"90", true, "90"}, {"10", true, "15"},
                        {"10", false, "05"}, {" 7", true, "12"}, {"88", true, "90"}};
  for (const Case& c : cases) {
    edit->SetText(c.From);
    c.Up ? Up() : Down();
    EXPECT_EQ(edit->Text(), c.To) << c.From << (c.Up ? " up" : " down");
  }
  // OnIncrement fires on all six clicks, including those clamped to no change.
  EXPECT_EQ(increments, 6);
}

TEST_F(NSpinTest, AOneBasedRangeWithALargerStepClimbsFromZero) {
  spin->SetFocusControl(edit);
  spin->SetMin(1);
  spin->SetIncrement(12);
  spin->SetMax(24);
  edit->SetText("1");
  // With Min 1 and step 12, up from 1 gives 12, not 13, because the step climbs from zero; down
  // from 12 then stops at Min 1.
  Up();
  EXPECT_EQ(edit->Text(), "12");
  Down();
  EXPECT_EQ(edit->Text(), "1");
  spin->SetIncrement(1);  // a step of one climbs from one
  Up();
  EXPECT_EQ(edit->Text(), "2");
}

TEST_F(NSpinTest, WithoutAnEditToStepClicksDoNothing) {
  // With no focus control the click changes nothing and fires no OnIncrement.
  Up();
  auto* other = base::MakeOwned<TForm>(form.get());
  // A form as focus control is not an edit, so this click is ignored too.
  spin->SetFocusControl(other);
  Down();
  auto* gone = base::MakeOwned<TEdit>(form.get());
  gone->SetParent(form.get());
  spin->SetFocusControl(gone);
  base::FreeComponent(gone);  // the box went before the button
  // Freeing the edit clears the button's reference to it, so the next click has nothing to step.
  EXPECT_EQ(spin->FocusControl(), nullptr);
  Up();
  EXPECT_EQ(increments, 0);
  spin->SetFocusControl(other);
  // With a form as focus control Places gives 0 until SetPlaces stores a value.
  EXPECT_EQ(spin->Places(), 0);
  spin->SetPlaces(3);  // stored for a later edit
  EXPECT_EQ(spin->Places(), 3);
}

TEST_F(NSpinTest, PlacesFollowTheMaskOfAMaskEdit) {
  spin->SetFocusControl(edit);
  edit->SetEditMask("999;0; ");
  // Places counts the characters before the ";" of the mask, so "999;0; " gives 3.
  EXPECT_EQ(spin->Places(), 3);
  edit->SetEditMask("999");
  EXPECT_EQ(spin->Places(), 0);  // a mask without ";" counts as none
  auto* plain = base::MakeOwned<TEdit>(form.get());
  plain->SetParent(form.get());
  spin->SetFocusControl(plain);
  // A plain edit has no mask, so the places are kept on the button and used to pad the text.
  spin->SetPlaces(2);
  plain->SetText("0");
  spin->SetMin(0);
  // An increment of 0 leaves the value at 0, so the clicks show only the formatting.
  spin->SetIncrement(0);
  Up();
  EXPECT_EQ(plain->Text(), "00");
  spin->SetPlaces(0);
  Up();
  EXPECT_EQ(plain->Text(), "0");  // not empty, as C's "%.*d" would make it
}

TEST_F(NSpinTest, NonNumbersReachTheApplicationsHandlerAndChangeNothing) {
  spin->SetFocusControl(edit);
  // An empty mask lets the edit hold any text, so non-numbers can be tried.
  edit->SetEditMask("");
  std::vector<std::string> errors;
  // Parse errors reach the application's exception handler instead of escaping the click; the text
  // stays as it was and OnIncrement does not fire.
  Application().OnException = [&](base::TObject*, const std::exception& e) { errors.push_back(e.what()); };
  for (const char* text : {"abc", "", "  "}) {
    edit->SetText(text);
    Up();
    EXPECT_EQ(edit->Text(), text);
  }
  // The handler is reset because it captures the local errors vector.
  Application().OnException = nullptr;
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "'abc' is not a valid integer value");
  EXPECT_EQ(increments, 0);
}

TEST_F(NSpinTest, ValuePlusIncrementNeverWraps) {
  spin->SetFocusControl(edit);
  edit->SetEditMask("");
  spin->SetMax(2147483647);
  spin->SetIncrement(2147483647);
  // 2147483600 + 2147483647 would overflow int; the sum is computed without wrapping and clamps to
  // Max.
  edit->SetText("2147483600");
  Up();
  EXPECT_EQ(edit->Text(), "2147483647");
  spin->SetMin(-2147483647 - 1);
  // Likewise, stepping down from -2147483600 clamps to the int minimum set as Min.
  edit->SetText("-2147483600");
  Down();
  EXPECT_EQ(edit->Text(), "-2147483648");
}

}  // namespace
