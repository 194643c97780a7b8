// The list box and the check list box: items kept in step with the window, selection, owner-drawn
// rows with the framework's focus rectangle, and the check boxes toggled by click and space.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/control_driver.h"
#include "win/check_list_box.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/themes.h"
#include "win/wide.h"

namespace {

struct ListBoxTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(40, 40, 300, 260);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
  }
  void TearDown() override { ThemeServices().SetThemesEnabled(std::nullopt); }
  template <class T>
  T* Make(int x, int y, int w, int h) {
    auto* c = base::MakeOwned<T>(form.get());
    c->SetBounds(x, y, w, h);
    c->SetParent(form.get());
    return c;
  }
  // The window's own rows, as the system list box holds them.
  static std::vector<std::string> WindowRows(TCustomListBox* list) {
    std::vector<std::string> rows;
    int n = static_cast<int>(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      wchar_t text[256] = {};
      SendMessageW(list->Handle(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.push_back(win::Utf8(text));
    }
    return rows;
  }
  std::unique_ptr<TForm> form;
};

std::vector<std::string> Rows(const base::TStringList& items) {
  std::vector<std::string> rows;
  for (int i = 0; i < items.Count(); ++i) rows.push_back(items[i]);
  return rows;
}

TEST_F(ListBoxTest, EveryChangeOfTheItemsReachesTheWindow) {
  auto* list = Make<TListBox>(10, 10, 150, 120);
  list->Items().Add("Tornado Warning=0");  // before the window exists
  list->SetItemIndex(0);
  list->HandleNeeded();
  EXPECT_EQ(list->ItemIndex(), 0);
  list->Items().Add("Flood Watch=1");
  list->Items().Insert(1, "Heat Advisory=2");
  list->Items().SetStrings(0, "Tornado Warning=3");  // the selected row changes text
  EXPECT_EQ(list->ItemIndex(), 0);
  list->Items().SetValues("Flood Watch", "4");
  list->Items().SetValues("Wind Advisory", "5");
  list->Items().SetValues("Heat Advisory", "");  // deletes the row
  EXPECT_EQ(WindowRows(list), Rows(list->Items()));
  EXPECT_EQ(WindowRows(list), (std::vector<std::string>{"Tornado Warning=3", "Flood Watch=4", "Wind Advisory=5"}));
  list->Items().SetNameValueSeparator(':');
  list->Items().SetCommaText("\"a:1\",\"b:2\"");
  EXPECT_EQ(list->Items().Values("b"), "2");
  EXPECT_EQ(WindowRows(list), (std::vector<std::string>{"a:1", "b:2"}));
  EXPECT_EQ(list->ItemIndex(), -1);
  list->Items().Delete(0);
  list->Clear();
  EXPECT_TRUE(WindowRows(list).empty());
  // A re-created window gets the rows and the selection back.
  list->Items().Add("one");
  list->Items().Add("two");
  list->SetItemIndex(1);
  list->RecreateWnd();
  EXPECT_EQ(WindowRows(list), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(list->ItemIndex(), 1);
  list->SetItemIndex(7);  // out of range: no selection
  EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListBoxTest, AClickSelectsTheRowUnderTheMouseAndRaisesOnClick) {
  form->Show();
  auto* list = Make<TListBox>(10, 10, 150, 120);
  list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  list->SetItemHeight(20);
  for (const char* s : {"Statements", "Watches", "Warnings"}) list->Items().Add(s);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_EQ(list->ItemRect(1).Top, 20);
  EXPECT_EQ(list->ItemRect(1).Height(), 20);
  EXPECT_EQ(list->ItemAtPos({5, 45}), 2);
  EXPECT_EQ(list->ItemAtPos({5, 90}), -1);
  MouseClick(list, 5, 25);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  list->SetScrollWidth(400);
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETHORIZONTALEXTENT, 0, 0), 400);
}

TEST_F(ListBoxTest, OwnerDrawnRowsArePaintedByDrawItemWithTheirState) {
  form->Show();
  auto* list = Make<TListBox>(10, 10, 150, 100);
  list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  list->SetItemHeight(20);
  for (const char* s : {"red", "green", "blue"}) list->Items().Add(s);
  list->SetItemIndex(2);
  std::vector<std::pair<int, bool>> drawn;
  list->OnDrawItem = [&](TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
    static const TColor fills[] = {clRed, clLime, clBlue};
    drawn.emplace_back(index, state.Contains(TOwnerDrawStateFlag::odSelected));
    auto* canvas = static_cast<TListBox*>(control)->Canvas();
    canvas->Brush()->SetColor(fills[index]);
    canvas->FillRect(rect);
  };
  auto bitmap = PaintControlToBitmap(list);
  // The bitmap holds the client area from its top left corner.
  int x = list->ClientRect().Width() / 2;
  EXPECT_EQ(BitmapPixel(bitmap.get(), x, 10), clRed);
  EXPECT_EQ(BitmapPixel(bitmap.get(), x, 30), clLime);
  EXPECT_EQ(BitmapPixel(bitmap.get(), x, 50), clBlue);
  EXPECT_EQ(BitmapPixel(bitmap.get(), x, 80), ColorToRGB(clWindow));  // below the rows
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2], std::make_pair(2, true));
  EXPECT_FALSE(drawn[0].second);
}

