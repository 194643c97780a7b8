#include "providers/nws/nws_rx_images.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "base/graphics/png_codec.h"
#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace {

using nws::TNWSRxImages;
using testsupport::ReadFileBytes;
using testsupport::TestDataPath;

constexpr char kRadar[] = "http://radar.test";

struct TManualTimer : service::IRxTimer {
  bool* running;
  explicit TManualTimer(bool* r) : running(r) {}
  void Start(int, std::function<void()>) override { *running = true; }
  void Stop() override { *running = false; }
};

struct NWSRxImagesTest : ::testing::Test {
  testsupport::ScratchDir data;
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();
  base::TMemIniFile ini;
  std::unique_ptr<nws::TNWxService> wx;
  std::unique_ptr<TData> module;
  base::PixelBuffer display;

  void SetUp() override {
    net->rule = [](const std::string& url) -> std::optional<std::string> {
      std::string prefix = std::string(kRadar) + "/";
      if (url.rfind(prefix, 0) != 0) return std::nullopt;
      std::string path = url.substr(prefix.size());
      if (path == "RadarImg/NCR/KXYZ/") path = "kxyz-index.html";  // the directory page
      std::string bytes = ReadFileBytes(TestDataPath("imagery/nws/" + path));
      if (bytes.empty()) return std::nullopt;
      return bytes;
    };
    base::SetDefaultHttpTransport(net);
    ASSERT_TRUE(nws::EnsureNWSService(&ini));
    ini.WriteString("Service0", "RadarHost", kRadar);
    wx = service::TCustomWxService::CreateUnownedService<nws::TNWxService>(0, &ini);
    module = std::make_unique<TData>("");
    DataModule = module.get();
    module->ImageSet.AppendRecord({9000, 0, "United States", "Local", "PA", "KXYZ", "Test site", ""});
  }
  void TearDown() override {
    DataModule = nullptr;
    base::SetDefaultHttpTransport(nullptr);
    service::SetRxTimerFactory(nullptr);
  }

  std::unique_ptr<TNWSRxImages> Make() {
    auto image = service::TCustomRxImage::Make<TNWSRxImages>(nullptr, wx.get());
    image->DataFolder = data.Path();
    image->BackgroundData = [] { return ReadFileBytes(TestDataPath("graphics/background.jpg")); };
    return image;
  }

  void ChooseSite(TNWSRxImages& image, const char* id) {
    ASSERT_TRUE(module->ImageSet.Locate("ID", std::string(id)));
    image.SetImageID(id);
  }

  // The site KXYZ shown with Animate ticked, its directory page answering Page; the radar's timer
  // only says whether it runs.
  bool timerRunning = false;
  std::unique_ptr<TNWSRxImages> AnimatedSiteListedBy(const std::string& Page) {
    net->answers[std::string(kRadar) + "/RadarImg/NCR/KXYZ/"] = Page;
    service::SetRxTimerFactory([this] { return std::make_unique<TManualTimer>(&timerRunning); });
    auto image = Make();
    image->SetDisplayPicture(&display);
    image->SetOptionChecked("Animate", true);
    ChooseSite(*image, "KXYZ");
    return image;
  }

  // The site KXYZ shown, the reasons of what it refused in refusals.
  std::vector<std::string> refusals;
  std::unique_ptr<TNWSRxImages> ShownSiteRecordingRefusals() {
    auto image = Make();
    image->OnRefused = [this](service::TCustomRxImage*, const std::string& Reason) { refusals.push_back(Reason); };
    image->SetDisplayPicture(&display);
    ChooseSite(*image, "KXYZ");
    return image;
  }
};

base::Bgra Rgb(int r, int g, int b) {
  return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255};
}

TEST_F(NWSRxImagesTest, ARadarSiteIsComposedOverItsLayersInOrder) {
  auto image = Make();
  image->SetOptionChecked("Warnings", true);
  image->SetDisplayPicture(&display);
  ChooseSite(*image, "KXYZ");
  ASSERT_EQ(image->LayerCount(), 7);
  EXPECT_EQ(image->WarningsIndex(), 6);
  ASSERT_EQ(display.Width(), 64);
  EXPECT_NEAR(display.At(25, 35).r, 210, 3);          // topography under everything
  EXPECT_EQ(display.At(10, 40), Rgb(0, 0, 255));      // river
  EXPECT_EQ(display.At(8, 24), Rgb(0, 200, 0));       // the radar echo over the map
  EXPECT_EQ(display.At(32, 24), Rgb(128, 128, 128));  // county line over the radar
  EXPECT_EQ(display.At(10, 5), Rgb(255, 0, 0));       // highway
  EXPECT_EQ(display.At(51, 3), Rgb(255, 255, 0));     // city
  EXPECT_EQ(display.At(4, 45), Rgb(255, 128, 0));     // warning
  EXPECT_EQ(net->Count("KXYZ_NCR_0.gif"), 2);         // size question and download
}

