// The suite's owner-drawn list boxes: row colours, images by the number after the separator,
// values, headers and radio-style header groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/n_check_list_box.h"
#include "controls/n_list_box.h"
#include "tests/support/control_driver.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/image_list.h"
#include "win/themes.h"

namespace {

struct NListTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(40, 40, 320, 260);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    images = base::MakeOwned<TCustomImageList>(form.get());
    images->SetSize(8, 8);
    for (TColor c : {clRed, clLime, clBlue, clYellow}) {
      TBitmap b(8, 8);
      b.SetPixelFormat(TPixelFormat::pf32bit);
      b.Canvas()->Brush()->SetColor(c);
      b.Canvas()->FillRect({0, 0, 8, 8});
      images->Add(&b);
    }
  }
  void TearDown() override { ThemeServices().SetThemesEnabled(std::nullopt); }
  template <class T>
  T* Make(int x, int y, int w, int h) {
    auto* c = base::MakeOwned<T>(form.get());
    c->SetBounds(x, y, w, h);
    c->SetParent(form.get());
    return c;
  }
  std::unique_ptr<TForm> form;
  TCustomImageList* images = nullptr;
};

TEST_F(NListTest, ImageIndexComesFromTheNumberAfterTheSeparator) {
  auto* list = Make<TnListBox>(10, 10, 200, 120);
  for (const char* s : {"Rain=3", "Rain=x", "=3", "Rain=", "Snow", "Fog= 2"}) list->Items().Add(s);
  EXPECT_EQ(list->GetImageIndex(0), -1);  // no images yet
  list->SetImageList(images);
  EXPECT_TRUE(list->Images());
  const int expected[] = {3, 1, -1, -1, -1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list->GetImageIndex(i), expected[i]) << list->Items()[i];
  EXPECT_EQ(list->GetImageIndex(-4), -4);  // rows that do not exist keep their number
  EXPECT_EQ(list->GetImageIndex(9), 9);
  list->SetOnImageIndex([](base::TObject*, int& index) { index = index * 10; });
  EXPECT_EQ(list->GetImageIndex(2), 20);
  // An empty image list turns the images off, a filled one on again.
  auto* empty = base::MakeOwned<TCustomImageList>(form.get());
  list->SetImageList(empty);
  EXPECT_FALSE(list->Images());
  list->SetImageList(images);
  EXPECT_TRUE(list->Images());
  base::FreeComponent(images);  // a freed list is forgotten, not drawn from
  EXPECT_EQ(list->ImageList(), nullptr);
  PaintControlToBitmap(list);
}

TEST_F(NListTest, RowsShowTheirNameTheirImageAndAlternatingColours) {
  ThemeServices().SetThemesEnabled(false);
  form->Show();
  auto* list = Make<TnListBox>(10, 10, 200, 100);
  list->SetItemHeight(16);
  list->SetColor1(RGBColor(218, 238, 218));
  list->SetColor2(RGBColor(214, 230, 248));
  list->SetTextColor1(clMaroon);
  list->SetImageList(images);
  for (const char* s : {"Tornado Warning=2", "Flood Watch=0", "Heat Advisory"}) list->Items().Add(s);
  list->SetItemIndex(-1);
  auto bitmap = PaintControlToBitmap(list);
  EXPECT_EQ(BitmapPixel(bitmap.get(), 190, 8), RGBColor(218, 238, 218));   // row 0: Color1
  EXPECT_EQ(BitmapPixel(bitmap.get(), 190, 24), RGBColor(214, 230, 248));  // row 1: Color2
  EXPECT_EQ(BitmapPixel(bitmap.get(), 190, 40), RGBColor(218, 238, 218));
  EXPECT_EQ(BitmapPixel(bitmap.get(), 3, 8), clBlue);                    // image 2 in front of row 0, centred
  EXPECT_EQ(BitmapPixel(bitmap.get(), 3, 24), clRed);                    // image 0 in front of row 1
  EXPECT_EQ(BitmapPixel(bitmap.get(), 0, 40), RGBColor(218, 238, 218));  // no image: text from x 2
  // Row 0's text is maroon, and only its name is drawn: nothing right of where the name ends.
  int maroon = 0, beyond = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 190; ++x) {
      TColor c = BitmapPixel(bitmap.get(), x, y);
      maroon += c == clMaroon;
      beyond += x > 150 && c != RGBColor(218, 238, 218);
    }
  EXPECT_GT(maroon, 0);
  EXPECT_EQ(beyond, 0);
  list->SetItemIndex(1);
  bitmap = PaintControlToBitmap(list);
  EXPECT_EQ(BitmapPixel(bitmap.get(), 190, 24), ColorToRGB(clHighlight));
}

TEST_F(NListTest, SetValueReplacesOrAddsTheValuePart) {
  auto* list = Make<TnListBox>(10, 10, 200, 100);
  for (const char* s : {"Name", "Name=Old", "Gust=1=2"}) list->Items().Add(s);
  list->SetValue(0, "New");
  list->SetValue(1, "New");
  list->SetValue(2, "9");
  list->SetValue(7, "x");  // out of range: nothing
  list->SetValue(-1, "x");
  EXPECT_EQ(list->Items()[0], "Name=New");
  EXPECT_EQ(list->Items()[1], "Name=New");
  EXPECT_EQ(list->Items()[2], "Gust=9");
  EXPECT_EQ(list->GetValue(1), "New");
  EXPECT_EQ(list->GetValue(5), "");
  list->SetNameValueSeperator(':');
  list->Items().Add("Wind:NW");
  list->SetValue(3, "SE");
  EXPECT_EQ(list->Items()[3], "Wind:SE");
}

