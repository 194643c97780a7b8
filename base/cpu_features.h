#pragma once
// What the processor offers beyond the x86-64 baseline (SSE2), asked once. Code that has a wider
// path compiles it for that instruction set alone and takes it only where these say so.

namespace base {

// Whether the processor and the system run AVX2 code with its fused multiply-add (the system must
// save the 256-bit registers); false off x86.
bool Avx2Usable();

}  // namespace base