TEST_F(NWSRxImagesTest, OptionsSwitchTheLayersOfTheComposition) {
  auto image = Make();
  bool shown = true;
  image->IsMainWindowShown = [&] { return shown; };
  image->SetDisplayPicture(&display);
  ChooseSite(*image, "KXYZ");
  image->SetOptionChecked("Topography", false);
  EXPECT_EQ(display.At(20, 3).a, 255);
  EXPECT_LT(display.At(20, 3).g, 60);  // the background picture (red at the top) instead
  image->SetOptionChecked("BackGround", false);
  EXPECT_EQ(display.At(60, 30), Rgb(255, 255, 255));  // cleared with the white brush
  image->SetOptionChecked("Radar", false);
  EXPECT_EQ(display.At(8, 24), Rgb(255, 255, 255));
  image->SetOptionChecked("Highways", false);
  image->SetOptionChecked("Counties", false);
  EXPECT_EQ(display.At(10, 5), Rgb(255, 255, 255));
  EXPECT_EQ(display.At(32, 24), Rgb(255, 255, 255));
  image->SetOptionChecked("Lakes/Rivers", false);
  EXPECT_EQ(display.At(10, 40), Rgb(255, 255, 255));
  EXPECT_EQ(display.At(51, 3), Rgb(255, 255, 0));  // cities still on
}

TEST_F(NWSRxImagesTest, AMissingLayerKeepsTheLaterLayersInTheirPlaces) {
  net->answers[std::string(kRadar) + "/Overlays/Rivers/Short/KXYZ_Rivers_Short.gif"] = std::string();
  auto old = net->rule;
  net->rule = [old](const std::string& url) -> std::optional<std::string> {
    if (url.find("Rivers") != std::string::npos) return std::nullopt;
    return old(url);
  };
  net->answers.clear();
  auto image = Make();
  image->SetDisplayPicture(&display);
  ChooseSite(*image, "KXYZ");
  EXPECT_TRUE(image->Layer(TNWSRxImages::lyRivers).Empty());
  EXPECT_FALSE(image->Layer(TNWSRxImages::lyCounties).Empty());
  EXPECT_NE(image->Layer(TNWSRxImages::lyCounties).FileName.find("County"), std::string::npos);
  EXPECT_NE(image->Layer(TNWSRxImages::lyHighways).FileName.find("Highways"), std::string::npos);
  EXPECT_EQ(display.At(32, 24), Rgb(128, 128, 128));
  EXPECT_EQ(display.At(10, 5), Rgb(255, 0, 0));
}

// Small files that decode to many megapixels: each layer fits a picture's limit, all of them do not
// fit one composition, and a screen far beyond a picture is refused from its header.
TEST_F(NWSRxImagesTest, LayersBeyondTheCompositionsBudgetAreLeftOutWithAReason) {
  base::PixelBuffer wide(2000, 1000);
  wide.Fill({200, 180, 140, 255});
  const std::vector<uint8_t> png = base::EncodePng(wide, false);
  const std::string big(png.begin(), png.end());
  ASSERT_LT(big.size(), 200000u);
  // A GIF whose screen claims 30000 x 30000 pixels and holds nothing else.
  const std::string bomb = std::string("GIF89a") + "\x30\x75\x30\x75" + std::string("\x00\x00\x00", 3) + "\x3B";
  const std::string overlays = std::string(kRadar) + "/Overlays/";
  net->answers[overlays + "Topo/Short/KXYZ_Topo_Short.jpg"] = big;
  net->answers[overlays + "Rivers/Short/KXYZ_Rivers_Short.gif"] = big;
  net->answers[overlays + "County/Short/KXYZ_County_Short.gif"] = big;
  net->answers[overlays + "Highways/Short/KXYZ_Highways_Short.gif"] = bomb;
  testsupport::TMsgRecorder boxes;
  std::vector<std::string> reasons;
  auto image = Make();
  image->OnRefused = [&](service::TCustomRxImage*, const std::string& Reason) { reasons.push_back(Reason); };
  image->SetDisplayPicture(&display);
  ChooseSite(*image, "KXYZ");

  EXPECT_FALSE(image->Layer(TNWSRxImages::lyTopography).Empty());
  EXPECT_FALSE(image->Layer(TNWSRxImages::lyRivers).Empty());
  EXPECT_TRUE(image->Layer(TNWSRxImages::lyCounties).Empty());  // the third would pass the budget
  EXPECT_TRUE(image->Layer(TNWSRxImages::lyHighways).Empty());
  EXPECT_FALSE(image->Layer(TNWSRxImages::lyCities).Empty());  // a small layer still fits
  ASSERT_EQ(reasons.size(), 2u);
  EXPECT_NE(reasons[0].find("too large"), std::string::npos);
  EXPECT_EQ(image->LastRefusal(), reasons.back());
  EXPECT_TRUE(boxes.Shown.empty());  // no box for what a server sent
  int64_t pixels = 0;
  for (int i = 0; i < TNWSRxImages::lyCount; ++i)
    pixels += int64_t{image->Layer(i).Pixels.Width()} * image->Layer(i).Pixels.Height();
  EXPECT_LE(pixels, TNWSRxImages::kCompositionPixels);
  // The radar frame is still composed over the layers that fit.
  EXPECT_EQ(display.At(8, 24), Rgb(0, 200, 0));
}

