// Random bytes through what the provider does with an answer: the failure screening, the date
// texts, and, once bound, every current-condition getter, the forecast assembly and the search
// results. No exception may come out of any of them, nothing may read or write out of bounds, the
// readings are plausible or their fallbacks, and an answer costs a few milliseconds a KiB at most.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/msg_box.h"
#include "base/xml_document.h"
#include "providers/accuweather/acu_service.h"
#include "tests/support/fuzz_readings.h"

namespace {

// Binds the documents as the update and the search do.
class TFuzzAcu : public acu::TAcuService {
public:
  using TAcuService::TAcuService;
  bool BindFeed(base::TXMLDocument& Document) {
    try {
      FRoot = acu::GetAcuWeather(Document);
      return true;
    } catch (const base::Exception&) {
      return false;
    }
  }
  bool BindSearch(base::TXMLDocument& Document) {
    try {
      FSearchRoot = acu::GetAcuSearch(Document);
      return true;
    } catch (const base::Exception&) {
      return false;
    }
  }
};

void ReadFeed(TFuzzAcu& wx) {
  (void)wx.GetLocationCaption();
  (void)wx.GetConditionIcon();
  (void)wx.GetTemperature();
  (void)wx.GetFeelsLike();
  (void)wx.GetHumidity();
  (void)wx.GetDewPoint();
  (void)wx.GetPressure();
  (void)wx.GetPrecipitation();
  (void)wx.GetWindSpeed();
  (void)wx.GetWindDirection();
  (void)wx.GetSunrise();
  (void)wx.GetSunset();
  (void)wx.GetMoonPhase();
  (void)wx.GetConditions();
  (void)wx.GetVisibility();
  (void)wx.GetApparentText();
  (void)wx.GetWindText();
  (void)wx.GetObservationTime();
  (void)wx.GetWebPageURL();
  (void)wx.GetForecastPageURL();
  wx.LoadForecasts();
  // What the window shows: plausible readings or the fallbacks for missing ones.
  testsupport::FuzzCheckReadings(wx);
  if (const service::TForecasts* days = wx.Forecasts())
    for (int i = 0; i < days->Count(); ++i) {
      const service::TForecastItem* day = days->Items(i);
      for (const auto& [value, what] : {std::pair{day->High, "forecast high"}, {day->Low, "forecast low"}})
        testsupport::FuzzCheck(
            !value || service::PlausibleTemperature(*value, false) || service::PlausibleTemperature(*value, true),
            std::string(what) + " = " + std::to_string(value.value_or(0)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  testsupport::TFuzzWorkBound work(size, 1000, 5);
  // Error answers would show a box: answer them without a window.
  base::SetMsgSink([](const base::TMsgRequest&) { return base::TMsgAnswer{}; });

  auto wx = base::MakeUnowned<TFuzzAcu>();
  (void)wx->CheckFailure(bytes);
  (void)wx->ConvertObservationTime(bytes);
  (void)acu::TAcuService::ToXSDateTime(std::string(bytes));

  base::TXMLDocument doc;
  doc.LoadFromBytes(bytes);
  try {
    doc.SetActive(true);
  } catch (const base::Exception&) {
    return 0;
  }
  if (wx->BindFeed(doc)) ReadFeed(*wx);
  base::TXMLDocument search;
  search.LoadFromBytes(bytes);
  try {
    search.SetActive(true);
  } catch (const base::Exception&) {
    return 0;
  }
  if (wx->BindSearch(search)) {
    wx->SearchLocations({});  // empties the lists (no request: the provider is offline)
    wx->BindSearch(search);
    wx->LoadSearchResults();
  }
  return 0;
}
