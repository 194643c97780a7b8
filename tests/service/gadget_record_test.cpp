// The record the main window sends its clients: layout, texts in the ANSI code page, clamped
// lengths and the bytes a shorter text leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/codepage.h"
#include "service/gadget_record.h"

using namespace service;
namespace f = service::gadget_field;

// Each text field is one length byte followed by Capacity character bytes, so it takes Capacity +
// 1 bytes, and each integer takes 4; the table must list the fields in the order they lie in the
// record.
TEST(GadgetRecord, FieldsTileTheWholeRecordInOrder) {
  // Integers and texts in record order; each one starts where the one before ends.
  struct Slot {
    size_t offset, size;
  } slots[] = {{f::Reserved0, 4},
               {f::Reserved4, 4},
               {f::ServiceCaption.Offset, f::ServiceCaption.Capacity + 1},
               {f::LocationText.Offset, f::LocationText.Capacity + 1},
               {f::TemperatureText.Offset, f::TemperatureText.Capacity + 1},
               {f::Emptied.Offset, f::Emptied.Capacity + 1},
               {f::HumidityText.Offset, f::HumidityText.Capacity + 1},
               {f::FeelsLikeText.Offset, f::FeelsLikeText.Capacity + 1},
               {f::VisibilityText.Offset, f::VisibilityText.Capacity + 1},
               {f::ConditionText.Offset, f::ConditionText.Capacity + 1},
               {f::WindText.Offset, f::WindText.Capacity + 1},
               {f::IconName.Offset, f::IconName.Capacity + 1},
               {f::ImageType, 4},
               {f::Unwritten.Offset, f::Unwritten.Capacity + 1},
               {f::WindSpeedText.Offset, f::WindSpeedText.Capacity + 1},
               {f::WindDirection, 4},
               {f::AlertLevel, 4},
               {f::ForecastIcons.Offset, f::ForecastIcons.Capacity + 1},
               {f::Forecasts.Offset, f::Forecasts.Capacity + 1},
               {f::ResourcePath.Offset, f::ResourcePath.Capacity + 1}};
  // next holds where the previous slot ended, so a gap or an overlap fails at the first slot after
  // it.
  size_t next = 0;
  for (const Slot& s : slots) {
    EXPECT_EQ(s.offset, next);
    next = s.offset + s.size;
  }
  // The last slot must end exactly at the record size, which leaves no bytes outside a field.
  EXPECT_EQ(next, kGadgetRecordSize);
}

TEST(GadgetRecord, WritesEveryFieldAtItsOffsetAndReadsItBack) {
  GadgetDataRecord r;
  r.SetText(f::LocationText, "For State College, PA");
  r.SetText(f::TemperatureText, "72\xC2\xB0");  // the degree sign is one ANSI byte
  r.SetText(f::ConditionText, "Chance of Rain Showers");
  r.SetText(f::IconName, "54.PNG");
  r.SetInteger(f::ImageType, 7);
  r.SetText(f::WindSpeedText, "12");
  r.SetInteger(f::WindDirection, -40);
  r.SetInteger(f::AlertLevel, 3);
  r.SetText(f::ForecastIcons, "12.PNG,33.PNG");
  r.SetText(f::Forecasts, "Today-High: 80,Tonight-Low: 64");
  r.SetText(f::ResourcePath, "C:\\Program Files\\Brisa\\Services.dll");

  const auto& b = r.Bytes();
  // TemperatureText's length byte sits at 266. The UTF-8 input is 4 bytes, but the degree sign
  // becomes one ANSI byte, so the stored length is 3 and the characters start at 267.
  EXPECT_EQ(b[266], 3);
  EXPECT_EQ(std::memcmp(&b[267], "72\xB0", 3), 0);
  // IconName's length byte is at 769 and its 6 characters follow from 770.
  EXPECT_EQ(b[769], 6);
  EXPECT_EQ(std::memcmp(&b[770], "54.PNG", 6), 0);
  // -40 little-endian.
  EXPECT_EQ(b[1000], 0xD8);
  // -40 is 0xFFFFFFD8, so WindDirection starts at 1000 and AlertLevel's low byte follows at 1004.
  EXPECT_EQ(b[1001], 0xFF);
  EXPECT_EQ(b[1003], 0xFF);
  EXPECT_EQ(b[1004], 3);

  // ReadGadgetData converts each text back from the ANSI code page, so the temperature comes out
  // as its original UTF-8 bytes.
  TGadgetData d = ReadGadgetData(r);
  EXPECT_EQ(d.LocationText, "For State College, PA");
  EXPECT_EQ(d.TemperatureText, "72\xC2\xB0");
  EXPECT_EQ(d.ConditionText, "Chance of Rain Showers");
  EXPECT_EQ(d.IconName, "54.PNG");
  EXPECT_EQ(d.ImageType, 7);
  EXPECT_EQ(d.WindSpeedText, "12");
  EXPECT_EQ(d.WindDirection, -40);
  EXPECT_EQ(d.AlertLevel, 3);
  EXPECT_EQ(d.ForecastIcons, "12.PNG,33.PNG");
  EXPECT_EQ(d.Forecasts, "Today-High: 80,Tonight-Low: 64");
  EXPECT_EQ(d.ResourcePath, "C:\\Program Files\\Brisa\\Services.dll");
}

