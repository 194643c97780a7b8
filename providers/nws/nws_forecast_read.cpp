// Takes the series the forecast assembly reads out of a bound forecast document.
//
// The series are read straight from the parsed nodes under the bound root, the way the typed
// getters find them (the first child of a name, the children of the item tag in order), instead of
// through a binding object and a shared handle for every value: a forecast holds a few hundred
// values, and binding each cost more than parsing the document. The values, and the errors a
// document that does not fit raises, are the bindings' own; only the absent elements the getters
// would create empty are not added to the document.
#include <array>

#include "base/strings.h"
#include "providers/nws/nws_forecast.h"

namespace nws {

namespace {

using base::ElementText;
using base::TypedElement;

// The first and second items of a list (the children named Tag, in order).
class TItems {
public:
  TItems(pugi::xml_node Parent, const char* Tag) : first_(Parent.child(Tag)), tag_(Tag) {}
  // The first item, checked as a bound item is (null when the list is empty).
  pugi::xml_node First() const { return TypedElement(first_); }
  // The second item, or null.
  pugi::xml_node Second() const { return first_ ? TypedElement(first_.next_sibling(tag_)) : pugi::xml_node(); }

private:
  pugi::xml_node first_;
  const char* tag_;
};

// Every item of a list, for a read of them all: one walk finds them and counts them (the series
// are reserved at their size), and the items are then visited where it found them; a list longer
// than a forecast's is walked again past the items kept.
class TAllItems {
public:
  TAllItems(pugi::xml_node Parent, const char* Tag) : tag_(Tag) {
    for (pugi::xml_node c = Parent.child(Tag); c; c = c.next_sibling(Tag)) {
      if (count_ < kKept) kept_[count_] = c;
      ++count_;
    }
  }
  size_t Count() const { return count_; }
  template <class F>
  void ForEach(F Visit) const {
    for (size_t i = 0; i < count_ && i < kKept; ++i) Visit(kept_[i]);
    if (count_ > kKept)
      for (pugi::xml_node c = kept_[kKept - 1].next_sibling(tag_); c; c = c.next_sibling(tag_)) Visit(c);
  }

private:
  static constexpr size_t kKept = 32;
  std::array<pugi::xml_node, kKept> kept_;
  size_t count_ = 0;
  const char* tag_;
};

// A typed child, as ChildAs finds it.
pugi::xml_node Child(pugi::xml_node Parent, const char* Name) { return TypedElement(Parent.child(Name)); }

// A nil (empty) value is kept as no figure; a text that is no whole number still fails the read.
void ReadTemperatures(pugi::xml_node t, std::vector<std::optional<int32_t>>& values, std::string& units) {
  if (!t) return;
  units = t.attribute("units").value();
  const TAllItems list(t, "value");
  values.reserve(list.Count());
  list.ForEach([&](pugi::xml_node value) {
    const std::string_view text = ElementText(TypedElement(value));
    if (base::Trim(text).empty())
      values.push_back(std::nullopt);
    else
      values.push_back(TXMLInteger::ValueOf(text));
  });
}

void ReadSummaries(pugi::xml_node weather, std::vector<std::string>& summaries) {
  const TAllItems conditions(weather, "weather-conditions");
  summaries.reserve(summaries.size() + conditions.Count());
  conditions.ForEach(
      [&](pugi::xml_node c) { summaries.emplace_back(TypedElement(c).attribute("weather-summary").value()); });
}

// Only the worded document has texts (reading an absent element would add it).
void ReadWordedTexts(pugi::xml_node p, std::vector<std::string>& texts) {
  bool present = false;
  for (pugi::xml_node c = p.first_child(); c && !present; c = c.next_sibling())
    present = c.type() == pugi::node_element && std::string_view(c.name()) == "wordedForecast";
  if (!present) return;
  const TAllItems list(Child(p, "wordedForecast"), "text");
  texts.reserve(list.Count());
  list.ForEach([&](pugi::xml_node c) { texts.emplace_back(ElementText(c)); });
}

}  // namespace

std::string DwmlCreationDate(const IXMLDwml& Dwml) {
  return std::string(ElementText(Child(Child(Child(Dwml->Element(), "head"), "product"), "creation-date")));
}

TDwmlValues ReadDwmlValues(const IXMLDwml& Dwml, bool WordedOnly) {
  TDwmlValues v;
  if (!WordedOnly) v.CreationDate = DwmlCreationDate(Dwml);
  const pugi::xml_node data = Child(Dwml->Element(), "data");

  const TAllItems layouts(data, "time-layout");
  v.Layouts.reserve(layouts.Count());
  layouts.ForEach([&](pugi::xml_node layout) {
    TDwmlLayout& out = v.Layouts.emplace_back();
    out.Key = ElementText(TypedElement(layout).child("layout-key"));
    const TAllItems starts(layout, "start-valid-time");
    out.Starts.reserve(starts.Count());
    starts.ForEach([&](pugi::xml_node start) {
      TypedElement(start);
      out.Starts.push_back({start.attribute("period-name").value(), std::string(ElementText(start))});
    });
  });

  // The first parameters element; a document without one is no forecast.
  const pugi::xml_node p = TItems(data, "parameters").First();
  if (!p) base::RaiseListIndexError(0);
  if (WordedOnly) {
    if (const pugi::xml_node weather = TItems(p, "weather").First()) ReadSummaries(weather, v.Summaries);
    ReadWordedTexts(p, v.WordedTexts);
    return v;
  }
  if (const pugi::xml_node icons = TItems(p, "conditions-icon").First()) {
    const TAllItems links(icons, "icon-link");
    v.IconLinks.reserve(links.Count());
    links.ForEach([&](pugi::xml_node link) {
      const std::string_view text = ElementText(link);
      v.IconLinks.emplace_back(text.empty() ? std::string_view("na.jpg") : text);
    });
  }
  if (const pugi::xml_node weather = TItems(p, "weather").First()) ReadSummaries(weather, v.Summaries);
  const TItems temperatures(p, "temperature");
  ReadTemperatures(temperatures.First(), v.Maxima, v.MaximaUnits);
  ReadTemperatures(temperatures.Second(), v.Minima, v.MinimaUnits);
  if (const pugi::xml_node pop = TItems(p, "probability-of-precipitation").First()) {
    v.PrecipLayout = pop.attribute("time-layout").value();
    const TAllItems values(pop, "value");
    v.Precip.reserve(values.Count());
    values.ForEach([&](pugi::xml_node value) { v.Precip.emplace_back(ElementText(TypedElement(value))); });
  }
  ReadWordedTexts(p, v.WordedTexts);
  return v;
}

}  // namespace nws
