#pragma once
// A provider on a scratch data folder, answered from memory by the sample documents, at a fixed
// clock: 23 Nov 2015, 21:20 in a zone seven hours behind UTC, the evening of the Winter Park feed.
#include <memory>
#include <string>

#include "base/datetime.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "service/wx_folders.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace acutest {

inline constexpr const char* kData = "http://acu.test/widget/aplus/";
inline constexpr const char* kFeedUrl =
    "http://acu.test/widget/aplus/weather-data.asp?location=347805&metric=0&lang=en";

inline std::string Sample(std::string_view name) {
  return testsupport::ReadFileBytes(testsupport::TestDataPath("accuweather/" + std::string(name)));
}
inline std::string WinterPark() { return Sample("accuweather-weather-data-winter-park-co-2015.xml"); }

// Local 2015-11-23 at h:m in a zone at UTC-7.
inline base::TDateTime LocalUtc(int h, int m) {
  return base::EncodeDateTime(2015, 11, 24, 4, 20, 0, 0) + (h * 60 + m - 21 * 60 - 20) / 1440.0;
}

struct TAcuFixture {
  testsupport::ScratchDir data;
  base::TMemIniFile ini;
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();
  std::unique_ptr<acu::TAcuService> wx;
  base::FixedClock clock{LocalUtc(21, 20), -420};
  base::ScopedClock scoped{clock};
  // The tests change the format record; it is restored after the service is gone.
  base::TFormatSettingsScope formatScope;
  int currentEvents = 0, forecastEvents = 0, alertEvents = 0, locationRequired = 0;

  TAcuFixture() {
    service::SetDataFolder(data.Path());
    acu::WriteServiceSection(&ini, 0);
    ini.WriteString("Service0", "XML", kData);
    ini.WriteString("Service0", "IconHost", "http://icons.test/");
    ini.WriteString("Service0", "Location", "347805");
    net->answers[kFeedUrl] = WinterPark();
    wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
    wx->SetTransport(net);
    wx->OnLocationRequired = [this](base::TObject*) { ++locationRequired; };
    wx->OnCurrentUpdate = [this](base::TObject*) { ++currentEvents; };
    wx->OnForecastUpdate = [this](base::TObject*) { ++forecastEvents; };
    wx->OnAlertsUpdate = [this](base::TObject*) { ++alertEvents; };
    wx->CheckOnline();
  }
  ~TAcuFixture() {
    wx.reset();
    service::SetDataFolder({});
  }
  void SetNow(int h, int m) { clock.SetNowUtc(LocalUtc(h, m)); }
  // The feed with another observation time.
  void ObservedAt(const std::string& time) { net->answers[kFeedUrl] = base::ReplaceAll(WinterPark(), "9:14 PM", time); }
};

}  // namespace acutest
