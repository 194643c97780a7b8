/*
 * Reports the system version, preferring ntdll's RtlGetVersion and falling back to GetVersionExW,
 * and lets a scoped override replace that answer. VersionSource holds the override as one
 * process-wide function. WindowsVersion calls it when it is set and otherwise reads the system.
 * TWindowsVersionScope saves the previous source and puts it back in its destructor, so nested
 * scopes restore each other's answers as they end.
 */
#include "win/windows_version.h"

#include "win/win32.h"

namespace {

std::function<base::TWindowsVersion()>& VersionSource() {
  static std::function<base::TWindowsVersion()> source;
  return source;
}

}  // namespace

base::TWindowsVersion ReadSystemWindowsVersion() {
  base::TWindowsVersion version;
  using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto proc = ntdll
                  ? reinterpret_cast<RtlGetVersionProc>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                  : nullptr;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  // RtlGetVersion returns zero (STATUS_SUCCESS) on success.
  bool read = proc && proc(&info) == 0;
  if (!read) {
    // Without ntdll's answer (never on a 64-bit system) the manifest-bound answer is the best left.
    info = {};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    read = GetVersionExW(&info) != FALSE;
#pragma GCC diagnostic pop
  }
  // When both reads fail, the default-constructed version is returned.
  if (!read) return version;
  switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s: version.Platform = base::TPlatformId::Win32s; break;
    case VER_PLATFORM_WIN32_WINDOWS: version.Platform = base::TPlatformId::Windows9x; break;
    // Any platform id other than the two older ones counts as NT.
    default: version.Platform = base::TPlatformId::WindowsNT; break;
  }
  version.Major = static_cast<int>(info.dwMajorVersion);
  version.Minor = static_cast<int>(info.dwMinorVersion);
  // Only the low 16 bits of dwBuildNumber are kept as the build.
  version.Build = static_cast<int>(info.dwBuildNumber & 0xFFFF);
  return version;
}

base::TWindowsVersion WindowsVersion() {
  if (const auto& source = VersionSource()) return source();
  return ReadSystemWindowsVersion();
}

TWindowsVersionScope::TWindowsVersionScope(const base::TWindowsVersion& Version) : FPrevious(VersionSource()) {
  VersionSource() = [Version] { return Version; };
}

TWindowsVersionScope::~TWindowsVersionScope() { VersionSource() = std::move(FPrevious); }
