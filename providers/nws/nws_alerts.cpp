#include "providers/nws/nws_alerts.h"

#include "base/strings.h"
#include "providers/nws/nws_consts.h"

namespace nws {

std::string CutHeadlineExpiry(std::string_view Headline) {
  const size_t p = Headline.find("expi");
  // The wording stands after at least two characters; the one before it (a blank) goes too.
  if (p != std::string_view::npos && p >= 2) return std::string(Headline.substr(0, p - 1));
  return std::string(Headline);
}

namespace {

// CopyAlertInfo with the source's effective time read already. The texts go from tree to tree as
// views, each read just before it is written, so a block that fails half way leaves what the
// getters one by one would have left. The source's children are found in one walk, and the new
// block's are added without a look for each among those written before.
void CopyInfo(TCAPInfo& Source, TCAPInfo& Target, TDateTime Effective, const ICAPEntry& Entry) {
  static constexpr const char* kRead[] = {"event",   "headline", "description", "expires",
                                          "urgency", "severity", "certainty",   "web"};
  enum { kEvent, kHeadline, kDescription, kExpires, kUrgency, kSeverity, kCertainty, kWeb };
  pugi::xml_node found[std::size(kRead)];
  Source.FindChildren(kRead, found);
  const auto copy = [&](int Which) {
    Target.AddChildText(kRead[Which], Source.FoundChildTextView(found[Which], kRead[Which]));
  };
  copy(kEvent);
  Target.AddChildText("headline", CutHeadlineExpiry(Source.FoundChildTextView(found[kHeadline], "headline")));
  copy(kDescription);
  Target.AddChildText("effective", CapDateToText(Effective));
  bool valid = true;
  TDateTime expires = 0;
  const std::string_view expiresText = Source.expiresRead(found[kExpires], valid, expires);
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

}  // namespace

void CopyAlertInfo(const ICAPInfo& Source, const ICAPInfo& Target, const ICAPEntry& Entry) {
  if (!Source || !Target) return;
  CopyInfo(*Source, *Target, Source->effective(), Entry);
}

void MergeAlertInfos(const ICAPAlert& Merged, const ICAPAlert& Later, const std::string& URL, const ICAPEntry& Entry) {
  if (!Merged || !Later) return;
  const ICAPInfos infos = Later->info();
  const int count = infos->Count();
  for (int i = 0; i < count; ++i) {
    const ICAPInfo info = infos->Items(i);
    info->set_web(URL);
    const TDateTime effective = info->effective();
    if (effective != 0) CopyInfo(*info, *Merged->info()->Add(), effective, Entry);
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
  std::string page = FAlert->identifier();
  const size_t prefix = page.find("NOAA-NWS-ALERTS-");
  if (prefix != std::string::npos) page.erase(prefix, 16);
  page = FAlertsBase + std::string(NWSAlertPage) + page;
  const TDateTime sent = FAlert->sent();

  const ICAPInfos infos = FAlert->info();
  const int count = infos->Count();
  for (int i = 0; i < count; ++i) {
    const ICAPInfo info = infos->Items(i);
    if (!info || info->ChildTextView("event").size() <= 3) continue;
    const ICAPArea area = info->area()->Items(0);
    const std::string_view areaDesc = area ? area->ChildTextView("areaDesc") : std::string_view();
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
