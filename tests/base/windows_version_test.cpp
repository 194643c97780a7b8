// The platform tests on a given Windows version.
#include <gtest/gtest.h>

#include "base/windows_version.h"

namespace {

using base::TPlatformId;
using base::TWindowsVersion;

TEST(WindowsVersion, EachTestMatchesOnlyItsOwnPlatformAndVersion) {
  struct Case {
    TWindowsVersion Version;
    bool Win95, Win98, Win2000;
  };
  const Case cases[] = {
      {{TPlatformId::Windows9x, 4, 0, 950}, true, false, false},
      {{TPlatformId::Windows9x, 4, 10, 1998}, false, true, false},
      {{TPlatformId::Windows9x, 4, 90, 3000}, false, false, false},  // Windows Me
      {{TPlatformId::WindowsNT, 4, 0, 1381}, false, false, false},   // NT 4.0 is not Windows 95
      {{TPlatformId::WindowsNT, 5, 0, 2195}, false, false, true},
      {{TPlatformId::WindowsNT, 5, 1, 2600}, false, false, false},  // XP
      {{TPlatformId::WindowsNT, 10, 0, 19045}, false, false, false},
      {{TPlatformId::Win32s, 4, 0, 0}, false, false, false},
  };
  for (const Case& c : cases) {
    // The trace names major.minor, so a failing row can be found in the table.
    SCOPED_TRACE(std::to_string(c.Version.Major) + "." + std::to_string(c.Version.Minor));
    EXPECT_EQ(base::IsWin95(c.Version), c.Win95);
    EXPECT_EQ(base::IsWin98(c.Version), c.Win98);
    EXPECT_EQ(base::IsWin2000(c.Version), c.Win2000);
  }
}

}  // namespace
