// The machine's zone on Windows: the system's zone setting through its own conversion. The C
// runtime's localtime would follow a TZ variable of the environment instead. The three system
// calls are declared here, with the two records they take (base stays free of <windows.h>).
#include <cstdint>

#include "base/system_zone.h"

namespace {

struct TSystemTime {
  uint16_t Year, Month, DayOfWeek, Day, Hour, Minute, Second, Milliseconds;
};
struct TFileTime {
  unsigned long Low, High;
};

}  // namespace

extern "C" __declspec(dllimport) int __stdcall FileTimeToSystemTime(const TFileTime* FileTime, TSystemTime* SystemTime);
extern "C" __declspec(dllimport) int __stdcall SystemTimeToFileTime(const TSystemTime* SystemTime, TFileTime* FileTime);
// A null zone is the zone in force on the machine.
extern "C" __declspec(dllimport) int __stdcall SystemTimeToTzSpecificLocalTime(const void* TimeZone,
                                                                               const TSystemTime* Universal,
                                                                               TSystemTime* Local);

namespace base {

int SystemUtcOffsetMinutes(int64_t UnixSeconds) {
  // FILETIME counts 100 ns from 1601-01-01; 11644473600 s lie between that and 1970-01-01.
  constexpr int64_t kEpochDifference = 11644473600LL;
  constexpr int64_t kTicksPerSecond = 10000000;
  const int64_t seconds = UnixSeconds + kEpochDifference;
  if (seconds < 0 || seconds > INT64_MAX / kTicksPerSecond) return 0;
  const uint64_t ticks = static_cast<uint64_t>(seconds * kTicksPerSecond);
  const TFileTime utcFile{static_cast<unsigned long>(ticks & 0xFFFFFFFFu), static_cast<unsigned long>(ticks >> 32)};
  TSystemTime utc{}, local{};
  if (!FileTimeToSystemTime(&utcFile, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return 0;
  TFileTime localFile{};
  if (!SystemTimeToFileTime(&local, &localFile)) return 0;
  const uint64_t localTicks = (static_cast<uint64_t>(localFile.High) << 32) | localFile.Low;
  return static_cast<int>((static_cast<int64_t>(localTicks) - static_cast<int64_t>(ticks)) / (kTicksPerSecond * 60));
}

}  // namespace base
