// Pixel hot paths on a 1024 x 1024 picture, in megapixels per second, beside a plain memcpy of the
// same buffer as the physical reference: the box blur (radius 2 and 8, from a source and in place
// as the glow text does), bilinear scaling, block reduction and the additive glow composite.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

#include "base/graphics/effects_core.h"
#include "base/graphics/glow_composite.h"
#include "base/graphics/pixel_buffer.h"
#include "base/graphics/resample.h"

namespace {

constexpr int kSide = 1024;

// Runs f until at least 0.4 s have passed; megapixels per second for `pixels` per run.
double Rate(double pixels, const std::function<void()>& f) {
  using clock = std::chrono::steady_clock;
  f();  // warm up
  int runs = 0;
  const auto start = clock::now();
  double seconds = 0;
  do {
    f();
    ++runs;
    seconds = std::chrono::duration<double>(clock::now() - start).count();
  } while (seconds < 0.4);
  return pixels * runs / seconds / 1e6;
}

base::PixelBuffer Noise(int w, int h) {
  std::mt19937 rng(7);
  base::PixelBuffer p(w, h);
  for (size_t i = 0; i < p.ByteSize(); ++i) p.Data()[i] = static_cast<uint8_t>(rng());
  return p;
}

}  // namespace

int main() {
  const double mp = static_cast<double>(kSide) * kSide;
  base::PixelBuffer src = Noise(kSide, kSide), dst = src;
  const base::fx::Selection all{true, true, true, true};

  std::printf("graphics benchmark, %d x %d pixels, megapixels per second\n", kSide, kSide);
  std::printf("  %-34s %10.1f\n", "memcpy (reference)",
              Rate(mp, [&] { std::memcpy(dst.Data(), src.Data(), src.ByteSize()); }));
  for (int r : {2, 8}) {
    char name[64];
    std::snprintf(name, sizeof name, "Blur radius %d, from a source", r);
    std::printf("  %-34s %10.1f\n", name,
                Rate(mp, [&] { base::fx::Blur(dst.View(), src.View(), base::fx::Mask{}, all, r); }));
    std::snprintf(name, sizeof name, "Blur radius %d, in place", r);
    std::printf("  %-34s %10.1f\n", name,
                Rate(mp, [&] { base::fx::Blur(dst.View(), dst.View(), base::fx::Mask{}, all, r); }));
  }
  base::PixelBuffer24 rgb(kSide, kSide), out(kSide, kSide), small(256, 256);
  for (size_t i = 0; i < rgb.Bytes().size(); ++i) rgb.Bytes()[i] = static_cast<uint8_t>(i * 31);
  base::PixelBuffer24 half(kSide / 2, kSide / 2);
  std::printf("  %-34s %10.1f\n", "ResizeBilinear 512^2 -> 1024^2",
              Rate(mp, [&] { base::ScaleBilinear(half.View(), out.View()); }));
  std::printf("  %-34s %10.1f\n", "ResizeBilinear 1024^2 -> 1024^2",
              Rate(mp, [&] { base::ScaleBilinear(rgb.View(), out.View()); }));
  std::printf("  %-34s %10.1f\n", "ResizeBitmap 1024^2 -> 256^2 (source)",
              Rate(mp, [&] { base::ReduceBlocks(rgb.View(), small.View()); }));
  std::printf("  %-34s %10.1f\n", "glow composite (AddGlow)",
              Rate(mp, [&] { base::fx::AddGlow(dst.View(), src.View(), 88); }));
  return 0;
}
