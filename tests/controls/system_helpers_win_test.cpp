// The platform tests on the running or an injected Windows version, and the working-set trim.
#include <gtest/gtest.h>

#include "controls/system_helpers.h"
#include "win/win32.h"
#include "win/windows_version.h"

namespace {

using base::TPlatformId;

// An injected version replaces what WindowsVersion() and the IsWin95/IsWin98 checks see only while
// its scope object lives; after the block they read the real system version again.
TEST(SystemHelpers, TheRealVersionIsReadAndAnInjectedOneReplacesItForAScope) {
  base::TWindowsVersion system = ReadSystemWindowsVersion();
  EXPECT_EQ(system.Platform, TPlatformId::WindowsNT);
  EXPECT_GE(system.Major, 5);
  {
    // Platform 9x with minor 10 is the case IsWin98 answers true for, and IsWin95 false.
    TWindowsVersionScope scope({TPlatformId::Windows9x, 4, 10, 1998});
    EXPECT_EQ(WindowsVersion().Minor, 10);
    EXPECT_TRUE(controls::IsWin98());
    EXPECT_FALSE(controls::IsWin95());
  }
  base::TWindowsVersion after = WindowsVersion();
  EXPECT_EQ(after.Major, system.Major);
  EXPECT_EQ(after.Minor, system.Minor);
  EXPECT_FALSE(controls::IsWin95() || controls::IsWin98());
}

TEST(SystemHelpers, TheTrimIsAskedForEverywhereButWindows95And98) {
  struct Case {
    base::TWindowsVersion Version;
    bool Trims;
  };
  // Only 9x 4.0 and 4.10 refuse the trim; 9x 4.90 and every NT case ask for it.
  const Case cases[] = {
      {{TPlatformId::Windows9x, 4, 0, 950}, false},  {{TPlatformId::Windows9x, 4, 10, 1998}, false},
      {{TPlatformId::Windows9x, 4, 90, 3000}, true},  // Windows Me
      {{TPlatformId::WindowsNT, 5, 0, 2195}, true},  {{TPlatformId::WindowsNT, 10, 0, 19045}, true},
  };
  for (const Case& c : cases) {
    TWindowsVersionScope scope(c.Version);
    // The streamed major.minor names the failing case.
    EXPECT_EQ(controls::TrimWorkingSet(), c.Trims) << c.Version.Major << "." << c.Version.Minor;
  }
  // The process goes on working after a real trim.
  std::vector<char> block(1 << 20, 'x');
  // With no injected scope, the real system's version is used, so this trim is asked for; the 1
  // MiB block written before it must still read back intact afterwards.
  EXPECT_TRUE(controls::TrimWorkingSet());
  EXPECT_EQ(block[block.size() - 1], 'x');
}

}  // namespace
