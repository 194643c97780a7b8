#include "controls/system_helpers.h"

#include "base/graphics/pixel_pool.h"
#include "win/win32.h"
#include "win/windows_version.h"

namespace controls {

bool IsWin95() { return base::IsWin95(WindowsVersion()); }
bool IsWin98() { return base::IsWin98(WindowsVersion()); }
bool IsWin2000() { return base::IsWin2000(WindowsVersion()); }

bool TrimWorkingSet() {
  if (IsWin95() || IsWin98()) return false;
  // Both limits at the all-ones value of the pointer-sized type is the documented "trim" request;
  // a 32-bit 0xFFFFFFFF on a 64-bit process would instead ask for a 4 GB working set.
  const SIZE_T trim = static_cast<SIZE_T>(-1);
  // Picture memory kept for the next picture goes back to the system as well.
  base::TrimPixelPool();
  SetProcessWorkingSetSize(GetCurrentProcess(), trim, trim);
  return true;
}

}  // namespace controls