// The picture takes the frame's size, keeping the map's top-left corner under it and clear beyond
// the map: composed only where the frame leaves it, it must show what the whole map shows there.
// A clear frame of each size over the layers, against the same layers without the radar, for a
// ground that covers the map (the topography), one that does not (the small background picture)
// and the white brush.
TEST_F(NWSRxImagesTest, AFrameOfAnotherSizeShowsTheMapWhereItLiesUnderIt) {
  struct Ground {
    const char* name;
    bool topography, background;
  };
  const Ground grounds[] = {{"topography", true, true}, {"background", false, true}, {"white brush", false, false}};
  struct Size {
    int width, height;
  };
  const Size frames[] = {{40, 30}, {64, 48}, {80, 60}, {80, 30}, {20, 70}};
  const std::string frameUrl = std::string(kRadar) + "/RadarImg/NCR/KXYZ_NCR_0.gif";
  for (const Ground& ground : grounds)
    for (const Size& size : frames) {
      SCOPED_TRACE(std::string(ground.name) + ", frame " + std::to_string(size.width) + " x " +
                   std::to_string(size.height));
      const std::vector<uint8_t> clear = base::EncodePng(base::PixelBuffer(size.width, size.height), true);
      net->answers[frameUrl] = std::string(clear.begin(), clear.end());
      auto shown = [&](bool radar) {
        testsupport::ScratchDir folder;
        auto image = Make();
        image->DataFolder = folder.Path();
        image->SetOptionChecked("Topography", ground.topography);
        image->SetOptionChecked("BackGround", ground.background);
        image->SetOptionChecked("Radar", radar);
        base::PixelBuffer picture;
        image->SetDisplayPicture(&picture);
        ChooseSite(*image, "KXYZ");
        return picture;
      };
      const base::PixelBuffer map = shown(false), picture = shown(true);
      ASSERT_EQ(map.Width(), 64);
      ASSERT_EQ(map.Height(), 48);
      ASSERT_EQ(picture.Width(), size.width);
      ASSERT_EQ(picture.Height(), size.height);
      int differ = 0;
      for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
          const base::Bgra want = x < map.Width() && y < map.Height() ? map.At(x, y) : base::Bgra{};
          differ += !(picture.At(x, y) == want);
        }
      EXPECT_EQ(differ, 0);
    }
}