TEST(GadgetRecord, TextsAreCutToTheirCapacity) {
  GadgetDataRecord r;
  // 200 characters exceed ConditionText's capacity of 128, so only 128 are stored, with the length
  // byte at 511 and the characters in 512..639.
  r.SetText(f::ConditionText, std::string(200, 'c'));
  r.SetText(f::Forecasts, std::string(300, 'x'));
  EXPECT_EQ(r.Bytes()[511], 128);
  EXPECT_EQ(r.Text(f::ConditionText), std::string(128, 'c'));
  // Forecasts holds at most 255 characters, the largest value its single length byte can hold, so
  // 300 characters are cut to 255.
  EXPECT_EQ(r.Bytes()[1137], 255);
  EXPECT_EQ(r.Text(f::Forecasts), std::string(255, 'x'));
  // The neighbour after the cut field is untouched.
  EXPECT_EQ(r.Bytes()[640], 0);
}

TEST(GadgetRecord, AShorterTextLeavesTheOldBytesAfterItsLength) {
  GadgetDataRecord r;
  r.SetText(f::LocationText, "For Philadelphia, PA");
  // SetText writes only the new length and characters and does not clear the rest of the field, so
  // readers must go by the length byte.
  r.SetText(f::LocationText, "For Erie");
  EXPECT_EQ(r.Text(f::LocationText), "For Erie");
  const auto& b = r.Bytes();
  // "For Erie" covers bytes 138..145, and the 12 bytes after it still hold the tail of "For
  // Philadelphia, PA".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[138 + 8]), 12), "adelphia, PA");
}

TEST(GadgetRecord, ReaderClampsLengthBytesAboveTheCapacity) {
  // A hostile sender's length bytes: every field claims 255 characters.
  std::vector<uint8_t> raw(kGadgetRecordSize, 'A');
  for (TGadgetTextField t : {f::LocationText, f::TemperatureText, f::ConditionText, f::IconName, f::WindSpeedText,
                             f::ForecastIcons, f::Forecasts, f::ResourcePath})
    raw[t.Offset] = 255;
  GadgetDataRecord r;
  ASSERT_TRUE(r.Assign(raw.data(), raw.size()));
  struct Case {
    TGadgetTextField field;
    size_t length;
  } cases[] = {{f::TemperatureText, 48},
               {f::ConditionText, 128},
               {f::WindSpeedText, 48},
               {f::Forecasts, 255},
               {f::ResourcePath, 255}};
  for (const Case& c : cases) {
    EXPECT_EQ(r.TextLength(c.field), c.length);
    // Text returns only the clamped count, so a read never runs into the next field.
    EXPECT_EQ(r.Text(c.field), std::string(c.length, 'A'));
  }
}

TEST(GadgetRecord, AssignTakesOnlyAWholeRecord) {
  std::vector<uint8_t> raw(kGadgetRecordSize + 10, 0);
  raw[f::AlertLevel] = 4;
  GadgetDataRecord r;
  r.SetInteger(f::AlertLevel, 2);
  // Both a short buffer and a null pointer are refused and leave the earlier contents, so
  // AlertLevel is still 2.
  EXPECT_FALSE(r.Assign(raw.data(), kGadgetRecordSize - 1));
  EXPECT_FALSE(r.Assign(nullptr, kGadgetRecordSize));
  EXPECT_EQ(r.Integer(f::AlertLevel), 2);
  // More than a record: the first 1649 bytes.
  EXPECT_TRUE(r.Assign(raw.data(), raw.size()));
  // Extra bytes beyond the record are ignored.
  EXPECT_EQ(r.Integer(f::AlertLevel), 4);
}

