/*
 * Tests how rows of the module's image table become picture addresses, and how those pictures are
 * fetched, cached, painted and animated. The fixture sends all HTTP through an in-memory transport
 * that serves test data files for addresses under kImageHost. It points the service's ImageHost
 * there and installs a fresh TData as the global DataModule. Each test makes an image with Make,
 * picks a row with Choose, then reads the address, the frames or the painted display. A manual
 * timer lets the animation be stepped by hand.
 */
#include "providers/accuweather/acu_rx_images.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/files.h"
#include "base/ini_file.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "service/data_module.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace {

using acu::TAcuRxImages;
using testsupport::ReadFileBytes;
using testsupport::TestDataPath;

// The transport rule answers only addresses under this prefix; any other request gets no answer.
constexpr char kImageHost[] = "http://images.test/acu";

struct TManualTimer : service::IRxTimer {
  std::function<void()>* tick;
  explicit TManualTimer(std::function<void()>* t) : tick(t) {}
  void Start(int, std::function<void()> Tick) override { *tick = std::move(Tick); }
  void Stop() override { *tick = nullptr; }
};

struct AcuRxImagesTest : ::testing::Test {
  testsupport::ScratchDir data;
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();
  base::TMemIniFile ini;
  std::unique_ptr<acu::TAcuService> wx;
  std::unique_ptr<TData> module;
  base::PixelBuffer display;

  void SetUp() override {
    // Maps an address under kImageHost to the file at the same relative path under imagery/acu. A
    // missing or empty file returns no answer, which the image sees as a failed request.
    net->rule = [](const std::string& url) -> std::optional<std::string> {
      std::string prefix = std::string(kImageHost) + "/";
      if (url.rfind(prefix, 0) != 0) return std::nullopt;
      std::string bytes = ReadFileBytes(TestDataPath("imagery/acu/" + url.substr(prefix.size())));
      if (bytes.empty()) return std::nullopt;
      return bytes;
    };
    base::SetDefaultHttpTransport(net);
    acu::WriteServiceSection(&ini, 0);
    ini.WriteString("Service0", "ImageHost", kImageHost);
    wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
    module = std::make_unique<TData>("");
    DataModule = module.get();
  }
  // DataModule is cleared before the fixture's module is destroyed, and the default transport goes
  // back to null.
  void TearDown() override {
    DataModule = nullptr;
    base::SetDefaultHttpTransport(nullptr);
  }

  // The service may be null, as in tests that only read addresses and never fetch.
  std::unique_ptr<TAcuRxImages> Make(acu::TAcuService* service) {
    auto image = service::TCustomRxImage::Make<TAcuRxImages>(nullptr, service);
    image->DataFolder = data.Path();
    return image;
  }
  // Locate moves the table's current row, and the image id is taken from that row's ID field.
  void Choose(TAcuRxImages& image, int key) {
    ASSERT_TRUE(module->ImageSet.Locate("Key", key));
    image.SetImageID(module->ImageSet.FieldByName("ID").AsString());
  }
};

// For each row key, this checks the region kind derived from the row and the address built from
// it.
TEST_F(AcuRxImagesTest, TheAddressOfEveryKindOfImageSet) {
  struct Case {
    int key;
    const char* kind;
    const char* address;
  } cases[] = {
      // A US state without "Radar" in its name: the state radar selector, "PA" + "_".
      {437, "state", "http://sirocco.accuweather.com/nx_mosaic_400x300_public/sir/inmsirPA_.gif"},
      // A province outside the US: the radar selector.
      {458, "province", "http://sirocco.accuweather.com/nx_mosaic_640x480_public/sir/inmsirON_.gif"},
      // US regional rows: "Radar" in the name takes R, "Satelite" S; no "_" whatever the length.
      {464, "regional", "http://sirocco.accuweather.com/nx_mosaic_640x480_public/sir/inmsirNE.gif"},
      {463, "regional", "http://sirocco.accuweather.com/sat_mosaic_400x300_public/ei/iseNE.jpg"},
      // Other kinds: the row's own address.
      {391, "national", "http://sirocco.accuweather.com/sat_mosaic_640x480_public/ei/iseus.jpg"},
      {479, "international", "http://sirocco.accuweather.com/sat_mosaic_640x480_public/ir/isireur.jpg"},
  };
  // One image is reused across all rows, so each Choose must replace the previous address
  // entirely.
  auto image = Make(nullptr);
  for (const Case& c : cases) {
    Choose(*image, c.key);
    EXPECT_EQ(image->RegionKind(), c.kind) << c.key;
    EXPECT_EQ(image->ImageAddress(), c.address) << c.key;
  }
  // An address with neither "/inma" nor "/isa" gets ".jpg" unchanged.
  module->ImageSet.AppendRecord({9001, 1, "US", "National", "", "ODD", "Odd", "http://x.test/maps/plain"});
  Choose(*image, 9001);
  EXPECT_EQ(image->ImageAddress(), "http://x.test/maps/plain.jpg");
}

