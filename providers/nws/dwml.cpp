/*
 * Holds the out-of-line parts of the forecast bindings: one table per binding class that pairs a
 * child element name with the class that wraps it, the constructor tying the parameters lists to
 * their element names, two item readers, and the function that binds a document's root. Each table
 * is a static constexpr array, so the registrations returned refer to storage built once that
 * lasts for the whole program. A table covers only children of its own class's element, so one
 * name can bind differently under different parents.
 */
#include "providers/nws/dwml.h"

#include "base/component.h"
#include "base/numbers.h"

namespace nws {

using base::Register;
using base::TNodeRegistration;
using base::TRegistrations;

// Child registrations: every child element type with a binding class of its own.

TRegistrations TXMLDwml::Registrations() const {
  // Only head and data get classes of their own; the root's version is an attribute read as text.
  static constexpr TNodeRegistration r[] = {Register<TXMLHeader>("head"), Register<TXMLData>("data")};
  return r;
}

TRegistrations TXMLHeader::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLProduct>("product"), Register<TXMLSource>("source")};
  return r;
}

TRegistrations TXMLProduct::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLCreationDate>("creation-date")};
  return r;
}

TRegistrations TXMLSource::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLProductCenter>("production-center")};
  return r;
}

TRegistrations TXMLData::Registrations() const {
  // The same three names name the list members built in TXMLData's constructor.
  static constexpr TNodeRegistration r[] = {Register<TXMLLocation>("location"), Register<TXMLTimeLayout>("time-layout"),
                                            Register<TXMLParameters>("parameters")};
  return r;
}

TRegistrations TXMLLocation::Registrations() const {
  // point is registered here and again under circle and rectangle; each table covers only its own
  // parent's children.
  static constexpr TNodeRegistration r[] = {Register<TXMLPointType>("point"),   Register<TXMLCity>("city"),
                                            Register<TXML_NWSZone>("nws-zone"), Register<TXMLArea>("area"),
                                            Register<TXMLHeight>("height"),     Register<TXMLLevel>("level"),
                                            Register<TXMLLayer>("layer")};
  return r;
}

TRegistrations TXMLArea::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLCircle>("circle"), Register<TXMLRectangle>("rectangle")};
  return r;
}

TRegistrations TXMLCircle::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLPointType>("point"), Register<TXMLRadius>("radius")};
  return r;
}

TRegistrations TXMLRectangle::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLPointType>("point")};
  return r;
}

TRegistrations TXMLTimeLayout::Registrations() const {
  // end-valid-time has no entry: TXMLTimeLayout keeps those as a date-time value list instead of
  // nodes.
  static constexpr TNodeRegistration r[] = {Register<TXMLStartValidTime>("start-valid-time")};
  return r;
}

// Each list member is bound to this node and collects the children with the given name, ten lists
// in all.
TXMLParameters::TXMLParameters(base::TXMLTree& tree, pugi::xml_node node)
    : TXMLNode(tree, node),
      temperature_(*this, "temperature"),
      precipitation_(*this, "precipitation"),
      probability_(*this, "probability-of-precipitation"),
      wind_speed_(*this, "wind-speed"),
      direction_(*this, "direction"),
      cloud_amount_(*this, "cloud-amount"),
      humidity_(*this, "humidity"),
      weather_(*this, "weather"),
      conditions_icon_(*this, "conditions-icon"),
      water_state_(*this, "water-state") {}

TRegistrations TXMLParameters::Registrations() const {
  // Eleven names: wordedForecast has a class here but no list member in the constructor.
  static constexpr TNodeRegistration r[] = {Register<TXMLTemperature>("temperature"),
                                            Register<TXMLPrecipitation>("precipitation"),
                                            Register<TXMLpoPrecipitation>("probability-of-precipitation"),
                                            Register<TXMLWindSpeed>("wind-speed"),
                                            Register<TXMLDirection>("direction"),
                                            Register<TXMLCloud>("cloud-amount"),
                                            Register<TXMLHumidity>("humidity"),
                                            Register<TXMLWeather>("weather"),
                                            Register<TXMLConditionsicon>("conditions-icon"),
                                            Register<TXMLWordedForecast>("wordedForecast"),
                                            Register<TXMLWaterState>("water-state")};
  return r;
}

TRegistrations TXMLWeather::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLConditions>("weather-conditions")};
  return r;
}

TRegistrations TXMLWaterState::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TXMLWave>("waves"), Register<TXMLSwell>("swell"),
                                            Register<TXMLSeas>("seas")};
  return r;
}

TRegistrations TXMLSwell::Registrations() const {
  // Under swell, direction binds as TXMLLongWord, while under parameters the same name binds as
  // TXMLDirection.
  static constexpr TNodeRegistration r[] = {Register<TXMLLongWord>("direction")};
  return r;
}

// An empty text reads as 0 rather than failing; otherwise "12" gives 12, and a text such as "abc"
// throws EConvertError naming the text.
int32_t TXMLInteger::ValueOf(std::string_view text) {
  if (text.empty()) return 0;
  const std::optional<int32_t> n = base::TryStrToInt(text);
  if (!n) throw base::EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return *n;
}

// An item with empty text is filled with "na.jpg" in the document itself, so the write stays and
// later reads find that text; the result is then taken through ItemValue and VariantToText.
std::string TXMLAnyURIList::Items(int index) {
  pugi::xml_node item = ItemNode(index);
  std::string text = ItemText(item);
  if (!text.empty()) return text;  // read once: the same text the value would be
  SetItemText(item, "na.jpg");
  return base::VariantToText(ItemValue(item));
}

// The empty string means the root must have no namespace.
IXMLDwml GetDwml(base::TXMLDocument& doc) { return doc.GetDocBinding<TXMLDwml>("dwml", ""); }

}  // namespace nws
