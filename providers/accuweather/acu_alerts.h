#pragma once
// The provider-neutral alert list as the AccuWeather provider fills it from the scraped alert
// page: one item per scraped alert, in page order.
#include <string>

#include "service/wx_items.h"

namespace acu {

class TAcuAlertItem : public service::TCustomAlertItem {
public:
  using TCustomAlertItem::TCustomAlertItem;

  std::string GetEvent() const override { return Event; }
  std::string GetHeadline() const override { return Headline; }
  std::string GetDescription() const override { return Description; }
  std::string GetWeb() const override { return Web; }
  service::TDateTime GetEffective() const override { return Effective; }
  service::TDateTime GetExpires() const override { return Expires; }
  void SetEffective(service::TDateTime Value) override { Effective = Value; }
  void SetExpires(service::TDateTime Value) override { Expires = Value; }
  void SetDescription(const std::string& Value) override { Description = Value; }

  std::string Event;                 // the scraped caption
  std::string Headline;              // the scraped title: headline, blank, issue date
  std::string Description;           // the scraped body
  service::TDateTime Effective = 0;  // the scraped issue date (or when it was first seen without one)
  service::TDateTime Expires = 0;    // the page gives none: 0
  std::string Web;
};

class TAcuAlerts : public service::TAlerts {
public:
  explicit TAcuAlerts(base::TComponent* AOwner) : TAlerts(AOwner, FactoryOf<TAcuAlertItem>()) {}

  std::string GetSender() const override { return {}; }
  service::TDateTime GetSent() const override { return Sent; }
  std::string GetStatus() const override { return "There are no active watches, warnings or advisories."; }

  service::TDateTime Sent = 0;  // the moment of the last load
};

}  // namespace acu
