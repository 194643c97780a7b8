/*
 * Checks the scroll box through a form fixture. Children parented to the box are its items, in
 * child order, and ClearItems and DeleteItem free them while reporting each index. Content taller
 * than the client area gives a vertical scroll range that moves the children and clamps positions.
 * The gradient erase spans the whole scroll range, not just the visible part. The fixture builds a
 * 200 x 100 box on a 400 x 300 form, and AddTile puts a 150 x 40 label at a given top.
 */
#include "controls/n_scroll_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/n_label.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"

namespace {

struct NScrollBoxTest : ::testing::Test {
  NScrollBoxTest() {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 400, 300);
    box = base::MakeOwned<TnScrollBox>(form.get());
    box->SetBounds(10, 10, 200, 100);
    box->SetParent(form.get());
  }
  // Owner and parent differ: the form owns each label, so the form's ComponentCount shows when one
  // is freed, while the box as parent makes it an item.
  TnLabel* AddTile(int top) {
    auto* tile = base::MakeOwned<TnLabel>(form.get());
    tile->SetBounds(0, top, 150, 40);
    tile->SetParent(box);
    return tile;
  }
  std::unique_ptr<TForm> form;
  TnScrollBox* box = nullptr;
};

TEST_F(NScrollBoxTest, ItemsAreTheChildren) {
  TnLabel* a = AddTile(0);
  TnLabel* b = AddTile(40);
  EXPECT_EQ(box->GetItemCount(), 2);
  EXPECT_EQ(box->GetItem(1), b);
  // GetItem(1) also makes index 1 the current item; the later GetItem(0) moves it to 0, and the
  // out-of-range calls return null without moving it.
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(box->GetItem(0), a);
  EXPECT_EQ(box->GetItem(-1), nullptr);
  EXPECT_EQ(box->GetItem(2), nullptr);
  EXPECT_EQ(box->ItemIndex(), 0);  // a miss leaves the current item
}

TEST_F(NScrollBoxTest, ClearItemsDeletesFromTheLastAndReportsEachIndex) {
  for (int i = 0; i < 3; ++i) AddTile(40 * i);
  std::vector<int> deleted;
  box->OnDeleteItem = [&](base::TObject* s, int index) {
    EXPECT_EQ(s, box);
    deleted.push_back(index);
  };
  int owned = form->ComponentCount();
  box->ClearItems();
  // Indices are reported from the last item down, so with three items OnDeleteItem sees 2, 1, 0,
  // each time with the box as sender.
  EXPECT_EQ(deleted, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(box->GetItemCount(), 0);
  EXPECT_EQ(form->ComponentCount(), owned - 3);  // freed, not just removed
  box->DeleteItem(0);                            // nothing left: nothing happens
  EXPECT_EQ(deleted.size(), 3u);
}

TEST_F(NScrollBoxTest, ChildrenBeyondTheClientAreaAreReachedByScrolling) {
  // HandleNeeded creates the box's window, which the WM_VSCROLL sent below needs.
  box->HandleNeeded();
  for (int i = 0; i < 5; ++i) AddTile(40 * i);  // 200 pixels of tiles in a 100-pixel box
  box->Realign();
  // Five 40-pixel tiles stacked from 0 reach 200, so the range is the content height, and since
  // that exceeds the 100-pixel client height the bar shows.
  EXPECT_EQ(box->VertScrollBar()->Range(), 200);
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  TControl* last = box->GetItem(4);
  // Scrolling moves the children: the fifth tile, laid out at top 160, sits at 160 - 30 = 130
  // after scrolling by 30.
  box->VertScrollBar()->SetPosition(30);
  EXPECT_EQ(last->Top(), 160 - 30);
  // ScrollInView brings the tile's bottom edge level with the client area's bottom edge.
  box->ScrollInView(last);
  EXPECT_EQ(last->Top() + last->Height(), box->ClientHeight());
  box->VertScrollBar()->SetPosition(100000);  // clamped to the end
  EXPECT_EQ(box->VertScrollBar()->Position(), box->VertScrollBar()->MaxPosition());
  // SB_TOP sent as a window message returns to position 0, so the tile is back at its laid-out top
  // of 160.
  SendMessageW(box->Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  EXPECT_EQ(last->Top(), 160);
}

TEST_F(NScrollBoxTest, GradientBackgroundCoversTheWholeScrollRange) {
  box->SetColor(clRed);
  box->SetColor2(clBlue);
  box->SetGradient(true);
  box->SetVertical(true);
  box->HandleNeeded();
  TBitmap bmp;
  bmp.SetPixelFormat(TPixelFormat::pf32bit);
  bmp.SetSize(200, 100);
  // Erasing into an off-screen 200 x 100 bitmap lets the drawn gradient be sampled; with content
  // that fits the client, the bottom row is near full blue.
  box->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(bmp.Canvas()->Handle()), 0);
  TColor top = BitmapPixel(&bmp, 50, 0), bottom = BitmapPixel(&bmp, 50, 99);
  EXPECT_EQ(top, clRed);
  EXPECT_GT(GetBValue(bottom), 200);

  // With content twice the height, the visible bottom is only half-way to Color2.
  auto* tall = base::MakeOwned<TnLabel>(form.get());
  tall->SetBounds(0, 0, 100, 200);
  tall->SetParent(box);
  // Realign recomputes the scroll range from the 200-pixel label before the next erase.
  box->Realign();
  box->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(bmp.Canvas()->Handle()), 0);
  TColor half = BitmapPixel(&bmp, 50, 99);
  EXPECT_GT(GetRValue(half), 90);
  EXPECT_LT(GetBValue(half), 160);

  // With the gradient off the erase fills with Color alone, so the bottom row is red again.
  box->SetGradient(false);
  box->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(bmp.Canvas()->Handle()), 0);
  EXPECT_EQ(BitmapPixel(&bmp, 50, 99), clRed);
}

}  // namespace
