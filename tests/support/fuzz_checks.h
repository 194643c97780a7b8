#pragma once
// What the fuzz entries check beyond the sanitizers: values that leave their plausible range, and
// inputs that cost more work than their size allows. A failed check ends the run with abort(),
// which libFuzzer reports with the input, as it does a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

[[noreturn]] inline void FuzzFinding(const std::string& What) {
  std::fprintf(stderr, "fuzz check failed: %s\n", What.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void FuzzCheck(bool Ok, const std::string& What) {
  if (!Ok) FuzzFinding(What);
}

// A number a getter hands on: finite, and within [Low, High] or its fallback.
inline void FuzzCheckRange(double Value, double Low, double High, const char* What, double Fallback = 0) {
  if (std::isnan(Value) || std::isinf(Value) || ((Value < Low || Value > High) && Value != Fallback))
    FuzzFinding(std::string(What) + " = " + std::to_string(Value));
}

// The work one input may cost: Fixed milliseconds, and PerKiB more for each KiB of the input
// (plus what Allow adds, for work in proportion to what the input may rightly ask, as pixels).
// Counted in processor time, which other programs on a busy machine do not lengthen, and checked
// when the scope ends, while fuzzing only (a replay in a test run checks values only).
class TFuzzWorkBound {
public:
  TFuzzWorkBound(size_t Bytes, double FixedMs, double PerKiBMs)
      : FAllowedMs(FixedMs + PerKiBMs * static_cast<double>(Bytes) / 1024.0), FStart(std::clock()) {}
  TFuzzWorkBound(const TFuzzWorkBound&) = delete;
  TFuzzWorkBound& operator=(const TFuzzWorkBound&) = delete;
  void Allow(double Ms) { FAllowedMs += Ms; }
  double ElapsedMs() const { return 1000.0 * static_cast<double>(std::clock() - FStart) / CLOCKS_PER_SEC; }
  ~TFuzzWorkBound() {
#ifdef BRISA_FUZZING
    const double ms = ElapsedMs();
    if (ms > FAllowedMs)
      FuzzFinding("the input took " + std::to_string(ms) + " ms of processor time, more than the " +
                  std::to_string(FAllowedMs) + " ms its size allows");
#endif
  }

private:
  double FAllowedMs;
  std::clock_t FStart;
};

}  // namespace testsupport
