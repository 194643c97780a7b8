// Windows made when they are first needed: a parent's window makes the windows of its visible
// children only, a hidden child gets its window when it is shown (or its handle is asked for), and
// a window made late takes the place among its siblings, in drawing, hit-testing and tab order,
// that it would have had if it had been made with the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/control_driver.h"
#include "win/custom_control.h"
#include "win/edit.h"
#include "win/forms.h"
#include "win/page_control.h"
#include "win/std_controls.h"

#include <commctrl.h>

namespace {

// A plain windowed container.
class TBox : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
};

struct LazyWindowsTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(60, 60, 320, 240);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
  }
  template <class T>
  T* Make(TWinControl* Parent, const std::string& Name, TRect Bounds, bool Visible = true) {
    auto* c = base::MakeOwned<T>(form.get());
    c->SetName(Name);
    c->SetBoundsRect(Bounds);
    c->SetVisible(Visible);
    c->SetParent(Parent);
    return c;
  }
  // The names of Parent's child windows from the top of the z-order down.
  static std::vector<std::string> ZOrder(TWinControl* Parent) {
    std::vector<std::string> names;
    for (HWND w = GetWindow(Parent->Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (TWinControl* c = TWinControl::FromHandle(w)) names.push_back(c->Name());
    return names;
  }
  std::unique_ptr<TForm> form;
};

TEST_F(LazyWindowsTest, AHiddenChildGetsItsWindowWhenShownWithItsVisibleChildren) {
  auto* shown = Make<TBox>(form.get(), "Shown", {0, 0, 100, 100});
  auto* hidden = Make<TBox>(form.get(), "Hidden", {100, 0, 200, 100}, false);
  auto* inner = Make<TButton>(hidden, "Inner", {5, 5, 60, 30});
  auto* innerHidden = Make<TButton>(hidden, "InnerHidden", {5, 40, 60, 65}, false);
  form->Show();
  EXPECT_TRUE(shown->HandleAllocated());
  EXPECT_FALSE(hidden->HandleAllocated());
  EXPECT_FALSE(inner->HandleAllocated());
  EXPECT_FALSE(hidden->Showing());
  EXPECT_FALSE(inner->Showing());

  hidden->Show();
  ASSERT_TRUE(hidden->HandleAllocated());
  ASSERT_TRUE(inner->HandleAllocated());
  EXPECT_FALSE(innerHidden->HandleAllocated());
  EXPECT_EQ(GetParent(hidden->Handle()), form->Handle());
  EXPECT_EQ(GetParent(inner->Handle()), hidden->Handle());
  EXPECT_TRUE(IsWindowVisible(hidden->Handle()));
  EXPECT_TRUE(inner->Showing());
  RECT r;
  GetWindowRect(hidden->Handle(), &r);
  MapWindowPoints(HWND_DESKTOP, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 200);

  // Hiding keeps the window; showing again uses it.
  HWND wnd = hidden->Handle();
  hidden->Hide();
  EXPECT_FALSE(IsWindowVisible(wnd));
  hidden->Show();
  EXPECT_EQ(hidden->Handle(), wnd);
  innerHidden->Show();
  EXPECT_TRUE(innerHidden->HandleAllocated());

  // A child put on a parent that has a window gets one only when it is visible.
  auto* late = Make<TButton>(form.get(), "Late", {0, 150, 80, 175}, false);
  EXPECT_FALSE(late->HandleAllocated());
  auto* lateShown = Make<TButton>(form.get(), "LateShown", {100, 150, 180, 175});
  EXPECT_TRUE(lateShown->HandleAllocated());

  // Made again with the form: the hidden ones wait again.
  form->RecreateWnd();
  EXPECT_TRUE(hidden->HandleAllocated());
  EXPECT_TRUE(inner->HandleAllocated());
  EXPECT_FALSE(late->HandleAllocated());
}

TEST_F(LazyWindowsTest, TheHandleOfAHiddenChildIsMadeOnDemand) {
  auto* outer = Make<TBox>(form.get(), "Outer", {0, 0, 200, 200}, false);
  auto* sibling = Make<TButton>(outer, "Sibling", {0, 0, 50, 20});
  auto* button = Make<TButton>(outer, "Button", {10, 30, 90, 55}, false);
  button->SetCaption("Apply");
  button->SetEnabled(false);
  // Nothing has a window yet: asking for the handle makes the parents' first.
  HWND wnd = button->Handle();
  ASSERT_NE(wnd, nullptr);
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(GetParent(wnd), outer->Handle());
  EXPECT_TRUE(sibling->HandleAllocated());  // the hidden parent's visible child came with it
  EXPECT_FALSE(IsWindowVisible(wnd));
  EXPECT_FALSE(IsWindowEnabled(wnd));
  wchar_t text[16] = {};
  GetWindowTextW(wnd, text, 16);
  EXPECT_STREQ(text, L"Apply");
  EXPECT_EQ(ZOrder(outer), (std::vector<std::string>{"Sibling", "Button"}));
  // Messages to the handle work before the control is ever shown; showing keeps the window.
  int clicks = 0;
  button->SetEnabled(true);
  button->OnClick = [&](TObject*) { ++clicks; };
  SendMessageW(wnd, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  form->Show();
  outer->Show();
  button->Show();
  EXPECT_EQ(button->Handle(), wnd);
  EXPECT_TRUE(IsWindowVisible(wnd));
}

TEST_F(LazyWindowsTest, AWindowMadeLateTakesItsPlaceAmongOverlappingSiblings) {
  // Four siblings on the same spot; the first child is on top, as when all are made at once.
  const TRect spot{20, 20, 120, 120};
  const std::vector<std::string> all{"A", "B", "C", "D"};
  auto reference = base::MakeUnowned<TForm>();
  for (const std::string& name : all) {
    auto* c = base::MakeOwned<TBox>(reference.get());
    c->SetName(name);
    c->SetBoundsRect(spot);
    c->SetParent(reference.get());
  }
  reference->HandleNeeded();
  ASSERT_EQ(ZOrder(reference.get()), all);

  // The same with B, D and then A hidden, shown in an order unlike theirs.
  std::vector<TBox*> boxes;
  for (const std::string& name : all) boxes.push_back(Make<TBox>(form.get(), name, spot, name == "C"));
  form->Show();
  EXPECT_EQ(ZOrder(form.get()), (std::vector<std::string>{"C"}));
  boxes[3]->Show();
  EXPECT_EQ(ZOrder(form.get()), (std::vector<std::string>{"C", "D"}));
  boxes[1]->Show();
  EXPECT_EQ(ZOrder(form.get()), (std::vector<std::string>{"B", "C", "D"}));
  boxes[0]->Show();  // no earlier sibling: on top
  EXPECT_EQ(ZOrder(form.get()), all);
  // The topmost takes the mouse where they overlap.
  EXPECT_EQ(ChildWindowFromPoint(form->Handle(), POINT{50, 50}), boxes[0]->Handle());
  boxes[0]->Hide();
  EXPECT_EQ(ChildWindowFromPointEx(form->Handle(), POINT{50, 50}, CWP_SKIPINVISIBLE), boxes[1]->Handle());

  // A window made again keeps its place too.
  boxes[2]->RecreateWnd();
  EXPECT_EQ(ZOrder(form.get()), all);
}

TEST_F(LazyWindowsTest, AHiddenPageGetsItsWindowsWhenSelected) {
  auto* pages = Make<TPageControl>(form.get(), "Pages", {10, 10, 300, 220});
  std::vector<TTabSheet*> sheets;
  std::vector<TButton*> buttons;
  for (const char* caption : {"Location", "Weather", "Options"}) {
    auto* sheet = base::MakeOwned<TTabSheet>(form.get());
    sheet->SetText(caption);
    sheet->SetPageControl(pages);
    sheets.push_back(sheet);
    buttons.push_back(Make<TButton>(sheet, std::string(caption) + "Button", {10, 10, 90, 35}));
  }
  form->Show();
  EXPECT_TRUE(sheets[0]->HandleAllocated());
  EXPECT_TRUE(buttons[0]->HandleAllocated());
  EXPECT_FALSE(sheets[1]->HandleAllocated());
  EXPECT_FALSE(buttons[1]->HandleAllocated());
  EXPECT_FALSE(sheets[2]->HandleAllocated());

  // The user picks the second tab.
  SendMessageW(pages->Handle(), TCM_SETCURSEL, 1, 0);
  NMHDR notice{pages->Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  ASSERT_TRUE(sheets[1]->HandleAllocated());
  ASSERT_TRUE(buttons[1]->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(buttons[1]->Handle()));
  EXPECT_FALSE(IsWindowVisible(sheets[0]->Handle()));
  EXPECT_EQ(GetParent(sheets[1]->Handle()), pages->Handle());
  // The page fills the display area below the tabs, like the one made at once.
  RECT first, second;
  GetWindowRect(sheets[0]->Handle(), &first);
  GetWindowRect(sheets[1]->Handle(), &second);
  EXPECT_TRUE(EqualRect(&first, &second));
  EXPECT_EQ(
      ChildWindowFromPointEx(pages->Handle(), POINT{sheets[1]->Left() + 20, sheets[1]->Top() + 20}, CWP_SKIPINVISIBLE),
      sheets[1]->Handle());

  // Chosen by the program.
  pages->SetActivePageIndex(2);
  EXPECT_TRUE(buttons[2]->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(sheets[2]->Handle()));
  EXPECT_FALSE(IsWindowVisible(sheets[1]->Handle()));
}

TEST_F(LazyWindowsTest, TabAndDialogKeysSkipHiddenControlsAndReachLateWindows) {
  auto* first = Make<TEdit>(form.get(), "First", {10, 10, 110, 30});
  auto* middle = Make<TEdit>(form.get(), "Middle", {10, 40, 110, 60}, false);
  auto* last = Make<TEdit>(form.get(), "Last", {10, 70, 110, 90});
  auto* ok = Make<TButton>(form.get(), "Ok", {10, 100, 90, 125}, false);
  int clicks = 0;
  ok->SetDefault(true);
  ok->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  ASSERT_FALSE(middle->HandleAllocated());

  first->SetFocus();
  ASSERT_EQ(GetFocus(), first->Handle());
  SendKey(first, VK_TAB);
  EXPECT_EQ(GetFocus(), last->Handle());
  SendKey(last, VK_RETURN);  // the hidden default button takes no Enter
  EXPECT_EQ(clicks, 0);

  middle->Show();
  ok->Show();
  first->SetFocus();
  SendKey(first, VK_TAB);
  EXPECT_EQ(GetFocus(), middle->Handle());
  SendKey(middle, VK_TAB);
  EXPECT_EQ(GetFocus(), last->Handle());
  EXPECT_EQ(GetNextDlgTabItem(form->Handle(), last->Handle(), TRUE), middle->Handle());
  SendKey(last, VK_RETURN);
  EXPECT_EQ(clicks, 1);

  // The form's active control may be one whose window was made late.
  middle->Hide();
  form->SetActiveControl(middle);
  EXPECT_NE(GetFocus(), middle->Handle());
  middle->Show();
  form->SetActiveControl(middle);
  EXPECT_EQ(GetFocus(), middle->Handle());
}

}  // namespace
