#include "service/rx_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/graphics/jpeg_codec.h"
#include "base/graphics/png_codec.h"
#include "service/rx_graphic.h"
#include "base/utf8_path.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace {

using service::TCustomRxImage;
using testsupport::ReadFileBytes;
using testsupport::TestDataPath;

constexpr char kBase[] = "http://img.test/frames/";

// A manual timer: the test ticks it.
struct TManualTimer : service::IRxTimer {
  int* interval;
  std::function<void()>* tick;
  TManualTimer(int* i, std::function<void()>* t) : interval(i), tick(t) {}
  void Start(int IntervalMs, std::function<void()> Tick) override {
    *interval = IntervalMs;
    *tick = std::move(Tick);
  }
  void Stop() override { *interval = 0; }
};

// An imagery whose image set is a list of frame names below kBase.
class TListImage : public TCustomRxImage {
public:
  explicit TListImage(std::vector<std::string> names) : TCustomRxImage(nullptr), names_(std::move(names)) {
    OnImageInfo = [this](TCustomRxImage*, const std::string&, std::string& Folder, std::string& FileName, int& Count) {
      Folder = "Cache\\Images\\";
      if (Count >= 0 && Count < static_cast<int>(names_.size())) FileName = names_[static_cast<size_t>(Count)];
      Count = static_cast<int>(names_.size());
    };
    BaseURL = kBase;
  }
  using TCustomRxImage::PaintFrame;
  void InitOptions() override {
    TCustomRxImage::InitOptions();
    GetOptions().Add("Radar");
    GetOptions().Add("Animate");
  }
  std::vector<std::string> names_;
};

struct RxImageTest : ::testing::Test {
  testsupport::ScratchDir data;
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();

  void SetUp() override {
    net->rule = [](const std::string& url) -> std::optional<std::string> {
      std::string prefix = kBase;
      if (url.rfind(prefix, 0) != 0) return std::nullopt;
      std::string bytes = ReadFileBytes(TestDataPath("imagery/frames/" + url.substr(prefix.size())));
      if (bytes.empty()) return std::nullopt;
      return bytes;
    };
    base::SetDefaultHttpTransport(net);
  }
  void TearDown() override { base::SetDefaultHttpTransport(nullptr); }

  std::unique_ptr<TListImage> Make(std::vector<std::string> names) {
    auto image = TCustomRxImage::Make<TListImage>(std::move(names));
    image->DataFolder = data.Path();
    return image;
  }
};

TEST_F(RxImageTest, AFiveFrameSetLeavesOutTheFrameThatFailsAndReportsTheOthers) {
  auto image = Make({"frame0.gif", "frame1.gif", "missing.gif", "frame3.gif", "frame4.gif"});
  std::vector<int64_t> positions;
  std::vector<std::string> calls;
  image->HasProgressDialog = [] { return true; };
  image->OnProgressBegin = [&](TCustomRxImage*, base::TWorkMode, int64_t Max) {
    calls.push_back("begin " + std::to_string(Max));
  };
  image->OnProgress = [&](TCustomRxImage*, base::TWorkMode, int64_t Position) { positions.push_back(Position); };
  image->OnProgressEnd = [&](TCustomRxImage*, base::TWorkMode) { calls.push_back("end"); };
  image->SetImageID("SET");
  ASSERT_EQ(image->Frames().Count(), 4);
  EXPECT_EQ(positions, (std::vector<int64_t>{1, 2, 4, 5}));
  EXPECT_EQ(calls, (std::vector<std::string>{"begin 5", "end"}));
  EXPECT_TRUE(image->ShowProgress);
  EXPECT_NE(image->Frames()[2].find("frame3.gif"), std::string::npos);
  EXPECT_TRUE(base::FileExists(data.File("Cache/Images/frame4.gif")) ||
              base::FileExists(data.File("Cache\\Images\\frame4.gif")));
  // A second load takes the files from disk.
  size_t asked = net->requests.size();
  image->LoadFrames("SET");
  EXPECT_EQ(net->Count("frame1.gif"), 2);  // the size question and the download, once
  EXPECT_GT(net->requests.size(), asked);  // only the missing frame is asked again
  EXPECT_EQ(net->Count("missing.gif"), 4);
}

