#pragma once
// Number conversions with the rules the suite relies on. Numbers in documents and settings use
// "." as the decimal separator whatever the user's locale; only text the user types follows the
// user's separator (FormatSettings).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  // The user's long time format, in FormatDateTime's letters.
  std::string LongTimeFormat = "h:nn:ss AM/PM";
  // The user's short date format, in FormatDateTime's letters; "/" in it stands for DateSeparator
  // and ":" in a time format for TimeSeparator when a date is written with this record.
  std::string ShortDateFormat = "m/d/yyyy";
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // Written for "ampm"; read besides "AM" and "PM".
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
};
// The user's number, date and time formats (set once at start-up from the system's locale; the
// English record until then).
TFormatSettings& FormatSettings();
// Keeps the format record as it was on construction and puts it back at the end of the scope, for
// tests that change the user's formats.
class TFormatSettingsScope {
public:
  TFormatSettingsScope() : saved_(FormatSettings()) {}
  ~TFormatSettingsScope() { FormatSettings() = saved_; }
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
  TFormatSettings saved_;
};

// Integer text as Delphi reads it: optional blanks in front, a sign, decimal digits or a "$"/"0x"
// hexadecimal number; anything else (or a value outside 32 bits) is not a number.
std::optional<int32_t> TryStrToInt(std::string_view s);
int32_t StrToIntDef(std::string_view s, int32_t Default);

// Decimal number text with "." (documents, settings); blanks around it are allowed.
std::optional<double> TryStrToFloat(std::string_view s);
double StrToFloatDef(std::string_view s, double Default);
// The same with the user's decimal separator, also accepting "." (text typed by the user).
std::optional<double> TryUserStrToFloat(std::string_view s);

std::string IntToStr(int64_t Value);
// Shortest general form with up to 15 significant digits and "." ("40.236", "16", "0.5").
std::string FloatToStr(double Value);
// Fixed number of decimals with "." ("40.24").
std::string FloatToStrF(double Value, int Decimals);

// Round half to even, as Delphi's Round does (2.5 -> 2, 3.5 -> 4).
int64_t DelphiRound(double Value);

}  // namespace base
