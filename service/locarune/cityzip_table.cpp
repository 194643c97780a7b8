/*
 * Parse keeps tab-separated lines of ZIP, city, two-letter state, latitude and longitude, skipping
 * blank, "#" and malformed lines, then sorts them by ZIP text. Find treats an all-digit query as a
 * ZIP prefix found by binary search. Any other query is a city name, matched exactly first and by
 * prefix only when nothing matches, optionally narrowed by a trailing state code. PlaceLine turns
 * one place into a comma-separated line with its distance in miles from an origin.
 */
#include "service/locarune/cityzip_table.h"

#include <algorithm>
#include <cstdio>

#include "base/numbers.h"
#include "base/strings.h"
#include "service/geo.h"

namespace locarune {
namespace {

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool CityOrder(const Place* a, const Place* b) {
  int c = base::CompareText(a->city, b->city);
  if (c != 0) return c < 0;
  if (a->state != b->state) return a->state < b->state;
  return a->zip < b->zip;
}

std::string Clean(std::string_view value) {
  std::string out = base::ReplaceAll(value, "&", "and");
  std::replace(out.begin(), out.end(), ',', ' ');
  return out;
}

}  // namespace

size_t CityZipTable::Parse(std::string_view text) {
  places_.clear();
  for (const std::string& raw : base::Split(text, '\n')) {
    std::string line = base::TrimRight(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = base::Split(line, '\t');
    // A line needs exactly five fields, an all-digit ZIP, a non-empty city and a state of exactly
    // two characters; anything else is skipped silently.
    if (f.size() != 5 || !AllDigits(f[0]) || f[1].empty() || f[2].size() != 2) continue;
    auto lat = base::TryStrToFloat(f[3]);
    auto lon = base::TryStrToFloat(f[4]);
    if (!lat || !lon) continue;
    places_.push_back({f[0], f[1], f[2], *lat, *lon});
  }
  // ZIPs compare as text, which matches numeric order for codes of equal length. The lower_bound
  // in Find depends on this order.
  std::sort(places_.begin(), places_.end(), [](const Place& a, const Place& b) { return a.zip < b.zip; });
  return places_.size();
}

std::vector<const Place*> CityZipTable::Find(std::string_view query, size_t limit) const {
  std::string q = base::Trim(query);
  std::vector<const Place*> out;
  if (q.empty() || limit == 0) return out;

  if (AllDigits(q)) {
    auto it = std::lower_bound(places_.begin(), places_.end(), q,
                               [](const Place& p, const std::string& key) { return p.zip < key; });
    // All ZIPs starting with a prefix are adjacent in text order, so the walk stops at the first
    // mismatch: "100" collects "10001", "10002" and so on, and stops before "10100".
    for (; it != places_.end() && it->zip.starts_with(q) && out.size() < limit; ++it) out.push_back(&*it);
    return out;
  }

  // "City, ST" / "City ST": a trailing two-letter word that is a state of the table.
  std::string city = q, state;
  // The cut is at the last comma or space. For "Springfield, il" the suffix "il" becomes "IL" and
  // the rest "Springfield," loses its comma. If IL is no state of the table, the whole query stays
  // the city.
  size_t cut = q.find_last_of(", ");
  if (cut != std::string::npos && q.size() - cut - 1 == 2) {
    std::string st = base::UpperCase(q.substr(cut + 1));
    bool known = std::any_of(places_.begin(), places_.end(), [&](const Place& p) { return p.state == st; });
    std::string rest = base::Trim(base::TrimRight(q.substr(0, cut)));
    while (!rest.empty() && rest.back() == ',') rest = base::TrimRight(rest.substr(0, rest.size() - 1));
    if (known && !rest.empty()) {
      city = rest;
      state = st;
    }
  }

  auto collect = [&](bool partial) {
    std::vector<const Place*> found;
    for (const Place& p : places_) {
      if (!state.empty() && p.state != state) continue;
      if (partial ? base::StartsText(city, p.city) : base::SameText(city, p.city)) found.push_back(&p);
    }
    // One place per city and state: the lowest ZIP code (the table is in ZIP order).
    std::stable_sort(found.begin(), found.end(), CityOrder);
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Place* a, const Place* b) {
                              return a->state == b->state && base::SameText(a->city, b->city);
                            }),
                found.end());
    return found;
  };
  out = collect(false);
  // The prefix pass runs only when no name matches exactly, so "Spring" lists cities starting with
  // it only if there is no city named "Spring".
  if (out.empty()) out = collect(true);
  // The limit is applied after duplicates are removed, so it counts distinct city and state pairs.
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::string PlaceLine(const Place& place, const Place& origin) {
  double miles = GeoDistance(false, origin.latitude, origin.longitude, place.latitude, place.longitude);
  // Clean turns "&" into "and" and commas into blanks, so a value cannot add a column. Coordinates
  // get four decimals and the distance two.
  return Clean(place.zip) + "," + Clean(place.city) + "," + Clean(place.state) + "," +
         base::FloatToStrF(place.latitude, 4) + "," + base::FloatToStrF(place.longitude, 4) + "," +
         base::FloatToStrF(miles, 2);
}

}  // namespace locarune
