/*
 * Holds the out-of-line parts of the observation binding: the typed child it registers, the
 * readers that turn "NA" into zero, and the call that binds a parsed document's root.
 */
#include "providers/nws/nws_current.h"

namespace nws {

// Only the "image" child gets a type of its own; the array has static storage.
base::TRegistrations TNWSCurrent::Registrations() const {
  static constexpr base::TNodeRegistration kChildren[] = {base::Register<TNWSImage>("image")};
  return kChildren;
}

int32_t TNWSCurrent::Number(const char* name) {
  const std::string text = ChildText(name);
  if (text.empty() || text == "NA") return 0;
  return base::VariantToInt(text);
}

std::string TNWSCurrent::Speed(const char* name) {
  std::string text = ChildText(name);
  if (text.empty() || text == "NA") return "0";
  return text;
}

INWSCurrent GetCurrentObservation(base::TXMLDocument& doc) {
  return doc.GetDocBinding<TNWSCurrent>("current_observation", "");
}

}  // namespace nws
