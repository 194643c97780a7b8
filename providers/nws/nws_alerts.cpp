#include "providers/nws/nws_alerts.h"

#include <array>

#include "base/strings.h"
#include "providers/nws/nws_consts.h"

namespace nws {

namespace {

// CutHeadlineExpiry as a view into Headline.
std::string_view CutHeadlineExpiryView(std::string_view Headline) {
  const size_t p = Headline.find("expi");
  // The wording stands after at least two characters; the one before it (a blank) goes too.
  if (p != std::string_view::npos && p >= 2) return Headline.substr(0, p - 1);
  return Headline;
}

}  // namespace

std::string CutHeadlineExpiry(std::string_view Headline) { return std::string(CutHeadlineExpiryView(Headline)); }

namespace {

// The children of a source block that a copy reads, found in one walk.
constexpr const char* kRead[] = {"event",    "headline",  "description", "expires",  "urgency",
                                 "severity", "certainty", "web",         "effective"};
enum { kEvent, kHeadline, kDescription, kExpires, kUrgency, kSeverity, kCertainty, kWeb, kEffective, kReadCount };
using TFound = std::array<pugi::xml_node, kReadCount>;

// CopyAlertInfo with the source's effective time read already and its children found (Found, as
// they stand now). The texts go from tree to tree as views, each read just before it is written,
// so a block that fails half way leaves what the getters one by one would have left. The new
// block's children are added without a look for each among those written before.
void CopyInfo(TCAPInfo& Source, const TFound& Found, TCAPInfo& Target, TDateTime Effective, const ICAPEntry& Entry) {
  const auto copy = [&](int Which) {
    Target.AddChildText(kRead[Which], Source.FoundChildTextView(Found[Which], kRead[Which]));
  };
  copy(kEvent);
  Target.AddChildText("headline", CutHeadlineExpiryView(Source.FoundChildTextView(Found[kHeadline], "headline")));
  copy(kDescription);
  Target.AddChildText("effective", CapDateToText(Effective));
  bool valid = true;
  TDateTime expires = 0;
  const std::string_view expiresText = Source.expiresRead(Found[kExpires], valid, expires);
  if (valid)
    Target.AddChildText("expires", CapDateToText(expires));
  else
    Target.AddChildText("expires", expiresText);
  copy(kUrgency);
  copy(kSeverity);
  copy(kCertainty);
  copy(kWeb);
  const ICAPArea area = Target.area()->Add();
  area->AddChildText("areaDesc", Entry ? Entry->ChildTextView("areaDesc") : std::string_view());
}

TFound FindRead(TCAPInfo& Source) {
  TFound found;
  Source.FindChildren(kRead, found);
  return found;
}

}  // namespace

void CopyAlertInfo(const ICAPInfo& Source, const ICAPInfo& Target, const ICAPEntry& Entry) {
  if (!Source || !Target) return;
  const TDateTime effective = Source->effective();
  CopyInfo(*Source, FindRead(*Source), *Target, effective, Entry);
}

void MergeAlertInfos(const ICAPAlert& Merged, const ICAPAlert& Later, const std::string& URL, const ICAPEntry& Entry) {
  if (!Merged || !Later) return;
  const ICAPInfos infos = Later->info();
  const int count = infos->Count();
  for (int i = 0; i < count; ++i) {
    const ICAPInfo info = infos->Items(i);
    TFound found = FindRead(*info);
    found[kWeb] = info->SetFoundChildText(found[kWeb], "web", URL);
    const TDateTime effective = info->effective(found[kEffective]);
    if (effective != 0) CopyInfo(*info, found, *Merged->info()->Add(), effective, Entry);
  }
}

// --- TNWSAlertItem ---

void TNWSAlertItem::Clear() {
  TCustomAlertItem::Clear();
  Info = nullptr;
  InfoIndex = 0;
}

std::string TNWSAlertItem::GetCategory(int Index) const {
  if (!Info) return {};
  const std::string category = Info->category();
  // Counted from 1; an index outside the text has no category.
  if (Index < 1 || static_cast<size_t>(Index) > category.size()) return {};
  return category.substr(static_cast<size_t>(Index) - 1, 1);
}

std::string TNWSAlertItem::GetEvent() const { return Info ? Info->event() : std::string(); }
std::string TNWSAlertItem::GetUrgency() const { return Info ? Info->urgency() : std::string(); }
std::string TNWSAlertItem::GetSeverity() const { return Info ? Info->severity() : std::string(); }
std::string TNWSAlertItem::GetCertainty() const { return Info ? Info->certainty() : std::string(); }
base::TDateTime TNWSAlertItem::GetEffective() const { return Info ? Info->effective() : 0; }
base::TDateTime TNWSAlertItem::GetExpires() const { return Info ? Info->expires() : 0; }
std::string TNWSAlertItem::GetDescription() const { return Info ? Info->description() : std::string(); }

std::string TNWSAlertItem::GetHeadline() const {
  if (FCachedHeadline.empty() && Info) FCachedHeadline = base::Trim(CutHeadlineExpiry(Info->headline()));
  return FCachedHeadline;
}

ICAPArea TNWSAlertItem::Area(int Index) const {
  // The area list answers nothing past its end; a negative index would fail.
  return Info && Index >= 0 ? Info->area()->Items(Index) : nullptr;
}

std::string TNWSAlertItem::GetAreaDesc(int Index) const {
  const ICAPArea area = Area(Index);
  return area ? area->areaDesc() : std::string();
}

std::string TNWSAlertItem::GetGeocode(int Index) const {
  const ICAPArea area = Area(Index);
  if (!area) return {};
  const ICAPGeocode geocode = area->geocode()->Items(0);
  return geocode ? geocode->value() : std::string();
}

// --- TNWSAlerts ---

TNWSAlerts::TNWSAlerts(base::TComponent* AOwner, std::string AlertsBase)
    : TAlerts(AOwner, FactoryOf<TNWSAlertItem>()), FAlertsBase(std::move(AlertsBase)) {}

std::string TNWSAlerts::GetSender() const { return FAlert ? FAlert->sender() : std::string(); }
base::TDateTime TNWSAlerts::GetSent() const { return FAlert ? FAlert->sent() : 0; }
std::string TNWSAlerts::GetStatus() const { return FAlert ? FAlert->status() : std::string(); }
std::string TNWSAlerts::GetMsgType() const { return FAlert ? FAlert->msgType() : std::string(); }
std::string TNWSAlerts::GetScope() const { return FAlert ? FAlert->scope() : std::string(); }
std::string TNWSAlerts::GetNote() const { return FAlert ? FAlert->note() : std::string(); }
std::string TNWSAlerts::GetReferences() const { return FAlert ? FAlert->references() : std::string(); }

void TNWSAlerts::SetFilter(const std::string& Value) {
  if (Value == FFilter) return;
  FFilter = Value;
  BuildItems();
}

void TNWSAlerts::SetAlert(const ICAPAlert& Value) {
  if (Value == FAlert) return;
  Clear();
  FAlert = Value;
  BuildItems();
  LoadTime = base::NowUtc();
}

void TNWSAlerts::BuildItems() {
  if (!FAlert) return;
  Clear();
  // The alert's page: the identifier without its first "NOAA-NWS-ALERTS-", made in one piece.
  constexpr std::string_view kIdPrefix = "NOAA-NWS-ALERTS-";
  const std::string_view id = FAlert->ChildTextView("identifier");
  std::string_view head = id, tail;
  if (const size_t prefix = id.find(kIdPrefix); prefix != std::string_view::npos) {
    head = id.substr(0, prefix);
    tail = id.substr(prefix + kIdPrefix.size());
  }
  std::string page;
  page.reserve(FAlertsBase.size() + NWSAlertPage.size() + head.size() + tail.size());
  page.append(FAlertsBase).append(NWSAlertPage).append(head).append(tail);
  const TDateTime sent = FAlert->sent();

  const ICAPInfos infos = FAlert->info();
  const int count = infos->Count();
  for (int i = 0; i < count; ++i) {
    const ICAPInfo info = infos->Items(i);
    if (!info || info->ChildTextView("event").size() <= 3) continue;
    const std::string_view areaDesc = info->firstAreaDescView();
    // The index entries are matched with the county in any case; the blocks must be too, or an
    // alert that was downloaded for the county would never be shown.
    if (!FFilter.empty() && base::FindText(areaDesc, FFilter) == std::string::npos) continue;
    TNWSAlertItem* item = Add();
    item->SetWeb(page);
    item->Info = info;
    item->InfoIndex = i;
    item->Time = sent;
  }
  if (Count() > 0) LoadTime = base::NowUtc();
}

}  // namespace nws
