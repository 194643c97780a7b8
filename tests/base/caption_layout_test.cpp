#include "base/caption_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RotatedCaptionBox, QuarterTurnsSwapWidthAndHeightAndMoveTheOrigin) {
  struct Case {
    int angle, width, height, originX, originY;
  } cases[] = {
      {0, 40, 10, 0, 0},    {90, 10, 40, 0, 40}, {180, 40, 10, 40, 10},
      {270, 10, 40, 10, 0}, {360, 40, 10, 0, 0}, {-90, 10, 40, 10, 0},  // taken modulo 360
      {450, 10, 40, 0, 40},
  };
  for (const auto& c : cases) {
    base::TCaptionBox box = base::RotatedCaptionBox(c.angle, 40, 10);
    EXPECT_EQ(box.Width(), c.width) << c.angle;
    EXPECT_EQ(box.Height(), c.height) << c.angle;
    EXPECT_EQ(box.OriginX, c.originX) << c.angle;
    EXPECT_EQ(box.OriginY, c.originY) << c.angle;
  }
}

TEST(RotatedCaptionBox, FortyFiveDegreesRoundsEachSide) {
  base::TCaptionBox box = base::RotatedCaptionBox(45, 100, 20);
  EXPECT_EQ(box.A, 71);  // 70.71
  EXPECT_EQ(box.B, 14);  // 14.14
  EXPECT_EQ(box.C, 71);
  EXPECT_EQ(box.D, 14);
  EXPECT_EQ(box.OriginY, 71);
}

// A label that wraps after `perLine` characters at blanks, 10 pixels per line.
int WrappedHeight(const std::string& s, size_t perLine) {
  int lines = 1;
  size_t used = 0;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(' ', start);
    size_t word = (end == std::string::npos ? s.size() : end) - start;
    if (used > 0 && used + 1 + word > perLine) {
      ++lines;
      used = 0;
    }
    used += (used ? 1 : 0) + word;
    while (used > perLine) {  // a word longer than a line breaks inside
      ++lines;
      used -= perLine;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines * 10;
}

TEST(ShortenWordsToFit, DropsWholeWordsUntilTheEllipsisFits) {
  auto measure = [](const std::string& s) { return WrappedHeight(s, 12); };
  // Two lines of room.
  EXPECT_EQ(base::ShortenWordsToFit("one two three", measure, 20, 10), "one two three");
  EXPECT_EQ(base::ShortenWordsToFit("one two three four five six", measure, 20, 10), "one two three...");
  EXPECT_EQ(base::ShortenWordsToFit("one\ttwo three four five six", measure, 10, 10), "one\ttwo...");
}

TEST(ShortenWordsToFit, ALongWordLosesOneCharacterAtATime) {
  auto measure = [](const std::string& s) { return s.size() > 8 ? 20 : 10; };
  EXPECT_EQ(base::ShortenWordsToFit("abcdefghijkl", measure, 10, 10), "abcde...");
  // Multi-byte characters go whole: "ä" is two bytes.
  std::string umlauts = "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4";
  EXPECT_EQ(base::ShortenWordsToFit(umlauts, measure, 10, 10), "\xC3\xA4\xC3\xA4...");
}

// A caption of 50,000 words (as a host page may set it) is shortened with a few measures, not
// one per word or per character: each measure lays out the whole candidate.
TEST(ShortenWordsToFit, ALongCaptionTakesAFewMeasures) {
  std::string words;
  for (int i = 0; i < 50000; ++i) words += "word ";
  std::string letters(200000, 'x');
  for (const std::string& text : {words, letters, " " + words, "a  b" + letters}) {
    int measures = 0;
    auto measure = [&](const std::string& s) {
      ++measures;
      return WrappedHeight(s, 12);
    };
    const std::string shown = base::ShortenWordsToFit(text, measure, 20, 10);
    EXPECT_LE(measures, 40) << text.substr(0, 8);
    if (!shown.empty()) {
      EXPECT_LE(WrappedHeight(shown, 12), 20) << shown;
    }
  }
  EXPECT_EQ(base::ShortenWordsToFit(
                words, [](const std::string& s) { return WrappedHeight(s, 12); }, 20, 10),
            "word word word word...");
}

TEST(ShortenWordsToFit, NothingLeftDrawsNothing) {
  auto tooHigh = [](const std::string&) { return 100; };
  EXPECT_EQ(base::ShortenWordsToFit("some words here", tooHigh, 10, 10), "");
  EXPECT_EQ(base::ShortenWordsToFit("", tooHigh, 10, 10), "");
  // Taller than the client but not than one line of the font: left alone.
  EXPECT_EQ(base::ShortenWordsToFit("some words", tooHigh, 10, 100), "some words");
}

// Ten pixels a character (a UTF-8 sequence is one character).
int CharWidth(const std::string& s) {
  int n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n * 10;
}

TEST(ShortenToWidth, CutsByCharactersUntilTheEllipsisFits) {
  const struct Case {
    const char* text;
    int room;
    const char* shown;
  } cases[] = {
      {"For Ozark", 90, "For Ozark"},                                                   // fits exactly: whole
      {"For Springfield", 100, "For Spr..."},                                           // inside a word
      {"MO - KSGF", 70, "MO -..."},                                                     // the blank before the cut goes
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", 30, "..."},                  // nothing but the ellipsis fits
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", 50, "\xC3\xA4\xC3\xA4..."},  // whole characters only
      {"abcdef", 20, ""},                                                               // not even the ellipsis fits
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string shown = base::ShortenToWidth(c.text, CharWidth, c.room);
    EXPECT_EQ(shown, c.shown) << c.text << " in " << c.room;
    if (!shown.empty()) {
      EXPECT_LE(CharWidth(shown), c.room) << c.text;
    }
  }
}

// A place name of a megabyte (the provider's document names it) is shortened with a few
// measures, not one per character.
TEST(ShortenToWidth, ALongCaptionTakesAFewMeasures) {
  const std::string text(1 << 20, 'x');
  int measures = 0;
  const std::string shown = base::ShortenToWidth(
      text,
      [&](const std::string& s) {
        ++measures;
        return CharWidth(s);
      },
      290);
  EXPECT_EQ(shown, std::string(26, 'x') + "...");
  EXPECT_LE(measures, 30);
}

}  // namespace
