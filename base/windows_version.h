#pragma once
// The Windows version the suite tells apart where paths or drawing differ, and the tests on it.
// The tests are pure functions of a version, so they are checked without the system; the window
// layer reads the running system's version (win/windows_version.h).
namespace base {

enum class TPlatformId { Win32s, Windows9x, WindowsNT };

struct TWindowsVersion {
  TPlatformId Platform = TPlatformId::WindowsNT;
  int Major = 0;
  int Minor = 0;
  int Build = 0;
};

// Windows 95: the 9x family, version 4.0.
bool IsWin95(const TWindowsVersion& Version);
// Windows 98: the 9x family, version 4.10.
bool IsWin98(const TWindowsVersion& Version);
// Windows 2000: the NT family, version 5.0.
bool IsWin2000(const TWindowsVersion& Version);

}  // namespace base
