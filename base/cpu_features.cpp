#include "base/cpu_features.h"

namespace base {

bool Avx2Usable() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // The library's check asks the system too (that it saves the 256-bit registers), not only the
  // processor. The 256-bit paths may use the fused multiply-add that came with AVX2.
  static const bool usable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
  }();
  return usable;
#else
  return false;
#endif
}

}  // namespace base
