#include "providers/nws/cap_index.h"

#include "base/strings.h"

namespace nws {

using base::Register;
using base::TNodeRegistration;
using base::TRegistrations;

TRegistrations TCAPIndex::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TCAPAuthor>("author"), Register<TXMLLink>("link"),
                                            Register<TCAPEntry>("entry")};
  return r;
}

TRegistrations TCAPEntry::Registrations() const {
  static constexpr TNodeRegistration r[] = {Register<TCAPAuthor>("author"), Register<TXMLLink>("link"),
                                            Register<atom::TCAPParameter>("geocode"),
                                            Register<atom::TCAPParameter>("parameter")};
  return r;
}

void RemoveCapPrefixes(base::TXMLDocument* doc) {
  if (!doc || doc->Xml().empty()) return;
  // "cap:" never spans a line break, so one pass over the whole text removes what a pass over
  // each line would.
  if (doc->Xml().find("cap:") == std::string::npos) return;
  doc->SetXml(base::ReplaceAll(doc->Xml(), "cap:", ""));
}

ICAPIndex GetFeed(base::TXMLDocument& doc) {
  RemoveCapPrefixes(&doc);
  return doc.GetDocBinding<TCAPIndex>("feed", kAtomNamespace);
}

}  // namespace nws
