/*
 * Reads forecast and alert documents through the typed binding getters, so that their results can
 * be compared with the readers that walk the parsed nodes directly. BoundDwmlValues fills a
 * TDwmlValues from a bound DWML document, and DescribeDwmlValues turns those values into text.
 * ReadOutcome parses the bytes into a new document and runs one reader on it, turning a framework
 * exception into an error line. DirectDwmlOutcome and BoundDwmlOutcome therefore give two strings
 * that can be compared. BoundMergeAlertInfos copies the information blocks of a later alert into a
 * merged alert, and BoundAlertItems picks out the indexes that a county filter keeps.
 */
#include "tests/providers/nws/bound_reference.h"

#include <typeinfo>

#include "base/strings.h"

namespace nwstest {

namespace {

// Checks only the upper bound, so an index past the end gives a null of the item type, which
// callers test in an if. The return type comes from Items, so nullptr converts to whatever
// reference the list hands out.
template <class List>
auto ItemOrNone(const List& list, int index) -> decltype(list->Items(index)) {
  return index < list->Count() ? list->Items(index) : nullptr;
}

// A null element leaves both values and units untouched. Otherwise each value element adds one
// entry, in order: the texts "52", " ", "48" give 52, nil, 48, so a blank still keeps its slot in
// the series.
void ReadTemperatures(const base::Ref<nws::TXMLTemperature>& t, std::vector<std::optional<int32_t>>& values,
                      std::string& units) {
  if (!t) return;
  units = t->units();
  const auto list = t->value();
  for (int i = 0; i < list->Count(); ++i) {
    const auto value = list->Items(i);
    if (base::Trim(value->Text()).empty())
      values.push_back(std::nullopt);
    else
      values.push_back(value->value());
  }
}

// The caller must pass a non-null weather, which BoundDwmlValues checks with ItemOrNone first.
void ReadSummaries(const base::Ref<nws::TXMLWeather>& weather, std::vector<std::string>& summaries) {
  const nws::IXMLConditionsList conditions = weather->weather_conditions();
  for (int i = 0; i < conditions->Count(); ++i) summaries.push_back(conditions->Items(i)->weather_summary());
}

void ReadWordedTexts(const base::Ref<nws::TXMLParameters>& p, std::vector<std::string>& texts) {
  // Because the bindings add absent elements when asked for them, the node is looked up first;
  // asking for wordedForecast directly would create the element instead of reading nothing.
  if (!p->ChildNodes().FindNode("wordedForecast")) return;
  const nws::IXMLStringList list = p->wordedForecast()->text();
  for (int i = 0; i < list->Count(); ++i) texts.push_back(list->Items(i));
}

// Each value is put in brackets so that empty strings stay visible: {"a", ""} under "icons" gives
// "icons [a] []".
void Describe(std::string& out, const char* name, const std::vector<std::string>& values) {
  out += name;
  for (const std::string& v : values) out += " [" + v + "]";
  out += '\n';
}

}  // namespace

nws::TDwmlValues BoundDwmlValues(const nws::IXMLDwml& Dwml, bool WordedOnly) {
  nws::TDwmlValues v;
  // The creation date is read only in a full read, through the whole head/product chain.
  if (!WordedOnly) v.CreationDate = Dwml->head()->product()->creation_date()->Text();
  const nws::IXMLData data = Dwml->data();
  const nws::IXMLTimeLayoutList layouts = data->time_layout();
  for (int t = 0; t < layouts->Count(); ++t) {
    const nws::IXMLTimeLayout layout = layouts->Items(t);
    // The layout is appended before it is filled, so a layout with no start times still shows up,
    // with an empty Starts.
    nws::TDwmlLayout& out = v.Layouts.emplace_back();
    out.Key = layout->layout_key();
    const nws::IXMLStartValidTimeList starts = layout->start_valid_time();
    for (int i = 0; i < starts->Count(); ++i) {
      const nws::IXMLStartValidTime start = starts->Items(i);
      out.Starts.push_back({start->period_name(), start->Text()});
    }
  }
  // Only the first parameters block is read; every series below comes from it.
  const base::Ref<nws::TXMLParameters> p = data->parameters()->Items(0);
  if (WordedOnly) {
    if (const auto weather = ItemOrNone(p->weather(), 0)) ReadSummaries(weather, v.Summaries);
    ReadWordedTexts(p, v.WordedTexts);
    return v;
  }
  if (const auto icons = ItemOrNone(p->conditions_icon(), 0)) {
    const nws::IXMLAnyURIList links = icons->icon_link();
    for (int i = 0; i < links->Count(); ++i) v.IconLinks.push_back(links->Items(i));
  }
  if (const auto weather = ItemOrNone(p->weather(), 0)) ReadSummaries(weather, v.Summaries);
  const nws::IXMLTemperatureList temperatures = p->temperature();
  // Maxima and minima are chosen by position (the first and second temperature elements), not by
  // any attribute.
  ReadTemperatures(ItemOrNone(temperatures, 0), v.Maxima, v.MaximaUnits);
  ReadTemperatures(ItemOrNone(temperatures, 1), v.Minima, v.MinimaUnits);
  if (const auto pop = ItemOrNone(p->probability_of_precipitation(), 0)) {
    v.PrecipLayout = pop->time_layout();
    const auto values = pop->value();
    for (int i = 0; i < values->Count(); ++i) v.Precip.push_back(values->Items(i)->Text());
  }
  ReadWordedTexts(p, v.WordedTexts);
  return v;
}

void BoundMergeAlertInfos(const nws::ICAPAlert& Merged, const nws::ICAPAlert& Later, const std::string& URL,
                          const nws::ICAPEntry& Entry) {
  if (!Merged || !Later) return;
  const nws::ICAPInfos infos = Later->info();
  // The count is taken before any Add on Merged, so the loop covers only the blocks Later held at
  // the start.
  const int count = infos->Count();
  for (int i = 0; i < count; ++i) {
    const nws::ICAPInfo info = infos->Items(i);
    // The URL is set before the effective check, so blocks that are skipped are still stamped with
    // it; the copy takes its web from here.
    info->set_web(URL);
    // A block whose effective date reads 0 (an empty text, for example) is not merged.
    if (info->effective() == 0) continue;
    const nws::ICAPInfo target = Merged->info()->Add();
    target->set_event(info->event());
    target->set_headline(nws::CutHeadlineExpiry(info->headline()));
    target->set_description(info->description());
    target->set_effective(info->effective());
    // An unreadable expiry would read as the current time, so its raw text is copied instead.
    if (info->expiresValid())
      target->set_expires(info->expires());
    else
      target->set_expiresText(info->expiresText());
    target->set_urgency(info->urgency());
    target->set_severity(info->severity());
    target->set_certainty(info->certainty());
    target->set_web(info->web());
    // Each copied block gets exactly one new area, whose description is the entry's, or empty when
    // there is no entry.
    target->area()->Add()->set_areaDesc(Entry ? Entry->areaDesc() : std::string());
  }
}

// Keeps blocks that exist, have an event longer than three characters, and whose first area's
// description contains Filter. An empty Filter keeps them all, and a missing area reads as an
// empty description. With Filter "Calhoun", a block with area "Calhoun" is kept.
std::vector<int> BoundAlertItems(const nws::ICAPAlert& Alert, const std::string& Filter) {
  std::vector<int> items;
  const nws::ICAPInfos infos = Alert->info();
  const int count = infos->Count();
  for (int i = 0; i < count; ++i) {
    const nws::ICAPInfo info = infos->Items(i);
    if (!info || info->event().size() <= 3) continue;
    const nws::ICAPArea area = info->area()->Items(0);
    const std::string areaDesc = area ? area->areaDesc() : std::string();
    if (!Filter.empty() && base::FindText(areaDesc, Filter) == std::string::npos) continue;
    items.push_back(i);
  }
  return items;
}

std::string DescribeDwmlValues(const nws::TDwmlValues& Values) {
  std::string out = "created [" + Values.CreationDate + "]\n";
  for (const nws::TDwmlLayout& layout : Values.Layouts) {
    out += "layout [" + layout.Key + "]";
    for (const nws::TDwmlStart& start : layout.Starts) out += " [" + start.PeriodName + "|" + start.Text + "]";
    out += '\n';
  }
  Describe(out, "icons", Values.IconLinks);
  Describe(out, "summaries", Values.Summaries);
  // Both series carry the same label; maxima come first, then minima, and a missing value prints
  // as "nil".
  for (const auto* series : {&Values.Maxima, &Values.Minima}) {
    out += "temperatures";
    for (const std::optional<int32_t>& t : *series) out += t ? " " + std::to_string(*t) : std::string(" nil");
    out += '\n';
  }
  out += "units [" + Values.MaximaUnits + "|" + Values.MinimaUnits + "] precip layout [" + Values.PrecipLayout + "]\n";
  Describe(out, "precip", Values.Precip);
  Describe(out, "worded", Values.WordedTexts);
  return out;
}

// Parsing happens outside the try, so a load failure propagates instead of becoming an outcome.
// typeid gives the exception's dynamic type, so two readers that raise different error classes
// produce different strings.
std::string ReadOutcome(std::string_view Bytes, const std::function<std::string(base::TXMLDocument&)>& Read) {
  base::TXMLDocument doc;
  doc.LoadFromBytes(Bytes);
  try {
    return Read(doc);
  } catch (const base::Exception& e) {
    return std::string("error ") + typeid(e).name() + ": " + e.what();
  }
}

std::string DirectDwmlOutcome(std::string_view Bytes, bool WordedOnly) {
  // Takes the direct reader's values through the same description, so that the two outcome strings
  // compare line for line.
  return ReadOutcome(Bytes, [&](base::TXMLDocument& doc) {
    return DescribeDwmlValues(nws::ReadDwmlValues(nws::GetDwml(doc), WordedOnly));
  });
}

std::string BoundDwmlOutcome(std::string_view Bytes, bool WordedOnly) {
  return ReadOutcome(Bytes, [&](base::TXMLDocument& doc) {
    return DescribeDwmlValues(BoundDwmlValues(nws::GetDwml(doc), WordedOnly));
  });
}

}  // namespace nwstest
