// Random pages through the alert scraper and its text helpers: nothing may throw, crash or read
// past the page.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/string_list.h"
#include "providers/accuweather/acu_alert_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  base::TStringList page;
  page.SetText(bytes);
  acu::TAcuAlertList list(&page);
  for (int i = 0; i < list.Count(); ++i) {
    const acu::TAcuAlertItemRec* record = list.GetItem(i);
    (void)(record->Caption.size() + record->Title.size() + record->GetBodyText().size());
  }
  (void)acu::StripTags(bytes);
  (void)acu::CapitalizeWords(bytes);
  (void)acu::ParseAlertDate(bytes);
  return 0;
}
