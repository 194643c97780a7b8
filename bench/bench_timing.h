#pragma once
// The timing loop of the benchmarks.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>

namespace bench {

// Microseconds per call of f: the best of seven rounds of at least 40 ms each, so that other
// work on a shared machine disturbs the figures less.
template <class F>
double MicrosPerRound(F& f) {
  using Clock = std::chrono::steady_clock;
  size_t calls = 0;
  const auto start = Clock::now();
  auto elapsed = Clock::duration::zero();
  do {
    for (int i = 0; i < 5; ++i) f();
    calls += 5;
    elapsed = Clock::now() - start;
  } while (elapsed < std::chrono::milliseconds(40));
  return std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(calls);
}

template <class F>
double MicrosPerCall(F f) {
  double best = 1e300;
  for (int round = 0; round < 7; ++round) best = std::min(best, MicrosPerRound(f));
  return best;
}

// Microseconds per call of f and of g, in rounds that alternate (the best of 15 of each): the
// speed of a shared machine changes from one moment to the next, and two figures taken apart
// would put that change into their ratio.
template <class F, class G>
std::pair<double, double> MicrosPerCallSideBySide(F f, G g) {
  double bestF = 1e300, bestG = 1e300;
  for (int round = 0; round < 15; ++round) {
    bestF = std::min(bestF, MicrosPerRound(f));
    bestG = std::min(bestG, MicrosPerRound(g));
  }
  return {bestF, bestG};
}

}  // namespace bench
