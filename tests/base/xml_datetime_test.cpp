// XML Schema date-time texts: the reader used by the forecast and alert documents, and the UTC
// writer of the alert documents.
#include <gtest/gtest.h>

#include "base/datetime.h"

using namespace base;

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
  EXPECT_EQ(DateTimeToXmlUtcStr(EncodeDateTime(2011, 5, 12, 19, 0, 0, 0)), "2011-05-12T19:00:00.000Z");
  EXPECT_EQ(DateTimeToXmlUtcStr(EncodeDateTime(2012, 1, 2, 3, 4, 5, 678)), "2012-01-02T03:04:05.678Z");
}
