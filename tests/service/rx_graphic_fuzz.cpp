// Fuzz entry: any bytes as a frame file of the imagery, read as the frame loader reads it (format
// by content, the imagery's own limits), then an animation played through its frames, stopped on
// the last and stepped back to the first. Either it reads or it raises an error the loader keeps
// the previous frame for; what it shows lies inside the imagery's limits, every step keeps the
// size of the picture, and nothing costs more than the pixels the limits allow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/component.h"
#include "base/files.h"
#include "base/graphics/image_error.h"
#include "service/rx_graphic.h"
#include "tests/support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using testsupport::FuzzCheck;
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/brisa_rx_graphic_fuzz_" + std::to_string(::getpid());
  }();
  if (!base::WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  // Reading a picture of the largest size the imagery shows, playing a GIF's frames once (they are
  // limited together) and a few steps of its screen: seconds at most under the sanitizers.
  testsupport::TFuzzWorkBound work(size, 2000, 1);
  service::TRxGraphic picture;
  try {
    picture.LoadFromFile(path);
  } catch (const base::ImageError&) {
    return 0;
  } catch (const base::Exception&) {
    return 0;
  }
  const int w = picture.Width(), h = picture.Height();
  FuzzCheck(!picture.Empty() && w <= service::kRxMaxSide && h <= service::kRxMaxSide &&
                int64_t{w} * h <= service::kRxMaxPicturePixels,
            "a picture outside the imagery's limits: " + std::to_string(w) + " x " + std::to_string(h));
  const int frames = picture.FrameCount();
  FuzzCheck(frames >= 1 && (frames == 1 || picture.Kind() == service::TRxGraphicKind::Gif), "frame count");
  // The animation steps frame by frame (the first 32), stops on the last and goes back to the first.
  std::vector<int> steps;
  for (int i = 1; i < std::min(frames, 32); ++i) steps.push_back(i);
  steps.push_back(frames - 1);
  steps.push_back(0);
  for (int i : steps) {
    picture.SetCurrentFrame(i);
    FuzzCheck(picture.CurrentFrame() == i && picture.Width() == w && picture.Height() == h,
              "a step changed the picture's size or missed its frame");
    FuzzCheck(picture.FrameDelayMs() >= 0, "a negative frame delay");
  }
  return 0;
}
