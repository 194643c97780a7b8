// Random pages through the alert scraper, the whole-page test and the provider's alert update as
// a served answer (the list the user sees): nothing may throw, crash or read past the page; the
// lists stay within their bounds (100 alerts of 500 body lines), what a page accepted as whole
// holds no line a page cannot have, and every walk is linear: a page costs a few milliseconds a
// KiB at most.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/string_list.h"
#include "providers/accuweather/acu_alert_page.h"
#include "tests/providers/accuweather/acu_fixture.h"
#include "tests/support/fuzz_checks.h"

namespace {

using testsupport::FuzzCheck;

constexpr const char* kPageUrl = "http://acu.test/alias/m/storm.aspx?file=accuweather/handmade-alert-page.htm";

// The provider with a feed whose watch area is active: each input is its alert page.
struct TProvider : acutest::TAcuFixture {
  TProvider() {
    net->answers[acutest::kFeedUrl] =
        base::ReplaceAll(acutest::Sample("handmade-weather-data-watch.fixture.xml"), "{{fixture}}", "http://acu.test");
    net->answers[kPageUrl] = acutest::Sample("handmade-alert-page.htm");
    wx->UpdateCurrent();
  }
};

void CheckList(const acu::TAcuAlertList& list, size_t pageBytes) {
  FuzzCheck(list.Count() <= 100, "more than 100 alerts");
  for (int i = 0; i < list.Count(); ++i) {
    const acu::TAcuAlertItemRec* record = list.GetItem(i);
    FuzzCheck(record != nullptr, "a listed alert without a record");
    FuzzCheck(!record->Body || record->Body->Count() <= 500, "an alert body of more than 500 lines");
    FuzzCheck(record->Headline.empty() || !record->Caption.empty(), "a headline without a caption");
    FuzzCheck(std::isfinite(record->Date), "an alert date that is no number");
    FuzzCheck(record->GetBodyText().size() <= 2 * pageBytes + 1024, "an alert body larger than its page");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TProvider provider;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  testsupport::TFuzzWorkBound work(size, 1000, 5);
  base::TStringList page;
  page.SetText(bytes);
  {
    acu::TAcuAlertList list(&page);
    CheckList(list, size);
  }
  base::TStringList text;
  std::string reason;
  if (acu::IsWholeAlertPage(page, reason, &text)) {
    FuzzCheck(text.Count() == page.Count(), "blanking changed the number of lines");
    for (int i = 0; i < text.Count(); ++i) FuzzCheck(text.Strings(i).size() <= 64 * 1024, "a whole page's long line");
    acu::TAcuAlertList list(&text, true);
    CheckList(list, size);
  } else {
    FuzzCheck(!reason.empty(), "a page refused without a reason");
  }

  // As the alert update serves it: the list the user sees.
  provider.net->answers[kPageUrl] = std::string(bytes);
  provider.wx->UpdateAlerts();
  if (const service::TAlerts* alerts = provider.wx->Alerts()) {
    FuzzCheck(alerts->Count() <= 100, "more than 100 advisories");
    for (int i = 0; i < alerts->Count(); ++i) {
      const service::TCustomAlertItem* item = alerts->Items(i);
      FuzzCheck(std::isfinite(item->GetExpires()) && std::isfinite(item->GetEffective()), "an advisory date");
      FuzzCheck(item->GetDescription().size() <= 2 * size + 1024, "an advisory text larger than its page");
      FuzzCheck(item->GetHeadline().size() <= size + 64, "an advisory headline larger than its page");
    }
  }
  (void)acu::StripTags(bytes);
  (void)acu::CapitalizeWords(bytes);
  (void)acu::ParseAlertDate(bytes);
  return 0;
}
