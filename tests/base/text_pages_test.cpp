#include "base/text_pages.h"

#include <gtest/gtest.h>

namespace {

// Every byte is one unit wide, except UTF-8 continuation bytes, so a character is one unit.
int Units(std::string_view s) {
  int n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

TEST(TextPages, WrapsAtBlanksAndCutsLongWords) {
  struct Case {
    std::vector<std::string> lines;
    int width;
    std::vector<std::string> rows;
  } cases[] = {
      {{"short"}, 10, {"short"}},
      {{"the quick brown fox"}, 10, {"the quick", "brown fox"}},
      {{"a", "", "b"}, 10, {"a", "", "b"}},
      {{"abcdefghijkl"}, 5, {"abcde", "fghij", "kl"}},
      {{"ab   cd"}, 3, {"ab", "cd"}},
      {{"line\r"}, 10, {"line"}},
      {{"  indented text"}, 20, {"  indented text"}},
      {{"\xC3\xA9\xC3\xA9\xC3\xA9"}, 2, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {{"abc"}, 0, {"a", "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(base::WrapRows(c.lines, c.width, Units), c.rows) << c.lines.front();
}

TEST(TextPages, NoTextIsLostWhenRejoined) {
  const std::string text =
      "Heavy rain with 2-3 inches expected; flooding of low roads likely. "
      "Residents near the river should move to higher ground now.";
  auto withoutBlanks = [](std::string s) {
    std::erase(s, ' ');
    return s;
  };
  for (int width : {1, 7, 20, 200}) {
    std::string joined;
    for (const std::string& row : base::WrapRows({text}, width, Units)) {
      EXPECT_LE(Units(row), width);
      EXPECT_FALSE(row.empty());
      joined += row;
    }
    EXPECT_EQ(withoutBlanks(joined), withoutBlanks(text)) << width;
  }
  EXPECT_EQ(base::WrapRows({text}, 200, Units), std::vector<std::string>{text});
}

// An advisory of one long line (as a served text gives it) costs what its rows hold: each row
// measures about what fits on it, never the rest of the line, so the characters measured stay a
// small multiple of the text whatever its shape.
TEST(TextPages, ALongLineIsMeasuredRowByRowNotToItsEnd) {
  const auto repeat = [](const std::string& unit, size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += unit;
    return s;
  };
  const size_t bytes = 256 * 1024;
  const struct {
    std::string line;
    int width;
  } cases[] = {{repeat("flood warning ", bytes), 80}, {repeat("x", bytes), 80},
               {repeat("\xC3\xA9", bytes), 33},       {repeat("a   ", bytes), 7},
               {repeat("word ", bytes), 1},           {"short " + repeat(" ", bytes) + "end", 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 12) + " width " + std::to_string(c.width));
    size_t measured = 0;
    const auto counting = [&](std::string_view s) {
      measured += s.size();
      return Units(s);
    };
    const std::vector<std::string> rows = base::WrapRows({c.line}, c.width, counting);
    EXPECT_LE(measured, 16 * c.line.size());
    std::string joined;
    for (const std::string& row : rows) {
      EXPECT_LE(Units(row), std::max(c.width, 1));
      joined += row;
    }
    auto withoutBlanks = [](std::string s) {
      std::erase(s, ' ');
      return s;
    };
    EXPECT_EQ(withoutBlanks(joined), withoutBlanks(c.line));
  }
}

TEST(TextPages, SplitsRowsIntoPages) {
  const std::vector<std::string> rows(7, "x");
  EXPECT_EQ(base::SplitPages(rows, 3).size(), 3u);
  EXPECT_EQ(base::SplitPages(rows, 3).back().size(), 1u);
  EXPECT_EQ(base::SplitPages(rows, 7).size(), 1u);
  EXPECT_EQ(base::SplitPages(rows, 0).size(), 7u);
  EXPECT_TRUE(base::SplitPages({}, 3).empty());
  // Blank rows after the text never make a blank sheet; blank rows on a page with text stay.
  EXPECT_EQ(base::SplitPages({"a", "b", "", " ", ""}, 2).size(), 1u);
  EXPECT_EQ(base::SplitPages({"a", "b", "", "c", "", " "}, 2).back(), (std::vector<std::string>{"", "c"}));
  EXPECT_EQ(base::SplitPages({"", ""}, 1).size(), 1u);
}

}  // namespace
