/*
 * Tests the base number and date helpers. Number text is parsed and written with a dot whatever
 * the global TFormatSettings say, and rounding sends halves to even. Dates are a day count with
 * 1899-12-30 as day 0, written through format strings or a TFormatSettings record. A FixedClock
 * installed by ScopedClock holds a UTC instant and an offset in minutes that may change once at a
 * switch instant; it drives Now, Date, UtcToLocal, LocalToUtc and IsDaylightSavingTime.
 */
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/numbers.h"
#include "base/component.h"

using namespace base;

TEST(Numbers, IntegerAndFloatTextWithDotWhateverTheLocale) {
  EXPECT_EQ(StrToIntDef("  12", 0), 12);
  // Leading blanks are skipped but trailing ones make the whole text invalid, so the default 0
  // comes back.
  EXPECT_EQ(StrToIntDef("12 ", 0), 0);
  EXPECT_EQ(StrToIntDef("-2147483648", 0), INT32_MIN);
  // One past INT32_MAX overflows and returns the default instead of wrapping.
  EXPECT_EQ(StrToIntDef("2147483648", 1), 1);
  EXPECT_EQ(StrToIntDef("0x10", 0), 16);
  EXPECT_EQ(StrToIntDef("", 3), 3);
  EXPECT_EQ(StrToIntDef("-", 3), 3);

  // Restores the global settings when the test ends, so the comma separator set next does not leak
  // into other tests.
  TFormatSettingsScope locale;
  FormatSettings().DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(StrToFloatDef("40.236", 0), 40.236);
  EXPECT_DOUBLE_EQ(StrToFloatDef(" -77.86 ", 0), -77.86);
  EXPECT_FALSE(TryStrToFloat("NA"));
  EXPECT_FALSE(TryStrToFloat("inf"));
  // The plain parsers ignore the locale's comma, while TryUserStrToFloat below takes both comma
  // and dot.
  EXPECT_FALSE(TryStrToFloat("1,5"));
  EXPECT_DOUBLE_EQ(*TryUserStrToFloat("1,5"), 1.5);
  EXPECT_DOUBLE_EQ(*TryUserStrToFloat("1.5"), 1.5);
  EXPECT_EQ(FloatToStr(40.236), "40.236");
  EXPECT_EQ(FloatToStrF(2.5, 2), "2.50");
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
  // DayOfWeek counts Sunday as 1, so Wednesday is 4; DayOfTheWeek counts Monday as 1.
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 16)), 4);     // a Wednesday
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2026, 12, 20)), 7);  // Sunday is 7 in ISO order
  // 2013 is not a leap year, so 29 February raises EConvertError rather than rolling over.
  EXPECT_THROW(EncodeDate(2013, 2, 29), EConvertError);
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(1700000000)), 1700000000);
}

TEST(DateTime, FormatsAndReadsBack) {
  TDateTime t = EncodeDateTime(2011, 7, 4, 15, 5, 9, 0);
  // h is shown 12-hour because an AM/PM token is present; nn is minutes.
  EXPECT_EQ(FormatDateTime("mmmmm dd, h:nn AM/PM ", t), "July 04, 3:05 PM ");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", t), "2011-07-04 15:05:09");
  EXPECT_EQ(FormatDateTime("ddd mmm d \"at\" h:mm am/pm", t), "Mon Jul 4 at 3:05 pm");
  // Hour 0 shows as 12 in 12-hour form, and a/p gives one lowercase letter.
  EXPECT_EQ(FormatDateTime("h:nn a/p", EncodeTime(0, 30, 0, 0)), "12:30 a");
  TDateTime back;
  ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(t), back));
  EXPECT_NEAR(back, t, 1e-9);
  // A value at midnight is written without a time and still reads back exactly.
  ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(EncodeDate(2011, 7, 4)), back));
  EXPECT_DOUBLE_EQ(back, EncodeDate(2011, 7, 4));
  EXPECT_FALSE(TryStrToDateTime("13/40/2011", back));
}

TEST(DateTime, TheClockCanBeReplacedAndKnowsTheOffsetAtAnInstant) {
  // The first argument is the UTC instant and -360 is the offset in minutes.
  FixedClock clock(EncodeDateTime(2012, 3, 11, 12, 0, 0, 0), -360);  // UTC-6 ...
  clock.SetSwitch(EncodeDateTime(2012, 3, 11, 8, 0, 0, 0), -300);    // ... until daylight time began
  ScopedClock use(clock);
  // 12:00 UTC is after the 08:00 switch, so the -300 offset applies: 07:00 local.
  EXPECT_NEAR(Now(), EncodeDateTime(2012, 3, 11, 7, 0, 0, 0), 1e-9);
  // January comes before the switch and uses -360; the July value below uses -300, so 09:00 local
  // is 14:00 UTC.
  EXPECT_NEAR(UtcToLocal(EncodeDateTime(2012, 1, 1, 12, 0, 0, 0)), EncodeDateTime(2012, 1, 1, 6, 0, 0, 0), 1e-9);
  EXPECT_NEAR(LocalToUtc(EncodeDateTime(2012, 7, 1, 9, 0, 0, 0)), EncodeDateTime(2012, 7, 1, 14, 0, 0, 0), 1e-9);
  EXPECT_DOUBLE_EQ(Date(), EncodeDate(2012, 3, 11));
}

