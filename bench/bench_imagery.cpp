// Radar frame composition, in frames per second, at the size of a radar site's picture (600 x 550):
// the map layers drawn under and over a frame (opaque, own transparency, key colour) with the frame
// at full and at half opacity; and the imagery stepping through a five-frame set of PNG frames on
// disk, reading and painting each frame as the animation does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "base/graphics/png_codec.h"
#include "base/graphics/pixel_buffer.h"
#include "service/rx_graphic.h"
#include "service/rx_image.h"

namespace {

constexpr int kWidth = 600, kHeight = 550;

double PerSecond(const std::function<void()>& f) {
  using clock = std::chrono::steady_clock;
  f();
  int runs = 0;
  const auto start = clock::now();
  double seconds = 0;
  do {
    f();
    ++runs;
    seconds = std::chrono::duration<double>(clock::now() - start).count();
  } while (seconds < 0.5);
  return runs / seconds;
}

// A layer of a few lines on a clear (or white) ground; a frame of echo blobs on white.
base::PixelBuffer Layer(std::mt19937& rng, base::Bgra ground, base::Bgra ink) {
  base::PixelBuffer p(kWidth, kHeight);
  p.Fill(ground);
  for (int line = 0; line < 40; ++line) {
    int y = static_cast<int>(rng() % kHeight);
    for (int x = 0; x < kWidth; ++x) p.At(x, y) = ink;
  }
  return p;
}

base::PixelBuffer Frame(std::mt19937& rng) {
  base::PixelBuffer p(kWidth, kHeight);
  p.Fill({255, 255, 255, 255});
  for (int blob = 0; blob < 30; ++blob) {
    int cx = static_cast<int>(rng() % kWidth), cy = static_cast<int>(rng() % kHeight);
    for (int y = std::max(0, cy - 20); y < std::min(kHeight, cy + 20); ++y)
      for (int x = std::max(0, cx - 30); x < std::min(kWidth, cx + 30); ++x) p.At(x, y) = {0, 200, 0, 255};
  }
  return p;
}

class TDiskImage : public service::TCustomRxImage {
public:
  explicit TDiskImage(int frames) : TCustomRxImage(nullptr), frames_(frames) {
    OnImageInfo = [this](TCustomRxImage*, const std::string&, std::string& Folder, std::string& FileName, int& Count) {
      Folder = "Cache\\Images\\";
      if (Count >= 0 && Count < frames_) FileName = "frame" + std::to_string(Count) + ".png";
      Count = frames_;
    };
    BaseURL = "http://bench.invalid/";
  }
  int frames_;
};

}  // namespace

int main() {
  std::mt19937 rng(11);
  base::PixelBuffer topo = Layer(rng, {140, 180, 210, 255}, {90, 120, 150, 255});
  base::PixelBuffer rivers = Layer(rng, {255, 255, 255, 255}, {255, 0, 0, 255});
  base::PixelBuffer counties = Layer(rng, {0, 0, 0, 0}, {128, 128, 128, 255});
  base::PixelBuffer highways = Layer(rng, {255, 255, 255, 255}, {0, 0, 255, 255});
  base::PixelBuffer cities = Layer(rng, {0, 0, 0, 0}, {0, 255, 255, 255});

  // Frames as files, for both measurements.
  std::string folder = (std::filesystem::temp_directory_path() / "brisa-bench-imagery").string() + "/";
  std::filesystem::create_directories(folder + "Cache/Images");
  for (int k = 0; k < 5; ++k) {
    std::vector<uint8_t> png = base::EncodePng(Frame(rng), false);
    std::ofstream(folder + "Cache/Images/frame" + std::to_string(k) + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  service::TRxGraphic frame;
  frame.LoadFromFile(folder + "Cache/Images/frame0.png");

  base::PixelBuffer picture(kWidth, kHeight);
  auto compose = [&](int alpha) {
    return [&, alpha] {
      service::DrawOver(picture, topo);
      service::DrawKeyed(picture, rivers, {255, 255, 255, 255});
      service::ApplyTransparency(picture, frame, alpha, 0);
      service::DrawOver(picture, counties);
      service::DrawKeyed(picture, highways, {255, 255, 255, 255});
      service::DrawOver(picture, cities);
    };
  };
  std::printf("radar picture composition, %d x %d, six layers with the frame:\n", kWidth, kHeight);
  std::printf("  frame opaque (alpha 255)          %8.1f frames/s\n", PerSecond(compose(255)));
  std::printf("  frame half transparent (alpha 128) %7.1f frames/s\n", PerSecond(compose(128)));

  TDiskImage image(5);
  image.DataFolder = folder;
  base::PixelBuffer display;
  image.SetDisplayPicture(&display);
  image.SetImageID("SET");
  std::printf("imagery stepping a five-frame PNG set from disk (read, decode, paint):\n");
  std::printf("  alpha 255                         %8.1f frames/s\n",
              PerSecond([&] { image.ShowFrame(image.FrameIndex() + 1); }));
  image.SetAlpha(128);
  std::printf("  alpha 128                         %8.1f frames/s\n",
              PerSecond([&] { image.ShowFrame(image.FrameIndex() + 1); }));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
