// XML Schema date-time texts: the reader used by the forecast and alert documents, and the UTC
// writer of the alert documents.
#include <gtest/gtest.h>

#include "base/datetime.h"

using namespace base;

// The offset comes back in minutes, so -08:00 gives -480 and +05:30 gives 330, while Z gives 0
// with zone set. Without a zone, the offset is 0 and zone is false. Hour 24 is allowed only as
// 24:00:00 and rolls into the next day, which is why the leap-day case reads as the first of
// March. A one-digit or hour-only offset, trailing text, a bare dot, a blank in place of T, a date
// alone and year 0000 are all refused.
TEST(XmlDateTime, ReadsTheSchemaFormAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    TDateTime value;
    int offset;
    bool zone;
  } cases[] = {
      {"2012-06-22T07:34:00-08:00", true, EncodeDateTime(2012, 6, 22, 7, 34, 0, 0), -480, true},
      {"2025-11-22T16:13:22+05:30", true, EncodeDateTime(2025, 11, 22, 16, 13, 22, 0), 330, true},
      {"2008-12-23T21:46:52Z", true, EncodeDateTime(2008, 12, 23, 21, 46, 52, 0), 0, true},
      {"2011-05-12T19:00:00.250", true, EncodeDateTime(2011, 5, 12, 19, 0, 0, 250), 0, false},
      {"2012-02-29T24:00:00Z", true, EncodeDateTime(2012, 3, 1, 0, 0, 0, 0), 0, true},
      {"2012-02-30T10:00:00Z", false},
      {"2012-06-22T25:00:00Z", false},
      {"2012-06-22T24:00:01Z", false},
      {"2012-06-22T07:34:00-8:00", false},
      {"2012-06-22T07:34:00-15:00", false},
      {"2012-06-22T07:34:00+05", false},
      {"2012-06-22T07:34:00Zjunk", false},
      {"2012-06-22T07:34:00.", false},
      {"2012-06-22 07:34:00", false},
      {"2012-06-22", false},
      {"0000-01-01T00:00:00Z", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The out values start as -1 and 99, so a successful parse has to write each of them.
    TDateTime v = -1;
    int offset = 99;
    bool zone = false;
    ASSERT_EQ(TryXmlStrToDateTime(c.text, v, offset, zone), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    EXPECT_EQ(offset, c.offset) << c.text;
    EXPECT_EQ(zone, c.zone) << c.text;
  }
}

TEST(XmlDateTime, WritesUtcWithMilliseconds) {
  // Output is always UTC, with three millisecond digits and a Z, even when the milliseconds are
  // zero.
  EXPECT_EQ(DateTimeToXmlUtcStr(EncodeDateTime(2011, 5, 12, 19, 0, 0, 0)), "2011-05-12T19:00:00.000Z");
  EXPECT_EQ(DateTimeToXmlUtcStr(EncodeDateTime(2012, 1, 2, 3, 4, 5, 678)), "2012-01-02T03:04:05.678Z");
}

// The CAP documents may carry any year from 1 to 9999: a date before 1899-12-30 (a negative day
// count) reads back with its own time of day and weekday, not one mirrored around noon.
TEST(XmlDateTime, DatesBeforeTheDayCountsStartReadBackAsWritten) {
  const struct {
    const char* text;
    int hour, minute, dayOfWeek;  // 1 = Sunday
  } cases[] = {
      {"1800-01-01T06:00:00.000Z", 6, 0, 4},   {"1899-12-29T18:30:00.000Z", 18, 30, 6},
      {"1899-12-29T23:59:59.999Z", 23, 59, 6}, {"1899-12-30T00:00:00.001Z", 0, 0, 7},
      {"0001-01-01T00:00:00.000Z", 0, 0, 2},   {"0001-01-01T12:34:56.789Z", 12, 34, 2},
      {"9999-12-31T23:59:59.000Z", 23, 59, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime v = 0;
    int offset = 0;
    bool zone = false;
    ASSERT_TRUE(TryXmlStrToDateTime(c.text, v, offset, zone));
    // Each text must write back unchanged, and its hour, minute and weekday must be the ones
    // written. This holds back to year 1, where the day count is negative.
    EXPECT_EQ(DateTimeToXmlUtcStr(v), c.text);
    EXPECT_EQ(HourOf(v), c.hour);
    EXPECT_EQ(MinuteOf(v), c.minute);
    EXPECT_EQ(DayOfWeek(v), c.dayOfWeek);
    // DateOf and TimeOf must add back up to the value, for negative day counts too.
    EXPECT_NEAR(DateOf(v) + TimeOf(v), v, 1e-9);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", v),
              std::string(c.text).substr(0, 10) + " " + std::string(c.text).substr(11, 5));
  }
}
