#pragma once
// Assembly of the forecast periods from the by-day forecast document and, when it could be
// loaded, the worded forecast of the same place.
//
// The values are first taken out of the bound document (ReadDwmlValues), so the pairing rules
// below work on plain series and are tested without documents.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/datetime.h"
#include "providers/nws/dwml.h"
#include "service/wx_items.h"

namespace nws {

// One start of a time layout: its period name and its time as the document writes it.
struct TDwmlStart {
  std::string PeriodName;
  std::string Text;
};

struct TDwmlLayout {
  std::string Key;
  std::vector<TDwmlStart> Starts;
};

// What the assembly reads of one forecast document, series by series (an absent series is
// empty).
struct TDwmlValues {
  std::string CreationDate;
  std::vector<TDwmlLayout> Layouts;
  std::vector<std::string> IconLinks;  // an empty link reads "na.jpg"
  std::vector<std::string> Summaries;
  std::vector<std::optional<int32_t>> Maxima;  // a nil (empty) value is no figure
  std::vector<std::optional<int32_t>> Minima;
  // The temperatures' unit as the document names it ("Fahrenheit", "Celsius").
  std::string MaximaUnits;
  std::string MinimaUnits;
  std::vector<std::string> Precip;  // texts; a nil value is empty
  std::string PrecipLayout;         // key of the precipitation's time layout
  std::vector<std::string> WordedTexts;
};

// The series of a bound forecast document. Fails like the binding does on a document that lacks
// its parameters or holds a temperature that is no whole number. Of a worded document only what
// the enrichment uses is read (time layouts, summaries and texts), so values it never shows
// cannot cost the worded texts.
TDwmlValues ReadDwmlValues(const IXMLDwml& Dwml, bool WordedOnly = false);
// The time the forecast document was made (head, product, creation-date), as the binding reads it.
std::string DwmlCreationDate(const IXMLDwml& Dwml);

struct TForecastOptions {
  bool Periods12 = false;  // 12-hour periods, else 24-hour days
  uint8_t Scale = 0;       // 0 imperial, 1 metric
};

// Fahrenheit in the unit of Scale: unchanged for imperial, (F - 32) x 0.555555 rounded half to
// even for metric. A value outside kLowestTemperature..kHighestTemperature is no reading: it
// counts as the 0 an empty (nil) value of the document reads as.
constexpr int32_t kLowestTemperature = -200;
constexpr int32_t kHighestTemperature = 200;
int32_t ConvertTemperature(int32_t F, uint8_t Scale);
// A forecast figure in the unit of Scale: none for a nil value or one outside
// kLowestTemperature..kHighestTemperature (no figure was received, and none is made up).
std::optional<int32_t> ForecastTemperature(std::optional<int32_t> F, uint8_t Scale);

// Rebuilds Forecasts from the by-day values and, when given, the worded values. Stops at the
// shortest series the periods need, so a short document yields fewer periods instead of none;
// the worded texts enrich each period only where they have a match.
void AssembleForecasts(const TDwmlValues& ByDay, const TDwmlValues* Worded, const TForecastOptions& Options,
                       service::TForecasts& Forecasts);

}  // namespace nws