// Another site chosen on a live radar, and the same site refreshed: the layers read again are
// decoded into the memory of the layers they replace (pages the program has already), not into
// blocks made for them, and show what a fresh imagery shows.
TEST_F(NWSRxImagesTest, LayersReadAgainGoIntoTheMemoryOfTheLayersTheyReplace) {
  module->ImageSet.AppendRecord({9001, 0, "United States", "Local", "PA", "KABC", "Another site", ""});
  // The other site's files are the test site's under its own names.
  net->rule = [served = net->rule](const std::string& url) {
    std::string same = url;
    for (size_t at = same.find("KABC"); at != std::string::npos; at = same.find("KABC", at))
      same.replace(at, 4, "KXYZ");
    return served(same);
  };
  auto image = Make();
  image->SetOptionChecked("Warnings", true);
  image->SetDisplayPicture(&display);
  ChooseSite(*image, "KXYZ");
  ASSERT_EQ(image->LayerCount(), TNWSRxImages::lyCount);
  std::array<const uint8_t*, TNWSRxImages::lyCount> memory{};
  for (int i = 0; i < TNWSRxImages::lyCount; ++i) memory[static_cast<size_t>(i)] = image->Layer(i).Pixels.Data();

  ChooseSite(*image, "KABC");
  ASSERT_EQ(image->LayerCount(), TNWSRxImages::lyCount);
  // The warnings follow after the site's layers are read: they are read into whatever was freed.
  for (int i = 0; i < TNWSRxImages::lyWarnings; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image->Layer(i).Pixels.Data(), memory[static_cast<size_t>(i)]);
  }
  base::PixelBuffer fresh;
  auto other = Make();
  other->SetOptionChecked("Warnings", true);
  other->SetDisplayPicture(&fresh);
  ChooseSite(*other, "KABC");
  EXPECT_EQ(display, fresh);

  const uint8_t* warnings = image->Layer(TNWSRxImages::lyWarnings).Pixels.Data();
  image->SetForceReload(true);
  image->Refresh();
  EXPECT_EQ(image->WarningsIndex(), TNWSRxImages::lyWarnings);
  EXPECT_EQ(image->Layer(TNWSRxImages::lyWarnings).Pixels.Data(), warnings);
  EXPECT_EQ(display, fresh);
}

// A layer drawn by its key colour is opaque once read, but it draws only its lines: every step of
// an animation reads it only where it draws, as it reads the layers with transparency of their own.
TEST_F(NWSRxImagesTest, KeyColourLayersAreReadOnlyWhereTheyDraw) {
  auto image = Make();
  image->SetDisplayPicture(&display);
  ChooseSite(*image, "KXYZ");
  for (int index : {TNWSRxImages::lyRivers, TNWSRxImages::lyHighways}) {
    SCOPED_TRACE(index);
    const nws::TRxLayer& layer = image->Layer(index);
    ASSERT_FALSE(layer.Empty());
    ASSERT_TRUE(layer.Runs.Fits(layer.Pixels.Width(), layer.Pixels.Height()));
    int64_t read = 0;
    for (int y = 0; y < layer.Pixels.Height(); ++y)
      for (const auto& [begin, end] : layer.Runs.Row(y)) read += end - begin;
    EXPECT_GT(read, 0);
    EXPECT_LT(read, int64_t{layer.Pixels.Width()} * layer.Pixels.Height() / 2);
  }
}

// A map layer that is a JPEG repeating its scans would cost its megabytes at every site choice: it
// is left out with its reason, no box, and the radar frame is still composed over the rest.
TEST_F(NWSRxImagesTest, AJpegLayerOfMoreDataThanPixelsIsLeftOutWithAReason) {
  net->answers[std::string(kRadar) + "/Overlays/Topo/Short/KXYZ_Topo_Short.jpg"] =
      testsupport::RepeatedScanJpeg(256, 256, 600 * 1024);
  testsupport::TMsgRecorder boxes;
  auto image = ShownSiteRecordingRefusals();
  EXPECT_TRUE(image->Layer(TNWSRxImages::lyTopography).Empty());
  EXPECT_FALSE(image->Layer(TNWSRxImages::lyRivers).Empty());
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("too much data"), std::string::npos) << refusals[0];
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(display.At(8, 24), Rgb(0, 200, 0));
}

TEST_F(NWSRxImagesTest, AHighwaysFileOf1024BytesOrLessIsNeverDrawn) {
  net->answers[std::string(kRadar) + "/Overlays/Highways/Short/KXYZ_Highways_Short.gif"] =
      ReadFileBytes(TestDataPath("imagery/nws/Overlays/Highways/Short/KSML_Highways_Short.gif"));
  auto image = Make();
  image->SetDisplayPicture(&display);
  ChooseSite(*image, "KXYZ");
  EXPECT_FALSE(image->Layer(TNWSRxImages::lyHighways).Empty());
  EXPECT_NEAR(display.At(10, 5).r, 210, 3);
}

