// The machine's zone natively: the C library's, which is the system's there.
#ifndef _WIN32
#include <ctime>

#include "base/system_zone.h"

namespace base {

int SystemUtcOffsetMinutes(int64_t UnixSeconds) {
  const std::time_t t = static_cast<std::time_t>(UnixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace base
#endif
