#pragma once
// What the fuzz entries check beyond the sanitizers: values that leave their plausible range, and
// inputs that cost more work than their size allows. A failed check ends the run with abort(),
// which libFuzzer reports with the input, as it does a crash.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
// Checked when the scope ends, while fuzzing only (a replay on a busy machine checks values only).
class TFuzzWorkBound {
public:
  TFuzzWorkBound(size_t Bytes, double FixedMs, double PerKiBMs)
      : FAllowedMs(FixedMs + PerKiBMs * static_cast<double>(Bytes) / 1024.0),
        FStart(std::chrono::steady_clock::now()) {}
  TFuzzWorkBound(const TFuzzWorkBound&) = delete;
  TFuzzWorkBound& operator=(const TFuzzWorkBound&) = delete;
  void Allow(double Ms) { FAllowedMs += Ms; }
  double ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FStart).count();
  }
  ~TFuzzWorkBound() {
#ifdef BRISA_FUZZING
    const double ms = ElapsedMs();
    if (ms > FAllowedMs)
      FuzzFinding("the input took " + std::to_string(ms) + " ms, more than the " + std::to_string(FAllowedMs) +
                  " ms its size allows");
#endif
  }

private:
  double FAllowedMs;
  std::chrono::steady_clock::time_point FStart;
};

}  // namespace testsupport
