#pragma once
// The National Weather Service's alerts as the provider-neutral alert list: one item for each
// information block of the merged alert.
//
// The list and its items hold shared handles on the merged alert's nodes, and a handle keeps the
// whole parsed document alive: no item can outlive the document it reads, whatever the provider
// does with its own reference to the document.
#include <cstdint>
#include <string>

#include "providers/nws/cap_alert.h"
#include "providers/nws/cap_index.h"
#include "service/wx_items.h"

namespace nws {

// A headline cut before its expiry wording: from the character before the first "expi" on, when
// "expi" stands at the third character or later.
std::string CutHeadlineExpiry(std::string_view Headline);

// Copies an information block of a later alert document into a new block of the merged alert
// (one just added, with no children yet), with one area: the index entry's area text. Nothing
// happens unless both blocks exist.
void CopyAlertInfo(const ICAPInfo& Source, const ICAPInfo& Target, const ICAPEntry& Entry);
// Appends the blocks of a later alert document to the merged alert. Every block of the later
// document gets URL (its own document's address) as its web page; blocks without an effective
// time are left out.
void MergeAlertInfos(const ICAPAlert& Merged, const ICAPAlert& Later, const std::string& URL, const ICAPEntry& Entry);

class TNWSAlertItem : public service::TCustomAlertItem {
public:
  using TCustomAlertItem::TCustomAlertItem;

  // The information block the item stands for, and its index in the merged alert.
  ICAPInfo Info;
  int32_t InfoIndex = 0;

  void Clear() override;

  std::string GetCategory(int Index) const override;
  std::string GetEvent() const override;
  std::string GetUrgency() const override;
  std::string GetSeverity() const override;
  std::string GetCertainty() const override;
  base::TDateTime GetEffective() const override;
  base::TDateTime GetExpires() const override;
  // Cut before the expiry wording and trimmed; read once and kept.
  std::string GetHeadline() const override;
  std::string GetDescription() const override;
  std::string GetWeb() const override { return FWeb; }
  std::string GetAreaDesc(int Index) const override;
  std::string GetGeocode(int Index) const override;

  void SetWeb(const std::string& Value) override { FWeb = Value; }

private:
  ICAPArea Area(int Index) const;

  mutable std::string FCachedHeadline;
  std::string FWeb;
};

class TNWSAlerts : public service::TAlerts {
public:
  // AlertsBase: the alerts host's base address ("https://host/cap"), for the items' web pages.
  TNWSAlerts(base::TComponent* AOwner, std::string AlertsBase);

  std::string GetSender() const override;
  base::TDateTime GetSent() const override;
  std::string GetStatus() const override;
  std::string GetMsgType() const override;
  std::string GetScope() const override;
  std::string GetNote() const override;
  std::string GetReferences() const override;

  const ICAPAlert& Alert() const { return FAlert; }
  const std::string& Filter() const { return FFilter; }
  // Rebuilds the items when the filter (the user's county) changes.
  void SetFilter(const std::string& Value);
  // Takes another merged alert: the items are rebuilt from it.
  void SetAlert(const ICAPAlert& Value);

  TNWSAlertItem* Add() { return static_cast<TNWSAlertItem*>(TAlerts::Add()); }
  TNWSAlertItem* Items(int Index) const { return static_cast<TNWSAlertItem*>(TAlerts::Items(Index)); }

  // One item for every information block of the alert whose event is longer than three
  // characters and whose first area names the filter (any case).
  void BuildItems();

private:
  std::string FAlertsBase;
  ICAPAlert FAlert;
  std::string FFilter;
};

}  // namespace nws
