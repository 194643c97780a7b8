// An alert index and up to three alert documents (the input's parts) through what the provider's
// alert update runs after parsing: the index bound and its entries read, the first alert document
// bound as the merged alert, each later one merged into it with its index entry, and the merged
// alert made the alert list for a county, whose every item is read. Only the framework's own
// exceptions may come out; the list never holds an item its filter does not name. The merge leaves
// both documents as the merge getter by getter leaves them, and the list takes the blocks the
// getters take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/datetime.h"
#include "base/strings.h"
#include "base/xml_document.h"
#include "providers/nws/nws_alerts.h"
#include "tests/providers/nws/bound_reference.h"
#include "tests/support/fuzz_parts.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

template <class F>
bool Try(F f) {
  try {
    f();
    return true;
  } catch (const base::Exception&) {
    return false;
  }
}

void ReadItem(const nws::TNWSAlertItem& item) {
  Try([&] { (void)(item.GetCategory(0) + item.GetEvent() + item.GetUrgency() + item.GetSeverity()); });
  Try([&] { (void)(item.GetCertainty() + item.GetHeadline() + item.GetDescription() + item.GetWeb()); });
  Try([&] { (void)(item.GetAreaDesc(0) + item.GetAreaDesc(1) + item.GetGeocode(0) + item.GetGeocode(-1)); });
  Try([&] { (void)item.GetEffective(); });
  Try([&] { (void)item.GetExpires(); });
  Try([&] { (void)item.GetHeadline(); });  // read once and kept
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::FixedClock clock{base::EncodeDateTime(2012, 8, 1, 12, 0, 0, 0), -480};
  base::ScopedClock scope{clock};
  const auto parts = testsupport::FuzzParts(testsupport::FuzzBytes(data, size), 4);

  base::TXMLDocument index;
  index.LoadFromBytes(parts[0]);
  std::vector<nws::ICAPEntry> entries;
  std::string county;
  Try([&] {
    const nws::ICAPIndex feed = nws::GetFeed(index);
    const nws::ICAPEntrys list = feed->entry();
    for (int i = 0; i < list->Count() && i < 16; ++i)
      if (nws::ICAPEntry entry = list->Items(i)) entries.push_back(entry);
    if (!entries.empty()) {
      // The user's county as the first entry names it, up to its first ";".
      county = entries[0]->areaDesc();
      county = county.substr(0, county.find(';'));
    }
    for (const nws::ICAPEntry& entry : entries) (void)(entry->areaDesc() + entry->link()->href());
  });
  if (parts.size() < 2) return 0;

  base::TXMLDocument merged, reference;
  merged.LoadFromBytes(parts[1]);
  reference.LoadFromBytes(parts[1]);
  nws::ICAPAlert alert, referenceAlert;
  Try([&] { alert = nws::GetAlert(merged); });
  if (!alert) return 0;
  referenceAlert = nws::GetAlert(reference);
  for (size_t p = 2; p < parts.size(); ++p) {
    if (entries.empty()) break;
    base::TXMLDocument later, referenceLater;
    later.LoadFromBytes(parts[p]);
    referenceLater.LoadFromBytes(parts[p]);
    const std::string url = "https://alerts.example/cap/" + std::to_string(p);
    const nws::ICAPEntry& entry = entries[(p - 2) % entries.size()];
    const bool done = Try([&] { nws::MergeAlertInfos(alert, nws::GetAlert(later), url, entry); });
    const bool referenceDone =
        Try([&] { nwstest::BoundMergeAlertInfos(referenceAlert, nws::GetAlert(referenceLater), url, entry); });
    Check(done == referenceDone);
    Check(later.SaveToXml() == referenceLater.SaveToXml());
  }
  Check(merged.SaveToXml() == reference.SaveToXml());

  for (const std::string& filter : {county, std::string()}) {
    nws::TNWSAlerts alerts(nullptr, "https://alerts.example/cap");
    const bool built = Try([&] {
      alerts.SetFilter(filter);
      alerts.SetAlert(alert);
    });
    // The list takes the blocks the getters take, area by area.
    std::vector<int> referenceItems;
    const bool referenceBuilt = Try([&] { referenceItems = nwstest::BoundAlertItems(referenceAlert, filter); });
    Check(built == referenceBuilt);
    if (built) {
      Check(alerts.Count() == static_cast<int>(referenceItems.size()));
      for (int i = 0; i < alerts.Count(); ++i)
        Check(alerts.Items(i)->InfoIndex == referenceItems[static_cast<size_t>(i)]);
    }
    Try([&] { (void)(alerts.GetSender() + alerts.GetStatus() + alerts.GetMsgType() + alerts.GetScope()); });
    Try([&] { (void)(alerts.GetNote() + alerts.GetReferences()); });
    Try([&] { (void)alerts.GetSent(); });
    for (int i = 0; i < alerts.Count(); ++i) {
      const nws::TNWSAlertItem& item = *alerts.Items(i);
      if (!filter.empty()) {
        std::string area;
        Try([&] { area = item.GetAreaDesc(0); });
        Check(base::FindText(area, filter) != std::string::npos);
      }
      ReadItem(item);
    }
  }
  Try([&] { (void)merged.SaveToXml(); });
  return 0;
}
