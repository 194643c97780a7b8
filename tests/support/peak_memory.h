#pragma once
// The process's peak resident memory, for tests that bound what one input may cost. A scope
// starts a fresh peak where the system allows: Linux resets it, Windows keeps the process's peak,
// so there a test sees only what rises above everything before it in the process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

namespace testsupport {

inline int64_t PeakMemoryBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return 0;
  return static_cast<int64_t>(pmc.PeakWorkingSetSize);
#else
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  int64_t kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoll(line + 6, nullptr, 10);
  std::fclose(f);
  return kb * 1024;
#endif
}

// How far the peak rose while the scope lived (on Windows: above the process's peak before it).
class TPeakMemoryScope {
public:
  TPeakMemoryScope() {
#ifndef _WIN32
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {  // "5" starts a new peak
      std::fputs("5", f);
      std::fclose(f);
    }
#endif
    start_ = PeakMemoryBytes();
  }
  int64_t Growth() const {
    const int64_t peak = PeakMemoryBytes();
    return peak > start_ ? peak - start_ : 0;
  }

private:
  int64_t start_ = 0;
};

}  // namespace testsupport
