// The local time follows the system's zone setting, not the C runtime's reading of a TZ variable:
// a process started with TZ set (a POSIX zone string) still shows the machine's clock time.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/datetime.h"

namespace {

// The offset of the system's zone now, as the system states it.
int SystemOffsetNow() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD id = GetTimeZoneInformation(&zone);
  const LONG bias = zone.Bias + (id == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
  return -static_cast<int>(bias);
}

// What the C runtime makes of the same instant.
int RuntimeOffset(std::time_t t) {
  std::tm local{};
  if (localtime_s(&local, &t) != 0) return 0;
  std::tm utc{};
  if (gmtime_s(&utc, &t) != 0) return 0;
  return static_cast<int>((_mkgmtime(&local) - _mkgmtime(&utc)) / 60);
}

TEST(SystemZone, TheLocalTimeComesFromTheSystemWhateverTZSays) {
  const int system = SystemOffsetNow();
  const base::TDateTime now = base::SystemClock().NowUtc();
  const std::time_t t = static_cast<std::time_t>(base::DateTimeToUnix(now));
  // Zones three and a half hours on either side of the system's, as POSIX strings (whose sign is
  // the other way round), and a zone name the runtime reads as UTC.
  auto posix = [](int offsetMinutes) {
    const int west = -offsetMinutes;
    return "XYZ" + std::string(west < 0 ? "-" : "") + std::to_string(std::abs(west) / 60) + ":" +
           std::to_string(std::abs(west) % 60);
  };
  const std::string zones[] = {posix(system + 210), posix(system - 210), "Europe/Berlin"};
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
    ASSERT_EQ(_putenv_s("TZ", zone.c_str()), 0);
    _tzset();
    if (zone.starts_with("XYZ")) {
      ASSERT_NE(RuntimeOffset(t), system) << "the runtime ignores TZ: nothing is tested";
    }
    EXPECT_EQ(base::SystemClock().UtcOffsetMinutes(now), system);
    EXPECT_NEAR(base::UtcToLocal(now), now + system / base::kMinutesPerDay, 1e-9);
  }
  _putenv_s("TZ", "");
  _tzset();
}

}  // namespace
