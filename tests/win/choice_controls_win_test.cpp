// The combo box, the data-aware lookup list, the page control, the tree view, the open dialog's
// filter text and the shell helpers: events raised once per real change, and the windows kept in
// step with the objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/client_dataset.h"
#include "tests/support/control_driver.h"
#include "tests/support/test_paths.h"
#include "win/combo_box.h"
#include "win/common_dialogs.h"
#include "win/db_lookup_combo_box.h"
#include "win/forms.h"
#include "win/page_control.h"
#include "win/shell.h"
#include "win/std_controls.h"
#include "win/tree_view.h"
#include "win/wide.h"

namespace {

struct ChoiceTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TForm>();
    form->SetBounds(40, 40, 400, 320);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
  }
  template <class T>
  T* Make(int x, int y, int w, int h) {
    auto* c = base::MakeOwned<T>(form.get());
    c->SetBounds(x, y, w, h);
    c->SetParent(form.get());
    return c;
  }
  // What the system sends the parent when the user picks row Index of the list.
  static void UserPicks(TCustomComboBox* combo, int Index) {
    SendMessageW(combo->Handle(), CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
    SendMessageW(GetParent(combo->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo->Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo->Handle()));
  }
  static std::vector<std::string> WindowRows(TCustomComboBox* combo) {
    std::vector<std::string> rows;
    int n = static_cast<int>(SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      wchar_t text[256] = {};
      SendMessageW(combo->Handle(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.push_back(win::Utf8(text));
    }
    return rows;
  }
  static std::string WindowText(TWinControl* c) {
    wchar_t text[256] = {};
    GetWindowTextW(c->Handle(), text, 256);
    return win::Utf8(text);
  }
  std::unique_ptr<TForm> form;
};

TEST_F(ChoiceTest, ComboBoxKeepsSortedItemsWithTheirValuesAndRaisesEachEventOnce) {
  auto* combo = Make<TComboBox>(10, 10, 200, 24);
  combo->SetSorted(true);
  combo->Items().AddObject("Richmond, VA - 23219", 7);
  combo->Items().AddObject("Albany, NY - 12207", 3);
  combo->HandleNeeded();
  combo->Items().AddObject("Memphis, TN - 38103", 5);
  EXPECT_EQ(WindowRows(combo),
            (std::vector<std::string>{"Albany, NY - 12207", "Memphis, TN - 38103", "Richmond, VA - 23219"}));
  EXPECT_EQ(combo->Items().Objects(2), 7);

  int changes = 0, selects = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  combo->OnSelect = [&](TObject*) { ++selects; };
  combo->SetText("Memphis");
  combo->SetText("Memphis");  // the same text again is no change
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(WindowText(combo), "Memphis");

  UserPicks(combo, 1);
  EXPECT_EQ(combo->Text(), "Memphis, TN - 38103");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(selects, 1);
  UserPicks(combo, 1);  // the list closed on the row it showed: chosen again, text unchanged
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(selects, 2);

  // Typing into the edit reports the typed text.
  HWND edit = FindWindowExW(combo->Handle(), nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, L"Boise");
  SendMessageW(combo->Handle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
  EXPECT_EQ(combo->Text(), "Boise");
  EXPECT_EQ(changes, 3);

  // Filling the list again keeps the text; a re-created window keeps items and text.
  combo->Items().Clear();
  combo->Items().Add("Zanesville, OH - 43701");
  EXPECT_EQ(WindowText(combo), "Boise");
  combo->RecreateWnd();
  EXPECT_EQ(WindowRows(combo), (std::vector<std::string>{"Zanesville, OH - 43701"}));
  EXPECT_EQ(WindowText(combo), "Boise");
}

TEST_F(ChoiceTest, EnterInTheComboBoxEditPressesTheDefaultButtonOnlyWhileTheListIsClosed) {
  auto* combo = Make<TComboBox>(10, 10, 200, 24);
  auto* button = Make<TButton>(220, 10, 75, 25);
  button->SetDefault(true);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  for (const char* city : {"Albany", "Boise", "Concord"}) combo->Items().Add(city);
  form->Show();
  combo->SetFocus();
  HWND edit = FindWindowExW(combo->Handle(), nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);

  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageW(edit, WM_CHAR, L'\r', 0);
  EXPECT_EQ(clicks, 1);

  int drops = 0, closes = 0;
  combo->OnDropDown = [&](TObject*) { ++drops; };
  combo->OnCloseUp = [&](TObject*) { ++closes; };
  combo->SetDroppedDown(true);
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_EQ(drops, 1);
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(clicks, 1);  // the key closed the list instead
  combo->SetDroppedDown(false);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_GE(closes, 1);

  // A default button that opens the list (a search): the Enter that pressed it leaves it open.
  button->OnClick = [&](TObject*) {
    ++clicks;
    combo->SetDroppedDown(true);
  };
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageW(edit, WM_CHAR, L'\r', 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(combo->DroppedDown());
  combo->SetDroppedDown(false);
}

TEST_F(ChoiceTest, APickCountsOnceWhicheverNotificationComesFirstAndEscapePicksNothing) {
  for (TComboBoxStyle style : {TComboBoxStyle::csDropDownList, TComboBoxStyle::csDropDown}) {
    auto* combo = Make<TComboBox>(10, 10, 200, 24);
    combo->SetStyle(style);
    for (const char* city : {"Albany", "Boise", "Concord"}) combo->Items().Add(city);
    combo->HandleNeeded();
    combo->SetItemIndex(0);
    int selects = 0;
    std::string seen;
    combo->OnSelect = [&](TObject*) {
      ++selects;
      seen = combo->Text();
    };
    auto notify = [&](WORD Code) {
      SendMessageW(GetParent(combo->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo->Handle()), Code),
                   reinterpret_cast<LPARAM>(combo->Handle()));
    };
    auto select = [&](int Row) { SendMessageW(combo->Handle(), CB_SETCURSEL, static_cast<WPARAM>(Row), 0); };
    // A click on row 2 as Wine reports it: the list closes before the selection change.
    notify(CBN_DROPDOWN);
    select(2);
    notify(CBN_SELENDOK);
    notify(CBN_CLOSEUP);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(seen, "Concord");  // the picked entry's text already at the close-up
    notify(CBN_SELCHANGE);
    EXPECT_EQ(selects, 1);
    // The selection change first, as Windows reports it: once too.
    notify(CBN_DROPDOWN);
    select(1);
    notify(CBN_SELCHANGE);
    notify(CBN_SELENDOK);
    notify(CBN_CLOSEUP);
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(seen, "Boise");
    // Escape after the pointer passed over row 0: nothing is picked; the box shows Boise again.
    notify(CBN_DROPDOWN);
    select(0);
    notify(CBN_SELENDCANCEL);
    notify(CBN_CLOSEUP);
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(combo->Text(), "Boise");
    EXPECT_EQ(combo->ItemIndex(), 1);
    // A key in the closed box picks at once.
    select(2);
    notify(CBN_SELCHANGE);
    EXPECT_EQ(selects, 3);
    EXPECT_EQ(seen, "Concord");
    base::FreeComponent(combo);
  }
}

TEST_F(ChoiceTest, EnterAndEscapeOnAnOpenDropDownListCloseTheListNotTheForm) {
  auto* combo = Make<TComboBox>(10, 10, 200, 24);
  combo->SetStyle(TComboBoxStyle::csDropDownList);
  for (const char* city : {"Albany", "Boise", "Concord"}) combo->Items().Add(city);
  auto* ok = Make<TButton>(220, 10, 75, 25);
  ok->SetDefault(true);
  auto* cancel = Make<TButton>(220, 40, 75, 25);
  cancel->SetCancel(true);
  int oks = 0, cancels = 0;
  ok->OnClick = [&](TObject*) { ++oks; };
  cancel->OnClick = [&](TObject*) { ++cancels; };
  form->Show();
  combo->SetFocus();
  for (WORD key : {VK_ESCAPE, VK_RETURN}) {
    combo->SetDroppedDown(true);
    ASSERT_TRUE(combo->DroppedDown());
    SendMessageW(combo->Handle(), WM_KEYDOWN, key, 0);
    EXPECT_FALSE(combo->DroppedDown()) << key;
  }
  EXPECT_EQ(oks + cancels, 0);
  // With the list closed the keys are the form's.
  SendMessageW(combo->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(combo->Handle(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(oks, 1);
}

TEST_F(ChoiceTest, LookupListShowsRowsByKeyAndStoresTheChosenKeyIntoTheDataRow) {
  base::TClientDataSet images("ImageSet");
  images.AddField("Key", base::TFieldType::Integer);
  images.AddField("Name", base::TFieldType::String, 40);
  images.AddField("State", base::TFieldType::String, 2);
  images.AddField("Kind", base::TFieldType::String, 10);
  images.CreateDataSet();
  images.AppendRecord({int32_t{101}, std::string("Sterling"), std::string("VA"), std::string("radar")});
  images.AppendRecord({int32_t{102}, std::string("Memphis"), std::string("TN"), std::string("radar")});
  images.AppendRecord({int32_t{391}, std::string("US Satellite"), std::string(""), std::string("sat")});
  images.First();
  base::TClientDataSet options("OptionSet");
  options.AddField("Location", base::TFieldType::Integer);
  options.CreateDataSet();
  options.AppendRecord({int32_t{0}});
  base::TDataSource imageSource(&images), optionSource(&options);

  auto* lookup = Make<TDBLookupComboBox>(10, 10, 200, 24);
  lookup->SetKeyField("Key");
  lookup->SetListField("Name;State");
  lookup->SetListSource(&imageSource);
  lookup->SetDataSource(&optionSource);
  lookup->SetDataField("Location");
  lookup->HandleNeeded();
  EXPECT_EQ(WindowRows(lookup), (std::vector<std::string>{"Sterling, VA", "Memphis, TN", "US Satellite"}));
  EXPECT_EQ(images.RecNo(), 1);  // reading the list leaves the current row where it was

  UserPicks(lookup, 1);
  EXPECT_EQ(lookup->KeyValue(), "102");
  EXPECT_EQ(images.FieldByName("Name").AsString(), "Memphis");
  EXPECT_EQ(options.State(), base::TDataSetState::Edit);
  EXPECT_EQ(options.FieldByName("Location").AsInteger(), 102);

  // A second list on the same sources shows the stored key too, and both follow the data row when
  // it is edited elsewhere; the list's own table moving does not change what they show.
  auto* second = Make<TDBLookupComboBox>(10, 40, 200, 24);
  second->SetKeyField("Key");
  second->SetListField("Name");
  second->SetListSource(&imageSource);
  second->SetDataSource(&optionSource);
  second->SetDataField("Location");
  EXPECT_EQ(second->Text(), "Memphis");
  options.FieldByName("Location").SetAsInteger(101);
  EXPECT_EQ(lookup->Text(), "Sterling, VA");
  EXPECT_EQ(second->Text(), "Sterling");
  images.Last();
  EXPECT_EQ(lookup->Text(), "Sterling, VA");
  // A row appended to the list's table while the lists watch it is filled, not posted half-way.
  images.AppendRecord({int32_t{103}, std::string("Boise"), std::string("ID"), std::string("radar")});
  EXPECT_EQ(images.FieldByName("State").AsString(), "ID");
  EXPECT_GE(second->Items().IndexOf("Boise"), 0);
  base::FreeComponent(second);
  options.FieldByName("Location").SetAsInteger(102);  // the freed list's link went with it
  EXPECT_EQ(lookup->Text(), "Memphis, TN");

  // A filter with the source switched off, then on again: the list shows the filtered rows.
  imageSource.SetEnabled(false);
  images.SetFilter("Kind='sat'");
  images.SetFiltered(true);
  EXPECT_EQ(lookup->Items().Count(), 4);  // the three rows and Boise, until the source speaks again
  imageSource.SetEnabled(true);
  EXPECT_EQ(WindowRows(lookup), (std::vector<std::string>{"US Satellite"}));
  EXPECT_EQ(lookup->ItemIndex(), -1);  // the shown row went away
  lookup->SetKeyValue("391");
  EXPECT_EQ(lookup->Text(), "US Satellite");
}

TEST_F(ChoiceTest, PageControlShowsOnlyTheActivePageAndReportsTheUsersTabChange) {
  auto* pages = Make<TPageControl>(10, 10, 300, 200);
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"Location", "Weather", "Options"}) {
    auto* sheet = base::MakeOwned<TTabSheet>(form.get());
    sheet->SetText(caption);
    sheet->SetPageControl(pages);
    sheets.push_back(sheet);
  }
  form->Show();
  EXPECT_EQ(SendMessageW(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_TRUE(sheets[0]->Visible());
  EXPECT_FALSE(sheets[1]->Visible());
  // The page fills the display area, below the tabs.
  EXPECT_GT(sheets[0]->Top(), 10);
  EXPECT_GT(sheets[0]->Width(), 250);

  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  pages->SetActivePageIndex(2);
  EXPECT_EQ(changes, 0);  // a change made by the program raises nothing
  EXPECT_TRUE(sheets[2]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());

  SendMessageW(pages->Handle(), TCM_SETCURSEL, 1, 0);
  NMHDR notice{pages->Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  EXPECT_TRUE(sheets[1]->Visible());
  EXPECT_FALSE(sheets[2]->Visible());

  // Taking a page off keeps the others' order.
  sheets[0]->SetPageControl(nullptr);
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(sheets[2]->PageIndex(), 1);
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
}

TEST_F(ChoiceTest, TreeViewKeepsNodesWithChildrenAndReportsEachSelection) {
  auto* tree = Make<TTreeView>(10, 10, 200, 250);
  TTreeNode* general = tree->Add(nullptr, "General");
  TTreeNode* advisories = tree->Add(nullptr, "Advisories");
  tree->HandleNeeded();
  for (const char* kind : {"Statements", "Watches", "Advisories", "Warnings", "Other"}) tree->Add(advisories, kind);
  tree->Add(nullptr, "Imagery");
  EXPECT_EQ(tree->TopCount(), 3);
  EXPECT_EQ(advisories->Count(), 5);
  EXPECT_EQ(advisories->Item(3)->Level(), 1);
  EXPECT_EQ(tree->Find("Warnings"), advisories->Item(3));
  EXPECT_EQ(tree->Find("Advisories"), advisories);  // the top-level node comes first
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 8);

  std::vector<std::string> changes;
  tree->OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node ? node->Text() : "(none)"); };
  tree->SetSelected(general);
  tree->SetSelected(general);
  EXPECT_EQ(changes, (std::vector<std::string>{"General"}));

  // The user selects a child (the system's own selection, as a click or arrow key makes it).
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree->Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree->Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
  item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree->Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
  SendMessageW(tree->Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(tree->Selected(), advisories->Item(0));
  EXPECT_EQ(changes.back(), "Statements");

  // A re-created window gets every node and the selection back, without a change event.
  size_t before = changes.size();
  tree->RecreateWnd();
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 8);
  EXPECT_EQ(tree->Selected(), advisories->Item(0));
  EXPECT_EQ(changes.size(), before);
  tree->Clear();
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 0);
}

TEST(OpenDialogFilterTest, BarsBecomeZerosAndTheTextEndsInTwoZeros) {
  struct Case {
    std::string filter;
    std::wstring expected;
  } cases[] = {
      {"", std::wstring(L"\0\0", 2)},
      {"Pictures (*.png)|*.png", std::wstring(L"Pictures (*.png)\0*.png\0\0", 24)},
      {"A|*.a|B|*.b", std::wstring(L"A\0*.a\0B\0*.b\0\0", 13)},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenDialogFilter(c.filter), c.expected) << c.filter;
}

TEST(ShellHelpersTest, MissingTargetsReportFailureAndAMissingHelpFileOpensNothing) {
  testsupport::ScratchDir dir;
  EXPECT_LE(win::ShellOpen(dir.File("no such file.xyz"), SW_SHOWNORMAL), 32);
  EXPECT_FALSE(win::OpenHelpContents(dir.File("missing.chm")));
  EXPECT_FALSE(win::OpenHelpContents(""));
}

}  // namespace
