/*
 * Tests of the base library's string helpers, string lists, path and file helpers, component
 * ownership and collections, each test running worked cases through one group and checking the
 * results with gtest. The cases cover case-blind comparison and search, name=value and comma text,
 * sorted lists that drop duplicates, path splitting on both separators, quiet failure on names
 * that are not UTF-8, owners that free their children, and collection item order. The tests share
 * no state; only the file test uses a scratch folder from the test support.
 */
#include <gtest/gtest.h>

#include "base/collection.h"
#include "base/component.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "base/ini_file.h"
#include "base/string_list.h"
#include "base/strings.h"
#include "tests/support/test_paths.h"

using namespace base;

TEST(Strings, CaseRulesAndTrimming) {
  EXPECT_TRUE(SameText("Service0", "SERVICE0"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  // The result is a byte offset: "Severe " is seven bytes, so the case-blind match of "THUNDER"
  // starts at index 7.
  EXPECT_EQ(FindText("Severe Thunderstorm", "THUNDER"), 7u);
  EXPECT_EQ(ReplaceAll("a&amp;b&amp;", "&amp;", "&"), "a&b&");
  // The empty field between the two commas counts, which gives "a", "", "b".
  EXPECT_EQ(Split("a,,b", ',').size(), 3u);
}

// A needle whose first character has no case takes the vector byte search: hits inside and past
// the first 16 bytes, a candidate cut by the end, a start past a hit, and a start past the text.
TEST(Strings, FindTextWithACaselessFirstCharacterFindsWhatTheLetterWalkFinds) {
  // Forty 'x' put "<Failure>" at offset 40, and the trailing "<fail" starts five bytes before the
  // end.
  const std::string longText = std::string(40, 'x') + "<Failure>late<fail";
  struct Case {
    std::string_view text, needle;
    size_t from, at;
  } const cases[] = {
      {"<error>", "<ERROR>", 0, 0},
      {"ab<adc_database><FAILURE>bad", "<failure>", 0, 16},
      {longText, "<failure>", 0, 40},
      {longText, "<failure>", 41, std::string_view::npos},
      {longText, "<fail", 41, longText.size() - 5},
      {"x<fai", "<failure>", 0, std::string_view::npos},
      {"<a>", "<a>", 4, std::string_view::npos},
      {"version 12.5", "12.5", 0, 8},
  };
  // The search starts at c.from, and npos is expected when nothing matches at or after it; for
  // example, from 41 only the cut "<fail" is left, which cannot hold "<failure>".
  for (const Case& c : cases) EXPECT_EQ(FindText(c.text, c.needle, c.from), c.at) << c.text << " / " << c.needle;
}

TEST(StringList, NameValueLinesAndText) {
  TStringList list;
  // CRLF, a lone LF and a lone CR all end a line, and the unterminated "last" still counts, which
  // makes four lines.
  list.SetText("Name=NWS\r\nhttpBase=http://w1.weather.gov\nEmpty=\rlast");
  ASSERT_EQ(list.Count(), 4);
  // Names are matched without regard to case.
  EXPECT_EQ(list.Values("NAME"), "NWS");
  EXPECT_EQ(list.Values("httpbase"), "http://w1.weather.gov");
  EXPECT_EQ(list.Names(2), "Empty");
  EXPECT_EQ(list.ValueFromIndex(2), "");
  list.SetValues("Empty", "");  // an empty value deletes the line
  EXPECT_EQ(list.IndexOfName("Empty"), -1);
  list.SetValues("Port", "80");
  // Text() ends every line with CRLF, the last one included; the deleted "Empty" line is gone and
  // "Port" is appended at the end.
  EXPECT_EQ(list.Text(), "Name=NWS\r\nhttpBase=http://w1.weather.gov\r\nlast\r\nPort=80\r\n");
}

TEST(StringList, DelimitedTextQuotesWhatNeedsIt) {
  TStringList list;
  list.Add("plain");
  list.Add("with blank");
  list.Add("say \"hi\"");
  list.Add("");
  // Items holding a blank or a quote are wrapped in quotes with inner quotes doubled, and the
  // empty fourth item leaves a trailing comma.
  EXPECT_EQ(list.CommaText(), "plain,\"with blank\",\"say \"\"hi\"\"\",");
  TStringList back;
  // Parsing the comma text back restores all four items, the empty one included.
  back.SetCommaText(list.CommaText());
  ASSERT_EQ(back.Count(), 4);
  EXPECT_EQ(back[2], "say \"hi\"");
  EXPECT_EQ(back[3], "");
}

TEST(StringList, SortedListsIgnoreDuplicatesWhenAsked) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(TStringList::TDuplicates::dupIgnore);
  list.Add("b");
  list.Add("A");
  // With dupIgnore, "B" matches the existing "b" case-blind and is not added; Add returns that
  // item's index, 1, because "A" sorts first.
  EXPECT_EQ(list.Add("B"), 1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "A");
  EXPECT_EQ(list.IndexOf("a"), 0);
  EXPECT_THROW(list.Strings(5), Exception);
}

TEST(Files, PathPartsAcceptBothSeparators) {
  EXPECT_EQ(ExtractFilePath("C:\\a\\b.txt"), "C:\\a\\");
  EXPECT_EQ(ExtractFileName("dir/sub\\f.png"), "f.png");
  EXPECT_EQ(ExtractFileExt("x.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("C:\\Brisa\\Brisa.exe", ".ini"), "C:\\Brisa\\Brisa.ini");
  // The dot belongs to the folder name, so the file itself has no extension.
  EXPECT_EQ(ExtractFileExt("a.b\\noext"), "");
}

// Windows cannot name a file with bytes that are not UTF-8; the conversion used to throw out of
// every helper. Each must fail like a missing file instead, on every platform.
TEST(Files, ANameThatIsNotUtf8FailsWithoutThrowing) {
  testsupport::ScratchDir dir;
  // Each name holds a byte sequence that is not valid UTF-8.
  for (const char* bad : {"Images\xFF\xFE", "caf\xE9.png", "\xC0\xAF", "\xED\xA0\x80.txt"}) {
    SCOPED_TRACE(bad);
    const std::string path = dir.File(bad);
    std::filesystem::path converted;
    EXPECT_FALSE(TryUtf8Path(path, converted));
    EXPECT_TRUE(Utf8Path(path).empty());
    EXPECT_FALSE(ForceDirectories(path));
    EXPECT_FALSE(DirectoryExists(path));
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "x", &error));
    // The atomic writer reports the reason through the error string.
    EXPECT_NE(error.find("Invalid file name"), std::string::npos) << error;
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(FileSize(path), -1);
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(path, bytes));
    EXPECT_FALSE(DeleteFile(path));
    TStringList lines;
    EXPECT_FALSE(lines.LoadFromFile(path));
    TMemIniFile ini(path);
    ini.WriteString("A", "b", "c");
    EXPECT_FALSE(ini.UpdateFile());
  }
  // Nothing was made in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(Utf8Path(dir.Path())));
  // A valid name beside them works.
  EXPECT_TRUE(WriteFileAtomic(dir.File("caf\u00E9.png"), "x"));
  // A name that is valid UTF-8, with an accented letter, is written and holds the one byte.
  EXPECT_EQ(FileSize(dir.File("caf\u00E9.png")), 1);
}

