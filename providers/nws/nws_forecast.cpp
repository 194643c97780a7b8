#include "providers/nws/nws_forecast.h"

#include <algorithm>
#include <optional>

#include "base/numbers.h"
#include "base/strings.h"
#include "providers/nws/nws_consts.h"

namespace nws {

using base::TDateTime;
using service::TForecastItem;

namespace {

// A start time as written and as a UTC instant.
struct TStartTime {
  TDateTime Written = 0;  // the date and time as the text writes them
  TDateTime Utc = 0;
};

// A text without a zone counts as UTC.
std::optional<TStartTime> ParseStart(const std::string& Text) {
  TStartTime t;
  int offset = 0;
  bool hasZone = false;
  if (!base::TryXmlStrToDateTime(Text, t.Written, offset, hasZone)) return std::nullopt;
  t.Utc = t.Written - offset / base::kMinutesPerDay;
  return t;
}

int HourWritten(const TStartTime& t) { return base::HourOf(t.Written); }

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

const TDwmlLayout* Layout(const TDwmlValues& v, size_t index) {
  return index < v.Layouts.size() ? &v.Layouts[index] : nullptr;
}

size_t StartCount(const TDwmlLayout* layout) { return layout ? layout->Starts.size() : 0; }

// Every worded time layout is looked at; the later match wins. A key with "24h" and "-1" is the
// day layout, any other with "12h" the 12-hour one.
void FindWordedLayouts(const TDwmlValues& w, size_t& l24, size_t& l12) {
  for (size_t t = 0; t < w.Layouts.size(); ++t) {
    const std::string& key = w.Layouts[t].Key;
    if (Contains(key, "24h") && Contains(key, "-1"))
      l24 = t;
    else if (Contains(key, "12h"))
      l12 = t;
  }
}

// The base address of an icon up to and including its last "/", and the file name after it.
void SetIcon(TForecastItem& item, const std::string& link) {
  const size_t slash = link.rfind('/');
  const size_t split = slash == std::string::npos ? 0 : slash + 1;
  item.IconURL = link.substr(0, split);
  item.IconFile = link.substr(split);
}

// The precipitation caption: Prefix and the chance in percent; a chance the document did not give
// (nil, or no value for the day) is not available, never 0.
std::string PrecipCaption(std::string_view Prefix, const std::string& value) {
  return std::string(Prefix) + (value.empty() ? std::string("N/A") : value + "%");
}

// The larger of the present values (numbers compared as numbers); empty when none is present.
void TakeLarger(std::string& best, const std::string& value) {
  if (value.empty()) return;
  const int32_t v = base::StrToIntDef(value, -1);
  if (best.empty() || v > base::StrToIntDef(best, -1)) best = value;
}

// The precipitation chance of each day: the larger of the day's 12-hour values that are present,
// or the day's single value. Values are placed on their days by their start times when their
// layout can be read; otherwise two values per day when there are twice as many as days, else
// one.
std::vector<std::string> DailyPrecip(const TDwmlValues& v, const std::vector<TStartTime>& dayStarts) {
  const size_t days = dayStarts.size();
  std::vector<std::string> result(days);
  const TDwmlLayout* layout = nullptr;
  for (const TDwmlLayout& l : v.Layouts)
    if (!v.PrecipLayout.empty() && l.Key == v.PrecipLayout) layout = &l;

  std::vector<std::optional<TStartTime>> valueStarts;
  if (layout && layout->Starts.size() >= v.Precip.size()) {
    for (size_t j = 0; j < v.Precip.size(); ++j) valueStarts.push_back(ParseStart(layout->Starts[j].Text));
  }
  const bool byTime = !valueStarts.empty() &&
                      std::all_of(valueStarts.begin(), valueStarts.end(), [](const auto& s) { return s.has_value(); });
  if (byTime) {
    for (size_t i = 0; i < days; ++i) {
      const TDateTime from = dayStarts[i].Utc;
      const TDateTime to = i + 1 < days ? dayStarts[i + 1].Utc : from + 1.0;
      for (size_t j = 0; j < v.Precip.size(); ++j)
        if (valueStarts[j]->Utc >= from && valueStarts[j]->Utc < to) TakeLarger(result[i], v.Precip[j]);
    }
    return result;
  }
  const bool twoPerDay = v.Precip.size() >= 2 * days;
  for (size_t i = 0; i < days; ++i) {
    if (twoPerDay) {
      TakeLarger(result[i], v.Precip[2 * i]);
      TakeLarger(result[i], v.Precip[2 * i + 1]);
    } else if (i < v.Precip.size()) {
      TakeLarger(result[i], v.Precip[i]);
    }
  }
  return result;
}

// The worded enrichment of one day: its name from the worded day layout, the worded text of the
// 12-hour period of that name, and the evening after it.
void EnrichDay(TForecastItem& item, size_t i, const TDwmlValues& w, size_t l24, size_t l12) {
  const TDwmlLayout* days = Layout(w, l24);
  if (i >= StartCount(days)) return;
  std::string name = days->Starts[i].PeriodName;
  const size_t blank = name.find(' ');
  if (blank != std::string::npos) name.resize(blank);
  item.SetDisplayName(name);
  name = item.DisplayName();

  const TDwmlLayout* periods = Layout(w, l12);
  const size_t periodCount = StartCount(periods);
  size_t k = 0;
  while (k < periodCount && !Contains(periods->Starts[k].PeriodName, name)) ++k;
  if (k >= periodCount) return;
  // The summary of the matched period, not of the period with the day's index: the worded
  // document counts 12-hour periods, two to a day.
  if (k < w.Summaries.size()) item.Summary = w.Summaries[k];
  const size_t texts = w.WordedTexts.size();
  if (k < texts) item.Detail = name + ": " + w.WordedTexts[k];
  if (texts >= 2 && k < texts - 2 && k + 1 < periodCount && Contains(periods->Starts[k + 1].PeriodName, name))
    item.Detail += "\n\nEvening: " + w.WordedTexts[k + 1];
}

void Assemble24(const TDwmlValues& d, const TDwmlValues* w, uint8_t scale, service::TForecasts& out) {
  const TDwmlLayout* days = Layout(d, 0);
  size_t n = std::min({StartCount(days), d.IconLinks.size(), d.Summaries.size(), d.Maxima.size(), d.Minima.size(),
                       static_cast<size_t>(service::kMaxForecastItems)});
  std::vector<TStartTime> dayStarts;
  for (size_t i = 0; i < n; ++i) {
    const auto t = ParseStart(days->Starts[i].Text);
    if (!t) break;
    dayStarts.push_back(*t);
  }
  n = dayStarts.size();
  const std::vector<std::string> precip = DailyPrecip(d, dayStarts);
  size_t l24 = 0, l12 = 0;
  if (w) FindWordedLayouts(*w, l24, l12);

  for (size_t i = 0; i < n; ++i) {
    TForecastItem& item = *out.Add();
    SetIcon(item, d.IconLinks[i]);
    item.Summary = d.Summaries[i];
    item.SetDisplayName(days->Starts[i].PeriodName);
    item.Time = base::UtcToLocal(dayStarts[i].Utc);
    item.High = ForecastTemperature(d.Maxima[i], d.MaximaUnits == "Celsius" ? 0 : scale);
    item.Low = ForecastTemperature(d.Minima[i], d.MinimaUnits == "Celsius" ? 0 : scale);
    item.Precip = PrecipCaption("Precip. : ", precip[i]);
    if (w) EnrichDay(item, i, *w, l24, l12);
  }
}

// The worded state carried from one 12-hour period to the next.
struct TWordedCursor {
  size_t J = 0;  // the next worded text to use
  size_t L24 = 0;
  size_t L12 = 0;
};

void EnrichPeriod(TForecastItem& item, size_t i, bool night, int hour, const std::string& name, const TDwmlValues& w,
                  TWordedCursor& c) {
  const TDwmlLayout* periods = Layout(w, c.L12);
  if (c.J >= w.WordedTexts.size() || c.J >= StartCount(periods)) return;
  const TDwmlStart& s = periods->Starts[c.J];
  const auto sTime = ParseStart(s.Text);
  if (!sTime) return;
  const int hw = HourWritten(*sTime);
  std::string label;
  if (i > 0) {
    label = hw == 12 ? s.PeriodName : name;
  } else {
    // The documents may begin with different periods: the first period takes the first worded
    // text only when both are the same kind of period; otherwise that text goes to the next one.
    const std::string key = night ? "ight" : "day";
    const bool sameKind =
        Contains(base::LowerCase(name), key) && Contains(base::LowerCase(s.PeriodName), key) && hour >= hw;
    if (!sameKind && !(!night && hw == 12)) return;
    label = s.PeriodName;
  }
  if (c.J < w.Summaries.size()) item.Summary = w.Summaries[c.J];
  item.Detail = label + ": " + w.WordedTexts[c.J];
  ++c.J;
}

void Assemble12(const TDwmlValues& d, const TDwmlValues* w, uint8_t scale, service::TForecasts& out) {
  const TDwmlLayout* periods = Layout(d, 2);
  const size_t n = std::min({StartCount(Layout(d, 0)) * 2, StartCount(periods), d.IconLinks.size(), d.Summaries.size(),
                             d.Precip.size(), static_cast<size_t>(service::kMaxForecastItems)});
  TWordedCursor cursor;
  if (w) FindWordedLayouts(*w, cursor.L24, cursor.L12);

  for (size_t i = 0; i < n; ++i) {
    const TDwmlStart& start = periods->Starts[i];
    const auto t = ParseStart(start.Text);
    if (!t) break;
    const size_t k = i / 2;
    const int hour = HourWritten(*t);
    const bool night = hour > 7;
    if (k >= (night ? d.Minima.size() : d.Maxima.size())) break;

    TForecastItem& item = *out.Add();
    SetIcon(item, d.IconLinks[i]);
    item.Summary = d.Summaries[i];
    item.Precip = PrecipCaption("Precip. :", d.Precip[i]);
    item.Time = base::UtcToLocal(t->Utc);
    std::string name = start.PeriodName;
    const size_t blank = name.find(' ');
    if (night) {
      item.Low = ForecastTemperature(d.Minima[k], d.MinimaUnits == "Celsius" ? 0 : scale);
      item.SetDisplayName(blank == std::string::npos ? name : name.substr(blank));
    } else {
      if (Contains(name, "ight")) name = ForecastDayNames[base::DayOfTheWeek(item.Time)];
      item.High = ForecastTemperature(d.Maxima[k], d.MaximaUnits == "Celsius" ? 0 : scale);
      const size_t b = name.find(' ');
      item.SetDisplayName(b == std::string::npos ? name : name.substr(0, b + 1));
    }
    if (w) EnrichPeriod(item, i, night, hour, name, *w, cursor);
  }
}

}  // namespace

int32_t ConvertTemperature(int32_t F, uint8_t Scale) {
  // The value comes unchecked from a document: one no air temperature on Earth comes near (the
  // records are about -129 and 134 F) reads as a missing value does, and the arithmetic is done
  // in a type wide enough for any int32_t.
  if (F < kLowestTemperature || F > kHighestTemperature) F = 0;
  if (Scale == 0) return F;
  return static_cast<int32_t>(base::DelphiRound((static_cast<double>(F) - 32.0) * 0.555555));
}

std::optional<int32_t> ForecastTemperature(std::optional<int32_t> F, uint8_t Scale) {
  if (!F || *F < kLowestTemperature || *F > kHighestTemperature) return std::nullopt;
  return ConvertTemperature(*F, Scale);
}

void AssembleForecasts(const TDwmlValues& ByDay, const TDwmlValues* Worded, const TForecastOptions& Options,
                       service::TForecasts& Forecasts) {
  Forecasts.Clear();
  if (Options.Periods12)
    Assemble12(ByDay, Worded, Options.Scale, Forecasts);
  else
    Assemble24(ByDay, Worded, Options.Scale, Forecasts);
}

}  // namespace nws
