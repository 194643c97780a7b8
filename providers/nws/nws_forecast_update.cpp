// The provider's forecast update: the by-day forecast and the worded forecast of the stored
// coordinates, assembled into the forecast list.
#include <exception>
#include <optional>

#include "base/msg_box.h"
#include "base/strings.h"
#include "providers/nws/nws_forecast.h"
#include "providers/nws/nws_service.h"

namespace nws {

int32_t TNWxService::ConvertTemperature(int32_t F) { return nws::ConvertTemperature(F, GetScale()); }

void TNWxService::LoadForecasts() {
  if (!FForecast) return;
  FForecastTime = DwmlCreationDate(FForecast);
  Forecasts()->Clear();
  const TDwmlValues byDay = ReadDwmlValues(FForecast);
  // The worded texts only enrich the periods: a worded document that cannot be read is left out.
  std::optional<TDwmlValues> worded;
  if (FWordedForecast) {
    try {
      worded = ReadDwmlValues(FWordedForecast, true);
    } catch (const std::exception&) {
      worded.reset();
    }
  }
  AssembleForecasts(byDay, worded ? &*worded : nullptr, {GetPeriods12(), GetScale()}, *Forecasts());
}

void TNWxService::UpdateForecast() {
  const std::string url = GetForecastURL();
  if (base::UpperCase(url).find("HTTP") == std::string::npos) {
    // An empty address was reported as a missing location when it was built; ask only once.
    if (!url.empty()) DoLocationRequired(nullptr);
    return;
  }
  FForecastDoc = std::make_unique<base::TXMLDocument>();
  FWordedDoc = std::make_unique<base::TXMLDocument>();
  // The documents and their bound roots live only while this update runs.
  struct Release {
    TNWxService& self;
    ~Release() {
      FreeDocument(self.FWordedDoc);
      self.FWordedForecast = nullptr;
      FreeDocument(self.FForecastDoc);
      self.FForecast = nullptr;
    }
  } release{*this};

  const bool haveForecast = LoadDocument(url, "NWSForecast.xml", *FForecastDoc) && !FForecastDoc->IsEmptyDoc();
  const bool haveWorded =
      LoadDocument(GetWordedForecastURL(), "NWSfcText.xml", *FWordedDoc) && !FWordedDoc->IsEmptyDoc();
  if (haveWorded) {
    try {
      FWordedForecast = GetDwml(*FWordedDoc);
    } catch (const std::exception& e) {
      // The days keep their own texts; the log says why the worded ones are missing.
      LogFailure(GetWordedForecastURL() + " : " + e.what());
      FWordedForecast = nullptr;
    }
  }
  if (!haveForecast) return;
  try {
    FForecast = GetDwml(*FForecastDoc);
    LoadForecasts();
  } catch (const base::EIntfCastError& e) {
    // An answer that is no forecast document.
    LogFailure(url + " : " + e.what());
    base::ShowMsg(Owner(), "Weather Server offline, please try later.", "Update Forecast", "", base::MsgButtonHidden,
                  base::MsgIconWarning);
    return;
  } catch (const std::exception&) {
    return;
  }
  DoForecastUpdate();
}

}  // namespace nws
