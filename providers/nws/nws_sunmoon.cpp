/*
 * Builds the observatory's one-day form fields from a date, decimal coordinates and a UTC offset,
 * and reads the answer page back. Each coordinate is split into sign, whole degrees and rounded
 * minutes. Each answer line that holds a clock time and names sunrise or sunset is rewritten in
 * the user's long time format. TSunMoonReader feeds every line through both parsers and keeps its
 * earlier values whenever a line yields nothing.
 */
#include "providers/nws/nws_sunmoon.h"

#include <cmath>
#include <cstdlib>

#include "base/numbers.h"
#include "base/strings.h"

namespace nws {
namespace {

struct DegMin {
  int Sign;
  int Degrees;
  int Minutes;
};

// 40.44 -> 1, 40, 26; -79.99 -> -1, 79, 59. Minutes that round up to 60 carry into the degrees.
std::optional<DegMin> ToDegMin(std::string_view Text) {
  const std::optional<double> value = base::TryStrToFloat(Text);
  // Rejects text that is not a number, infinities and magnitudes above 360.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 360) return std::nullopt;
  const double a = std::fabs(*value);
  int degrees = static_cast<int>(a);
  int minutes = static_cast<int>(base::DelphiRound((a - degrees) * 60));
  // For example, 40.999 gives 0.999 * 60 = 59.94, which rounds to 60 and becomes 41 degrees and 0
  // minutes.
  if (minutes >= 60) {
    ++degrees;
    minutes -= 60;
  }
  return DegMin{*value < 0 ? -1 : 1, degrees, minutes};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> SunMoonFormFields(base::TDateTime LocalDate, std::string_view Latitude,
                                           std::string_view Longitude, int UtcOffsetMinutes) {
  const std::optional<DegMin> lon = ToDegMin(Longitude);
  const std::optional<DegMin> lat = ToDegMin(Latitude);
  if (!lon || !lat) return {};
  int year = 0, month = 0, day = 0;
  base::DecodeDate(LocalDate, year, month, day);
  const auto n = [](int64_t v) { return std::to_string(v); };
  // An offset of exactly zero is sent with side -1. An offset of -300 minutes gives zz1 5 and zz0
  // -1.
  return {
      "FFX=2",
      "ID=A Wx",
      "xxy=" + n(year),
      "xxm=" + n(month),
      "xxd=" + n(day),
      "xx0=" + n(lon->Sign),
      "xx1=" + n(lon->Degrees),
      "xx2=" + n(lon->Minutes),
      "yy0=" + n(lat->Sign),
      "yy1=" + n(lat->Degrees),
      "yy2=" + n(lat->Minutes),
      // The zone in hours, with its side given separately.
      "zz1=" + base::FloatToStr(std::abs(UtcOffsetMinutes) / 60.0),
      "zz0=" + n(UtcOffsetMinutes <= 0 ? -1 : 1),
  };
}

std::optional<std::string> ParseSunTime(std::string_view Line) {
  const size_t c = Line.find(':');
  // The colon needs two characters before it and two after it, so that all four reads stay inside
  // the line.
  if (c == std::string_view::npos || c < 2 || c + 3 > Line.size()) return std::nullopt;
  const char h1 = Line[c - 2], h2 = Line[c - 1], m1 = Line[c + 1], m2 = Line[c + 2];
  if (!(IsDigit(h1) || h1 == ' ') || !IsDigit(h2) || !IsDigit(m1) || !IsDigit(m2)) return std::nullopt;
  // A blank tens digit counts as zero, so " 7:09" reads as hour 7.
  const int hours = (h1 == ' ' ? 0 : (h1 - '0') * 10) + (h2 - '0');
  const int minutes = (m1 - '0') * 10 + (m2 - '0');
  base::TDateTime time = 0;
  if (!base::TryEncodeTime(hours, minutes, 0, 0, time)) return std::nullopt;
  std::string text = base::FormatDateTime(base::FormatSettings().LongTimeFormat, time);
  const size_t seconds = text.find(":00");
  if (seconds != std::string::npos) text.erase(seconds, 3);
  return text;
}

void TSunMoonReader::ReadLine(std::string_view Line) {
  const std::string lower = base::LowerCase(Line);
  if (lower.find("sunrise") != std::string::npos)
    if (auto t = ParseSunTime(Line)) Sunrise = *t;
  if (lower.find("sunset") != std::string::npos)
    if (auto t = ParseSunTime(Line)) Sunset = *t;
  // ParseMoonPhase returns the stored phase when the line names none, so this assignment keeps the
  // earlier value.
  MoonPhase = ParseMoonPhase(Line);
}

std::string TSunMoonReader::ParseMoonPhase(std::string_view Line) {
  const std::string lower = base::LowerCase(Line);
  // Once a line has matched together with "phase", every later line keeps that phase.
  if (lower.empty() || phaseLine_) return MoonPhase;
  size_t p = std::string::npos;
  // The first word of this list found anywhere in the line wins, not the word that comes first in
  // the line.
  for (std::string_view word : {"waxing", "waning", "first", "last", "full", "new"}) {
    p = lower.find(word);
    if (p != std::string::npos) break;
  }
  if (p == std::string::npos) return MoonPhase;
  if (lower.find("phase") != std::string::npos) {
    phaseLine_ = true;
    return std::string(Line.substr(p));
  }
  // For example, "Full Moon at 10:15" gives "Full".
  const size_t blank = lower.find(' ', p);
  if (blank == std::string::npos) return MoonPhase;
  return std::string(Line.substr(p, blank - p));
}

}  // namespace nws
