// The NWS radar picture and an AccuWeather image set fetched from the fixture server through the
// WinHTTP client.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_rx_images.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "tests/support/test_paths.h"
#include "win/http_client.h"

namespace {

// Builds the pixel in blue-green-red-alpha order with full alpha, so the expected colours can be
// written as red, green, blue.
base::Bgra Rgb(int r, int g, int b) {
  return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255};
}

TEST(NWSRxImagesEndToEnd, ARadarSiteWithItsRecentFramesFromTheServer) {
  // Fails at once unless the test bed's fixture server is running.
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::ScratchDir data;
  // The WinHTTP transport serves every fetch made while the image is configured. It is reset at
  // 662 so it stays in place for no longer than that.
  base::SetDefaultHttpTransport(std::make_shared<win::WinHttpTransport>());
  base::TMemIniFile ini;
  ASSERT_TRUE(nws::EnsureNWSService(&ini));
  ini.WriteString("Service0", "RadarHost", testsupport::FixtureUrl("/imagery/nws"));
  auto wx = service::TCustomWxService::CreateUnownedService<nws::TNWxService>(0, &ini);
  TData module("");
  // The global DataModule points at this module, whose image set holds the one KXYZ site, only
  // while the image is set up. It is cleared at 661.
  DataModule = &module;
  module.ImageSet.AppendRecord({9000, 0, "United States", "Local", "PA", "KXYZ", "Test site", ""});
  ASSERT_TRUE(module.ImageSet.Locate("ID", std::string("KXYZ")));

  auto image = service::TCustomRxImage::Make<nws::TNWSRxImages>(nullptr, wx.get());
  ASSERT_TRUE(image->Online());
  image->DataFolder = data.Path();
  base::PixelBuffer display;
  image->SetDisplayPicture(&display);
  image->SetOptionChecked("Warnings", true);
  image->SetOptionChecked("Animate", true);
  image->SetImageID("KXYZ");
  // Animation is switched off after the site loads. The checks after this show that three frames
  // and seven layers remain.
  image->SetOptionChecked("Animate", false);
  DataModule = nullptr;
  base::SetDefaultHttpTransport(nullptr);

  EXPECT_EQ(image->LayerCount(), 7);
  EXPECT_EQ(image->Frames().Count(), 3);
  ASSERT_EQ(display.Width(), 64);
  // Spot pixels of the picture drawn into display confirm what was composed from the fetched
  // frames and layers.
  EXPECT_EQ(display.At(8, 24), Rgb(0, 200, 0));
  EXPECT_EQ(display.At(10, 40), Rgb(0, 0, 255));
  EXPECT_EQ(display.At(4, 45), Rgb(255, 128, 0));
}

}  // namespace
