/*
 * Each test compares the platform family, major and minor numbers exactly. Build is never looked
 * at, so every build of a release matches.
 */
#include "base/windows_version.h"

namespace base {

bool IsWin95(const TWindowsVersion& Version) {
  return Version.Platform == TPlatformId::Windows9x && Version.Major == 4 && Version.Minor == 0;
}

bool IsWin98(const TWindowsVersion& Version) {
  return Version.Platform == TPlatformId::Windows9x && Version.Major == 4 && Version.Minor == 10;
}

bool IsWin2000(const TWindowsVersion& Version) {
  return Version.Platform == TPlatformId::WindowsNT && Version.Major == 5 && Version.Minor == 0;
}

}  // namespace base
