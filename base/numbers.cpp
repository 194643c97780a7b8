/*
 * Converts between numbers and text. Integers are parsed by hand. Decimals have their separator
 * normalised and are then read by std::from_chars, which always uses ".". The writers use snprintf
 * and turn any "," into ".". FormatSettings is one shared record, read here by TryUserStrToFloat.
 */
#include "base/numbers.h"

#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/strings.h"

namespace base {

// Function-local static: built on first call and shared by all callers.
TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

std::optional<int32_t> TryStrToInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  // The sign is read before the base prefix, so "-$1F" and "-0x1F" are accepted.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Nothing left after the blanks, sign and prefix, as in "", "-" or "$", is not a number.
  if (i >= s.size()) return std::nullopt;
  // Accumulated in 64 bits and checked after every digit, so no number of digits can overflow it.
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
    // Hex may reach 0xFFFFFFFF, so "$FFFFFFFF" reads as -1 through the unsigned cast below.
    // Decimal may reach 2^31, so "-2147483648" fits, while "2147483648" passes here and is
    // rejected by the range check.
    if (value > (base == 16 ? int64_t{0xFFFFFFFF} : int64_t{0x80000000})) return std::nullopt;
  }
  if (base == 16 && !negative) return static_cast<int32_t>(static_cast<uint32_t>(value));
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t StrToIntDef(std::string_view s, int32_t Default) { return TryStrToInt(s).value_or(Default); }

namespace {
std::optional<double> ParseDecimal(std::string_view text, char separator) {
  std::string s = Trim(text);
  if (s.empty()) return std::nullopt;
  if (separator != '.') {
    for (char& c : s)
      if (c == separator) c = '.';
  }
  // from_chars takes a leading "-" but not "+".
  if (s.front() == '+') s.erase(0, 1);
  // Only plain decimal notation with an optional exponent: no "inf", "nan" or hex floats.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be consumed, so "1.5x" or "1 2" fail; out-of-range and non-finite values
  // fail too.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}
}  // namespace

std::optional<double> TryStrToFloat(std::string_view s) { return ParseDecimal(s, '.'); }

double StrToFloatDef(std::string_view s, double Default) { return TryStrToFloat(s).value_or(Default); }

std::optional<double> TryUserStrToFloat(std::string_view s) {
  // The user's separator is tried first, then ".".
  if (auto v = ParseDecimal(s, FormatSettings().DecimalSeparator)) return v;
  return ParseDecimal(s, '.');
}

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

std::string FloatToStr(double Value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", Value);
  std::string s = buf;
  // snprintf writes the C locale's decimal point, which may be ",".
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

std::string FloatToStrF(double Value, int Decimals) {
  char buf[64];
  // A negative count is treated as 0 decimals.
  std::snprintf(buf, sizeof buf, "%.*f", Decimals < 0 ? 0 : Decimals, Value);
  std::string s = buf;
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

int64_t DelphiRound(double Value) {
  // nearbyint honours the current rounding mode, which is round-to-nearest-even by default.
  return static_cast<int64_t>(std::nearbyint(Value));
}

}  // namespace base
