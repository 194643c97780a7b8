// The provider's alert update: the alert index of the state, the alert documents of the entries
// that name the user's county, merged into one alert whose blocks become the alert list.
#include <exception>

#include "base/files.h"
#include "base/strings.h"
#include "providers/nws/nws_alerts.h"
#include "providers/nws/nws_service.h"

namespace nws {

namespace {

bool HasRoot(base::TXMLDocument& doc) { return doc.Active() && !doc.IsEmptyDoc(); }

}  // namespace

void TNWxService::UpdateAlerts() {
  const std::string url = GetAlertIndexURL();
  if (base::LowerCase(url).find("http") == std::string::npos) {
    DoLocationRequired(nullptr);
    return;
  }
  base::TXMLDocument index;
  struct Release {
    TNWxService* self;
    ~Release() {
      self->FAlert = nullptr;
      self->FAlertIndex = nullptr;
    }
  } release{this};

  bool loaded = LoadDocument(url, "NWSIndex.cap", index, true) && HasRoot(index);
  if (loaded) {
    // An answer that is not an alert index counts as no answer.
    try {
      FAlertIndex = GetFeed(index);
    } catch (const std::exception&) {
      loaded = false;
    }
  }
  if (!loaded) {
    FAlerts.reset();
    return;
  }
  LoadAlerts();
  TCustomWxService::UpdateAlerts();
}

void TNWxService::LoadAlerts() {
  FreeDocument(FAlertDoc);
  FAlert = nullptr;
  LoadAlertEntries();
  if (!FAlertDoc || !FAlert) {
    FAlerts.reset();
    return;
  }
  if (!dynamic_cast<TNWSAlerts*>(FAlerts.get())) FAlerts = std::make_unique<TNWSAlerts>(Owner(), AlertsBase());
  auto& alerts = static_cast<TNWSAlerts&>(*FAlerts);
  alerts.SetAlert(nullptr);
  alerts.SetFilter(GetCountyCode());
  alerts.SetAlert(FAlert);
  if (alerts.Count() == 0) {
    FAlerts.reset();
    FreeDocument(FAlertDoc);
  }
}

void TNWxService::LoadAlertEntries() {
  if (!FAlertIndex) return;
  const ICAPEntrys entries = FAlertIndex->entry();
  const int count = entries->Count();
  // The entries write the county's name as they like: compare in one case.
  const std::string county = base::LowerCase(GetCountyCode());
  for (int i = 0; i < count; ++i) {
    const ICAPEntry entry = entries->Items(i);
    if (!entry) continue;
    if (!county.empty() && base::LowerCase(entry->areaDesc()).find(county) == std::string::npos) continue;
    LoadAlertDocument(entry->link()->href(), entry);
  }
}

void TNWxService::LoadAlertDocument(const std::string& URL, const ICAPEntry& Entry) {
  if (URL.empty()) return;
  if (!FAlertDoc) {
    FAlertDoc = std::make_unique<base::TXMLDocument>();
    if (!LoadDocument(URL, "NWSAlerts.cap", *FAlertDoc) || !HasRoot(*FAlertDoc)) return;
    // A first document that is no alert (the index's "no active alerts" entry links the index
    // itself) counts as a failed download: nothing is merged in this load.
    try {
      FAlert = GetAlert(*FAlertDoc);
    } catch (const std::exception&) {
      FAlert = nullptr;
    }
    return;
  }
  if (!FAlert) return;
  base::TXMLDocument temp;
  if (!LoadDocument(URL, "Temp.cap", temp) || !HasRoot(temp)) return;
  // A later document that cannot be bound or merged contributes nothing.
  try {
    MergeAlertInfos(FAlert, GetAlert(temp), URL, Entry);
    if (KeepFiles()) temp.SaveToFile(base::NativeSeparators(GetDataFolder() + GetCacheFolder() + "NWSAlerts.cap"));
  } catch (const std::exception&) {
  }
}

}  // namespace nws
