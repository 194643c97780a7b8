/*
 * Implements the city search binding. The city list's count is the service's reported total,
 * clamped to the int range, while Items answers only for the places actually listed. Each node
 * type registers the class its child elements bind to, and the root accessor binds "adc_database"
 * and then runs the namespace check before returning it.
 */
#include "providers/accuweather/acu_search.h"

#include "providers/accuweather/acu_weather.h"

namespace acu {

using base::Register;
using base::TNodeRegistration;
using base::TRegistrations;

int TAcuCities::Count() {
  // Summed in 64 bits: three large attributes must not overflow into a negative count.
  const int64_t sum = static_cast<int64_t>(us()) + intl() + extra_cities();
  // A negative total counts as zero, and 2000000000 + 2000000000 + 0 clamps to INT32_MAX.
  if (sum < 0) return 0;
  return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

IAcuLocation TAcuCities::Items(int index) {
  if (index < 0 || index >= items_.Count()) return nullptr;
  return items_.Items(index);
}

TRegistrations TAcuCities::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuLocation>("location")};
  return r;
}

TRegistrations TAcuSearch::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TAcuCities>("citylist")};
  return r;
}

IAcuSearch GetAcuSearch(base::TXMLDocument& doc) {
  IAcuSearch root = doc.GetDocBinding<TAcuSearch>("adc_database", "");
  CheckAcuNamespace(*root);
  return root;
}

}  // namespace acu
