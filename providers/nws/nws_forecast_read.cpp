// Takes the series the forecast assembly reads out of a bound forecast document.
#include "providers/nws/nws_forecast.h"

#include "base/strings.h"

namespace nws {

namespace {

// The index-th item of a list, or nothing when the list is shorter.
template <class List>
auto ItemOrNone(const List& list, int index) -> decltype(list->Items(index)) {
  return index < list->Count() ? list->Items(index) : nullptr;
}

// A nil (empty) value is kept as no figure; a text that is no whole number still fails the read.
void ReadTemperatures(const Ref<TXMLTemperature>& t, std::vector<std::optional<int32_t>>& values, std::string& units) {
  if (!t) return;
  units = t->units();
  const auto list = t->value();
  const int count = list->Count();
  values.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto value = list->Items(i);
    if (base::Trim(value->Text()).empty())
      values.push_back(std::nullopt);
    else
      values.push_back(value->value());
  }
}

void ReadSummaries(const Ref<TXMLWeather>& weather, std::vector<std::string>& summaries) {
  const IXMLConditionsList conditions = weather->weather_conditions();
  const int count = conditions->Count();
  summaries.reserve(summaries.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) summaries.push_back(conditions->Items(i)->weather_summary());
}

// Only the worded document has texts (reading an absent element would add it).
void ReadWordedTexts(const Ref<TXMLParameters>& p, std::vector<std::string>& texts) {
  if (!p->ChildNodes().FindNode("wordedForecast")) return;
  const IXMLStringList list = p->wordedForecast()->text();
  const int count = list->Count();
  texts.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) texts.push_back(list->Items(i));
}

}  // namespace

TDwmlValues ReadDwmlValues(const IXMLDwml& Dwml, bool WordedOnly) {
  TDwmlValues v;
  if (!WordedOnly) v.CreationDate = Dwml->head()->product()->creation_date()->Text();
  const IXMLData data = Dwml->data();

  const IXMLTimeLayoutList layouts = data->time_layout();
  const int layoutCount = layouts->Count();
  v.Layouts.resize(static_cast<size_t>(layoutCount));
  for (int t = 0; t < layoutCount; ++t) {
    const IXMLTimeLayout layout = layouts->Items(t);
    TDwmlLayout& out = v.Layouts[static_cast<size_t>(t)];
    out.Key = layout->layout_key();
    const IXMLStartValidTimeList starts = layout->start_valid_time();
    const int startCount = starts->Count();
    out.Starts.reserve(static_cast<size_t>(startCount));
    for (int i = 0; i < startCount; ++i) {
      const IXMLStartValidTime start = starts->Items(i);
      out.Starts.push_back({start->period_name(), start->Text()});
    }
  }

  // The first parameters element; a document without one is no forecast.
  const Ref<TXMLParameters> p = data->parameters()->Items(0);
  if (WordedOnly) {
    if (const auto weather = ItemOrNone(p->weather(), 0)) ReadSummaries(weather, v.Summaries);
    ReadWordedTexts(p, v.WordedTexts);
    return v;
  }
  if (const auto icons = ItemOrNone(p->conditions_icon(), 0)) {
    const IXMLAnyURIList links = icons->icon_link();
    const int count = links->Count();
    v.IconLinks.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) v.IconLinks.push_back(links->Items(i));
  }
  if (const auto weather = ItemOrNone(p->weather(), 0)) ReadSummaries(weather, v.Summaries);
  const IXMLTemperatureList temperatures = p->temperature();
  ReadTemperatures(ItemOrNone(temperatures, 0), v.Maxima, v.MaximaUnits);
  ReadTemperatures(ItemOrNone(temperatures, 1), v.Minima, v.MinimaUnits);
  if (const auto pop = ItemOrNone(p->probability_of_precipitation(), 0)) {
    v.PrecipLayout = pop->time_layout();
    const auto values = pop->value();
    const int count = values->Count();
    v.Precip.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) v.Precip.push_back(values->Items(i)->Text());
  }
  ReadWordedTexts(p, v.WordedTexts);
  return v;
}

}  // namespace nws
