// The edit box, the digits-only mask edit and the spin button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/control_driver.h"
#include "win/edit.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/spin_button.h"
#include "win/themes.h"

namespace {

// Each test gets a borderless 300x200 form at 40,40; Make creates a control owned by that form and
// placed on it, so every control goes when the fixture's form is freed.
struct EditSpinTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(40, 40, 300, 200);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
  }
  // Puts the theme switch back to its unset state, so a test that forces themes on or off does not
  // carry that into the next test.
  void TearDown() override { ThemeServices().SetThemesEnabled(std::nullopt); }
  template <class T>
  T* Make(int x, int y, int w, int h) {
    auto* c = base::MakeOwned<T>(form.get());
    c->SetBounds(x, y, w, h);
    c->SetParent(form.get());
    return c;
  }
  std::unique_ptr<TForm> form;
};

TEST_F(EditSpinTest, TheTextFollowsTypingAndEveryChangeIsReported) {
  auto* edit = Make<TEdit>(10, 10, 100, 21);
  std::vector<std::string> changes;
  edit->OnChange = [&](TObject*) { changes.push_back(edit->Text()); };
  // Set before any window exists, the text is still reported ("30" is the first change) and the
  // window shows it once created.
  edit->SetText("30");  // no window yet
  edit->HandleNeeded();
  wchar_t text[16] = {};
  GetWindowTextW(edit->Handle(), text, 16);
  EXPECT_STREQ(text, L"30");
  edit->SetText("45");
  // The caret sits at position 0 after SetText, so '6' goes in front: "6" + "45" gives "645", the
  // third reported change.
  SendChar(edit, L'6');  // typed at the caret, which the new text put at the start
  EXPECT_EQ(edit->Text(), "645");
  EXPECT_EQ(changes, (std::vector<std::string>{"30", "45", "645"}));
  edit->SetReadOnly(true);
  SendChar(edit, L'1');
  EXPECT_EQ(edit->Text(), "645");
  edit->SetReadOnly(false);
  // The text already has three characters, so a limit of 3 refuses the next one.
  edit->SetMaxLength(3);
  SendChar(edit, L'1');
  EXPECT_EQ(edit->Text(), "645");
}

TEST_F(EditSpinTest, AMaskEditTakesOnlyDigitsOnePerPlace) {
  auto* edit = Make<TMaskEdit>(10, 10, 100, 21);
  // "99" gives two digit places, which MaskPlaces reports as 2.
  edit->SetEditMask("99;0; ");
  EXPECT_EQ(edit->MaskPlaces(), 2);
  // Of "4x-5 6", the letter, dash and space are refused; digits fill the two places and any
  // further digit finds no place left.
  for (wchar_t c : std::wstring(L"4x-5 6")) SendChar(edit, c);
  EXPECT_EQ(edit->Text().size(), 2u);
  EXPECT_EQ(edit->Text().find_first_not_of("0123456789"), std::string::npos);
  SendChar(edit, L'\b');  // editing keys still work
  EXPECT_EQ(edit->Text().size(), 1u);
  // With the mask removed nothing is filtered, so 'a' takes the text from one character to two.
  edit->SetEditMask("");  // no mask: any text
  SendChar(edit, L'a');
  EXPECT_EQ(edit->Text().size(), 2u);
}

// The 20x24 button splits at y 12: (10,4) is in the up half and (10,20) in the down half.
TEST_F(EditSpinTest, ASpinButtonClicksTheHalfThatWasPressedAndReleased) {
  form->Show();
  auto* edit = Make<TEdit>(10, 10, 60, 24);
  auto* spin = Make<TSpinButton>(70, 10, 20, 24);
  spin->SetFocusControl(edit);
  std::vector<std::string> clicks;
  spin->OnUpClick = [&](TObject* sender) {
    EXPECT_EQ(sender, spin);
    clicks.push_back("up");
  };
  spin->OnDownClick = [&](TObject*) { clicks.push_back("down"); };
  MouseDown(spin, 10, 4);
  EXPECT_EQ(spin->PressedButton(), 1);
  EXPECT_TRUE(edit->Focused());  // pressing gives the focus to the box the button steps
  MouseUp(spin, 10, 4);
  EXPECT_EQ(spin->PressedButton(), 0);
  // A whole click on the lower half gives "down"; the press on the upper half released over the
  // lower one then adds nothing, leaving {"up","down"}.
  MouseClick(spin, 10, 20);
  MouseDown(spin, 10, 4);
  MouseUp(spin, 10, 20);  // released over the other half: no click
  EXPECT_EQ(clicks, (std::vector<std::string>{"up", "down"}));
  spin->SetFocus();
  // With the focus on the button, the arrow keys click the matching halves: entries three and
  // four, the third being "up".
  SendKey(spin, VK_UP);
  SendKey(spin, VK_DOWN);
  EXPECT_EQ(clicks.size(), 4u);
  EXPECT_EQ(clicks[2], "up");
}

// Runs once unthemed and once themed; in each round the first 12 rows (the up half) must change
// when pressed and the last 12 rows must stay identical.
TEST_F(EditSpinTest, APressedSpinHalfLooksDifferent) {
  for (bool themed : {false, true}) {
    ThemeServices().SetThemesEnabled(themed);
    auto* spin = Make<TSpinButton>(70, 10, 20, 24);
    auto idle = PaintControlToBitmap(spin);
    MouseDown(spin, 10, 4);
    auto pressed = PaintControlToBitmap(spin);
    // Released below the button's 24 pixels, away from both halves.
    MouseUp(spin, 10, 30);
    int upDiffers = 0, downDiffers = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        upDiffers += BitmapPixel(idle.get(), x, y) != BitmapPixel(pressed.get(), x, y);
        downDiffers += BitmapPixel(idle.get(), x, y + 12) != BitmapPixel(pressed.get(), x, y + 12);
      }
    EXPECT_GT(upDiffers, 0) << themed;
    EXPECT_EQ(downDiffers, 0) << themed;
    // Freed each round so the next round's button is the only one at that place.
    base::FreeComponent(spin);
  }
}

}  // namespace
