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

const TNWxService::TAlertSettings& TNWxService::AlertSettings() {
  if (FIniFile && FIniFile->Version() == FAlertSettings.Version) return FAlertSettings;
  FAlertSettings.IndexURL = GetAlertIndexURL();
  FAlertSettings.County = GetCountyCode();
  FAlertSettings.Version = FIniFile ? FIniFile->Version() : 0;
  return FAlertSettings;
}

void TNWxService::UpdateAlerts() {
  // Copies: a change of the settings while a download waits must not change them under the update.
  const std::string url = AlertSettings().IndexURL;
  if (base::FindText(url, "http") == std::string::npos) {
    DoLocationRequired(nullptr);
    return;
  }
  base::TXMLDocument index;
  struct Release {
    TNWxService* self;
    ~Release() {
      self->FAlert = nullptr;
      self->FAlertIndex = nullptr;
      self->ReleaseAlertTexts(self->FLoadingAlertTexts);
    }
  } release{this};
  FAlertIndexURL = url;

  bool loaded = LoadDocument(url, "NWSIndex.cap", index, true) && HasRoot(index);
  if (loaded) {
    // An answer that is not an alert index counts as no answer.
    try {
      FAlertIndex = GetFeed(index);
    } catch (const std::exception& e) {
      LogFailure(url + " : " + e.what());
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

// What the last list knew of its alerts, for the expiries that do not read. Most updates have
// none, so the blocks of the last list's own items are only held (their handles keep the last
// document alive) and read when first asked for; a list of another kind is read at once.
class TKnownAlerts {
public:
  explicit TKnownAlerts(const service::TAlerts* Alerts) {
    if (!Alerts) return;
    if (dynamic_cast<const TNWSAlerts*>(Alerts)) {
      FInfos.reserve(static_cast<size_t>(Alerts->Count()));
      for (int i = 0; i < Alerts->Count(); ++i)
        FInfos.push_back(static_cast<const TNWSAlertItem*>(Alerts->Items(i))->Info);
      return;
    }
    FRead = true;
    for (int i = 0; i < Alerts->Count(); ++i) {
      const service::TCustomAlertItem* item = Alerts->Items(i);
      FKnown.push_back({item->GetEvent(), item->GetDescription(), item->GetExpires()});
    }
  }

  // The alerts as the last list's items read them, in its order.
  const std::vector<TKnownAlert>& Read() {
    if (FRead) return FKnown;
    FRead = true;
    for (const ICAPInfo& info : FInfos) {
      if (info)
        FKnown.push_back({info->event(), info->description(), info->expires()});
      else
        FKnown.push_back({std::string(), std::string(), 0});
    }
    return FKnown;
  }

private:
  std::vector<ICAPInfo> FInfos;
  std::vector<TKnownAlert> FKnown;
  bool FRead = false;
};

// An expiry that does not read keeps the one the same alert (event and text) had in the last
// list, else the time of its first load, written into the merged alert: read as "now" at every
// look it would make the alert new at every refresh.
void SettleUnreadExpiries(TNWSAlerts& Alerts, TKnownAlerts& Last, base::TDateTime Now) {
  for (int i = 0; i < Alerts.Count(); ++i) {
    TNWSAlertItem* item = Alerts.Items(i);
    if (!item || !item->Info || item->Info->expiresValid()) continue;
    const std::string event = item->GetEvent(), description = item->GetDescription();
    const std::vector<TKnownAlert>& known = Last.Read();
    const auto same = std::find_if(known.begin(), known.end(), [&](const TKnownAlert& k) {
      return k.Event == event && k.Description == description;
    });
    item->Info->set_expires(same != known.end() ? same->Expires : Now);
  }
}

}  // namespace

void TNWxService::LoadAlerts() {
  TKnownAlerts known(FAlerts.get());
  // The last good merged document stays until this load has completed: the list refers to it.
  std::unique_ptr<base::TXMLDocument> previous = std::move(FAlertDoc);
  FAlert = nullptr;
  FAlertsIncomplete = false;
  ReleaseAlertTexts(FLoadingAlertTexts);
  try {
    LoadAlertEntries();
  } catch (const std::exception& e) {
    // An index whose entries cannot be bound (a processing instruction by an entry's name) says
    // nothing of the alerts in force, like an index that did not come.
    LogFailure(FAlertIndexURL + " : " + e.what());
    FAlertsIncomplete = true;
  }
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
    alerts.SetFilter(AlertSettings().County);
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
  // The entries write the county's name as they like: compare in any case.
  const std::string county = AlertSettings().County;
  const std::string_view indexId = base::TrimView(FAlertIndex->ChildTextView("id"));
  // Each entry is a download on the window's thread and a block in the merged alert: an index of
  // thousands (a national one without a county, or a hostile answer) would hold the window for
  // minutes at every refresh. The first entries are taken, as many as a list can show.
  int documents = 0;
  for (int i = 0; i < count && !FAlertsIncomplete && documents < kMaxAlertDocuments; ++i) {
    const ICAPEntry entry = entries->Items(i);
    if (!entry) continue;
    if (!county.empty() && base::FindText(entry->ChildTextView("areaDesc"), county) == std::string::npos) continue;
    // The "no active alerts" entry names the index itself (its id, or its address): it has no
    // alert document to fetch, and leaves the list empty.
    const std::string href = entry->link()->href();
    if ((!indexId.empty() && base::TrimView(entry->ChildTextView("id")) == indexId) || href == FAlertIndexURL) continue;
    ++documents;
    LoadAlertDocument(href, entry);
  }
}

void TNWxService::RecordAlertText(const std::string& URL, TKeptAnswer Text) {
  if (const auto known = FLoadingAlertTexts.find(URL); known != FLoadingAlertTexts.end()) {
    known->second = std::move(Text);
    return;
  }
  if (FSpareAlertTexts.empty()) {
    FLoadingAlertTexts.emplace(URL, std::move(Text));
    return;
  }
  TAlertTexts::node_type entry = std::move(FSpareAlertTexts.back());
  FSpareAlertTexts.pop_back();
  entry.key() = URL;
  entry.mapped() = std::move(Text);
  FLoadingAlertTexts.insert(std::move(entry));
}

void TNWxService::ReleaseAlertTexts(TAlertTexts& Texts) {
  // As many are kept as one update may record. Called as an update ends, where nothing may
  // raise: without room for them the entries are simply freed.
  try {
    while (!Texts.empty() && FSpareAlertTexts.size() < static_cast<size_t>(kMaxAlertDocuments)) {
      FSpareAlertTexts.push_back(Texts.extract(Texts.begin()));
      FSpareAlertTexts.back().mapped() = {};
    }
  } catch (const std::bad_alloc&) {
  }
  Texts.clear();
}

bool TNWxService::LoadAlertText(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document,
                                ICAPAlert& Bound) {
  Bound = nullptr;
  TKeptAnswer source;
  if (const auto known = FAlertTexts.find(URL); known != FAlertTexts.end()) source = known->second;
  if (LoadDocument(URL, FileName, Document, false, &source) && HasRoot(Document)) {
    // A document of another kind (an observation, an index) is a failed fetch like a missing
    // one: it says nothing of the alert the entry names.
    try {
      Bound = GetAlert(Document);
      RecordAlertText(URL, std::move(source));
      return true;
    } catch (const std::exception& e) {
      LogFailure(URL + " : " + e.what());
    }
  }
  // A document that cannot be fetched now stands as the last completed update read it; one that
  // update did not have leaves this update incomplete.
  const auto kept = FAlertTexts.find(URL);
  if (kept != FAlertTexts.end()) {
    try {
      if (ReadDocument(*kept->second.Bytes, Document)) {
        RecordAlertText(URL, kept->second);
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
    ICAPAlert bound;
    if (!LoadAlertText(URL, "NWSAlerts.cap", *FAlertDoc, bound)) return;
    try {
      FAlert = bound ? bound : GetAlert(*FAlertDoc);
    } catch (const std::exception&) {
      FAlert = nullptr;
      FAlertsIncomplete = true;
    }
    return;
  }
  if (!FAlert) return;
  base::TXMLDocument temp;
  ICAPAlert bound;
  if (!LoadAlertText(URL, "Temp.cap", temp, bound)) return;
  // A later document that cannot be bound or merged contributes nothing.
  try {
    MergeAlertInfos(FAlert, bound ? bound : GetAlert(temp), URL, Entry);
    if (KeepFiles()) temp.SaveToFile(base::NativeSeparators(GetDataFolder() + GetCacheFolder() + "NWSAlerts.cap"));
  } catch (const std::exception&) {
  }
}

}  // namespace nws