// A frame host that accepts and never answers: each request ends at its own time-out (a wait of
// at most 2 s here, as the real one ends at 60 s) without an answer.
class TStalledTransport : public testsupport::TUrlTransport {
public:
  base::HttpResponse Send(const base::HttpRequest& request, const base::HttpBodySink&,
                          const base::HttpWorkEvents*) override {
    requests.push_back(request);
    const int wait = std::min({request.receiveTimeoutMs, request.deadlineMs, 2000});
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    base::HttpResponse response;
    response.finalUrl = request.url;
    response.error = "The operation timed out";
    return response;
  }
};

// The frames of a set are one wait for the user: a stalled host holds the load for the load's time
// once, and the frames after it are not asked for, each with its size question.
TEST_F(RxImageTest, AStalledFrameHostHoldsALoadOnceNotOncePerFrame) {
  auto stalled = std::make_shared<TStalledTransport>();
  base::SetDefaultHttpTransport(stalled);
  auto image = Make({"a.gif", "b.gif", "c.gif", "d.gif", "e.gif", "f.gif", "g.gif", "h.gif"});
  image->LoadDeadlineMs = 300;
  image->LoadFrames("SET");
  EXPECT_EQ(image->Frames().Count(), 0);
  EXPECT_LE(stalled->requests.size(), 2u) << "the first frame's size question and download at most";
  for (const base::HttpRequest& r : stalled->requests) {
    EXPECT_LE(r.deadlineMs, 300) << r.url;
    EXPECT_LE(r.receiveTimeoutMs, 300) << r.url;
  }
}

TEST_F(RxImageTest, ShowFrameWrapsAtTheEndAndIgnoresNegativeIndexes) {
  base::PixelBuffer display;
  auto image = Make({"frame0.gif", "frame1.gif", "frame2.gif", "frame3.gif"});
  image->SetDisplayPicture(&display);
  image->SetImageID("SET");
  ASSERT_EQ(image->Frames().Count(), 4);
  image->ShowFrame(2);
  EXPECT_EQ(image->FrameIndex(), 2);
  EXPECT_NE(image->CurrentFrameFile().find("frame2.gif"), std::string::npos);
  image->ShowFrame(-1);
  EXPECT_EQ(image->FrameIndex(), 2);
  image->ShowFrame(7);
  EXPECT_EQ(image->FrameIndex(), 0);
  EXPECT_NE(image->CurrentFrameFile().find("frame0.gif"), std::string::npos);
  EXPECT_EQ(display.At(8, 20), (base::Bgra{0, 200, 0, 255}));  // frame 0's echo (x 4..13)
}

TEST_F(RxImageTest, OpacityMakesTheKeyColourClearAndTheRestHalfTransparent) {
  auto image = Make({"square.png"});
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  ASSERT_EQ(display.Width(), 64);
  EXPECT_EQ(display.At(0, 0), (base::Bgra{255, 255, 255, 255}));
  EXPECT_EQ(display.At(30, 20), (base::Bgra{0, 0, 255, 255}));

  display.Fill({255, 0, 0, 255});  // a blue ground under the frame
  image->SetAlpha(128);
  EXPECT_EQ(display.At(0, 0), (base::Bgra{255, 0, 0, 255}));  // the key colour is left out
  base::Bgra mixed = display.At(30, 20);                      // red at half over blue
  EXPECT_NEAR(mixed.r, 128, 1);
  EXPECT_NEAR(mixed.b, 127, 1);
}

TEST_F(RxImageTest, AddOptionChangesOnlyListedOptionsAndFiresOnlyOnChange) {
  auto image = Make({"frame0.gif"});
  std::vector<bool> fired;
  image->OnOptionChange = [&](TCustomRxImage*, bool Checked, std::string&) { fired.push_back(Checked); };
  image->AddOption("Unknown", true, "1");
  std::string value;
  EXPECT_FALSE(image->GetOption("Unknown", value));
  EXPECT_TRUE(fired.empty());
  image->AddOption("radar", true, "255");
  image->AddOption("Radar", true, "255");
  image->SetOptionChecked("Radar", false);
  EXPECT_EQ(fired, (std::vector<bool>{true, false}));
  EXPECT_FALSE(image->GetOption("Radar", value));
  EXPECT_EQ(value, "");  // the value argument is not stored
  EXPECT_EQ(image->GetOptionName(1), "Animate");
  EXPECT_EQ(image->GetOptionName(9), "Animate");  // an index outside the list keeps the selection
  EXPECT_EQ(image->GetViewName(0), "No View Options");
}

