/*
 * Calendar arithmetic, formatting and parsing for TDateTime, a double counting days from
 * 1899-12-30 with the time of day as the fraction. Every decode goes through TotalMillis, which
 * rounds to the nearest millisecond first, so the day and the time of day agree, and a value a
 * hair before midnight decodes as the next day at 00:00. Civil dates convert through day counts
 * from 1970-01-01, shifted by kUnixEpoch. "Now" and zone offsets come from Clock(), a process-wide
 * pointer that ScopedClock swaps in and restores, falling back to the machine clock. FormatWith
 * serves both FormatDateTime forms; there are readers for the fixed US form, a format-record form
 * and XML Schema date-times.
 */
#include "base/datetime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/component.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/system_zone.h"

namespace base {
namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years start in March, so January and February count in the previous year and a leap day falls
  // at the year's end. Worked case for 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080,
  // and 4*146097+135080-719468=0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // The inverse shifts the origin to 0000-03-01. Then z=0 walks back to 1970-01-01.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// The instant in whole milliseconds since 1899-12-30, rounded to the nearest one (as Delphi
// decodes). The count runs on through midnight and below zero alike, so the day and the time of
// day of a value before 1899-12-30 come from the same reading: floor for the day, the remainder
// for the time (-0.75 is 1899-12-29 06:00, never mirrored to 18:00).
int64_t TotalMillis(TDateTime v) {
  // Clamping keeps the cast to int64_t defined. A NaN or infinity decodes as 1899-12-30 00:00.
  constexpr double kLimit = 4.0e17;  // far beyond year 9999, well inside int64_t
  if (!std::isfinite(v)) return 0;
  const double ms = std::nearbyint(v * kSecondsPerDay * 1000.0);
  return static_cast<int64_t>(std::clamp(ms, -kLimit, kLimit));
}

int64_t DayNumber(TDateTime v) {
  const int64_t ms = TotalMillis(v);
  // Floor division for negative counts. -0.75 day is -64800000 ms, which gives day -1. MillisOfDay
  // then adds 86400000 to get 21600000 ms, that is 06:00.
  return ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
}

int64_t MillisOfDay(TDateTime v) { return TotalMillis(v) - DayNumber(v) * 86400000; }

// Set only by ScopedClock. While it is null, Clock() answers with the machine clock.
const IClock* g_clock = nullptr;

class MachineClock : public IClock {
public:
  TDateTime NowUtc() const override {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Milliseconds since 1970 become days, then are offset by kUnixEpoch.
    return kUnixEpoch + static_cast<double>(ms) / (kSecondsPerDay * 1000.0);
  }
  // The zone lookup takes Unix seconds, so the instant is rounded to a whole second first.
  int UtcOffsetMinutes(TDateTime Utc) const override { return SystemUtcOffsetMinutes(DateTimeToUnix(Utc)); }
};

const std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
// Indexed by DayOfWeek minus one, so index 0 is Sunday.
const std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

}  // namespace

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Month < 1 || Month > 12) return 0;
  return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
  // Only years 1 to 9999 encode. DaysInMonth returns 0 for a bad month, so any day fails then too.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month)) return false;
  Result =
      static_cast<double>(DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day))) + kUnixEpoch;
  return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result) {
  if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999) return false;
  // The time is a fraction of a day: 12:00 gives 0.5, 06:00 gives 0.25.
  Result = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / (kSecondsPerDay * 1000.0);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime r;
  if (!TryEncodeDate(Year, Month, Day, r)) throw EConvertError("Invalid argument to date encode");
  return r;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime r;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, r)) throw EConvertError("Invalid argument to time encode");
  return r;
}

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec) {
  // Before 1899-12-30 the date is negative and the time moves it toward zero. 1899-12-29 (-1) plus
  // 06:00 is -0.75, which decodes back to 1899-12-29 06:00.
  return EncodeDate(Year, Month, Day) + EncodeTime(Hour, Min, Sec, MSec);
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
  // DayNumber counts from 1899-12-30, and the civil conversion counts from 1970, hence the
  // subtraction.
  CivilFromDays(DayNumber(Value) - static_cast<int64_t>(kUnixEpoch), Year, Month, Day);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
  int64_t ms = MillisOfDay(Value);
  Hour = static_cast<int>(ms / 3600000);
  Min = static_cast<int>(ms / 60000 % 60);
  Sec = static_cast<int>(ms / 1000 % 60);
  MSec = static_cast<int>(ms % 1000);
}