namespace {
// Counts its own destruction in a shared counter, so the test can see when an owner frees it.
struct Probe : TComponent {
  Probe(TComponent* owner, int* deaths) : TComponent(owner), deaths_(deaths) {}
  ~Probe() override { ++*deaths_; }
  int* deaths_;
};
struct Item : TCollectionItem {
  using TCollectionItem::TCollectionItem;
  // The name is recorded when the hook runs; the test expects "Item", so the derived type is
  // already complete at that point.
  void AfterConstruction() override { constructedAs = ClassName(); }
  std::string constructedAs;
};
}  // namespace

TEST(Component, OwnersFreeWhatTheyOwnAndForgetWhatIsFreedEarly) {
  int deaths = 0;
  {
    auto root = MakeUnowned<TComponent>();
    Probe* a = MakeOwned<Probe>(root.get(), &deaths);
    Probe* b = MakeOwned<Probe>(root.get(), &deaths);
    MakeOwned<Probe>(a, &deaths);  // a grandchild goes with its parent
    a->SetName("First");
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->FindComponent("FIRST"), a);
    EXPECT_EQ(b->ComponentIndex(), 1);
    // Freeing b early removes it from root's list: the count drops from 2 to 1, so root will not
    // free b again.
    FreeComponent(b);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(root->ComponentCount(), 1);
    EXPECT_EQ(a->ClassName(), "Probe");
  }
  // a and its grandchild go with root at the end of the scope: 1 + 2 = 3.
  EXPECT_EQ(deaths, 3);
}

TEST(Collection, ItemsAreOwnedInOrderAndFinishedAfterInsertion) {
  TCollection list(TCollection::FactoryOf<Item>());
  auto* first = static_cast<Item*>(list.Add());
  // The new item goes in front, which moves first to index 1.
  list.Insert(0);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(first->constructedAs, "Item");
  EXPECT_EQ(first->Collection(), &list);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.Items(1), Exception);
  TPersistent target;
  // Assigning from an unrelated type throws EConvertError.
  EXPECT_THROW(target.Assign(first), EConvertError);
}