TEST_F(RxImageTest, AnIndexNameIsFetchedFromTheBaseAddressAndStoredUnderItsName) {
  auto image = Make({});
  net->answers["http://img.test/dir/"] = "<a href=\"x.gif\">x.gif</a>";
  ASSERT_TRUE(image->DownloadFile("http://img.test/dir/", "Cache\\", "Index.htm", "", ""));
  EXPECT_EQ(net->requests.back().url, "http://img.test/dir/");
  std::string stored = ReadFileBytes(data.File("Cache/Index.htm"));
  if (stored.empty()) stored = ReadFileBytes(data.File("Cache\\Index.htm"));
  EXPECT_EQ(stored, "<a href=\"x.gif\">x.gif</a>");
}

TEST_F(RxImageTest, AFailedDownloadKeepsTheLastGoodFileAndNamesStayInsideTheDataFolder) {
  auto image = Make({});
  net->answers["http://img.test/a/layer.gif"] = "GOOD";
  // The caller that asks for them gets the bytes written to the file, and none of a failed answer.
  std::string body;
  ASSERT_TRUE(image->DownloadFile("http://img.test/a/", "Images\\NWS\\", "layer.gif", "", "", &body));
  EXPECT_EQ(body, "GOOD");
  net->answers.erase("http://img.test/a/layer.gif");
  EXPECT_FALSE(image->DownloadFile("http://img.test/a/", "Images\\NWS\\", "layer.gif", "", "", &body));
  EXPECT_EQ(body, "");
  std::string path = base::NativeSeparators(data.Path() + "Images\\NWS\\layer.gif");
  EXPECT_EQ(ReadFileBytes(path), "GOOD");
  // Nothing but the one file is left in the folder (no partial download).
  int files = 0;
  for (auto& e :
       std::filesystem::directory_iterator(base::Utf8Path(base::NativeSeparators(data.Path() + "Images\\NWS\\"))))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  net->answers["http://img.test/a/../../evil.gif"] = "BAD";
  net->answers["http://img.test/a/..\\..\\evil.gif"] = "BAD";
  image->DownloadFile("http://img.test/a/", "..\\..\\", "..\\..\\evil.gif", "", "");
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(data.Path() + "..\\evil.gif")));
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(data.Path() + "..\\..\\evil.gif")));
}

// The newest frame of a site keeps its name from one download to the next; a copy from an earlier
// run sits in the cache under the same name.
TEST_F(RxImageTest, ARefreshShowsTheNewlyDownloadedFrameThatKeepsItsName) {
  const std::string frame0 = ReadFileBytes(TestDataPath("imagery/frames/frame0.gif"));
  const std::string frame1 = ReadFileBytes(TestDataPath("imagery/frames/frame1.gif"));
  ASSERT_FALSE(frame0.empty());
  ASSERT_FALSE(frame1.empty());
  ASSERT_TRUE(base::ForceDirectories(base::NativeSeparators(data.Path() + "Cache\\Images\\")));
  ASSERT_TRUE(base::WriteFileBytes(base::NativeSeparators(data.Path() + "Cache\\Images\\latest.gif"), frame0));
  net->answers[std::string(kBase) + "latest.gif"] = frame1;

  auto image = Make({"latest.gif"});
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  image->SetImageID("SET");
  const base::PixelBuffer old = display;
  ASSERT_FALSE(old.Empty());

  // What the page's Refresh button and reopening the page do: the new picture is fetched and shown.
  image->SetForceReload(true);
  image->Refresh();
  EXPECT_EQ(ReadFileBytes(base::NativeSeparators(data.Path() + "Cache\\Images\\latest.gif")), frame1);
  EXPECT_NE(display, old);
  service::TRxGraphic expected;
  expected.LoadFromFile(base::NativeSeparators(data.Path() + "Cache\\Images\\latest.gif"));
  EXPECT_EQ(image->FramePicture().Pixels(), expected.Pixels());
  const base::PixelBuffer newer = expected.Pixels();

  // And again with the next picture under the same name.
  net->answers[std::string(kBase) + "latest.gif"] = frame0;
  image->SetForceReload(true);
  image->Refresh();
  EXPECT_NE(image->FramePicture().Pixels(), newer);
  expected.LoadFromFile(base::NativeSeparators(data.Path() + "Cache\\Images\\latest.gif"));
  EXPECT_EQ(image->FramePicture().Pixels(), expected.Pixels());
}

