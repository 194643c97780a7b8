/*
 * Holds the feed binding's non-trivial reads and its child registrations. Each Registrations
 * override pairs a child tag with the class that binds it, so nested elements come back typed.
 * GetAcuWeather binds the root and checks its namespace before returning it. The date helper lets
 * a forecast day read the feed's fixed month-first form ahead of the locale's format.
 */
#include "providers/accuweather/acu_weather.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "providers/accuweather/acu_consts.h"

namespace acu {

using base::Register;
using base::TNodeRegistration;
using base::TRegistrations;

namespace {

// Removes tabs and line feeds anywhere in the text, not just at the ends, so "\n\t10:00 AM\n"
// gives "10:00 AM"; carriage returns and spaces stay.
std::string WithoutTabsAndLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\t' && c != '\n') out += c;
  return out;
}

// "N/N/NNNN" (one or two digits, then four) as month, day and year.
bool ReadMonthFirstDate(std::string_view t, base::TDateTime& Value) {
  const std::vector<std::string> parts = base::Split(t, '/');
  if (parts.size() != 3) return false;
  // Minimum and maximum digits per part: "3/14/2024" passes, while "3/14/24" and "/14/2024" fail,
  // and no part can hold enough digits to overflow an int.
  const size_t widths[3][2] = {{1, 2}, {1, 2}, {4, 4}};
  int n[3];
  for (size_t i = 0; i < 3; ++i) {
    const std::string& p = parts[i];
    if (p.size() < widths[i][0] || p.size() > widths[i][1]) return false;
    n[i] = 0;
    for (char c : p) {
      if (c < '0' || c > '9') return false;
      n[i] = n[i] * 10 + (c - '0');
    }
  }
  // Passed in year, month, day order: "3/14/2024" gives n = {3, 14, 2024}, and TryEncodeDate
  // decides whether a day such as "2/30/2024" exists.
  return base::TryEncodeDate(n[2], n[0], n[1], Value);
}

}  // namespace

bool TAcuWatchAreas::isactive() {
  // Tested first, so a feed without a url never has its attribute converted.
  if (url().empty()) return false;
  return base::VariantToBool(AttrValue("isactive"));
}

std::string TAcuCurrent::observationtime() { return WithoutTabsAndLineFeeds(ChildText("observationtime")); }

TRegistrations TAcuCurrent::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuPressure>("pressure"), Register<TAcuUV>("uvindex")};
  return r;
}

TRegistrations TAcuPlanets::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuSun>("sun"),         Register<TAcuMoon>("moon"),
                                            Register<TAcuMercury>("mercury"), Register<TAcuVenus>("venus"),
                                            Register<TAcuMars>("mars"),       Register<TAcuJupiter>("jupiter"),
                                            Register<TAcuSaturn>("saturn"),   Register<TAcuUranus>("uranus"),
                                            Register<TAcuNeptune>("neptune"), Register<TAcuPluto>("pluto")};
  return r;
}

TRegistrations TAcuMoonData::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuPhase>("phase")};
  return r;
}

base::TDateTime TAcuDay::obsdate() {
  const std::string text = base::Trim(WithoutTabsAndLineFeeds(ChildText("obsdate")));
  base::TDateTime value = 0;
  // The month-first form wins: "4/5/2024" is 5 April even under a locale that puts the day first.
  if (ReadMonthFirstDate(text, value)) return value;
  if (base::TryStrToDateTime(text, value, base::FormatSettings())) return value;
  return 0;
}

TRegistrations TAcuDay::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuDayTime>("daytime"), Register<TAcuNightTime>("nighttime")};
  return r;
}

TRegistrations TAcuForecast::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuDay>("day")};
  return r;
}

TRegistrations TAcuWeather::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuUnits>("units"),
                                            Register<TAcuLocal>("local"),
                                            Register<TAcuWatchAreas>("watchwarnareas"),
                                            Register<TAcuCurrent>("currentconditions"),
                                            Register<TAcuAirAndPollen>("airandpollen"),
                                            Register<TAcuPlanets>("planets"),
                                            Register<TAcuMoonData>("moon"),
                                            Register<TAcuForecast>("forecast")};
  return r;
}

void CheckAcuNamespace(const base::TXMLNode& Root) {
  const std::string ns = Root.NamespaceURI();
  // An empty namespace passes as well as AcuNamespace; both error arguments are the root's local
  // name.
  if (!ns.empty() && ns != AcuNamespace) throw base::EIntfCastError(Root.LocalName(), Root.LocalName());
}

IAcuWeather GetAcuWeather(base::TXMLDocument& doc) {
  // Bound with an empty namespace argument; the check below settles which namespaces are accepted.
  IAcuWeather root = doc.GetDocBinding<TAcuWeather>("adc_database", "");
  CheckAcuNamespace(*root);
  return root;
}

}  // namespace acu
