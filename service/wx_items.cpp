/*
 * Gives weather items their reset, display name and copying; the forecast item runs its base's
 * step first, then handles its own fields.
 */
#include "service/wx_items.h"

namespace service {

void TWxItem::Clear() {
  Name.clear();
  // A cleared item's time is the moment it was cleared, not zero.
  Time = base::Now();
  IconURL.clear();
  IconFile.clear();
}

std::string TWxItem::GetDisplayName() const { return Name.empty() ? DefaultDisplayName() : Name; }

void TWxItem::SetDisplayName(const std::string& Value) {
  if (Value == Name) return;
  Name = Value;
  // The base setter runs only for a name that changed.
  TCollectionItem::SetDisplayName(Value);
}

void TWxItem::Assign(const base::TPersistent* Source) {
  if (auto* item = dynamic_cast<const TWxItem*>(Source)) {
    Name = item->Name;
    Time = item->Time;
    IconURL = item->IconURL;
    IconFile = item->IconFile;
    return;
  }
  TCollectionItem::Assign(Source);
}

void TForecastItem::Clear() {
  TWxItem::Clear();
  High.reset();
  Low.reset();
  Summary = "No Info..";
  Precip = "0%";
}

void TForecastItem::Assign(const base::TPersistent* Source) {
  // A source that is a plain TWxItem still gives its name, time and icon; the forecast fields then
  // keep their values.
  TWxItem::Assign(Source);
  if (auto* item = dynamic_cast<const TForecastItem*>(Source)) {
    High = item->High;
    Low = item->Low;
    Summary = item->Summary;
    Precip = item->Precip;
  }
}

}  // namespace service