namespace {

// Day-first dates with '.' replacing the format's '/', 24-hour times, and empty AM/PM strings.
TFormatSettings GermanFormat() {
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = '.';
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.DateSeparator = '.';
  fs.LongTimeFormat = "hh:nn:ss";
  fs.TimeAMString = "";
  fs.TimePMString = "";
  return fs;
}

}  // namespace

TEST(DateTime, FormatRecordsWriteAndReadTheirOwnTexts) {
  const TFormatSettings english;
  const TFormatSettings german = GermanFormat();
  const TDateTime evening = EncodeDateTime(2015, 11, 23, 21, 14, 0, 0);
  const TDateTime midnight = EncodeDate(2015, 11, 23);
  EXPECT_EQ(DateTimeToStr(evening, english), "11/23/2015 9:14:00 PM");
  EXPECT_EQ(DateTimeToStr(midnight, english), "11/23/2015");
  EXPECT_EQ(DateToStr(evening, german), "23.11.2015");
  EXPECT_EQ(DateTimeToStr(evening, german), "23.11.2015 21:14:00");
  // With empty AM/PM strings the ampm token writes nothing, leaving only the blank before it.
  EXPECT_EQ(FormatDateTime("h:nn ampm", evening, german), "9:14 ");

  for (const TFormatSettings* fs : {&english, &german}) {
    for (TDateTime t : {evening, midnight, EncodeDateTime(2026, 1, 2, 0, 5, 0, 0)}) {
      // -1 is a sentinel that no case expects, so a reader that left the value untouched would
      // fail.
      TDateTime back = -1;
      ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(t, *fs), back, *fs)) << DateTimeToStr(t, *fs);
      EXPECT_DOUBLE_EQ(back, t) << DateTimeToStr(t, *fs);
    }
  }
}

TEST(DateTime, FormatRecordReaderCases) {
  const TFormatSettings english;
  const TFormatSettings german = GermanFormat();
  const struct {
    const TFormatSettings* fs;
    const char* text;
    bool ok;
    TDateTime value;
  } cases[] = {
      {&english, "12/16/2026 9:14:00 PM", true, EncodeDateTime(2026, 12, 16, 21, 14, 0, 0)},
      {&english, "12/16/2026 12:05:00 am", true, EncodeDateTime(2026, 12, 16, 0, 5, 0, 0)},
      {&english, " 1/9/26 10:39pm ", true, EncodeDateTime(2026, 1, 9, 22, 39, 0, 0)},
      {&english, "9:14 PM", true, EncodeTime(21, 14, 0, 0)},
      {&german, "16.12.2026 9:14:00 PM", true, EncodeDateTime(2026, 12, 16, 21, 14, 0, 0)},
      {&german, "16.12.2026 21:14", true, EncodeDateTime(2026, 12, 16, 21, 14, 0, 0)},
      {&english, "13/40/2011", false, 0},
      {&english, "12/16/2026 13:00 PM", false, 0},
      {&english, "12/16/2026 9:14 tonight", false, 0},
      {&german, "12/16/2026", false, 0},
      {&english, "", false, 0},
      {&english, "99999999999999/1/1", false, 0},
  };
  for (const auto& c : cases) {
    TDateTime value = -1;
    EXPECT_EQ(TryStrToDateTime(c.text, value, *c.fs), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(DateTime, DaylightSavingTimeFollowsTheZoneOfTheClock) {
  // A zone at -05:00 that moves to -04:00 on 8 March 2026 at 07:00 UTC and stays there.
  FixedClock clock(EncodeDateTime(2026, 3, 1, 12, 0, 0, 0), -300);
  clock.SetSwitch(EncodeDateTime(2026, 3, 8, 7, 0, 0, 0), -240);
  ScopedClock scoped(clock);
  // One minute before the switch the -300 offset still holds, so it is not daylight time.
  EXPECT_FALSE(IsDaylightSavingTime(EncodeDateTime(2026, 3, 8, 6, 59, 0, 0)));
  EXPECT_TRUE(IsDaylightSavingTime(EncodeDateTime(2026, 3, 8, 7, 0, 0, 0)));
  // A zone without a change never keeps daylight-saving time.
  FixedClock plain(EncodeDateTime(2026, 7, 1, 12, 0, 0, 0), 60);
  ScopedClock scopedPlain(plain);
  EXPECT_FALSE(IsDaylightSavingTime(EncodeDateTime(2026, 7, 1, 12, 0, 0, 0)));
}
