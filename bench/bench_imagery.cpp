// Radar frame composition, in frames per second, at the size of a radar site's picture (600 x 550):
// the map layers drawn under and over a frame (opaque, own transparency, key colour) with the frame
// at full and at half opacity; and the imagery stepping through a five-frame set of PNG frames on
// disk, reading and painting each frame as the animation does.
//
// Then hostile pictures, each a small file: map layers that decode to tens of megapixels, a GIF
// with a large screen and thousands of small frames that restore the previous screen, and a frame
// set holding a frame of tens of megapixels. For each, the longest single step (what the window
// would wait for) beside memcpy of the pixel bytes that step handles, and the peak working set.
// The layers that decode are measured twice, beside plain libpng decoding the same file: chosen by
// a fresh imagery (whose pictures are fresh pages), and chosen on a live radar that showed another
// site of the same size (whose layers' memory the new ones are decoded into); with them, what the
// first touch of fresh pages of one picture's size costs in the same process.
// And a radar site whose layer and frame are the slowest pictures to decode that the limits let
// through (what the limits are sized by).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gif_lib.h>
#include <png.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <sys/mman.h>
#include <sys/resource.h>
#endif

#include "base/graphics/png_codec.h"
#include "base/graphics/pixel_buffer.h"
#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_rx_images.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "service/rx_graphic.h"
#include "service/rx_image.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/url_transport.h"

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

double PeakWorkingSetMb() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

double Ms(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds memcpy takes for Bytes (the yardstick beside each step).
double MemcpyMs(size_t Bytes) {
  if (Bytes == 0) return 0;
  std::vector<char> from(Bytes, 1), to(Bytes);
  double best = 1e9;
  for (int i = 0; i < 20; ++i) best = std::min(best, Ms([&] { std::memcpy(to.data(), from.data(), Bytes); }));
  return best;
}

void WriteFile(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// Rows (a pointer each, the same one more than once if need be) written by libpng as a PNG of W x H
// in the given layout; Setup chooses the filters and the compression.
std::string WritePng(int W, int H, int Depth, int ColorType, int Interlace, const std::vector<png_bytep>& Rows,
                     const std::function<void(png_structp)>& Setup = nullptr) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(W), static_cast<png_uint_32>(H), Depth, ColorType, Interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (Setup) Setup(png);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(Rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A plain RGB PNG of W x H, every row alike: a small file, a large picture.
std::string FlatPng(int W, int H) {
  std::vector<png_byte> row(static_cast<size_t>(W) * 3, 90);
  return WritePng(W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, std::vector<png_bytep>(H, row.data()));
}

// A GIF of a W x H screen: one small full frame of colour 1, then Frames frames of Side x Side
// pixels across the screen that each restore the previous screen after themselves.
std::string RestorePreviousGif(int W, int H, int Frames, int Side) {
  std::string out;
  int err = 0;
  GifFileType* g = EGifOpen(
      &out,
      [](GifFileType* gf, const GifByteType* d, int n) {
        static_cast<std::string*>(gf->UserData)->append(reinterpret_cast<const char*>(d), static_cast<size_t>(n));
        return n;
      },
      &err);
  GifColorType colors[4] = {{0, 0, 0}, {40, 90, 160}, {0, 200, 0}, {250, 250, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, W, H, 2, 0, map);
  auto frame = [&](int left, int top, int w, int h, int colour, int disposal) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = disposal;
    gcb.DelayTime = 10;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    EGifPutImageDesc(g, left, top, w, h, false, nullptr);
    std::vector<GifPixelType> line(static_cast<size_t>(w), static_cast<GifPixelType>(colour));
    for (int y = 0; y < h; ++y) EGifPutLine(g, line.data(), w);
  };
  frame(0, 0, 8, 8, 1, DISPOSAL_UNSPECIFIED);
  for (int k = 0; k < Frames; ++k)
    frame((k * 37) % (W - Side), (k * 23) % (H - Side), Side, Side, 2 + k % 2, DISPOSE_PREVIOUS);
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out;
}

// Plain libpng reading Bytes into rows of 32-bit pixels (the layout the imagery keeps), the
// fastest a picture can be had from its file: the floor of a layer step, per pixel. The rows are
// made once, before the timed runs, so the floor is the decoding alone.
double PlainLibpngMs(const std::string& Bytes) {
  std::vector<png_byte> pixels;
  double best = 1e9;
  for (int run = 0; run < 4; ++run) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, Bytes.data(), Bytes.size())) return 0;
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    const double ms = Ms([&] { png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr); });
    if (run > 0) best = std::min(best, ms);
  }
  return best;
}