// A JPEG cut short in transfer or on disk is no picture: the frame shown before stays.
TEST_F(RxImageTest, AJpegCutShortKeepsThePreviousFrame) {
  base::PixelBuffer pattern(40, 30);
  pattern.Fill({10, 200, 30, 255});
  const std::vector<uint8_t> jpeg = base::EncodeJpeg(pattern);
  const std::string whole(jpeg.begin(), jpeg.end());
  net->answers[std::string(kBase) + "sat.jpg"] = whole;
  auto image = Make({"sat.jpg"});
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  image->SetImageID("SET");
  ASSERT_EQ(display.Width(), 40);
  const base::PixelBuffer shown = display;

  for (size_t cut : {size_t{2}, whole.size() / 2}) {
    SCOPED_TRACE(cut);
    net->answers[std::string(kBase) + "sat.jpg"] = whole.substr(0, whole.size() - cut);
    image->SetForceReload(true);
    image->Refresh();
    EXPECT_EQ(display, shown);
  }
}

// A progressive JPEG that repeats a scan hundreds of times (each walks every block of the
// picture) is no frame: the one shown before stays. A PNG's text chunks make no pixel and are not
// inflated: the frame that carries them shows.
TEST_F(RxImageTest, AJpegOfEndlessScansKeepsThePreviousFrameAndTextChunksAreSkipped) {
  base::PixelBuffer pattern(64, 48);
  pattern.Fill({10, 200, 30, 255});
  const std::vector<uint8_t> good = base::EncodeJpeg(pattern);
  net->answers[std::string(kBase) + "sat.jpg"] = std::string(good.begin(), good.end());
  auto image = Make({"sat.jpg"});
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  image->SetImageID("SET");
  ASSERT_EQ(display.Width(), 64);
  const base::PixelBuffer shown = display;

  net->answers[std::string(kBase) + "sat.jpg"] = ReadFileBytes(TestDataPath("graphics/many-scans.jpg"));
  image->SetForceReload(true);
  image->Refresh();
  EXPECT_EQ(display, shown);

  const std::string chunks = ReadFileBytes(TestDataPath("graphics/many-text-chunks.png"));
  net->answers[std::string(kBase) + "sat.jpg"] = chunks;
  image->SetForceReload(true);
  image->Refresh();
  EXPECT_EQ(image->FramePicture().Kind(), service::TRxGraphicKind::Png);
  EXPECT_NE(display, shown);
}

// A frame whose file is small but whose picture would be tens of megapixels is refused from its
// header each time the animation passes it: the frame before stays, and the reason is given.
TEST_F(RxImageTest, AFrameFarLargerThanAPictureIsRefusedAndThePreviousOneStays) {
  // A GIF whose screen claims 8000 x 8000 pixels (within the decoder's own limits).
  net->answers[std::string(kBase) + "huge.gif"] =
      std::string("GIF89a") + "\x40\x1F\x40\x1F" + std::string("\x00\x00\x00", 3) + "\x3B";
  base::PixelBuffer tall(64, 7000);  // within the decoders' own limits, beyond a picture's side
  tall.Fill({1, 2, 3, 255});
  const std::vector<uint8_t> png = base::EncodePng(tall, false);
  net->answers[std::string(kBase) + "tall.png"] = std::string(png.begin(), png.end());
  auto image = Make({"frame0.gif", "huge.gif", "tall.png", "frame3.gif"});
  std::vector<std::string> reasons;
  image->OnRefused = [&](TCustomRxImage*, const std::string& Reason) { reasons.push_back(Reason); };
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  image->SetImageID("SET");
  ASSERT_EQ(image->Frames().Count(), 4);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    image->ShowFrame(0);
    const base::PixelBuffer first = display;
    image->ShowFrame(1);
    EXPECT_EQ(display, first);
    image->ShowFrame(2);
    EXPECT_EQ(display, first);
    image->ShowFrame(3);
    EXPECT_TRUE(image->CurrentFrameFile().ends_with("frame3.gif"));
    EXPECT_LE(int64_t{display.Width()} * display.Height(), service::kRxMaxPicturePixels);
  }
  ASSERT_EQ(reasons.size(), 4u);
  EXPECT_NE(reasons[0].find("too large"), std::string::npos);
  EXPECT_EQ(image->LastRefusal(), reasons.back());
}

