#pragma once
// The provider-neutral weather model that every provider fills and the main window reads: the
// location record, forecast periods and the alert list.
#include <cstdint>
#include <optional>
#include <string>

#include "base/collection.h"
#include "base/datetime.h"

namespace service {

using base::TDateTime;

// One location as a provider's lookup describes it. The defaults are those of a failed lookup.
struct TWxLocationRec {
  std::string Name;
  std::string Code;
  std::string Latitude = "0";
  std::string Longitude = "0";
  std::string City = "N/A";
  std::string County = "N/A";
  std::string State = "N/A";
  std::string ZipCode = "0";
  std::string Country = "N/A";
};

class TWxItem : public base::TCollectionItem {
public:
  using TCollectionItem::TCollectionItem;

  std::string Name;
  TDateTime Time = 0;
  std::string IconURL;   // base address of the icon, up to and including its last "/"
  std::string IconFile;  // the icon's file name, possibly with a sub-folder before a "\"

  void AfterConstruction() override { Clear(); }
  virtual void Clear();
  std::string GetDisplayName() const override;
  void SetDisplayName(const std::string& Value) override;
  void Assign(const base::TPersistent* Source) override;

protected:
  virtual std::string DefaultDisplayName() const { return "WeatherItem"; }
};

class TForecastItem : public TWxItem {
public:
  using TWxItem::TWxItem;

  // Empty when the provider did not receive the figure (a nil value of the document): shown as
  // not available, never as 0.
  std::optional<int32_t> High;
  std::optional<int32_t> Low;
  std::string Summary;
  std::string Detail;  // worded forecast; Clear and Assign leave it alone
  std::string Precip;

  void Clear() override;
  void Assign(const base::TPersistent* Source) override;

protected:
  std::string DefaultDisplayName() const override { return "Forecast"; }
};

// The most periods a provider keeps of a forecast: two weeks of days and nights, beyond what any
// service forecasts (seven days). Each period becomes a tile of the window with its own picture (a
// download, with the provider's icons), so a document of thousands of days would otherwise make
// thousands of windows and downloads at every refresh.
inline constexpr int kMaxForecastItems = 28;

// The provider-owned list of forecast periods, in period order.
class TForecasts : public base::TCollection {
public:
  explicit TForecasts(base::TComponent* AOwner) : TCollection(FactoryOf<TForecastItem>()), FOwner(AOwner) {}
  TForecastItem* Add() { return static_cast<TForecastItem*>(TCollection::Add()); }
  TForecastItem* Items(int Index) const { return static_cast<TForecastItem*>(TCollection::Items(Index)); }
  base::TPersistent* GetOwner() const override { return FOwner; }

private:
  base::TComponent* FOwner;
};

// One info block of an alert. The base reads nothing; providers override the getters (and, when
// they scrape their alerts, the setters).
class TCustomAlertItem : public TWxItem {
public:
  using TWxItem::TWxItem;

  virtual std::string GetLanguage() const { return {}; }
  virtual std::string GetCategory(int Index) const { return {}; }
  virtual std::string GetEvent() const { return {}; }
  virtual std::string GetUrgency() const { return {}; }
  virtual std::string GetSeverity() const { return {}; }
  virtual std::string GetCertainty() const { return {}; }
  virtual std::string GetAudience() const { return {}; }
  virtual std::string GetEventCode(int Index) const { return {}; }
  virtual TDateTime GetEffective() const { return 0; }
  virtual std::string GetOnset() const { return {}; }
  virtual TDateTime GetExpires() const { return 0; }
  virtual std::string GetSenderName() const { return {}; }
  virtual std::string GetHeadline() const { return {}; }
  virtual std::string GetDescription() const { return {}; }
  virtual std::string GetInstruction() const { return {}; }
  virtual std::string GetWeb() const { return {}; }
  virtual std::string GetContact() const { return {}; }
  virtual std::string GetParameter(int Index) const { return {}; }
  virtual std::string GetAreaDesc(int Index) const { return {}; }
  virtual std::string GetGeocode(int Index) const { return {}; }

  virtual void SetEvent(const std::string& Value) {}
  virtual void SetUrgency(const std::string& Value) {}
  virtual void SetSeverity(const std::string& Value) {}
  virtual void SetCertainty(const std::string& Value) {}
  virtual void SetAudience(const std::string& Value) {}
  virtual void SetEffective(TDateTime Value) {}
  virtual void SetOnset(const std::string& Value) {}
  virtual void SetExpires(TDateTime Value) {}
  virtual void SetSenderName(const std::string& Value) {}
  virtual void SetHeadline(const std::string& Value) {}
  virtual void SetDescription(const std::string& Value) {}
  virtual void SetInstruction(const std::string& Value) {}
  virtual void SetWeb(const std::string& Value) {}
  virtual void SetContact(const std::string& Value) {}

protected:
  std::string DefaultDisplayName() const override { return "Alert"; }
};

class TAlerts : public base::TCollection {
public:
  // A list of ItemClass items (TCustomAlertItem when none is given).
  explicit TAlerts(base::TComponent* AOwner, ItemFactory ItemClass = FactoryOf<TCustomAlertItem>())
      : TCollection(std::move(ItemClass)), FOwner(AOwner) {}

  virtual std::string GetSender() const { return {}; }
  virtual TDateTime GetSent() const { return 0; }
  virtual std::string GetStatus() const { return {}; }
  virtual std::string GetMsgType() const { return {}; }
  virtual std::string GetScope() const { return {}; }
  virtual std::string GetNote() const { return {}; }
  virtual std::string GetReferences() const { return {}; }

  TCustomAlertItem* Add() { return static_cast<TCustomAlertItem*>(TCollection::Add()); }
  TCustomAlertItem* Items(int Index) const { return static_cast<TCustomAlertItem*>(TCollection::Items(Index)); }
  base::TPersistent* GetOwner() const override { return FOwner; }

  // The instant (UTC) the list was last filled (set by the provider that fills it).
  TDateTime LoadTime = 0;

private:
  base::TComponent* FOwner;
};

}  // namespace service