TEST_F(NWSRxImagesTest, ANationalImageDropsTheLayersAndTheSiteReloadsThemFromDisk) {
  auto image = Make();
  image->SetOptionChecked("Warnings", true);
  ChooseSite(*image, "KXYZ");
  ASSERT_EQ(image->WarningsIndex(), 6);
  module->FilterSet.Locate("Key", 1);
  ChooseSite(*image, "CONUS");
  EXPECT_EQ(image->LayerCount(), 0);
  EXPECT_EQ(image->WarningsIndex(), -1);
  EXPECT_EQ(image->Region(), "regional");
  ASSERT_EQ(image->FrameNames().Count(), 1);
  EXPECT_EQ(image->FrameNames()[0], "latest_Small.gif");
  EXPECT_EQ(net->requests.back().url, std::string(kRadar) + "/ridge/Conus/RadarImg/latest_Small.gif");

  int overlays = net->Count("/Overlays/");
  module->FilterSet.Locate("Key", 0);
  ChooseSite(*image, "KXYZ");
  EXPECT_EQ(image->LayerCount(), 7);
  EXPECT_EQ(net->Count("/Overlays/"), overlays);
}

TEST_F(NWSRxImagesTest, AnimatedNationalImagesUseTheLoopNames) {
  struct Case {
    const char* url;
    const char* name;
  } cases[] = {{"https://x/ridge/Conus/RadarImg/LaTeSt_sMaLL.gif", "NatLoop_Small.gif"},
               {"https://x/ridge/Conus/RadarImg/latest.gif", "NatLoop.gif"},
               {"https://x/ridge/Conus/RadarImg/northeast.gif", "northeast_loop.gif"}};
  bool running = false;
  service::SetRxTimerFactory([&] { return std::make_unique<TManualTimer>(&running); });
  module->FilterSet.Locate("Key", 1);
  int key = 9100;
  for (const Case& c : cases) {
    auto image = Make();
    image->SetOptionChecked("Animate", true);
    std::string id = "N" + std::to_string(key);
    module->ImageSet.AppendRecord({key++, 0, "Conus", "Regional", "", id, "Loop", c.url});
    image->SetImageID(id);
    ASSERT_EQ(image->FrameNames().Count(), 1) << c.url;
    EXPECT_EQ(image->FrameNames()[0], c.name);
    EXPECT_EQ(net->requests.back().url, std::string(kRadar) + "/Conus/Loop/" + c.name);
  }
  service::SetRxTimerFactory(nullptr);
}

TEST_F(NWSRxImagesTest, AnimateReadsTheDirectoryPageAndRunsUntilUnchecked) {
  bool running = false;
  service::SetRxTimerFactory([&] { return std::make_unique<TManualTimer>(&running); });
  auto image = Make();
  image->SetDisplayPicture(&display);
  image->SetOptionChecked("Animate", true);
  EXPECT_TRUE(image->Animating());
  EXPECT_TRUE(running);
  ChooseSite(*image, "KXYZ");
  ASSERT_EQ(image->FrameNames().Count(), 3);
  EXPECT_EQ(image->FrameNames()[1], "KXYZ_20081009_1900_N0R.gif");  // the blank after ">" dropped
  EXPECT_EQ(image->FrameNames()[2], "KXYZ_20081009_1910_N0R.gif");
  EXPECT_EQ(image->Frames().Count(), 3);
  image->AnimateTick();
  EXPECT_EQ(image->FrameIndex(), 1);
  EXPECT_EQ(display.At(18, 24), Rgb(0, 200, 0));  // frame 1's echo (x 14..23)
  image->SetOptionChecked("Animate", false);
  EXPECT_FALSE(image->Animating());
  EXPECT_FALSE(running);
  EXPECT_EQ(image->FrameIndex(), 0);
  service::SetRxTimerFactory(nullptr);
}

// While the animation runs, what lies under the frame is composed once and copied at the next
// steps: every step must still show what a still picture of its frame shows, and a layer switched
// off in the middle of the animation must be gone from the next step.
TEST_F(NWSRxImagesTest, AnimationStepsShowWhatAStillPictureShowsAndFollowTheOptions) {
  bool running = false;
  service::SetRxTimerFactory([&] { return std::make_unique<TManualTimer>(&running); });
  auto image = Make();
  image->SetDisplayPicture(&display);
  image->SetOptionChecked("Animate", true);
  ChooseSite(*image, "KXYZ");
  ASSERT_EQ(image->Frames().Count(), 3);
  const base::PixelBuffer first = display;  // frame 0, composed in full
  for (int step = 1; step <= 3; ++step) image->AnimateTick();
  ASSERT_EQ(image->FrameIndex(), 0);
  EXPECT_EQ(display, first);  // frame 0 again, over the kept layers

  image->SetOptionChecked("Lakes/Rivers", false);
  image->AnimateTick();
  EXPECT_EQ(image->FrameIndex(), 1);
  EXPECT_NE(display.At(10, 40), Rgb(0, 0, 255));  // the river gone
  image->SetOptionChecked("Topography", false);
  image->AnimateTick();
  EXPECT_EQ(display.At(20, 3).a, 255);
  EXPECT_LT(display.At(20, 3).g, 60);  // the background picture instead of the topography

  // Stopped, the still picture of frame 0 under the same options is what the animation showed of it.
  image->AnimateTick();
  ASSERT_EQ(image->FrameIndex(), 0);
  const base::PixelBuffer animated = display;
  image->SetOptionChecked("Animate", false);
  ASSERT_EQ(image->FrameIndex(), 0);
  EXPECT_EQ(display, animated);
  service::SetRxTimerFactory(nullptr);
}

