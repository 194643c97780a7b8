// A form's keyboard with the keys a user presses (xdotool on the test bed's display): Tab and
// Shift+Tab go through every control that takes the focus, those on panels and on the shown page
// of a page control too, and Alt with a caption's underlined letter clicks that button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/real_input.h"
#include "win/custom_control.h"
#include "win/edit.h"
#include "win/forms.h"
#include "win/page_control.h"
#include "win/std_controls.h"

namespace {

// A plain windowed container, as the programs' panels are.
class TBox : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

struct FormKeysTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(80, 80, 420, 300);
    form->SetCaption("Keys");
  }
  void TearDown() override { form->Hide(); }
  template <class T>
  T* Make(TWinControl* Parent, const std::string& Name, TRect Bounds) {
    auto* c = base::MakeOwned<T>(form.get());
    c->SetName(Name);
    c->SetCaption(Name);
    c->SetBoundsRect(Bounds);
    c->SetParent(Parent);
    return c;
  }
  // Shows the form in front with the focus in Control.
  bool ShowWithFocusIn(TWinControl* Control) {
    form->Show();
    return keyboard.FocusIn(form->Handle(), Control->Handle());
  }
  bool Press(const char* Keys, int Releases) { return keyboard.Press(Keys, Releases); }
  std::string Focused() {
    TWinControl* c = TWinControl::FromHandle(GetFocus());
    return c ? c->Name() : "(none)";
  }

  std::unique_ptr<TForm> form;
  testsupport::TRealKeyboard keyboard;
};

TEST_F(FormKeysTest, TabGoesThroughTheControlsOnPanelsAndOnTheShownPageInOrder) {
  auto* name = Make<TEdit>(form.get(), "Name", {10, 10, 150, 32});
  auto* pages = Make<TPageControl>(form.get(), "Pages", {10, 40, 400, 220});
  auto* first = base::MakeOwned<TTabSheet>(form.get());
  first->SetName("FirstPage");
  first->SetPageControl(pages);
  auto* hidden = base::MakeOwned<TTabSheet>(form.get());
  hidden->SetName("HiddenPage");
  hidden->SetPageControl(pages);
  Make<TEdit>(first, "Interval", {10, 10, 100, 32});
  auto* panel = Make<TBox>(first, "Panel", {10, 40, 300, 120});
  Make<TButton>(panel, "Search", {10, 10, 90, 35});
  auto* off = Make<TButton>(panel, "Off", {100, 10, 180, 35});
  off->SetEnabled(false);
  Make<TEdit>(hidden, "OnHiddenPage", {10, 10, 100, 32});
  Make<TButton>(form.get(), "Ok", {300, 240, 380, 265});
  pages->SetActivePage(first);
  ASSERT_TRUE(ShowWithFocusIn(name));

  // Forward round the form, the page's own controls and the panel's after the page control's
  // tabs, past the disabled button and the hidden page; backward the same way round.
  for (const char* expected : {"Pages", "Interval", "Search", "Ok", "Name"}) {
    ASSERT_TRUE(Press("Tab", 1));
    EXPECT_EQ(Focused(), expected);
  }
  // A text box reached by Tab shows its whole text selected.
  DWORD from = 1, to = 0;
  SendMessageW(name->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 4u);
  for (const char* expected : {"Ok", "Search", "Interval", "Pages", "Name"}) {
    ASSERT_TRUE(Press("shift+Tab", 2));
    EXPECT_EQ(Focused(), expected);
  }
}

TEST_F(FormKeysTest, AltAndTheUnderlinedLetterClicksItsButtonWhereverTheFocusIs) {
  auto* text = Make<TEdit>(form.get(), "Text", {10, 10, 150, 32});
  auto* panel = Make<TBox>(form.get(), "Panel", {10, 40, 300, 80});
  std::vector<std::string> clicked;
  struct Row {
    const char* caption;
    TWinControl* parent;
    bool enabled;
  };
  const Row rows[] = {{"&Help", form.get(), true},
                      {"Can&cel", form.get(), true},
                      {"&Search", panel, true},
                      {"&&Plain", form.get(), true},
                      {"&Disabled", form.get(), false}};
  int left = 10;
  for (const Row& row : rows) {
    auto* b = Make<TButton>(row.parent, row.caption, {left, 90, left + 75, 115});
    b->SetTop(row.parent == panel ? 5 : 150);
    b->SetEnabled(row.enabled);
    b->OnClick = [&clicked, b](TObject*) { clicked.push_back(b->Caption()); };
    left += 80;
  }
  ASSERT_TRUE(ShowWithFocusIn(text));

  // The letter in either case ("&Help" by h); "&&" underlines nothing; a disabled button takes no letter.
  const struct {
    const char* keys;
    const char* clicks;
  } presses[] = {{"alt+h", "&Help"}, {"alt+c", "Can&cel"}, {"alt+s", "&Search"}, {"alt+p", ""}, {"alt+d", ""}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.keys);
    clicked.clear();
    ASSERT_TRUE(Press(press.keys, 2));
    EXPECT_EQ(clicked,
              std::string(press.clicks).empty() ? std::vector<std::string>{} : std::vector<std::string>{press.clicks});
    EXPECT_EQ(GetForegroundWindow(), form->Handle());
  }
}

}  // namespace
