#pragma once
// Sun and moon times from the naval observatory's one-day form: the form request for a place and
// a day, and the reading of the answer page.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"

namespace nws {

// The form fields of one request, one "name=value" line each: the date (year, month, day), the
// longitude and latitude as sign (1 east/north, -1 west/south), whole degrees and minutes, and
// the zone as hours and side (-1 west of Greenwich). Empty when a coordinate is not a number.
std::vector<std::string> SunMoonFormFields(base::TDateTime LocalDate, std::string_view Latitude,
                                           std::string_view Longitude, int UtcOffsetMinutes);

// The clock time "hh:mm" around the first ":" of a line (the hour may have a leading blank),
// written with the user's long time format without its seconds ("7:09 AM"). Nothing when the
// line holds no valid time there.
std::optional<std::string> ParseSunTime(std::string_view Line);

// Reads the answer page line by line. The times of the lines that name "sunrise" and "sunset"
// replace the stored ones; a line that cannot be read leaves them as they were.
class TSunMoonReader {
public:
  TSunMoonReader(std::string Sunrise, std::string Sunset, std::string MoonPhase)
      : Sunrise(std::move(Sunrise)), Sunset(std::move(Sunset)), MoonPhase(std::move(MoonPhase)) {}

  void ReadLine(std::string_view Line);
  // The moon phase one line names, or the current one. The first line that names a phase
  // together with the word "phase" decides for the rest of the page; before it, a phase word
  // followed by a blank names the phase by that word alone.
  std::string ParseMoonPhase(std::string_view Line);

  std::string Sunrise;
  std::string Sunset;
  std::string MoonPhase;

private:
  bool phaseLine_ = false;
};

}  // namespace nws