TEST(GadgetRecord, TextsOutsideTheCodePageTravelAsQuestionMarks) {
  GadgetDataRecord r;
  r.SetText(f::LocationText, "For M\xC3\xBCnchen \xE2\x98\x80");
  // The length is 13: "For M" is 5, ü is 1 byte in the default code page, "nchen " is 6, and the
  // sun, which has no ANSI byte, becomes one '?'.
  EXPECT_EQ(r.Bytes()[137], 13);
  EXPECT_EQ(r.Text(f::LocationText), "For M\xC3\xBCnchen ?");
}

namespace {

// A part of code page 1250 (Central European), enough for Polish place names, as a system with
// that ANSI code page converts them.
class TCentralEuropeanCodec : public base::IAnsiCodec {
public:
  // Each byte found in kTable becomes its UTF-8 sequence, an unmapped byte below 0x80 passes
  // through as ASCII, and any other byte becomes '?'.
  std::string ToUtf8(std::string_view Bytes) const override {
    std::string out;
    for (char c : Bytes) {
      const auto b = static_cast<unsigned char>(c);
      bool mapped = false;
      for (const auto& [byte, utf8] : kTable)
        if (byte == b) {
          out += utf8;
          mapped = true;
        }
      if (!mapped) out += b < 0x80 ? std::string(1, c) : std::string("?");
    }
    return out;
  }
  // At each position every table sequence is tried as a prefix. If none matches, an ASCII byte is
  // copied, and a non-ASCII lead byte becomes one '?' with its continuation bytes (10xxxxxx)
  // skipped, so one unknown character gives one '?'.
  std::string FromUtf8(std::string_view Text) const override {
    std::string out;
    for (size_t i = 0; i < Text.size();) {
      bool mapped = false;
      for (const auto& [byte, utf8] : kTable)
        if (Text.substr(i).starts_with(utf8)) {
          out += static_cast<char>(byte);
          i += std::string_view(utf8).size();
          mapped = true;
          break;
        }
      if (mapped) continue;
      out += static_cast<unsigned char>(Text[i]) < 0x80 ? Text[i] : '?';
      ++i;
      while (i < Text.size() && (static_cast<unsigned char>(Text[i]) & 0xC0) == 0x80) ++i;
    }
    return out;
  }

private:
  // Pairs of a code-page byte and the UTF-8 sequence it stands for; the codec knows only these
  // five.
  static constexpr std::pair<unsigned char, const char*> kTable[] = {
      {0xA3, "\xC5\x81"}, {0xF3, "\xC3\xB3"}, {0x9F, "\xC5\xBA"}, {0xB3, "\xC5\x82"}, {0xEA, "\xC4\x99"}};
};

}  // namespace

TEST(GadgetRecord, TextsTravelInTheAnsiCodePageTheProgramInstalled) {
  const std::string lodz =
      "For \xC5\x81\xC3\xB3"
      "d\xC5\xBA";  // "For Łódź"
  {
    // Without a codec of the system's, Windows-1252: the letters it lacks are lost.
    GadgetDataRecord r;
    r.SetText(f::LocationText, lodz);
    // ó exists in the default code page and survives, while the other two letters each become '?'.
    EXPECT_EQ(r.Text(f::LocationText),
              "For ?\xC3\xB3"
              "d?");
  }
  const TCentralEuropeanCodec codec;
  // While scope lives, SetText and Text convert through codec instead of the default.
  base::TAnsiCodecScope scope(codec);
  GadgetDataRecord r;
  r.SetText(f::LocationText, lodz);
  // One byte a character, in that code page, for both sides.
  ASSERT_EQ(r.TextLength(f::LocationText), 8u);
  // Offset 138 is where LocationText's characters begin, just after its length byte at 137.
  EXPECT_EQ(std::memcmp(r.Bytes().data() + 138,
                        "For \xA3\xF3"
                        "d\x9F",
                        8),
            0);
  EXPECT_EQ(r.Text(f::LocationText), lodz);
  // The round trip is exact both through Text and through ReadGadgetData.
  EXPECT_EQ(ReadGadgetData(r).LocationText, lodz);
}
