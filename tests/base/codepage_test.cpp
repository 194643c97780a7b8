// Code page 1252 and UTF-8 at the boundary of 8-bit files and documents.
#include <gtest/gtest.h>

#include "base/codepage.h"

using namespace base;

TEST(Codepage, Utf8Validity) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {{"plain ascii text, longer than eight bytes", true},
               {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
               {"caf\xE9", false},           // a Latin-1 byte
               {"\xC0\xAF", false},          // overlong
               {"\xE0\x80\xAF", false},      // overlong
               {"\xED\xA0\x80", false},      // surrogate
               {"\xF4\x90\x80\x80", false},  // above U+10FFFF
               {"\xE2\x82", false},          // cut short
               {"", true}};
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Codepage, Windows1252ToUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("M\xFCnchen \x80 \x93"
                              "a\x94 \x81"),
            "M\xC3\xBCnchen \xE2\x82\xAC \xE2\x80\x9C"
            "a\xE2\x80\x9D \xC2\x81");
  EXPECT_EQ(Utf8WithWindows1252Fallback("\xC3\xA9 and \xE9"), "\xC3\xA9 and \xC3\xA9");
}

TEST(Codepage, Utf8ToWindows1252) {
  struct Case {
    const char* utf8;
    const char* bytes;
  } cases[] = {{"plain ascii, longer than eight bytes", "plain ascii, longer than eight bytes"},
               {"M\xC3\xBCnchen 72\xC2\xB0", "M\xFCnchen 72\xB0"},
               {"\xE2\x82\xAC \xE2\x80\x9C"
                "a\xE2\x80\x9D \xC2\x81",
                "\x80 \x93"
                "a\x94 \x81"},
               {"\xE2\x98\x80 \xF0\x9F\x98\x80 \xC4\x80", "? ? ?"},  // outside the code page
               {"caf\xE9", "caf\xE9"},                               // already a 1252 byte
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
  // Every byte of the code page survives the way there and back.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}