// Floors, so -0.75 gives -1.0, not -0.0.
TDateTime DateOf(TDateTime Value) { return static_cast<double>(DayNumber(Value)); }
TDateTime TimeOf(TDateTime Value) { return static_cast<double>(MillisOfDay(Value)) / (kSecondsPerDay * 1000.0); }

int YearOf(TDateTime Value) {
  int y, m, d;
  DecodeDate(Value, y, m, d);
  return y;
}
int MonthOf(TDateTime Value) {
  int y, m, d;
  DecodeDate(Value, y, m, d);
  return m;
}
int DayOf(TDateTime Value) {
  int y, m, d;
  DecodeDate(Value, y, m, d);
  return d;
}
int HourOf(TDateTime Value) { return static_cast<int>(MillisOfDay(Value) / 3600000); }
int MinuteOf(TDateTime Value) { return static_cast<int>(MillisOfDay(Value) / 60000 % 60); }
int SecondOf(TDateTime Value) { return static_cast<int>(MillisOfDay(Value) / 1000 % 60); }

int DayOfWeek(TDateTime Value) {
  // 1899-12-30 was a Saturday.
  const int64_t days = DayNumber(Value);
  // Day 0 (1899-12-30) gives 6, so the function returns 7, Saturday. The outer "+7, %7" keeps
  // negative days in range: day -1 gives 5, Friday.
  int64_t r = ((days + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(r) + 1;
}

int DayOfTheWeek(TDateTime Value) {
  int d = DayOfWeek(Value);  // 1 = Sunday
  // Sunday (1) becomes 7; every other day shifts down by one.
  return d == 1 ? 7 : d - 1;
}

TDateTime IncDay(TDateTime Value, double Days) { return Value + Days; }
TDateTime IncHour(TDateTime Value, int64_t Hours) { return Value + static_cast<double>(Hours) / 24.0; }
TDateTime IncMinute(TDateTime Value, int64_t Minutes) { return Value + static_cast<double>(Minutes) / kMinutesPerDay; }
TDateTime IncSecond(TDateTime Value, int64_t Seconds) { return Value + static_cast<double>(Seconds) / kSecondsPerDay; }

TDateTime UnixToDateTime(int64_t Seconds) { return kUnixEpoch + static_cast<double>(Seconds) / kSecondsPerDay; }

int64_t DateTimeToUnix(TDateTime Value) {
  // Rounded to the nearest second, not truncated.
  return static_cast<int64_t>(std::llround((Value - kUnixEpoch) * kSecondsPerDay));
}

const IClock& SystemClock() {
  static MachineClock clock;
  return clock;
}

const IClock& Clock() { return g_clock ? *g_clock : SystemClock(); }

// Saving the previous pointer lets nested guards restore in reverse order.
ScopedClock::ScopedClock(const IClock& clock) : previous_(g_clock) { g_clock = &clock; }
ScopedClock::~ScopedClock() { g_clock = previous_; }

// The offset is in minutes, so dividing by 1440 turns it into days.
TDateTime UtcToLocal(TDateTime Utc) { return Utc + Clock().UtcOffsetMinutes(Utc) / kMinutesPerDay; }

TDateTime LocalToUtc(TDateTime Local) {
  // Guess with the offset at the local reading, then correct with the offset at the guess.
  TDateTime guess = Local - Clock().UtcOffsetMinutes(Local) / kMinutesPerDay;
  // A single step would use the offset at the wrong instant near a switch. Two steps take the
  // offset in force at the guessed UTC instant.
  return Local - Clock().UtcOffsetMinutes(guess) / kMinutesPerDay;
}

TDateTime NowUtc() { return Clock().NowUtc(); }

// Equality does not count: with a Span of 1, Last equal to Now-1 has not passed yet.
bool SpanPassed(TDateTime Last, TDateTime Now, double Span) { return Last > Now || Last < Now - Span; }

TDateTime Now() { return UtcToLocal(Clock().NowUtc()); }
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

namespace {

// The formatter behind both forms: with a record, "/" and ":" print its separators and "ampm" its
// AM/PM texts; without one they print as written.
std::string FormatWith(std::string_view f, TDateTime Value, const TFormatSettings* fs) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(Value, y, mo, d);
  DecodeTime(Value, h, mi, s, ms);
  auto two = [](int v) {
    std::string r = std::to_string(v);
    return r.size() < 2 ? "0" + r : r;
  };
  // Does an am/pm marker follow? Then hours print on the 12-hour clock.
  bool twelve = FindText(f, "am/pm") != std::string_view::npos || FindText(f, "a/p") != std::string_view::npos ||
                FindText(f, "ampm") != std::string_view::npos;
  std::string out;
  bool lastWasHour = false;
  size_t i = 0;
  // Counts the lowercase letter or its uppercase form, so "YYyy" counts as four.
  auto count = [&](char c) {
    size_t n = 0;
    while (i + n < f.size() && (f[i + n] == c || f[i + n] == static_cast<char>(c - 32))) ++n;
    return n;
  };
  while (i < f.size()) {
    char c = f[i];
    char lc = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    // Quoted text is copied without its quotes. An unclosed quote runs to the end of the format.
    if (c == '"' || c == '\'') {
      size_t end = f.find(c, i + 1);
      if (end == std::string_view::npos) end = f.size();
      out.append(f.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (StartsText("am/pm", f.substr(i))) {
      // Case follows the first letter only: "Am/pm" prints "AM" or "PM".
      bool upper = f[i] == 'A';
      out += h < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    if (StartsText("a/p", f.substr(i))) {
      bool upper = f[i] == 'A';
      out += h < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
      i += 3;
      continue;
    }
    if (StartsText("ampm", f.substr(i))) {
      if (fs)
        out += h < 12 ? fs->TimeAMString : fs->TimePMString;
      else
        out += h < 12 ? "AM" : "PM";
      i += 4;
      continue;
    }
    if (lc == 'y') {
      size_t n = count('y');
      // Four digits for "yyyy", as Delphi writes them: year 1 is "0001" (an XML date needs all four).
      if (n <= 2) {
        // "y" and "yy" both print the last two digits: 2024 gives "24". Three or more y print at
        // least four digits.
        out += two(y % 100);
      } else {
        char year[16];
        std::snprintf(year, sizeof year, "%04d", y);
        out += year;
      }
      i += n;
      lastWasHour = false;
      continue;
    }
    if (lc == 'm') {
      size_t n = count('m');
      // The flag survives literal characters, so in "hh:mm" the "mm" prints minutes. Three or more
      // m still print the month name.
      if (lastWasHour && n <= 2) {
        out += n == 2 ? two(mi) : std::to_string(mi);
      } else if (n == 1) {
        out += std::to_string(mo);
      } else if (n == 2) {
        out += two(mo);
      } else if (n == 3) {
        out += std::string(kMonthNames[static_cast<size_t>(mo - 1)]).substr(0, 3);
      } else {
        out += kMonthNames[static_cast<size_t>(mo - 1)];
      }
      i += n;
      lastWasHour = false;
      continue;
    }
    if (lc == 'd') {
      size_t n = count('d');
      // 0 to 6 from Sunday, matching kDayNames.
      int wd = DayOfWeek(Value) - 1;
      if (n == 1)
        out += std::to_string(d);
      else if (n == 2)
        out += two(d);
      else if (n == 3)
        out += std::string(kDayNames[static_cast<size_t>(wd)]).substr(0, 3);
      else
        out += kDayNames[static_cast<size_t>(wd)];
      i += n;
      lastWasHour = false;
      continue;
    }
    if (lc == 'h') {
      size_t n = count('h');
      int hh = h;
      if (twelve) {
        // 00:30 prints as 12 and 13:00 as 1.
        hh = h % 12;
        if (hh == 0) hh = 12;
      }
      out += n >= 2 ? two(hh) : std::to_string(hh);
      i += n;
      lastWasHour = true;
      continue;
    }
    if (lc == 'n') {
      size_t n = count('n');
      out += n >= 2 ? two(mi) : std::to_string(mi);
      i += n;
      lastWasHour = false;
      continue;
    }
    if (lc == 's') {
      size_t n = count('s');
      out += n >= 2 ? two(s) : std::to_string(s);
      i += n;
      lastWasHour = false;
      continue;
    }
    if (lc == 'z') {
      size_t n = count('z');
      // Three or more z pad to three digits: 7 ms gives "007", while "z" gives "7".
      if (n >= 3) {
        std::string r = std::to_string(ms);
        out += std::string(3 - r.size(), '0') + r;
      } else {
        out += std::to_string(ms);
      }
      i += n;
      continue;
    }
    // Any other character prints as written. With a record, "/" and ":" become its separators.
    if (fs && c == '/') {
      out += fs->DateSeparator;
    } else if (fs && c == ':') {
      out += fs->TimeSeparator;
    } else {
      out += c;
    }
    ++i;
  }
  return out;
}

}  // namespace

std::string FormatDateTime(std::string_view f, TDateTime Value) { return FormatWith(f, Value, nullptr); }

std::string FormatDateTime(std::string_view f, TDateTime Value, const TFormatSettings& Settings) {
  return FormatWith(f, Value, &Settings);
}

std::string DateToStr(TDateTime Value, const TFormatSettings& Format) {
  return FormatWith(Format.ShortDateFormat, Value, &Format);
}

std::string DateTimeToStr(TDateTime Value, const TFormatSettings& Format) {
  std::string text = DateToStr(Value, Format);
  // The time is left out only when the value rounds to exactly midnight.
  if (MillisOfDay(Value) != 0) text += " " + FormatWith(Format.LongTimeFormat, Value, &Format);
  return text;
}

std::string DateTimeToStr(TDateTime Value) {
  if (MillisOfDay(Value) == 0) return FormatDateTime("m/d/yyyy", Value);
  return FormatDateTime("m/d/yyyy h:nn:ss AM/PM", Value);
}

bool TryStrToDateTime(std::string_view Text, TDateTime& Value) {
  std::string t = Trim(Text);
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
  char ampm[3] = {0, 0, 0};
  // n counts the fields read. Only 3 (date), 5 (hours and minutes), 6 (with seconds) and 7 (with
  // an AM/PM text) are accepted.
  int n = std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d %2s", &mo, &d, &y, &h, &mi, &s, ampm);
  if (n < 3) return false;
  if (n >= 7) {
    bool pm = ampm[0] == 'P' || ampm[0] == 'p';
    if (h < 1 || h > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
    h = h % 12 + (pm ? 12 : 0);
  } else if (n != 3 && n != 5 && n != 6) {
    return false;
  }
  TDateTime date, time = 0;
  if (!TryEncodeDate(y, mo, d, date)) return false;
  if (n > 3 && !TryEncodeTime(h, mi, s, 0, time)) return false;
  Value = date + time;
  return true;
}

namespace {

// Reads digits (at most nine) at pos into out; false when there are none.
bool ReadNumber(std::string_view t, size_t& pos, int& out) {
  const size_t start = pos;
  out = 0;
  while (pos < t.size() && pos - start < 9 && t[pos] >= '0' && t[pos] <= '9') out = out * 10 + (t[pos++] - '0');
  return pos > start;
}

void SkipBlanks(std::string_view t, size_t& pos) {
  while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
}

bool ReadWord(std::string_view t, size_t& pos, std::string_view word) {
  if (word.empty() || !StartsText(word, t.substr(pos))) return false;
  pos += word.size();
  return true;
}

// The order of day, month and year in a short date format ("mdy", "dmy", "ymd").
std::string DateOrder(std::string_view format) {
  std::string order;
  for (char c : format) {
    const char lc = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    // First occurrences give the order: "dd/mm/yyyy" gives "dmy". A format missing any of the
    // three falls back to "mdy".
    if ((lc == 'd' || lc == 'm' || lc == 'y') && order.find(lc) == std::string::npos) order += lc;
  }
  return order.size() == 3 ? order : "mdy";
}

bool ReadDatePart(std::string_view t, size_t& pos, const TFormatSettings& fs, TDateTime& date) {
  int n[3] = {0, 0, 0};
  int count = 0;
  size_t digits[3] = {0, 0, 0};
  while (count < 3) {
    const size_t start = pos;
    if (!ReadNumber(t, pos, n[count])) return false;
    digits[count++] = pos - start;
    // Reading stops at the first character that is not the date separator. The digit counts later
    // tell "24" from "2024".
    if (count == 3 || pos >= t.size() || t[pos] != fs.DateSeparator) break;
    ++pos;
  }
  if (count < 2) return false;
  const std::string order = DateOrder(fs.ShortDateFormat);
  int y = 0, m = 0, d = 0;
  if (count == 2) {
    // No year: the current one; day and month keep their order.
    y = YearOf(Now());
    const bool dayFirst = order.find('d') < order.find('m');
    d = dayFirst ? n[0] : n[1];
    m = dayFirst ? n[1] : n[0];
  } else {
    for (int i = 0; i < 3; ++i) {
      if (order[static_cast<size_t>(i)] == 'y') {
        y = n[i];
        // One or two digits mean 2000 onward: "24" is 2024 and "99" is 2099. Three digits, as in
        // "024", stay year 24.
        if (digits[i] <= 2) y += 2000;
      } else if (order[static_cast<size_t>(i)] == 'm') {
        m = n[i];
      } else {
        d = n[i];
      }
    }
  }
  return TryEncodeDate(y, m, d, date);
}

bool ReadTimePart(std::string_view t, size_t& pos, const TFormatSettings& fs, TDateTime& time) {
  int h = 0, mi = 0, s = 0;
  if (!ReadNumber(t, pos, h)) return false;
  if (pos >= t.size() || t[pos] != fs.TimeSeparator) return false;
  ++pos;
  if (!ReadNumber(t, pos, mi)) return false;
  if (pos < t.size() && t[pos] == fs.TimeSeparator) {
    ++pos;
    if (!ReadNumber(t, pos, s)) return false;
  }
  SkipBlanks(t, pos);
  int half = 0;  // 1 am, 2 pm
  // An empty record text never matches. AM texts are tried before PM texts.
  if (ReadWord(t, pos, fs.TimeAMString) || ReadWord(t, pos, "AM") || ReadWord(t, pos, "A"))
    half = 1;
  else if (ReadWord(t, pos, fs.TimePMString) || ReadWord(t, pos, "PM") || ReadWord(t, pos, "P"))
    half = 2;
  if (half) {
    if (h < 1 || h > 12) return false;
    h = h % 12 + (half == 2 ? 12 : 0);
  }
  return TryEncodeTime(h, mi, s, 0, time);
}

}  // namespace

bool TryStrToDateTime(std::string_view Text, TDateTime& Value, const TFormatSettings& Format) {
  const std::string t = Trim(Text);
  size_t pos = 0;
  TDateTime date = 0, time = 0;
  // A time alone starts with a number and the time separator.
  size_t probe = 0;
  int ignored;
  // "10:30" reads as a time alone. When the record uses one character for both separators, the
  // text is always read as a date.
  const bool timeOnly = ReadNumber(t, probe, ignored) && probe < t.size() && t[probe] == Format.TimeSeparator &&
                        Format.TimeSeparator != Format.DateSeparator;
  if (!timeOnly) {
    if (!ReadDatePart(t, pos, Format, date)) return false;
    SkipBlanks(t, pos);
  }
  // A date may stand alone; anything after it must be a time.
  if (pos < t.size() && !ReadTimePart(t, pos, Format, time)) return false;
  SkipBlanks(t, pos);
  // Trailing text makes the whole reading fail.
  if (pos != t.size()) return false;
  Value = date + time;
  return true;
}

bool IsDaylightSavingTime(TDateTime Utc) {
  const int year = YearOf(Utc);
  const int january = Clock().UtcOffsetMinutes(EncodeDate(year, 1, 1));
  const int july = Clock().UtcOffsetMinutes(EncodeDate(year, 7, 1));
  // The smaller of the January and July offsets is taken as standard time, which works in both
  // hemispheres. With -300 in January and -240 in July, a July instant gives -240 > -300, so true.
  return Clock().UtcOffsetMinutes(Utc) > std::min(january, july);
}

std::string XmlLocalDateTime(TDateTime Local) {
  // The offset is taken at the UTC instant of the local time, so it is the one in force then.
  const TDateTime utc = LocalToUtc(Local);
  const int offset = Clock().UtcOffsetMinutes(utc);
  const int a = std::abs(offset);
  char zone[8];
  // Hours are kept to two digits so the zone fits the buffer: "+05:30" is six characters plus the
  // terminator.
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', a / 60 % 100, a % 60);
  return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", Local) + zone;
}

namespace {

// Reads exactly n digits at pos.
bool ReadDigits(std::string_view t, size_t& pos, size_t n, int& out) {
  // Exactly n digits, with no sign or blank accepted.
  if (pos + n > t.size()) return false;
  out = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = t[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += n;
  return true;
}

bool Expect(std::string_view t, size_t& pos, char c) {
  if (pos >= t.size() || t[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

bool TryXmlStrToDateTime(std::string_view t, TDateTime& Value, int& OffsetMinutes, bool& HasZone) {
  size_t pos = 0;
  int year, month, day, hour, minute, second;
  // Every field has fixed width, so "2012-6-22T..." fails.
  if (!ReadDigits(t, pos, 4, year) || !Expect(t, pos, '-') || !ReadDigits(t, pos, 2, month) || !Expect(t, pos, '-') ||
      !ReadDigits(t, pos, 2, day) || !Expect(t, pos, 'T') || !ReadDigits(t, pos, 2, hour) || !Expect(t, pos, ':') ||
      !ReadDigits(t, pos, 2, minute) || !Expect(t, pos, ':') || !ReadDigits(t, pos, 2, second))
    return false;
  double fraction = 0;
  bool fractionNonZero = false;
  // Any number of fraction digits is read, but at least one must follow the dot. The fraction is
  // added unrounded.
  if (pos < t.size() && t[pos] == '.') {
    ++pos;
    const size_t start = pos;
    double scale = 0.1;
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
      fraction += (t[pos] - '0') * scale;
      fractionNonZero |= t[pos] != '0';
      scale /= 10;
      ++pos;
    }
    if (pos == start) return false;
  }
  int offset = 0;
  bool zone = false;
  if (pos < t.size()) {
    zone = true;
    if (t[pos] == 'Z') {
      ++pos;
    } else if (t[pos] == '+' || t[pos] == '-') {
      const int sign = t[pos] == '-' ? -1 : 1;
      ++pos;
      int zh, zm;
      if (!ReadDigits(t, pos, 2, zh) || !Expect(t, pos, ':') || !ReadDigits(t, pos, 2, zm)) return false;
      // Offsets are limited to ±14:00, so "+14:30" fails.
      if (zh > 14 || zm > 59 || (zh == 14 && zm > 0)) return false;
      offset = sign * (zh * 60 + zm);
    } else {
      return false;
    }
    // Any text after the zone makes the reading fail.
    if (pos != t.size()) return false;
  }
  // "24:00:00", with no fraction or an all-zero one, is the end of the day: 2012-06-22T24:00:00
  // gives 2012-06-23 00:00. Any other hour of 24 fails TryEncodeTime.
  const bool endOfDay = hour == 24 && minute == 0 && second == 0 && !fractionNonZero;
  TDateTime date, time;
  if (year < 1 || !TryEncodeDate(year, month, day, date)) return false;
  if (endOfDay) {
    time = 1.0;
  } else {
    if (!TryEncodeTime(hour, minute, second, 0, time)) return false;
    time += fraction / kSecondsPerDay;
  }
  Value = date + time;
  OffsetMinutes = offset;
  HasZone = zone;
  return true;
}

std::string DateTimeToXmlUtcStr(TDateTime Utc) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(Utc, y, mo, d);
  DecodeTime(Utc, h, mi, s, ms);
  const auto within = [](int v, int high) { return v >= 0 && v <= high; };
  // Values outside the fixed widths, such as a year past 9999 or before 1, take the slower
  // snprintf path.
  if (!within(y, 9999) || !within(mo, 99) || !within(d, 99) || !within(h, 99) || !within(mi, 99) || !within(s, 99) ||
      !within(ms, 999)) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", y, mo, d, h, mi, s, ms);
    return buf;
  }
  // Every alert merged writes its times again: digits by hand, not through the formatter.
  std::string out = "0000-00-00T00:00:00.000Z";
  const auto put = [&out](size_t at, int value, int digits) {
    // Writes digits from the last position back: put(0, 2024, 4) writes '4', '2', '0', '2' at
    // positions 3, 2, 1, 0.
    for (size_t i = at + static_cast<size_t>(digits); i-- > at; value /= 10)
      out[i] = static_cast<char>('0' + value % 10);
  };
  put(0, y, 4);
  put(5, mo, 2);
  put(8, d, 2);
  put(11, h, 2);
  put(14, mi, 2);
  put(17, s, 2);
  put(20, ms, 3);
  return out;
}

}  // namespace base