TEST_F(ListBoxTest, TheFocusedRowGetsTheFrameworksFocusRectangle) {
  form->Show();
  auto* list = Make<TListBox>(10, 10, 150, 100);
  list->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->Items().Add("one");
  list->Items().Add("two");
  std::vector<int> focused;
  list->OnDrawItem = [&](TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
    if (state.Contains(TOwnerDrawStateFlag::odFocused)) focused.push_back(index);
    auto* canvas = static_cast<TListBox*>(control)->Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(rect);
  };
  list->SetFocus();
  list->SetItemIndex(1);
  ASSERT_TRUE(list->Focused());
  focused.clear();
  auto bitmap = PaintControlToBitmap(list);
  EXPECT_EQ(focused, std::vector<int>{1});
  // The dotted frame runs along the row's top edge: some pixels of it are not white.
  int dark = 0;
  for (int x = 0; x < 40; ++x) dark += BitmapPixel(bitmap.get(), x, 20) != clWhite;
  EXPECT_GT(dark, 0);
  int darkRow0 = 0;
  for (int x = 0; x < 40; ++x) darkRow0 += BitmapPixel(bitmap.get(), x, 0) != clWhite;
  EXPECT_EQ(darkRow0, 0);
}

TEST_F(ListBoxTest, RightToLeftListsReadAndAlignFromTheRight) {
  auto* list = Make<TListBox>(10, 10, 150, 100);
  list->SetBiDiMode(TBiDiMode::bdRightToLeft);
  LONG ex = GetWindowLongW(list->Handle(), GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_RTLREADING);
  EXPECT_TRUE(ex & WS_EX_RIGHT);
  EXPECT_TRUE(ex & WS_EX_LEFTSCROLLBAR);
}

struct CheckListTest : ListBoxTest {
  TCheckListBox* MakeList() {
    form->Show();
    auto* list = Make<TCheckListBox>(10, 10, 200, 140);
    list->SetItemHeight(18);
    for (const char* s : {"Advisories", "Wind Advisory", "Frost Advisory", "Warnings", "Flood Warning"})
      list->Items().Add(s);
    list->SetHeader(0, true);
    list->SetHeader(3, true);
    list->OnClickCheck = [this](TObject*) { ++checks; };
    return list;
  }
  int checks = 0;
};

TEST_F(CheckListTest, AClickOnTheBoxOrTheSpaceBarTogglesEnabledRowsOnly) {
  TCheckListBox* list = MakeList();
  const int box = list->CheckWidth() / 2;
  MouseClick(list, box, 18 + 9);  // row 1, on its box
  EXPECT_TRUE(list->Checked(1));
  MouseClick(list, list->CheckWidth() + 30, 18 + 9);  // row 1, on its text: selects only
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(list->ItemIndex(), 1);
  SendChar(list, L' ');
  EXPECT_FALSE(list->Checked(1));
  EXPECT_EQ(checks, 2);
  MouseClick(list, box, 9);  // a header has no box
  EXPECT_EQ(list->State(0), TCheckBoxState::cbUnchecked);
  list->SetItemEnabled(2, false);
  MouseClick(list, box, 2 * 18 + 9);
  EXPECT_FALSE(list->Checked(2));
  EXPECT_EQ(checks, 2);
}

TEST_F(CheckListTest, GrayedIsPartOfTheCycleOnlyWhenAllowed) {
  TCheckListBox* list = MakeList();
  const int box = list->CheckWidth() / 2;
  std::vector<TCheckBoxState> seen;
  for (bool grayed : {false, true}) {
    list->SetAllowGrayed(grayed);
    list->SetState(4, TCheckBoxState::cbUnchecked);
    for (int i = 0; i < 3; ++i) {
      MouseClick(list, box, 4 * 18 + 9);
      seen.push_back(list->State(4));
    }
  }
  using S = TCheckBoxState;
  EXPECT_EQ(seen, (std::vector<S>{S::cbChecked, S::cbUnchecked, S::cbChecked,  //
                                  S::cbGrayed, S::cbChecked, S::cbUnchecked}));
}

TEST_F(CheckListTest, RowStatesMoveWithTheirRows) {
  TCheckListBox* list = MakeList();
  list->SetChecked(2, true);
  list->Items().Insert(0, "Statements");
  EXPECT_TRUE(list->Checked(3));
  EXPECT_TRUE(list->Header(1));
  EXPECT_FALSE(list->Checked(2));
  list->Items().Delete(1);
  EXPECT_TRUE(list->Checked(2));
  EXPECT_FALSE(list->Header(0));
  list->Items().Add("Other");  // a new row starts unchecked and enabled
  EXPECT_FALSE(list->Checked(list->Count() - 1));
  EXPECT_TRUE(list->ItemEnabled(list->Count() - 1));
  list->Clear();
  EXPECT_FALSE(list->Checked(0));  // no row: unchecked, nothing raised
  list->SetChecked(0, true);
  EXPECT_FALSE(list->Header(0));
}

TEST_F(CheckListTest, HeadersPaintInTheirColoursAndChecksDifferFromEmptyBoxes) {
  for (bool themed : {false, true}) {
    SCOPED_TRACE(themed ? "themed" : "classic");
    ThemeServices().SetThemesEnabled(themed);
    checks = 0;
    TCheckListBox* list = MakeList();
    list->SetFlat(false);
    list->SetHeaderBackgroundColor(clYellow);
    list->SetChecked(1, true);
    auto bitmap = PaintControlToBitmap(list);
    EXPECT_EQ(BitmapPixel(bitmap.get(), 150, 9), clYellow);       // header row 0
    EXPECT_NE(BitmapPixel(bitmap.get(), 150, 18 + 9), clYellow);  // ordinary row 1
    // The box of the checked row 1 and of the unchecked row 2 are not the same picture.
    int differ = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < list->CheckWidth(); ++x)
        differ += BitmapPixel(bitmap.get(), x, 18 + y) != BitmapPixel(bitmap.get(), x, 36 + y);
    EXPECT_GT(differ, 3);
    base::FreeComponent(list);
  }
}

}  // namespace
