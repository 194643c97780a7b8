// The system's ANSI code page as the codec of the texts the programs exchange.
#include <gtest/gtest.h>

#include "base/codepage.h"
#include "win/ansi_codec.h"
#include "win/win32.h"

namespace {

TEST(AnsiCodec, PlaceNamesTravelInTheirCodePageOneByteACharacter) {
  const struct {
    unsigned page;
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {1250,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\xA3\xF3"
       "d\x9F"},                                                                               // Łódź
      {1251, "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xCC\xEE\xF1\xEA\xE2\xE0"},  // Москва
      {1252, "Z\xC3\xBCrich 21\xC2\xB0", "Z\xFCrich 21\xB0"},                                  // Zürich 21°
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const win::TCodePageCodec codec(c.page);
    EXPECT_EQ(codec.FromUtf8(c.utf8), c.bytes);
    EXPECT_EQ(codec.ToUtf8(c.bytes), c.utf8);
  }
  // A character the code page lacks is lost, never a crash or a cut.
  const std::string lost = win::TCodePageCodec(1251).FromUtf8(
      "A\xE2\x98\x80"
      "B");
  EXPECT_EQ(lost.size(), 3u);
  EXPECT_EQ(lost.front(), 'A');
  EXPECT_EQ(lost.back(), 'B');
  EXPECT_EQ(win::TCodePageCodec(1250).FromUtf8(""), "");
  EXPECT_EQ(win::TCodePageCodec(1250).ToUtf8(""), "");
}

TEST(AnsiCodec, TheSystemCodecIsTheSystemsAnsiCodePage) {
  const win::TCodePageCodec own(GetACP());
  const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC 5";
  EXPECT_EQ(win::SystemAnsiCodec().FromUtf8(text), own.FromUtf8(text));
  // Installed, it is the one the record uses.
  base::TAnsiCodecScope scope(win::SystemAnsiCodec());
  EXPECT_EQ(&base::AnsiCodec(), &win::SystemAnsiCodec());
}

}  // namespace