// Milliseconds the first touch of Bytes of fresh pages takes (the best of four): a block had from
// the system and given back after, so that each run maps and clears new pages, as a picture
// decoded into a new block does. What a cold step pays above the decoding for each such picture.
double FreshPagesMs(size_t Bytes) {
  double best = 1e9;
  for (int run = 0; run < 4; ++run) {
#ifdef _WIN32
    auto* block =
        static_cast<volatile uint8_t*>(VirtualAlloc(nullptr, Bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
#else
    void* mapped = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    auto* block = static_cast<volatile uint8_t*>(mapped == MAP_FAILED ? nullptr : mapped);
#endif
    if (!block) return 0;
    best = std::min(best, Ms([&] {
                      for (size_t at = 0; at < Bytes; at += 4096) block[at] = 1;
                    }));
#ifdef _WIN32
    VirtualFree(const_cast<uint8_t*>(block), 0, MEM_RELEASE);
#else
    munmap(const_cast<uint8_t*>(block), Bytes);
#endif
  }
  return best;
}

// A picture of W x H that costs libpng the most per pixel: 16-bit RGBA, every row Paeth-filtered,
// interlaced, of bytes that still compress (one bit of noise in each) so that it stays a download.
std::string SlowPng(int W, int H, unsigned Seed) {
  std::vector<png_byte> pixels(static_cast<size_t>(W) * H * 8);
  std::mt19937 rng(Seed);
  for (png_byte& b : pixels) b = static_cast<png_byte>(0x40 + (rng() & 1) * 0x80);
  std::vector<png_bytep> rows(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * W * 8;
  return WritePng(W, H, 16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, rows, [](png_structp png) {
    png_set_filter(png, 0, PNG_FILTER_PAETH);
    png_set_compression_level(png, 1);
  });
}

struct TManualTimer : service::IRxTimer {
  void Start(int, std::function<void()>) override {}
  void Stop() override {}
};

// The run command's radar site (SGF): its recorded frame list, five frames and six map layers of
// 600 x 550, served from memory as the fixture server serves them (paths.txt of the live set).
std::optional<std::string> LiveRadarAnswer(const std::string& Url) {
  static const std::string host = "http://radar.bench";
  if (Url.rfind(host, 0) != 0) return std::nullopt;
  const std::string path = Url.substr(host.size());
  std::ifstream list(std::string(BRISA_SOURCE_DIR) + "/tests/data/live/paths.txt");
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] != '/') continue;
    const size_t blank = line.find(' ');
    if (line.substr(0, blank) != path) continue;
    const size_t end = line.find(' ', blank + 1);
    std::ifstream in(std::string(BRISA_SOURCE_DIR) + "/tests/data/" + line.substr(blank + 1, end - blank - 1),
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return std::nullopt;
}

// The NWS provider with one radar site chosen, over a transport that answers from memory.
struct TNWSSite {
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();
  base::TMemIniFile ini;
  std::unique_ptr<nws::TNWxService> wx;
  TData module{""};

  // The site made the current row of the image set (the image-set list does so before the imagery
  // is given its name).
  void Choose(const char* ID) { module.ImageSet.Locate("ID", std::string(ID)); }

  TNWSSite(int Key, const char* State, const char* ID, const char* Name) {
    // Nothing here reads the log of requests: kept, it would grow with every frame fetched.
    net->logRequests = false;
    base::SetDefaultHttpTransport(net);
    nws::EnsureNWSService(&ini);
    ini.WriteString("Service0", "RadarHost", "http://radar.bench");
    wx = service::TCustomWxService::CreateUnownedService<nws::TNWxService>(0, &ini);
    DataModule = &module;
    module.ImageSet.AppendRecord({Key, 0, "United States", "Local", State, ID, Name, ""});
    module.ImageSet.Locate("ID", std::string(ID));
  }
  ~TNWSSite() {
    DataModule = nullptr;
    base::SetDefaultHttpTransport(nullptr);
  }
};

struct TStepFigures {
  double longestMs = 0;
  void Add(double ms) { longestMs = std::max(longestMs, ms); }
};

void PrintStep(const char* what, double ms, size_t bytes) {
  std::printf("  %-44s %9.1f ms   (memcpy of its %6.1f MB: %6.2f ms)\n", what, ms, bytes / (1024.0 * 1024.0),
              MemcpyMs(bytes));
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
  // The same six layers drawn in one composition, a row of the picture at a time, each map layer
  // with its runs found once as the imagery finds them when it reads the layer.
  const base::Bgra white{255, 255, 255, 255};
  const service::TLayerRuns riverRuns = service::TLayerRuns::Of(rivers, &white),
                            countyRuns = service::TLayerRuns::Of(counties),
                            highwayRuns = service::TLayerRuns::Of(highways, &white),
                            cityRuns = service::TLayerRuns::Of(cities);
  auto composeRows = [&](int alpha) {
    return [&, alpha] {
      const service::TLayerDraw layers[] = {
          service::TLayerDraw::Over(topo),
          service::TLayerDraw::Keyed(rivers, white, &riverRuns),
          service::TLayerDraw::Frame(frame, alpha, 0),
          service::TLayerDraw::Over(counties, &countyRuns),
          service::TLayerDraw::Keyed(highways, white, &highwayRuns),
          service::TLayerDraw::Over(cities, &cityRuns),
      };
      service::ComposeLayers(picture, layers);
    };
  };
  const double frameCopyMs = MemcpyMs(static_cast<size_t>(kWidth) * kHeight * 4);
  std::printf("radar picture composition, %d x %d, six layers with the frame (memcpy of one frame %.3f ms):\n", kWidth,
              kHeight, frameCopyMs);
  for (int alpha : {255, 128}) {
    const double perSecond = PerSecond(compose(alpha));
    const double rowsPerSecond = PerSecond(composeRows(alpha));
    std::printf("  frame alpha %3d, layer by layer   %8.1f frames/s  (%.1fx the memcpy of one frame)\n", alpha,
                perSecond, 1000.0 / perSecond / frameCopyMs);
    std::printf("  frame alpha %3d, row by row       %8.1f frames/s  (%.1fx the memcpy of one frame)\n", alpha,
                rowsPerSecond, 1000.0 / rowsPerSecond / frameCopyMs);
  }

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

  // The NWS radar animation as the program runs it: a step shows the next frame over the layers.
  {
    TNWSSite site(9001, "MO", "SGF", "Springfield");
    site.net->rule = LiveRadarAnswer;
    service::SetRxTimerFactory([] { return std::make_unique<TManualTimer>(); });
    std::filesystem::remove_all(folder + "Images");
    auto radar = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, site.wx.get());
    radar->DataFolder = folder;
    base::PixelBuffer display;
    radar->SetDisplayPicture(&display);
    radar->SetOptionChecked("Animate", true);
    radar->SetImageID("SGF");
    const double stepsPerSecond = PerSecond([&] { radar->AnimateTick(); });
    std::printf("NWS radar animation, %d frames over %d layers of %d x %d:\n", radar->Frames().Count(),
                radar->LayerCount(), display.Width(), display.Height());
    std::printf("  one step                          %8.3f ms  (%.1fx the memcpy of one frame)\n",
                1000.0 / stepsPerSecond, 1000.0 / stepsPerSecond / frameCopyMs);
    radar.reset();
    service::SetRxTimerFactory(nullptr);
  }

  // --- hostile pictures ---
  std::printf("hostile pictures (peak working set before them: %.0f MB):\n", PeakWorkingSetMb());
  const size_t pictureBytes = static_cast<size_t>(service::kRxMaxPicturePixels) * 4;

  // Map layers, each a PNG of a few hundred kilobytes: first layers of 8000 x 6000 (48 megapixels,
  // within the decoders' own limits), then layers of the largest size a picture may have, of which
  // only some fit one composition.
  {
    TNWSSite site(9000, "PA", "KXYZ", "Bench site");
    site.module.ImageSet.AppendRecord({9001, 0, "United States", "Local", "PA", "KABC", "Another site", ""});
    site.Choose("KXYZ");
    const std::string frameGif = RestorePreviousGif(600, 550, 1, 40);
    for (const auto& [w, h, name] : {std::tuple{8000, 6000, "layers of 8000 x 6000, site chosen"},
                                     std::tuple{2048, 1536, "layers of 2048 x 1536, site chosen"}}) {
      const std::string layer = FlatPng(w, h);
      site.net->rule = [&](const std::string& url) -> std::optional<std::string> {
        if (url.find("/Overlays/") != std::string::npos) return layer;
        if (url.find("_NCR_0.gif") != std::string::npos) return frameGif;
        return std::nullopt;
      };
      std::filesystem::remove_all(folder + "Images");
      auto image = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, site.wx.get());
      image->DataFolder = folder;
      base::PixelBuffer display;
      image->SetDisplayPicture(&display);
      const double ms = Ms([&] { image->SetImageID("KXYZ"); });
      int64_t decoded = 0;
      int kept = 0;
      for (int i = 0; i < nws::TNWSRxImages::lyCount; ++i) {
        decoded += int64_t{image->Layer(i).Pixels.Width()} * image->Layer(i).Pixels.Height();
        kept += !image->Layer(i).Empty();
      }
      std::printf("  composition: layer files of %zu KB, %d layers kept, %.1f megapixels decoded\n",
                  layer.size() / 1024, kept, static_cast<double>(decoded) / 1e6);
      PrintStep(name, ms, static_cast<size_t>(decoded) * 4);
      // The floor of one layer file, and of all the layers decoded.
      const double layerFloorMs = decoded > 0 ? PlainLibpngMs(layer) : 0;
      const double floorMs = layerFloorMs * static_cast<double>(decoded) / (double{1.0} * w * h);
      auto perPixel = [&](double stepMs) {
        std::printf("    per pixel decoded: %.1f ns; plain libpng on the same file %.1f ns (%.2fx)\n",
                    stepMs * 1e6 / static_cast<double>(decoded), floorMs * 1e6 / static_cast<double>(decoded),
                    stepMs / floorMs);
      };
      if (decoded > 0) {
        perPixel(ms);
        const size_t layerBytes = static_cast<size_t>(w) * h * 4;
        const double pagesMs = FreshPagesMs(layerBytes);
        std::printf(
            "    fresh pages of one layer's size (%.1f MB), first touch: %.1f ms (%.1f ns a pixel, %.2fx its "
            "floor)\n",
            layerBytes / 1048576.0, pagesMs, pagesMs * 1e6 / (double{1.0} * w * h), pagesMs / layerFloorMs);
      }
      const double again = Ms([&] { image->Refresh(); });
      PrintStep("  its refresh (the frame painted over them)", again,
                static_cast<size_t>(display.Width()) * display.Height() * 4);
      if (decoded > 0) {
        // A radar that shows another site of the same layers' size, live (its picture shown), when
        // this site is chosen: its files fetched and written again as for the fresh imagery. The
        // median of five changes between the two sites.
        auto live = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, site.wx.get());
        live->DataFolder = folder;
        base::PixelBuffer liveDisplay;
        live->SetDisplayPicture(&liveDisplay);
        site.Choose("KABC");
        live->SetImageID("KABC");
        std::vector<double> changes;
        for (int k = 0; k < 5; ++k) {
          const char* id = k % 2 == 0 ? "KXYZ" : "KABC";
          std::filesystem::remove_all(folder + "Images");
          site.Choose(id);
          changes.push_back(Ms([&] { live->SetImageID(id); }));
        }
        std::sort(changes.begin(), changes.end());
        const double change = changes[changes.size() / 2];
        PrintStep("  the site chosen on a live radar instead", change, static_cast<size_t>(decoded) * 4);
        perPixel(change);
      }
      std::printf("  peak working set                              %9.0f MB\n", PeakWorkingSetMb());
    }
  }

  // The slowest pictures a server can send at the limits, the site chosen with them: a map layer as
  // large as a picture may be and a frame of what the composition's budget leaves, both decoded,
  // kept and composed (the fetch left out: the files are on disk already).
  {
    TNWSSite site(9000, "PA", "KXYZ", "Bench site");
    const int w = 2048, h = static_cast<int>(service::kRxMaxPicturePixels / w);
    const int frameH = static_cast<int>(
        std::min<int64_t>(h, (nws::TNWSRxImages::kCompositionPixels - service::kRxMaxPicturePixels) / w));
    // A JPEG as large as the download limit and the imagery's bytes for its pixels allow.
    auto jpegBytes = [](int W, int H) {
      const size_t download = size_t{16} << 20;  // the provider's download limit
      return std::min(
          download, static_cast<size_t>(int64_t{W} * H * service::kRxMaxJpegBytesPerPixel + base::kJpegFileAllowance));
    };
    for (const auto& [name, layer, frame] :
         {std::tuple{"16-bit interlaced PNG", SlowPng(w, h, 1), SlowPng(w, frameH, 2)},
          std::tuple{"JPEG of repeated scans", testsupport::RepeatedScanJpeg(w, h, jpegBytes(w, h)),
                     testsupport::RepeatedScanJpeg(w, frameH, jpegBytes(w, frameH))}}) {
      site.net->rule = [&](const std::string& url) -> std::optional<std::string> {
        if (url.find("/Topo/") != std::string::npos) return layer;
        if (url.find("_NCR_0.gif") != std::string::npos) return frame;
        return std::nullopt;
      };
      std::filesystem::remove_all(folder + "Images");
      std::filesystem::remove_all(folder + "Cache");
      base::PixelBuffer display;
      auto fetch = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, site.wx.get());
      fetch->DataFolder = folder;
      fetch->SetDisplayPicture(&display);
      fetch->SetImageID("KXYZ");
      fetch.reset();
      auto image = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, site.wx.get());
      image->DataFolder = folder;
      image->SetDisplayPicture(&display);
      const double ms = Ms([&] { image->SetImageID("KXYZ"); });
      const int64_t decoded = int64_t{image->Layer(nws::TNWSRxImages::lyTopography).Pixels.Width()} *
                                  image->Layer(nws::TNWSRxImages::lyTopography).Pixels.Height() +
                              int64_t{image->FramePicture().Width()} * image->FramePicture().Height();
      std::printf("  the site with the slowest pictures at the limits, %s: files of %.1f + %.1f MB, %.1f megapixels\n",
                  name, layer.size() / 1048576.0, frame.size() / 1048576.0, static_cast<double>(decoded) / 1e6);
      PrintStep("  decoded, kept and composed", ms, static_cast<size_t>(decoded) * 4);
    }
    std::printf("  peak working set                              %9.0f MB\n", PeakWorkingSetMb());
  }

  // A GIF of the largest screen a picture may have (2048 x 1536) with 4000 frames of 16 x 16 that each restore
  // the previous screen: stepping, stopping (which jumps to the last frame) and the step back to
  // the first frame.
  {
    const std::string gif = RestorePreviousGif(2048, 1536, 4000, 16);
    std::ifstream in(folder + "Cache/Images/frame0.png", std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteFile(folder + "Cache/Images/frame0.png", gif);  // the name matters not, the bytes do
    TDiskImage anim(1);
    anim.DataFolder = folder;
    base::PixelBuffer display;
    anim.SetDisplayPicture(&display);
    double load = Ms([&] { anim.SetImageID("GIF"); });
    std::printf("  animated GIF: file %zu KB, %d frames on a 2048 x 1536 screen\n", gif.size() / 1024,
                anim.FramePicture().FrameCount());
    PrintStep("loading and showing it", load, pictureBytes);
    anim.SetAnimating(true);
    TStepFigures steps;
    for (int i = 0; i < 50; ++i) steps.Add(Ms([&] { anim.ShowFrame(anim.FrameIndex() + 1); }));
    PrintStep("longest of 50 animation steps", steps.longestMs, pictureBytes);
    PrintStep("stopping (to the last frame)", Ms([&] { anim.SetAnimating(false); }), pictureBytes);
    PrintStep("step back to the first frame", Ms([&] { anim.ShowFrame(anim.FramePicture().FrameCount()); }),
              pictureBytes);
    std::printf("  peak working set                              %9.0f MB\n", PeakWorkingSetMb());
    WriteFile(folder + "Cache/Images/frame0.png", first);
  }

  // A frame set whose second frame is a PNG of 8000 x 6000 and whose fourth is as large as a
  // picture may be: two passes of the animation.
  {
    WriteFile(folder + "Cache/Images/frame1.png", FlatPng(8000, 6000));
    WriteFile(folder + "Cache/Images/frame3.png", FlatPng(2048, 1536));
    TDiskImage set(5);
    set.DataFolder = folder;
    base::PixelBuffer display;
    set.SetDisplayPicture(&display);
    set.SetImageID("BIG");
    TStepFigures steps;
    for (int i = 0; i < 10; ++i) steps.Add(Ms([&] { set.ShowFrame(set.FrameIndex() + 1); }));
    std::printf("  frame set with a 48-megapixel frame: %s\n",
                set.LastRefusal().empty() ? "nothing refused" : set.LastRefusal().c_str());
    PrintStep("longest of 10 animation steps", steps.longestMs, pictureBytes);
    std::printf("  peak working set                              %9.0f MB\n", PeakWorkingSetMb());
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
