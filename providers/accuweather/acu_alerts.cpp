// The alert update: the alert page of the feed's active watch area, scraped into the alert list.
#include "providers/accuweather/acu_alerts.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"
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
    fetched = DownloadToList(url, "AcuAlerts.htm", &lines, kMaxAlertPageLines);
  } catch (const base::Exception& e) {
    LogFailure(url + " : " + e.what());
  }
  // A failed fetch keeps the last good list as it is: dropping it would tell the user the
  // warnings are over, and announce them again as new at the next refresh. So does an answer that
  // is not a whole page (cut short, a picture, one enormous line): it says nothing about them.
  if (!fetched || lines.Count() == 0) return;
  // Scripts and comments are blanked once, for the test and the scraper both.
  base::TStringList text;
  if (std::string reason; !IsWholeAlertPage(lines, reason, &text)) {
    LogFailure(url + " : " + reason);
    return;
  }

  struct TRelease {
    TAcuService& self;
    ~TRelease() { self.FAlertList.reset(); }
  } release{*this};
  FAlertList = std::make_unique<TAcuAlertList>(&text, true);
  LoadAlerts();
  // The list's age tells the window when the page is due again (a refresh right after the one
  // that brought it fetches nothing).
  if (FAlerts) FAlerts->LoadTime = base::Now();
  TCustomWxService::UpdateAlerts();
}

void TAcuService::LoadAlerts() {
  if (!FAlertList) return;
  if (!FAlerts && FAlertList->Count() > 0) FAlerts = std::make_unique<TAcuAlerts>(this);
  if (!FAlerts) return;
  // The page gives an alert's issue time, never its expiry (that stands in its text, "until 6 PM
  // Friday"): the issue time is when it took effect, and the expiry stays unknown (0).
  // An alert whose page gives no readable issue date keeps the date it had in the last list (the
  // same caption and text): dated anew at every refresh it would be a new advisory every time.
  struct TKnown {
    std::string Event, Description;
    base::TDateTime Issued;
  };
  std::vector<TKnown> known;
  for (int i = 0; i < FAlerts->Count(); ++i)
    if (const auto* old = dynamic_cast<const TAcuAlertItem*>(FAlerts->Items(i)))
      known.push_back({old->Event, old->Description, old->GetEffective()});
  FAlerts->Clear();
  const base::TDateTime now = base::Now();
  for (int i = 0; i < FAlertList->Count(); ++i) {
    const TAcuAlertItemRec* record = FAlertList->GetItem(i);
    auto* item = dynamic_cast<TAcuAlertItem*>(FAlerts->Add());
    if (!record || !item) continue;
    item->Event = record->Caption;
    item->Headline = record->Title;
    item->SetEffective(record->Date);
    item->SetExpires(0);
    if (!record->DateRead) {
      const std::string body = record->GetBodyText();
      const auto same = std::find_if(known.begin(), known.end(), [&](const TKnown& k) {
        return k.Event == record->Caption && k.Description == body;
      });
      if (same != known.end()) {
        item->SetEffective(same->Issued);
        item->Headline = record->Headline + " " + base::DateTimeToStr(same->Issued, base::FormatSettings());
      }
    }
    item->Web = record->Web;
    item->SetDescription(record->GetBodyText());
  }
  if (auto* alerts = dynamic_cast<TAcuAlerts*>(FAlerts.get())) alerts->Sent = now;
}

}  // namespace acu
