// The AccuWeather imagery against the fixture server through the WinHTTP client, pointed there by
// the ImageHost setting alone: a state's image set fetched and painted, refreshed, and its GIF form
// animated.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/ini_file.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_rx_images.h"
#include "providers/accuweather/acu_service.h"
#include "service/data_module.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/test_paths.h"
#include "win/http_client.h"

namespace {

// A timer that never fires on its own. Start stores the image's tick callback where the test can
// call it, and Stop empties it, so the test steps the animation by hand.
struct TManualTimer : service::IRxTimer {
  std::function<void()>* tick;
  explicit TManualTimer(std::function<void()>* t) : tick(t) {}
  void Start(int, std::function<void()> Tick) override { *tick = std::move(Tick); }
  void Stop() override { *tick = nullptr; }
};

// Counts every occurrence, including overlapping ones, since each search resumes one character
// after the last match.
int Count(const std::string& Text, const std::string& Part) {
  int n = 0;
  for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
  return n;
}

TEST(AcuRxImagesEndToEnd, AStatesImageSetFetchedRefreshedAndAnimated) {
  // The external fixture server must be running; without its port the test stops at once.
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::ScratchDir data;
  // The real WinHTTP transport becomes the default, so image requests go over the network to the
  // fixture server. It is set back to null at the end.
  base::SetDefaultHttpTransport(std::make_shared<win::WinHttpTransport>());
  std::function<void()> tick;
  service::SetRxTimerFactory([&] { return std::make_unique<TManualTimer>(&tick); });
  base::TMemIniFile ini;
  acu::WriteServiceSection(&ini, 0);
  ini.WriteString("Service0", "ImageHost", testsupport::FixtureUrl("/imagery/acu"));
  auto wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
  TData module("");
  // The image code reads the image table through the global DataModule, so it stays set until the
  // image has been reset.
  DataModule = &module;
  ASSERT_TRUE(module.ImageSet.Locate("Key", 437));  // Pennsylvania, a US state

  auto image = service::TCustomRxImage::Make<acu::TAcuRxImages>(nullptr, wx.get());
  ASSERT_TRUE(image->Online());  // probed on the fixture server's port
  image->DataFolder = data.Path();
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  // The log's length is noted here, so that later checks read only the requests made after this
  // point.
  const size_t mark = testsupport::FixtureServerLog().size();
  image->SetImageID(module.ImageSet.FieldByName("ID").AsString());
  ASSERT_EQ(image->Frames().Count(), 1);
  ASSERT_EQ(display.Width(), 64);
  EXPECT_EQ(display.At(15, 15), (base::Bgra{255, 255, 0, 255}));
  EXPECT_EQ(display.At(40, 40), (base::Bgra{128, 0, 0, 255}));
  std::string log = testsupport::FixtureServerLog().substr(mark);
  EXPECT_GE(Count(log, "/imagery/acu/nx_mosaic_400x300_public/sir/inmsirPA_.gif"), 1);

  // The page's refresh: fetched again, painted again.
  display.Fill({0, 0, 0, 255});
  const size_t before = testsupport::FixtureServerLog().size();
  // Forcing a reload makes Refresh download the picture again instead of reusing the cached copy.
  image->SetForceReload(true);
  image->Refresh();
  log = testsupport::FixtureServerLog().substr(before);
  EXPECT_GE(Count(log, "inmsirPA_.gif"), 1);
  EXPECT_EQ(display.At(40, 40), (base::Bgra{128, 0, 0, 255}));

  // Animate: the GIF form of the picture, stepped frame by frame.
  image->SetOptionChecked("Animate", true);
  // Turning on Animate starts a timer from the factory, and that is what fills tick.
  ASSERT_TRUE(image->Animating());
  ASSERT_TRUE(tick);
  // The first tick fetches the animated GIF, whose name has "inma" where the still has "inm", and
  // shows its frame 1.
  tick();
  log = testsupport::FixtureServerLog().substr(before);
  EXPECT_GE(Count(log, "/imagery/acu/nx_mosaic_400x300_public/sir/inmasirPA_.gif"), 1);
  EXPECT_EQ(image->FrameIndex(), 1);
  EXPECT_EQ(display.At(40, 40), (base::Bgra{255, 255, 0, 255}));  // the second GIF frame
  tick();
  // With two frames, the second tick wraps the index back to 0.
  EXPECT_EQ(image->FrameIndex(), 0);
  EXPECT_EQ(display.At(40, 40), (base::Bgra{128, 0, 0, 255}));
  image->SetOptionChecked("Animate", false);
  EXPECT_FALSE(image->Animating());

  // The image goes first and the globals it uses are cleared after it.
  image.reset();
  DataModule = nullptr;
  service::SetRxTimerFactory(nullptr);
  base::SetDefaultHttpTransport(nullptr);
}

}  // namespace
