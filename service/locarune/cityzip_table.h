#pragma once
// The place table of the city/ZIP lookup library and its matching of a query to places. Window-free
// so that it is tested natively; locarune_win.cpp wraps it in the library's exports.
#include <string>
#include <string_view>
#include <vector>

namespace locarune {

struct Place {
  std::string zip;
  std::string city;
  std::string state;
  double latitude = 0;
  double longitude = 0;
};

class CityZipTable {
public:
  // Lines "zip<TAB>city<TAB>state<TAB>latitude<TAB>longitude"; "#" starts a comment line. Lines
  // that do not have that shape are skipped. Returns the number of places read.
  size_t Parse(std::string_view text);
  size_t Size() const { return places_.size(); }

  // The places a query names, ordered by city and state:
  //   digits ("168", "16801"): the ZIP codes that start with them;
  //   "City, ST" or "City ST": that city in that state;
  //   anything else: the cities of that name in every state, or, when there is none, the cities
  //   whose name starts with the query.
  // A city query gives one place per city and state (its lowest ZIP code). At most `limit` places.
  std::vector<const Place*> Find(std::string_view query, size_t limit = 100) const;

private:
  std::vector<Place> places_;  // in ZIP order
};

// One answer line: ZIP code, city, state code, latitude, longitude and the distance in miles from
// `origin`, comma-separated, numbers with ".". Commas and ampersands, which separate values and
// lines, never appear inside a value.
std::string PlaceLine(const Place& place, const Place& origin);

}  // namespace locarune
