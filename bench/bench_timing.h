#pragma once
// The timing loop of the benchmarks.
#include <chrono>
#include <cstddef>

namespace bench {

// Microseconds per call of f: the best of seven rounds of at least 40 ms each, so that other
// work on a shared machine disturbs the figures less.
template <class F>
double MicrosPerCall(F f) {
  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    size_t calls = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    do {
      for (int i = 0; i < 5; ++i) f();
      calls += 5;
      elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(40));
    const double micros = std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(calls);
    if (micros < best) best = micros;
  }
  return best;
}

}  // namespace bench
