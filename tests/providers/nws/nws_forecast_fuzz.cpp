// A by-day forecast document and a worded one (the input's two parts, or the same bytes for both)
// through what the provider's forecast update runs after parsing: the series read out of the bound
// documents and the assembly of the periods, in both period formats and both scales, with and
// without the worded texts. Only the framework's own exceptions may come out of reading a
// document; the assembly itself raises nothing, and every temperature it gives is one a reading
// can have. The series read from the parsed nodes are those the typed getters read, errors alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "base/datetime.h"
#include "base/xml_document.h"
#include "providers/nws/nws_forecast.h"
#include "tests/providers/nws/bound_reference.h"
#include "tests/support/fuzz_parts.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::optional<nws::TDwmlValues> Read(std::string_view bytes, bool wordedOnly) {
  base::TXMLDocument doc;
  doc.LoadFromBytes(bytes);
  try {
    return nws::ReadDwmlValues(nws::GetDwml(doc), wordedOnly);
  } catch (const base::Exception&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fixed time and zone, so one input always gives the same periods.
  static base::FixedClock clock{base::EncodeDateTime(2013, 8, 12, 12, 0, 0, 0), -300};
  base::ScopedClock scope{clock};
  const auto parts = testsupport::FuzzParts(testsupport::FuzzBytes(data, size), 2);
  for (const auto& part : parts)
    for (bool wordedOnly : {false, true})
      Check(nwstest::DirectDwmlOutcome(part, wordedOnly) == nwstest::BoundDwmlOutcome(part, wordedOnly));
  const std::optional<nws::TDwmlValues> byDay = Read(parts[0], false);
  if (!byDay) return 0;
  const std::optional<nws::TDwmlValues> worded = Read(parts.back(), true);
  service::TForecasts forecasts(nullptr);
  for (bool periods12 : {false, true}) {
    for (uint8_t scale : {uint8_t{0}, uint8_t{1}}) {
      for (const nws::TDwmlValues* w : {static_cast<const nws::TDwmlValues*>(nullptr), worded ? &*worded : nullptr}) {
        nws::AssembleForecasts(*byDay, w, {periods12, scale}, forecasts);
        for (int i = 0; i < forecasts.Count(); ++i) {
          const service::TForecastItem& item = *forecasts.Items(i);
          Check(!item.High || (*item.High >= nws::kLowestTemperature && *item.High <= nws::kHighestTemperature));
          Check(!item.Low || (*item.Low >= nws::kLowestTemperature && *item.Low <= nws::kHighestTemperature));
          (void)item.DisplayName();
          (void)(item.Summary.size() + item.Detail.size() + item.Precip.size() + item.IconURL.size() +
                 item.IconFile.size());
        }
      }
    }
  }
  return 0;
}