// Behind another page the imagery fetches its set but decodes no picture until it is refreshed:
// then it shows what an imagery that kept its pictures shows.
TEST_F(NWSRxImagesTest, ReleasedPicturesAreFetchedButMadeOnlyAtTheNextRefresh) {
  base::PixelBuffer kept;
  auto still = Make();
  still->SetDisplayPicture(&kept);
  ChooseSite(*still, "KXYZ");
  ASSERT_FALSE(kept.Empty());

  auto image = Make();
  image->SetDisplayPicture(&display);
  image->ReleasePictures();
  ChooseSite(*image, "KXYZ");
  EXPECT_TRUE(display.Empty());
  EXPECT_EQ(image->LayerCount(), 0);
  EXPECT_EQ(image->Frames().Count(), 1);  // the frame was fetched all the same
  image->Refresh();
  EXPECT_FALSE(image->PicturesReleased());
  EXPECT_EQ(image->LayerCount(), 6);
  EXPECT_EQ(display, kept);

  // Released again, a refresh makes the same picture once more.
  image->ReleasePictures();
  EXPECT_TRUE(display.Empty());
  image->Refresh();
  EXPECT_EQ(display, kept);
}

// A directory page that lists a thousand frames (as a server may) costs the newest 24 after the
// current picture: the downloads and files of the animation stay few, and the frames shown are
// the latest.
TEST_F(NWSRxImagesTest, AnIndexOfAThousandFramesTakesTheNewest) {
  std::string page = "<html><body><ul>\n";
  for (int i = 0; i < 998; ++i)
    page += "<li><a href=\"KXYZ_20081008_" + std::to_string(1000 + i) + "_N0R.gif\">KXYZ_20081008_" +
            std::to_string(1000 + i) + "_N0R.gif</a></li>\n";
  for (const char* name : {"KXYZ_20081009_1900_N0R.gif", "KXYZ_20081009_1910_N0R.gif"})
    page += std::string("<li><a href=\"") + name + "\">" + name + "</a></li>\n";
  page += "</ul></body></html>\n";
  auto image = AnimatedSiteListedBy(page);
  ASSERT_EQ(image->FrameNames().Count(), 25);
  EXPECT_EQ(image->FrameNames()[0], "KXYZ_NCR_0.gif");
  EXPECT_EQ(image->FrameNames()[1], "KXYZ_20081008_1976_N0R.gif");
  EXPECT_EQ(image->FrameNames()[24], "KXYZ_20081009_1910_N0R.gif");
  EXPECT_LE(net->Count("_N0R.gif"), 2 * 24);
  EXPECT_EQ(image->Frames().Count(), 3);
}

// A directory page of more lines than any listing has (its frames after 100 KB of line breaks)
// lists none: each line costs far more in a list than its byte. The current picture stays.
TEST_F(NWSRxImagesTest, AnIndexOfMoreLinesThanAListingHasListsNoFrames) {
  std::string page = "<html><body><ul>\n" + std::string(100000, '\n');
  for (const char* name : {"KXYZ_20081009_1900_N0R.gif", "KXYZ_20081009_1910_N0R.gif"})
    page += std::string("<li><a href=\"") + name + "\">" + name + "</a></li>\n";
  page += "</ul></body></html>\n";
  auto image = AnimatedSiteListedBy(page);
  ASSERT_EQ(image->FrameNames().Count(), 1);
  EXPECT_EQ(image->FrameNames()[0], "KXYZ_NCR_0.gif");
  EXPECT_EQ(net->Count("_N0R.gif"), 0);
}

}  // namespace
