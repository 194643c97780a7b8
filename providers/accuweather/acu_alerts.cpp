// The alert update: the alert page of the feed's active watch area, scraped into the alert list.
#include "providers/accuweather/acu_alerts.h"

#include "base/strings.h"
#include "providers/accuweather/acu_alert_page.h"
#include "providers/accuweather/acu_service.h"

namespace acu {

void TAcuService::UpdateAlerts() {
  TBusyScope busy(*this);
  if (busy.Entered()) RunUpdateAlerts();
}

void TAcuService::RunUpdateAlerts() {
  const std::string url = WebAddressOnly(GetAlertsURL());
  if (url.empty()) {
    // The watch area is no longer active: no list, no event.
    FAlerts.reset();
    return;
  }
  base::TStringList lines;
  bool fetched = false;
  try {
    fetched = DownloadToList(url, "AcuAlerts.htm", &lines);
  } catch (const base::Exception& e) {
    LogFailure(url + " : " + e.what());
  }
  // A failed fetch keeps the last good list as it is: dropping it would tell the user the
  // warnings are over, and announce them again as new at the next refresh.
  if (!fetched || lines.Count() == 0) return;

  struct TRelease {
    TAcuService& self;
    ~TRelease() { self.FAlertList.reset(); }
  } release{*this};
  FAlertList = std::make_unique<TAcuAlertList>(&lines);
  LoadAlerts();
  TCustomWxService::UpdateAlerts();
}

void TAcuService::LoadAlerts() {
  if (!FAlertList) return;
  if (!FAlerts && FAlertList->Count() > 0) FAlerts = std::make_unique<TAcuAlerts>(this);
  if (!FAlerts) return;
  FAlerts->Clear();
  const base::TDateTime now = base::Now();
  for (int i = 0; i < FAlertList->Count(); ++i) {
    const TAcuAlertItemRec* record = FAlertList->GetItem(i);
    auto* item = dynamic_cast<TAcuAlertItem*>(FAlerts->Add());
    if (!record || !item) continue;
    item->Event = record->Caption;
    item->Headline = record->Title;
    item->SetEffective(now);
    item->SetExpires(record->Date);
    item->Web = record->Web;
    item->SetDescription(record->GetBodyText());
  }
  if (auto* alerts = dynamic_cast<TAcuAlerts*>(FAlerts.get())) alerts->Sent = now;
}

}  // namespace acu
