// The provider's alert update: the alert index of the state, the alert documents of the entries
// that name the user's county, merged into one alert whose blocks become the alert list.
#include <algorithm>
#include <exception>
#include <vector>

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
      self->FLoadingAlertTexts.clear();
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
  // Without the index nothing is known about the alerts in force: the last good list stays.
  if (!loaded) return;
  LoadAlerts();
  if (FAlertsIncomplete) return;
  TCustomWxService::UpdateAlerts();
}

namespace {

struct TKnownAlert {
  std::string Event, Description;
  base::TDateTime Expires;
};

std::vector<TKnownAlert> KnownAlerts(const service::TAlerts* Alerts) {
  std::vector<TKnownAlert> known;
  if (!Alerts) return known;
  for (int i = 0; i < Alerts->Count(); ++i) {
    const service::TCustomAlertItem* item = Alerts->Items(i);
    known.push_back({item->GetEvent(), item->GetDescription(), item->GetExpires()});
  }
  return known;
}

// An expiry that does not read keeps the one the same alert (event and text) had in the last
// list, else the time of its first load, written into the merged alert: read as "now" at every
// look it would make the alert new at every refresh.
void SettleUnreadExpiries(TNWSAlerts& Alerts, const std::vector<TKnownAlert>& Known, base::TDateTime Now) {
  for (int i = 0; i < Alerts.Count(); ++i) {
    TNWSAlertItem* item = Alerts.Items(i);
    if (!item || !item->Info || item->Info->expiresValid()) continue;
    const std::string event = item->GetEvent(), description = item->GetDescription();
    const auto same = std::find_if(Known.begin(), Known.end(), [&](const TKnownAlert& k) {
      return k.Event == event && k.Description == description;
    });
    item->Info->set_expires(same != Known.end() ? same->Expires : Now);
  }
}

}  // namespace

void TNWxService::LoadAlerts() {
  const std::vector<TKnownAlert> known = KnownAlerts(FAlerts.get());
  // The last good merged document stays until this load has completed: the list refers to it.
  std::unique_ptr<base::TXMLDocument> previous = std::move(FAlertDoc);
  FAlert = nullptr;
  FAlertsIncomplete = false;
  FLoadingAlertTexts.clear();
  LoadAlertEntries();
  if (FAlertsIncomplete) {
    FAlert = nullptr;
    FreeDocument(FAlertDoc);
    FAlertDoc = std::move(previous);
    return;
  }
  FAlertTexts.swap(FLoadingAlertTexts);
  if (!FAlertDoc || !FAlert) {
    FAlerts.reset();
    FreeDocument(FAlertDoc);
  } else {
    if (!dynamic_cast<TNWSAlerts*>(FAlerts.get())) FAlerts = std::make_unique<TNWSAlerts>(Owner(), AlertsBase());
    auto& alerts = static_cast<TNWSAlerts&>(*FAlerts);
    alerts.SetAlert(nullptr);
    alerts.SetFilter(GetCountyCode());
    alerts.SetAlert(FAlert);
    if (alerts.Count() == 0) {
      FAlerts.reset();
      FreeDocument(FAlertDoc);
    } else {
      SettleUnreadExpiries(alerts, known, base::Now());
    }
  }
  FreeDocument(previous);
}

void TNWxService::LoadAlertEntries() {
  if (!FAlertIndex) return;
  const ICAPEntrys entries = FAlertIndex->entry();
  const int count = entries->Count();
  // The entries write the county's name as they like: compare in one case.
  const std::string county = base::LowerCase(GetCountyCode());
  for (int i = 0; i < count && !FAlertsIncomplete; ++i) {
    const ICAPEntry entry = entries->Items(i);
    if (!entry) continue;
    if (!county.empty() && base::LowerCase(entry->areaDesc()).find(county) == std::string::npos) continue;
    LoadAlertDocument(entry->link()->href(), entry);
  }
}

bool TNWxService::LoadAlertText(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document) {
  std::string source;
  if (LoadDocument(URL, FileName, Document, false, &source) && HasRoot(Document)) {
    FLoadingAlertTexts[URL] = std::move(source);
    return true;
  }
  // A document that cannot be fetched now stands as the last completed update read it; one that
  // update did not have leaves this update incomplete.
  const auto kept = FAlertTexts.find(URL);
  if (kept != FAlertTexts.end()) {
    try {
      if (ReadDocument(kept->second, Document)) {
        FLoadingAlertTexts[URL] = kept->second;
        return HasRoot(Document);
      }
    } catch (const std::exception&) {
    }
  }
  FAlertsIncomplete = true;
  return false;
}

void TNWxService::LoadAlertDocument(const std::string& URL, const ICAPEntry& Entry) {
  if (URL.empty()) return;
  if (!FAlertDoc) {
    FAlertDoc = std::make_unique<base::TXMLDocument>();
    if (!LoadAlertText(URL, "NWSAlerts.cap", *FAlertDoc)) return;
    // A first document that is no alert (the index's "no active alerts" entry links the index
    // itself) contributes nothing, and nothing is merged in this load.
    try {
      FAlert = GetAlert(*FAlertDoc);
    } catch (const std::exception&) {
      FAlert = nullptr;
    }
    return;
  }
  if (!FAlert) return;
  base::TXMLDocument temp;
  if (!LoadAlertText(URL, "Temp.cap", temp)) return;
  // A later document that cannot be bound or merged contributes nothing.
  try {
    MergeAlertInfos(FAlert, GetAlert(temp), URL, Entry);
    if (KeepFiles()) temp.SaveToFile(base::NativeSeparators(GetDataFolder() + GetCacheFolder() + "NWSAlerts.cap"));
  } catch (const std::exception&) {
  }
}

}  // namespace nws