TEST_F(RxImageTest, AnAnimatedGifSteppedByTheTimerAndStoppedOnItsLastFrame) {
  int interval = 0;
  std::function<void()> tick;
  service::SetRxTimerFactory([&] { return std::make_unique<TManualTimer>(&interval, &tick); });
  auto image = Make({"loop.gif"});
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  EXPECT_EQ(display.At(5, 5), (base::Bgra{0, 0, 255, 255}));
  int steps = 0;
  image->OnAnimate = [&](TCustomRxImage* Sender) {
    ++steps;
    Sender->ShowFrame(Sender->FrameIndex() + 1);
  };
  image->SetAnimating(true);
  EXPECT_EQ(interval, 100);  // half the frame's 200 ms
  ASSERT_TRUE(tick);
  tick();
  EXPECT_EQ(display.At(5, 5), (base::Bgra{0, 255, 0, 255}));
  tick();
  tick();  // past the last frame: back to the first
  EXPECT_EQ(display.At(5, 5), (base::Bgra{0, 0, 255, 255}));
  EXPECT_EQ(steps, 3);
  image->SetAnimating(false);
  EXPECT_EQ(interval, 0);
  EXPECT_EQ(image->FrameIndex(), 2);
  EXPECT_EQ(display.At(5, 5), (base::Bgra{255, 0, 0, 255}));
  tick();  // a late tick after the stop does nothing
  EXPECT_EQ(steps, 3);
  service::SetRxTimerFactory(nullptr);
}

// Map layers drawn in one composition with the runs found when they were read give the picture the
// layers give drawn one after the other over the whole picture: lines one pixel apart and runs
// whose gaps are just below, at and above the gap that joins runs, a keyed layer whose key colour
// and clear pixels are both left out, layers larger and smaller than the picture, and the frame at
// half opacity between them.
// The runs of a layer are those a pixel-by-pixel walk finds (a pixel draws when it is not clear and,
// keyed, not of the key's colour whatever its alpha; runs closer than 16 pixels are one), for rows
// of every width around the 64 pixels the runs are found by at a time, sparse and dense, with
// runs that end at, cross and start on those bounds.
TEST(RxComposition, TheRunsOfALayerAreThoseOfAWalkOverItsPixels) {
  auto walked = [](const base::PixelBuffer& Pixels, const base::Bgra* Key) {
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<size_t>(Pixels.Height()));
    for (int y = 0; y < Pixels.Height(); ++y)
      for (int x = 0; x < Pixels.Width(); ++x) {
        const base::Bgra p = Pixels.At(x, y);
        if (p.a == 0 || (Key && p.b == Key->b && p.g == Key->g && p.r == Key->r)) continue;
        auto& runs = rows[static_cast<size_t>(y)];
        if (!runs.empty() && x - runs.back().second < 16)
          runs.back().second = x + 1;
        else
          runs.emplace_back(x, x + 1);
      }
    return rows;
  };
  const base::Bgra white{255, 255, 255, 255};
  std::mt19937 rng(5);
  for (const int width : {1, 15, 63, 64, 65, 127, 128, 129, 600})
    for (const int density : {0, 3, 50, 97, 100}) {  // in hundredths of the pixels
      SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(density) + "% drawn");
      base::PixelBuffer layer(width, 12);
      for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < width; ++x) {
          const uint32_t v = rng();
          const bool drawn = static_cast<int>(v % 100) < density;
          // Rows 0 and 1 draw around the bounds of 64 only; the others at random. A pixel left
          // out is clear or, every third, white with some alpha (the key of a keyed layer).
          const bool bound = x % 64 == 0 || x % 64 == 63;
          const bool draws = y < 2 ? bound == (y == 0) && drawn : drawn;
          base::Bgra c{static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), 40, 200};
          if (!draws)
            c = v % 3 == 0 ? base::Bgra{255, 255, 255, 90} : base::Bgra{static_cast<uint8_t>(v >> 8), 1, 2, 0};
          layer.At(x, y) = c;
        }
      for (const base::Bgra* key : {static_cast<const base::Bgra*>(nullptr), &white}) {
        SCOPED_TRACE(key ? "keyed" : "by alpha");
        const service::TLayerRuns runs = service::TLayerRuns::Of(layer, key);
        ASSERT_TRUE(runs.Fits(width, layer.Height()));
        const auto want = walked(layer, key);
        for (int y = 0; y < layer.Height(); ++y) {
          const auto row = runs.Row(y);
          const std::vector<std::pair<int, int>> got(row.begin(), row.end());
          EXPECT_EQ(got, want[static_cast<size_t>(y)]) << y;
        }
      }
    }
}