TEST_F(AcuRxImagesTest, ARowWithoutRegionShowsTheWorldFromItsOwnAddress) {
  // Neither row has a region code; one has an empty region name and the other "Region". Both still
  // map to the World id.
  module->ImageSet.AppendRecord({9002, 1, "", "", "", "GLB", "Globe", "http://x.test/globe/isaglobe"});
  module->ImageSet.AppendRecord({9003, 1, "", "Region", "", "GL2", "Globe", "http://x.test/globe/isaglobe"});
  for (int key : {9002, 9003}) {
    auto image = Make(nullptr);
    Choose(*image, key);
    EXPECT_EQ(image->ImageID(), "World");
    EXPECT_EQ(image->RegionKind(), "global");
    // "isa" in the row's address becomes "is" and ".jpg" is added, so "isaglobe" becomes
    // "isglobe.jpg".
    EXPECT_EQ(image->ImageAddress(), "http://x.test/globe/isglobe.jpg");
  }
}

TEST_F(AcuRxImagesTest, AnotherRowWithoutRegionShowsItsOwnPicture) {
  module->ImageSet.AppendRecord(
      {9002, 1, "", "", "", "GLB", "Globe", "http://x.test/sat_mosaic_640x480_public/ei/isaeus"});
  module->ImageSet.AppendRecord(
      {9003, 1, "", "", "", "GL2", "Globe radar", "http://x.test/nx_mosaic_400x300_public/sir/inmasirPA_"});
  // With a real service, choosing a row fetches and paints, so frames and display contents can be
  // compared between rows.
  auto image = Make(wx.get());
  image->SetDisplayPicture(&display);
  Choose(*image, 9002);
  ASSERT_EQ(image->ImageID(), "World");
  ASSERT_EQ(image->Frames().Count(), 1);
  // The row's "isaeus" becomes "iseus.jpg".
  EXPECT_TRUE(image->CurrentFrameFile().ends_with("iseus.jpg"));
  // The display is copied here so it can be compared after switching to the other row and back.
  const base::PixelBuffer first = display;

  Choose(*image, 9003);
  EXPECT_EQ(image->ImageID(), "World");
  ASSERT_EQ(image->Frames().Count(), 1);
  // "inmasirPA_" becomes "inmsirPA_.gif": the "a" goes and the radar name takes the GIF extension.
  EXPECT_TRUE(image->CurrentFrameFile().ends_with("inmsirPA_.gif"));
  EXPECT_EQ(display.At(40, 40), (base::Bgra{128, 0, 0, 255}));
  EXPECT_NE(display, first);

  // Back to the first: its picture again; the same row once more loads nothing.
  Choose(*image, 9002);
  EXPECT_EQ(display, first);
  // Choosing the row that is already shown makes no new request.
  const size_t asked = net->requests.size();
  Choose(*image, 9002);
  EXPECT_EQ(net->requests.size(), asked);
}

TEST_F(AcuRxImagesTest, TheSelectorLookupLeavesTheFilterAndTheRowAsTheyWere) {
  auto image = Make(nullptr);
  // A filter and a current row set before the lookup must both come back unchanged after it.
  module->ImageSet.SetFilter("Service=1");
  ASSERT_TRUE(module->ImageSet.Locate("Key", 437));
  int recNo = module->ImageSet.RecNo();
  // Setting the id by its code rather than from a row makes the image find the selector in the
  // table itself.
  image->SetImageID("PA");
  EXPECT_FALSE(image->ImageAddress().empty());
  EXPECT_EQ(module->ImageSet.Filter(), "Service=1");
  EXPECT_EQ(module->ImageSet.RecNo(), recNo);
  EXPECT_EQ(module->ImageSet.FieldByName("Key").AsInteger(), 437);
}

// The address is made at every step of an animation: the lists that show the image table (a set
// list the user may hold open) hear nothing of it.
TEST_F(AcuRxImagesTest, TheSelectorLookupTellsNoListOfTheImageTable) {
  auto image = Make(nullptr);
  ASSERT_TRUE(module->ImageSet.Locate("Key", 437));
  image->SetImageID("PA");
  int changes = 0;
  // A data source on the table counts every data-change notice; the lookup must cause none.
  base::TDataSource list(&module->ImageSet);
  list.OnDataChange = [&](base::TDataSource&, const base::TField*) { ++changes; };
  EXPECT_TRUE(image->ImageAddress().ends_with("/inmsirPA_.gif")) << image->ImageAddress();
  EXPECT_EQ(changes, 0);
}

