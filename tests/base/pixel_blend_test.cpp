#include "base/graphics/pixel_blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/graphics/pixel_buffer.h"
#include "base/graphics/pixel_pool.h"

namespace {

using base::Bgra;

// The per-pixel rules the row operations must give bit for bit.
Bgra BlendOne(Bgra d, Bgra s, unsigned a) {
  auto mix = [a](unsigned dv, unsigned sv) { return static_cast<uint8_t>((sv * a + dv * (255 - a) + 127) / 255); };
  if (a == 255) return {s.b, s.g, s.r, 255};
  if (a == 0) return d;
  return {mix(d.b, s.b), mix(d.g, s.g), mix(d.r, s.r), static_cast<uint8_t>(a + d.a * (255 - a) / 255)};
}

Bgra Random(std::mt19937& rng) {
  const uint32_t v = rng();
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Rows whose alphas come in runs of all 0, all 255 and mixed values, of lengths that fall on and
// across the 16-pixel runs the operations work in, and rows shorter than one run.
std::vector<uint8_t> Alphas(std::mt19937& rng, int n, int pattern) {
  std::vector<uint8_t> a(static_cast<size_t>(n));
  for (int x = 0; x < n; ++x) {
    switch (pattern) {
      case 0: a[x] = static_cast<uint8_t>(rng()); break;                                // anything
      case 1: a[x] = x / 16 % 3 == 0 ? 0 : x / 16 % 3 == 1 ? 255 : rng() % 256; break;  // whole runs
      case 2: a[x] = x % 23 < 11 ? 0 : 255; break;                                      // runs across runs
      case 3: a[x] = static_cast<uint8_t>(x % 2 ? 1 : 254); break;                      // next to the ends
    }
  }
  return a;
}

TEST(PixelBlend, RowsGiveThePerPixelRulesBitForBit) {
  std::mt19937 rng(5);
  for (int n : {0, 1, 7, 15, 16, 17, 31, 32, 33, 100, 601}) {
    for (int pattern = 0; pattern < 4; ++pattern) {
      std::vector<Bgra> dest(static_cast<size_t>(n)), source(static_cast<size_t>(n));
      for (auto& p : dest) p = Random(rng);
      for (auto& p : source) p = Random(rng);
      const std::vector<uint8_t> alpha = Alphas(rng, n, pattern);
      SCOPED_TRACE(testing::Message() << n << " pixels, pattern " << pattern);

      // By an alpha per pixel.
      std::vector<Bgra> got = dest;
      base::BlendRow(got.data(), source.data(), alpha.data(), n);
      for (int x = 0; x < n; ++x) ASSERT_EQ(got[x], BlendOne(dest[x], source[x], alpha[x])) << x;

      // By the source's own alpha.
      std::vector<Bgra> own = source;
      for (int x = 0; x < n; ++x) own[x].a = alpha[x];
      got = dest;
      base::BlendRow(got.data(), own.data(), nullptr, n);
      for (int x = 0; x < n; ++x) ASSERT_EQ(got[x], BlendOne(dest[x], own[x], own[x].a)) << x;

      // Keyed: the key colour and transparent pixels are left out whatever their alpha.
      const Bgra key{own.empty() ? uint8_t{0} : own[0].b, own.empty() ? uint8_t{0} : own[0].g,
                     own.empty() ? uint8_t{0} : own[0].r, 77};
      for (int x = 0; x < n; x += 3) own[x] = {key.b, key.g, key.r, static_cast<uint8_t>(x)};
      got = dest;
      base::DrawKeyedRow(got.data(), own.data(), key, n);
      std::vector<uint8_t> keyAlpha(static_cast<size_t>(n));
      base::KeyAlphaRow(keyAlpha.data(), own.data(), key, 10, 200, n);
      for (int x = 0; x < n; ++x) {
        const bool isKey = own[x].b == key.b && own[x].g == key.g && own[x].r == key.r;
        const Bgra want = own[x].a != 0 && !isKey ? Bgra{own[x].b, own[x].g, own[x].r, 255} : dest[x];
        ASSERT_EQ(got[x], want) << x;
        ASSERT_EQ(keyAlpha[x], isKey ? 10 : 200) << x;
      }
    }
  }
}

TEST(PixelBuffer, PicturesMadeAgainAtOneSizeReuseTheirMemory) {
  base::TrimPixelPool();
  base::PixelBuffer picture(600, 550);
  picture.Fill({1, 2, 3, 4});
  const uint8_t* memory = picture.Data();

  // A copy into a picture of the same size, and a new size for overwriting, keep the memory.
  base::PixelBuffer other(600, 550);
  other.Fill({9, 9, 9, 9});
  picture = other;
  EXPECT_EQ(picture.Data(), memory);
  EXPECT_EQ(picture, other);
  picture.SetSizeForOverwrite(550, 600);
  EXPECT_EQ(picture.Data(), memory);
  picture.SetSize(600, 550);  // cleared as before
  EXPECT_EQ(picture.At(599, 549), Bgra{});

  // A move hands the memory on and leaves the source empty.
  base::PixelBuffer moved = std::move(picture);
  EXPECT_EQ(moved.Data(), memory);
  EXPECT_TRUE(picture.Empty());  // NOLINT(bugprone-use-after-move): a moved-from picture is empty
  EXPECT_EQ(picture.ByteSize(), 0u);

  // A picture freed leaves its memory for the next one of its size, until the pool is trimmed.
  moved = {};
  EXPECT_GE(base::PixelPoolBytes(), size_t{600} * 550 * 4);
  base::PixelBuffer next;
  next.SetSizeForOverwrite(600, 550);
  EXPECT_EQ(next.Data(), memory);
  next = {};
  base::TrimPixelPool();
  EXPECT_EQ(base::PixelPoolBytes(), 0u);

  // The pool stays within its bounds however many large pictures are freed.
  {
    std::vector<base::PixelBuffer> many;
    for (int i = 0; i < 12; ++i) many.emplace_back(1024, 1024 + i);
  }
  EXPECT_LE(base::PixelPoolBytes(), base::kPixelPoolMaxBytes);
  base::TrimPixelPool();
}

}  // namespace