TEST_F(NListTest, HeaderPropertiesOnAnEmptyListDoNothing) {
  auto* list = Make<TnCheckListBox>(10, 10, 200, 100);
  EXPECT_FALSE(list->HasHeader());
  EXPECT_EQ(list->HeaderText(), "");
  list->SetHasHeader(true);
  list->SetHeaderText("Layers");
  EXPECT_EQ(list->Count(), 0);
  list->Items().Add("Radar");
  list->SetHeaderText("Layers");
  list->SetHasHeader(true);
  EXPECT_TRUE(list->HasHeader());
  EXPECT_EQ(list->HeaderText(), "Layers");
  EXPECT_EQ(list->Count(), 1);
}

TEST_F(NListTest, HeaderGroupsCoverTheRowsUpToTheNextHeader) {
  auto* list = Make<TnCheckListBox>(10, 10, 200, 160);
  // 0 loose row, 1 header, 2-3 members, 4 header directly before header 5, 6 member, 7 header last.
  for (int i = 0; i < 8; ++i) list->Items().Add("row " + std::to_string(i));
  for (int h : {1, 4, 5, 7}) list->SetHeader(h, true);
  EXPECT_EQ(list->BuildHeaderGroups(), -1);  // groups off
  EXPECT_EQ(list->GroupOf(2), -1);
  list->SetHeaderGroups(true);
  EXPECT_EQ(list->BuildHeaderGroups(), 4);
  const std::vector<std::pair<int, int>> expected = {{2, 3}, {5, 4}, {6, 6}, {8, 7}};
  ASSERT_EQ(list->Groups().size(), expected.size());
  for (size_t g = 0; g < expected.size(); ++g) {
    EXPECT_EQ(list->Groups()[g].First, expected[g].first) << g;
    EXPECT_EQ(list->Groups()[g].Last, expected[g].second) << g;
  }
  const int groupOf[] = {-1, -1, 0, 0, -1, -1, 2, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(list->GroupOf(i), groupOf[i]) << i;
}

TEST_F(NListTest, CheckingARowOfAGroupUnchecksOnlyTheOthersOfThatGroup) {
  form->Show();
  auto* list = Make<TnCheckListBox>(10, 10, 200, 200);
  list->SetItemHeight(18);
  // 0 loose, 1 header A, 2-4 members, 5 header B, 6-7 members.
  for (int i = 0; i < 8; ++i) list->Items().Add("row " + std::to_string(i));
  list->SetHeader(1, true);
  list->SetHeader(5, true);
  list->SetHeaderGroups(true);
  for (int i : {0, 2, 3, 6}) list->SetChecked(i, true);
  MouseClick(list, list->CheckWidth() / 2, 4 * 18 + 9);  // checks row 4 by its box
  EXPECT_TRUE(list->Checked(4));
  EXPECT_FALSE(list->Checked(2));
  EXPECT_FALSE(list->Checked(3));
  EXPECT_TRUE(list->Checked(0));  // loose row: in no group
  EXPECT_TRUE(list->Checked(6));  // other group
  // Selecting a checked row of a group applies the rule too.
  list->SetChecked(7, true);
  MouseClick(list, list->CheckWidth() + 40, 7 * 18 + 9);
  EXPECT_TRUE(list->Checked(7));
  EXPECT_FALSE(list->Checked(6));
  // A loose row before the first header unchecks nothing.
  MouseClick(list, list->CheckWidth() + 40, 9);
  EXPECT_TRUE(list->Checked(4));
  EXPECT_TRUE(list->Checked(7));
  // With the groups off nothing is unchecked.
  list->SetHeaderGroups(false);
  list->SetChecked(2, true);
  MouseClick(list, list->CheckWidth() / 2, 3 * 18 + 9);
  EXPECT_TRUE(list->Checked(2));
  EXPECT_TRUE(list->Checked(3));
  EXPECT_TRUE(list->Checked(4));
}

TEST_F(NListTest, CheckRowsPaintHeadersBoldInTheirColoursAndRowsAlternating) {
  ThemeServices().SetThemesEnabled(false);
  form->Show();
  auto* list = Make<TnCheckListBox>(10, 10, 200, 100);
  list->SetItemHeight(18);
  list->SetColor1(RGBColor(200, 230, 200));
  list->SetColor2(RGBColor(200, 210, 240));
  list->SetHeaderBackgroundColor(clNavy);
  for (const char* s : {"Layers", "Radar", "Counties", "Highways"}) list->Items().Add(s);
  list->SetHasHeader(true);
  list->SetItemEnabled(3, false);
  auto bitmap = PaintControlToBitmap(list);
  EXPECT_EQ(BitmapPixel(bitmap.get(), 0, 1), clNavy);  // a header has no check strip
  EXPECT_EQ(BitmapPixel(bitmap.get(), 190, 9), clNavy);
  EXPECT_EQ(BitmapPixel(bitmap.get(), 190, 27), RGBColor(200, 210, 240));  // row 1 is odd
  EXPECT_EQ(BitmapPixel(bitmap.get(), 190, 45), RGBColor(200, 230, 200));
  EXPECT_EQ(BitmapPixel(bitmap.get(), 1, 45), RGBColor(200, 230, 200));  // the strip in the row colour
  int gray = 0;
  for (int y = 54; y < 72; ++y)
    for (int x = list->CheckWidth(); x < 150; ++x) gray += BitmapPixel(bitmap.get(), x, y) == ColorToRGB(clGrayText);
  EXPECT_GT(gray, 0);  // the disabled row's text
}

}  // namespace
