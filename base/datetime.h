#pragma once
// Date and time as the suite keeps them: TDateTime counts days since 1899-12-30 with the time of
// day as the fraction. All "now" and time-zone questions go through one replaceable clock, so that
// date rules are tested with fixed instants and zones.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace base {

using TDateTime = double;

constexpr double kMinutesPerDay = 1440.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr TDateTime kUnixEpoch = 25569.0;  // 1970-01-01

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);
// Raise EConvertError for an impossible date or time.
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec);
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
bool IsLeapYear(int Year);
int DaysInMonth(int Year, int Month);

TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);
int YearOf(TDateTime Value);
int MonthOf(TDateTime Value);
int DayOf(TDateTime Value);
int HourOf(TDateTime Value);
int MinuteOf(TDateTime Value);
int SecondOf(TDateTime Value);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime Value);
// ISO order: 1 = Monday ... 7 = Sunday.
int DayOfTheWeek(TDateTime Value);
TDateTime IncDay(TDateTime Value, double Days);
TDateTime IncHour(TDateTime Value, int64_t Hours);
TDateTime IncMinute(TDateTime Value, int64_t Minutes);
TDateTime IncSecond(TDateTime Value, int64_t Seconds);

TDateTime UnixToDateTime(int64_t Seconds);
int64_t DateTimeToUnix(TDateTime Value);

// The source of the current instant and of the local zone's offset from UTC.
class IClock {
public:
  virtual ~IClock() = default;
  virtual TDateTime NowUtc() const = 0;
  // Minutes to add to a UTC instant to get the local time in force at that instant.
  virtual int UtcOffsetMinutes(TDateTime Utc) const = 0;
};

// The machine's clock and zone.
const IClock& SystemClock();
// The clock every date rule uses (the machine's unless a test installed another).
const IClock& Clock();

// Installs a clock for the lifetime of the guard (tests).
class ScopedClock {
public:
  explicit ScopedClock(const IClock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

private:
  const IClock* previous_;
};

// A clock standing still at a given UTC instant in a zone with a fixed offset (or a zone that
// switches offset at one instant, for daylight-saving rules).
class FixedClock : public IClock {
public:
  FixedClock(TDateTime NowUtc, int OffsetMinutes) : now_(NowUtc), offset_(OffsetMinutes) {}
  void SetNowUtc(TDateTime Value) { now_ = Value; }
  // From the UTC instant SwitchUtc on, the offset is OffsetAfter.
  void SetSwitch(TDateTime SwitchUtc, int OffsetAfter) {
    switch_ = SwitchUtc;
    after_ = OffsetAfter;
    hasSwitch_ = true;
  }
  TDateTime NowUtc() const override { return now_; }
  int UtcOffsetMinutes(TDateTime Utc) const override { return hasSwitch_ && Utc >= switch_ ? after_ : offset_; }

private:
  TDateTime now_;
  int offset_;
  TDateTime switch_ = 0;
  int after_ = 0;
  bool hasSwitch_ = false;
};

// The current instant in UTC, from the clock every date rule uses. Rules of "due", "expired" and
// "how long since" measure on it: local time jumps back and forth with daylight saving and the
// user's zone.
TDateTime NowUtc();
// Whether more than Span days have passed from the instant Last to the instant Now, both UTC. A Last
// after Now (the clock was set back) tells nothing of how long it has been, and counts as passed.
bool SpanPassed(TDateTime Last, TDateTime Now, double Span);

// Local date and time now, today's date, the time of day.
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime UtcToLocal(TDateTime Utc);
// The UTC instant of a local time (the offset in force at that instant).
TDateTime LocalToUtc(TDateTime Local);

// Delphi-style formatting with English names: d dd ddd dddd m mm mmm mmmm mmmmm(=mmmm) yy yyyy
// h hh n nn s ss z zzz, am/pm AM/PM a/p A/P ampm, "quoted" and 'quoted' text; m after h means
// minutes.
std::string FormatDateTime(std::string_view Format, TDateTime Value);
// "m/d/yyyy h:nn:ss AM/PM" (the time omitted when it is midnight), and its reader.
std::string DateTimeToStr(TDateTime Value);
bool TryStrToDateTime(std::string_view Text, TDateTime& Value);

struct TFormatSettings;
// Texts of a date, or of a date and its time, in a format record: its short date format, then a
// blank and its long time format unless the time is midnight.
std::string DateToStr(TDateTime Value, const TFormatSettings& Format);
std::string DateTimeToStr(TDateTime Value, const TFormatSettings& Format);
// FormatDateTime with the record's separators ("/", ":") and AM/PM texts ("ampm").
std::string FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& Settings);
// Reads a date (in the record's order of day, month and year, with its date separator), a date
// followed by a time, or a time alone (hours, minutes, optional seconds with the time separator,
// then optionally the record's AM/PM texts or "AM"/"PM" in any case). A two-number date takes
// the current year. False for anything else.
bool TryStrToDateTime(std::string_view Text, TDateTime& Value, const TFormatSettings& Format);
// Whether the local zone keeps daylight-saving time at the UTC instant: its offset then is larger
// than the smaller of its offsets in January and July of that year.
bool IsDaylightSavingTime(TDateTime Utc);

// The local time as an XML Schema date-time with the zone offset in force then
// ("2026-12-16T13:00:00-05:00").
std::string XmlLocalDateTime(TDateTime Local);

// An XML Schema date-time: "2012-06-22T07:34:00-08:00", the fraction of seconds and the zone
// ("Z" or a signed hh:mm offset) optional, "24:00:00" as the end of the day. Value is the date and
// time as written (the zone not applied); OffsetMinutes is the zone's offset from UTC (0 without a
// zone). False for any other text.
bool TryXmlStrToDateTime(std::string_view Text, TDateTime& Value, int& OffsetMinutes, bool& HasZone);
// "2011-05-12T19:00:00.000Z": the value written as a UTC time with milliseconds.
std::string DateTimeToXmlUtcStr(TDateTime Utc);

}  // namespace base
