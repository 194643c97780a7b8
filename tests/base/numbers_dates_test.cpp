#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/numbers.h"
#include "base/component.h"

using namespace base;

TEST(Numbers, IntegerAndFloatTextWithDotWhateverTheLocale) {
  EXPECT_EQ(StrToIntDef("  12", 0), 12);
  EXPECT_EQ(StrToIntDef("12 ", 0), 0);
  EXPECT_EQ(StrToIntDef("-2147483648", 0), INT32_MIN);
  EXPECT_EQ(StrToIntDef("2147483648", 1), 1);
  EXPECT_EQ(StrToIntDef("0x10", 0), 16);
  EXPECT_EQ(StrToIntDef("", 3), 3);
  EXPECT_EQ(StrToIntDef("-", 3), 3);

  FormatSettings().DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(StrToFloatDef("40.236", 0), 40.236);
  EXPECT_DOUBLE_EQ(StrToFloatDef(" -77.86 ", 0), -77.86);
  EXPECT_FALSE(TryStrToFloat("NA"));
  EXPECT_FALSE(TryStrToFloat("inf"));
  EXPECT_FALSE(TryStrToFloat("1,5"));
  EXPECT_DOUBLE_EQ(*TryUserStrToFloat("1,5"), 1.5);
  EXPECT_DOUBLE_EQ(*TryUserStrToFloat("1.5"), 1.5);
  EXPECT_EQ(FloatToStr(40.236), "40.236");
  EXPECT_EQ(FloatToStrF(2.5, 2), "2.50");
  FormatSettings().DecimalSeparator = '.';
}

TEST(Numbers, RoundHalvesToEven) {
  struct {
    double in;
    int64_t out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {40.236, 40}, {16.0944, 16}, {2.51, 3}};
  for (auto c : cases) EXPECT_EQ(DelphiRound(c.in), c.out) << c.in;
}

TEST(DateTime, EncodesAndDecodesTheDelphiDayCount) {
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDate(1970, 1, 1), kUnixEpoch);
  TDateTime t = EncodeDateTime(2013, 2, 28, 17, 53, 9, 250);
  int y, m, d, h, n, s, ms;
  DecodeDate(t, y, m, d);
  DecodeTime(t, h, n, s, ms);
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{2013, 2, 28, 17, 53, 9, 250}));
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 16)), 4);     // a Wednesday
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2026, 12, 20)), 7);  // Sunday is 7 in ISO order
  EXPECT_THROW(EncodeDate(2013, 2, 29), EConvertError);
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(1700000000)), 1700000000);
}

TEST(DateTime, FormatsAndReadsBack) {
  TDateTime t = EncodeDateTime(2011, 7, 4, 15, 5, 9, 0);
  EXPECT_EQ(FormatDateTime("mmmmm dd, h:nn AM/PM ", t), "July 04, 3:05 PM ");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", t), "2011-07-04 15:05:09");
  EXPECT_EQ(FormatDateTime("ddd mmm d \"at\" h:mm am/pm", t), "Mon Jul 4 at 3:05 pm");
  EXPECT_EQ(FormatDateTime("h:nn a/p", EncodeTime(0, 30, 0, 0)), "12:30 a");
  TDateTime back;
  ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(t), back));
  EXPECT_NEAR(back, t, 1e-9);
  ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(EncodeDate(2011, 7, 4)), back));
  EXPECT_DOUBLE_EQ(back, EncodeDate(2011, 7, 4));
  EXPECT_FALSE(TryStrToDateTime("13/40/2011", back));
}

TEST(DateTime, TheClockCanBeReplacedAndKnowsTheOffsetAtAnInstant) {
  FixedClock clock(EncodeDateTime(2012, 3, 11, 12, 0, 0, 0), -360);  // UTC-6 ...
  clock.SetSwitch(EncodeDateTime(2012, 3, 11, 8, 0, 0, 0), -300);    // ... until daylight time began
  ScopedClock use(clock);
  EXPECT_NEAR(Now(), EncodeDateTime(2012, 3, 11, 7, 0, 0, 0), 1e-9);
  EXPECT_NEAR(UtcToLocal(EncodeDateTime(2012, 1, 1, 12, 0, 0, 0)), EncodeDateTime(2012, 1, 1, 6, 0, 0, 0), 1e-9);
  EXPECT_NEAR(LocalToUtc(EncodeDateTime(2012, 7, 1, 9, 0, 0, 0)), EncodeDateTime(2012, 7, 1, 14, 0, 0, 0), 1e-9);
  EXPECT_DOUBLE_EQ(Date(), EncodeDate(2012, 3, 11));
}