TEST_F(AcuRxImagesTest, AnImageSetIsFetchedFromTheImageHostAndPainted) {
  auto image = Make(wx.get());
  image->SetDisplayPicture(&display);
  Choose(*image, 437);
  ASSERT_EQ(image->Frames().Count(), 1);
  // The request goes to the configured image host, not to the host written in the row.
  EXPECT_EQ(net->requests.back().url, std::string(kImageHost) + "/nx_mosaic_400x300_public/sir/inmsirPA_.gif");
  EXPECT_EQ(net->Count("/nx_mosaic_400x300_public/sir/inmsirPA_.gif"), 2);  // size and download
  ASSERT_EQ(display.Width(), 64);
  // The display holds the served sample's colours at two chosen points.
  EXPECT_EQ(display.At(15, 15), (base::Bgra{255, 255, 0, 255}));
  EXPECT_EQ(display.At(40, 40), (base::Bgra{128, 0, 0, 255}));
}

TEST_F(AcuRxImagesTest, APictureKeptFromAnEarlierRunIsFetchedAgainOnceAndKeptWhenThatFails) {
  // The cache folder where the image keeps its pictures. It is filled beforehand with a different
  // picture, as if left by an earlier run.
  std::string cached = base::NativeSeparators(data.Path() + "Cache\\Images\\");
  base::ForceDirectories(cached);
  testsupport::WriteFileBytes(cached + "inmsirPA_.gif", ReadFileBytes(TestDataPath("imagery/frames/frame0.gif")));
  {
    auto image = Make(wx.get());
    Choose(*image, 437);
    // The first Choose in a run downloads again and overwrites the kept file with the server's
    // picture.
    EXPECT_EQ(ReadFileBytes(cached + "inmsirPA_.gif"),
              ReadFileBytes(TestDataPath("imagery/acu/nx_mosaic_400x300_public/sir/inmsirPA_.gif")));
    int asked = net->Count("inmsirPA_.gif");
    image->SetForceReload(false);
    image->Refresh();
    // Without a forced reload, a Refresh in the same run does not ask the server again.
    EXPECT_EQ(net->Count("inmsirPA_.gif"), asked);  // once per run
  }
  // The next run, with the server gone: the kept picture is still shown.
  testsupport::WriteFileBytes(cached + "inmsirPA_.gif", ReadFileBytes(TestDataPath("imagery/frames/frame0.gif")));
  // With no rule the transport answers nothing, so every fetch fails.
  net->rule = nullptr;
  auto image = Make(wx.get());
  image->SetDisplayPicture(&display);
  Choose(*image, 437);
  // The failed fetch leaves the kept file untouched, and that file is still loaded as the single
  // frame.
  EXPECT_EQ(ReadFileBytes(cached + "inmsirPA_.gif"), ReadFileBytes(TestDataPath("imagery/frames/frame0.gif")));
  EXPECT_EQ(image->Frames().Count(), 1);
  EXPECT_EQ(display.At(8, 20), (base::Bgra{0, 200, 0, 255}));
}

TEST_F(AcuRxImagesTest, AnimateFetchesTheGifFormAndStepsIt) {
  std::function<void()> tick;
  // Every timer the image makes shares the test's tick variable.
  service::SetRxTimerFactory([&] { return std::make_unique<TManualTimer>(&tick); });
  auto image = Make(wx.get());
  image->SetDisplayPicture(&display);
  Choose(*image, 437);
  image->SetOptionChecked("Animate", true);
  EXPECT_TRUE(image->Animating());
  // Turning on animation drops the still frame; nothing is loaded until the first tick.
  EXPECT_EQ(image->Frames().Count(), 0);
  EXPECT_TRUE(image->ImageAddress().ends_with("/inmasirPA_.gif"));
  ASSERT_TRUE(tick);
  tick();
  // Like a still, the animated GIF takes two requests: one for its size and one for its bytes.
  EXPECT_EQ(net->Count("inmasirPA_.gif"), 2);
  EXPECT_EQ(image->FrameIndex(), 1);
  EXPECT_EQ(display.At(40, 40), (base::Bgra{255, 255, 0, 255}));  // the second GIF frame
  tick();
  EXPECT_EQ(image->FrameIndex(), 0);
  EXPECT_EQ(display.At(40, 40), (base::Bgra{128, 0, 0, 255}));
  image->SetOptionChecked("Animate", false);
  EXPECT_FALSE(image->Animating());
  // Stopping the animation calls Stop, which empties tick.
  EXPECT_FALSE(tick);
  service::SetRxTimerFactory(nullptr);
}

}  // namespace
