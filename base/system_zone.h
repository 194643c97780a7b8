#pragma once
// The machine's own time zone, as the system keeps it: on Windows its zone setting (with its
// daylight-saving rules for the year in question), never the C runtime's reading of a TZ variable,
// which takes a POSIX zone string or falls back on UTC for a zone name.
#include <cstdint>

namespace base {

// Minutes to add to the UTC instant UnixSeconds to get the local time in force then; 0 when the
// system cannot say.
int SystemUtcOffsetMinutes(int64_t UnixSeconds);

}  // namespace base
