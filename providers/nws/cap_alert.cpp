/*
 * Out-of-line parts of the CAP binding: the guarded text list's Items, the child registrations of
 * area, info and alert, and the info constructor that sets up its four lists. It also holds the
 * alert's sent date, which records the zone hour, and the GetAlert entry point.
 */
#include "providers/nws/cap_alert.h"

#include <optional>

#include "base/strings.h"
#include "providers/nws/cap_dates.h"

namespace nws {

using base::Register;
using base::TNodeRegistration;
using base::TRegistrations;

std::string TCAPStrings::Items(int index) const {
  // A null node past the end turns into the empty text instead of an error.
  pugi::xml_node item = ItemNodeOrNone(index);
  return item ? ItemText(item) : std::string();
}

TRegistrations TCAPArea::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TCAPGeocode>("geocode")};
  return r;
}

TCAPInfo::TCAPInfo(base::TXMLTree& tree, pugi::xml_node node)
    : TCAPDatedNode(tree, node),
      eventCode_(*this, "eventCode"),
      parameter_(*this, "parameter"),
      resource_(*this, "resource"),
      area_(*this, "area") {}

TRegistrations TCAPInfo::Registrations() const {
  // eventCode entries have the same valueName and value shape as parameters, so both tags bind as
  // TCAPParameter.
  static constexpr TNodeRegistration r[] = {Register<TCAPParameter>("eventCode"), Register<TCAPParameter>("parameter"),
                                            Register<TCAPResource>("resource"), Register<TCAPArea>("area")};
  return r;
}

TRegistrations TCAPAlert::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TCAPInfo>("info")};
  return r;
}

TDateTime TCAPAlert::sent() {
  const std::string_view text = base::TrimView(DateText("sent"));
  std::optional<int> zoneHour;
  const TDateTime result = CapDateFromText(text, &zoneHour);
  if (zoneHour) hourOffset_ = static_cast<int16_t>(*zoneHour);
  return result;
}

ICAPAlert GetAlert(base::TXMLDocument& doc) { return doc.GetDocBinding<TCAPAlert>("alert", kCapNamespace); }

}  // namespace nws