TEST(RxComposition, LayersComposedWithTheirRunsGiveThePictureOfTheCallsOneAfterTheOther) {
  std::mt19937 rng(3);
  const int w = 97, h = 41;
  auto layer = [&](int Width, int Height, base::Bgra Ground, bool Keyed) {
    base::PixelBuffer p(Width, Height);
    p.Fill(Ground);
    for (int y = 0; y < Height; ++y) {
      int x = static_cast<int>(rng() % 5);
      while (x < Width) {
        const int run = 1 + static_cast<int>(rng() % 6), gap = y % 4 == 0 ? 1 : 14 + static_cast<int>(rng() % 5);
        for (int i = x; i < std::min(Width, x + run); ++i) {
          const uint32_t v = rng();
          base::Bgra c{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                       static_cast<uint8_t>(v >> 24)};
          if (Keyed && i % 5 == 0) c = {Ground.b, Ground.g, Ground.r, 200};  // the key, with its own alpha
          if (i % 7 == 0) c.a = 0;
          p.At(i, y) = c;
        }
        x += run + gap;
      }
    }
    return p;
  };
  const base::Bgra white{255, 255, 255, 255}, clear{0, 0, 0, 0};
  const base::PixelBuffer ground = layer(w, h, {90, 120, 150, 255}, false);
  const base::PixelBuffer rivers = layer(w + 9, h - 5, white, true);
  const base::PixelBuffer counties = layer(w - 20, h + 3, clear, false);
  const base::PixelBuffer highways = layer(w, h, white, true);

  base::PixelBuffer framePixels = layer(w, h, white, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) framePixels.At(x, y).a = 255;
  framePixels.At(0, 0) = white;
  const std::string path = (std::filesystem::temp_directory_path() / "rx-composition-frame.png").string();
  const std::vector<uint8_t> png = base::EncodePng(framePixels, false);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  service::TRxGraphic frame;
  frame.LoadFromFile(path);

  const service::TLayerRuns riverRuns = service::TLayerRuns::Of(rivers, &white),
                            countyRuns = service::TLayerRuns::Of(counties),
                            highwayRuns = service::TLayerRuns::Of(highways, &white);
  for (int alpha : {255, 128}) {
    SCOPED_TRACE(alpha);
    base::PixelBuffer want = ground;
    service::DrawKeyed(want, rivers, white);
    service::ApplyTransparency(want, frame, alpha, 0);
    service::DrawOver(want, counties);
    service::DrawKeyed(want, highways, white);

    base::PixelBuffer got = ground;
    const service::TLayerDraw layers[] = {
        service::TLayerDraw::Keyed(rivers, white, &riverRuns), service::TLayerDraw::Frame(frame, alpha, 0),
        service::TLayerDraw::Over(counties, &countyRuns), service::TLayerDraw::Keyed(highways, white, &highwayRuns)};
    service::ComposeLayers(got, layers);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(got.At(x, y), want.At(x, y)) << x << ", " << y;

    // Runs of another picture are not used.
    got = ground;
    const service::TLayerDraw mismatched[] = {
        service::TLayerDraw::Keyed(rivers, white, &highwayRuns), service::TLayerDraw::Frame(frame, alpha, 0),
        service::TLayerDraw::Over(counties, &riverRuns), service::TLayerDraw::Keyed(highways, white, &highwayRuns)};
    service::ComposeLayers(got, mismatched);
    EXPECT_EQ(got, want);
  }
  std::filesystem::remove(path);
}

}  // namespace
