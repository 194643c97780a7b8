#pragma once
// The version of the running system. GetVersionEx answers according to the calling program's
// manifest (and inside a host program that manifest is not ours), so the real version is read
// from ntdll. Tests put a version of their choice in its place for one scope.
#include <functional>

#include "base/windows_version.h"

// The version of the running system, or the one a TWindowsVersionScope put in its place.
base::TWindowsVersion WindowsVersion();
// The system's own answer, read every time.
base::TWindowsVersion ReadSystemWindowsVersion();

// Answers WindowsVersion with Version while the scope lives.
class TWindowsVersionScope {
public:
  explicit TWindowsVersionScope(const base::TWindowsVersion& Version);
  ~TWindowsVersionScope();
  TWindowsVersionScope(const TWindowsVersionScope&) = delete;
  TWindowsVersionScope& operator=(const TWindowsVersionScope&) = delete;

private:
  std::function<base::TWindowsVersion()> FPrevious;
};
