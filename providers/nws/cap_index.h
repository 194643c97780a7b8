#pragma once
// Binding of the Atom feed that indexes the alerts in force (root "feed" in the Atom namespace).
// The entries carry CAP fields written with the "cap:" prefix; GetFeed removes every "cap:" from
// the document's text first, so those fields read as plain children of the entry.
#include <string>
#include <string_view>

#include "base/xml_document.h"
#include "providers/nws/cap_dates.h"

namespace nws {

using base::Ref;
using base::TDateTime;

inline constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";

namespace atom {
// A name-value pair of an index entry: a class of its own, apart from the alert's parameter.
class TCAPParameter : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string valueName() { return ChildText("valueName"); }
  std::string value() { return ChildText("value"); }
  void set_valueName(std::string_view v) { SetChildText("valueName", v); }
  void set_value(std::string_view v) { SetChildText("value", v); }
};
using ICAPParameter = Ref<TCAPParameter>;
}  // namespace atom

class TCAPAuthor : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string name() { return ChildText("name"); }
  void set_name(std::string_view v) { SetChildText("name", v); }
};

class TXMLLink : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string href() { return AttrText("href"); }
  void set_href(std::string_view v) { SetAttrText("href", v); }
};

class TCAPEntry : public TCAPDatedNode {
public:
  using TCAPDatedNode::TCAPDatedNode;
  std::string id() { return ChildText("id"); }
  TDateTime updated() { return DateChild("updated"); }
  TDateTime published() { return DateChild("published"); }
  Ref<TCAPAuthor> author() { return ChildAs<TCAPAuthor>("author"); }
  std::string title() { return ChildText("title"); }
  Ref<TXMLLink> link() { return ChildAs<TXMLLink>("link"); }
  std::string summary() { return ChildText("summary"); }
  TDateTime effective() { return DateChild("effective"); }
  TDateTime expires() { return DateChild("expires"); }
  std::string status() { return ChildText("status"); }
  std::string msgType() { return ChildText("msgType"); }
  std::string category() { return ChildText("category"); }
  std::string urgency() { return ChildText("urgency"); }
  std::string severity() { return ChildText("severity"); }
  std::string certainty() { return ChildText("certainty"); }
  std::string areaDesc() { return ChildText("areaDesc"); }
  atom::ICAPParameter geocode() { return ChildAs<atom::TCAPParameter>("geocode"); }
  atom::ICAPParameter parameter() { return ChildAs<atom::TCAPParameter>("parameter"); }

  void set_id(std::string_view v) { SetChildText("id", v); }
  void set_updated(TDateTime v) { SetDateChild("updated", v); }
  void set_published(TDateTime v) { SetDateChild("published", v); }
  void set_title(std::string_view v) { SetChildText("title", v); }
  void set_summary(std::string_view v) { SetChildText("summary", v); }
  void set_effective(TDateTime v) { SetDateChild("effective", v); }
  void set_expires(TDateTime v) { SetDateChild("expires", v); }
  void set_status(std::string_view v) { SetChildText("status", v); }
  void set_msgType(std::string_view v) { SetChildText("msgType", v); }
  void set_category(std::string_view v) { SetChildText("category", v); }
  void set_urgency(std::string_view v) { SetChildText("urgency", v); }
  void set_severity(std::string_view v) { SetChildText("severity", v); }
  void set_certainty(std::string_view v) { SetChildText("certainty", v); }
  void set_areaDesc(std::string_view v) { SetChildText("areaDesc", v); }

protected:
  base::TRegistrations Registrations() const override;
};
using TCAPEntrys = base::TXMLNodeListOf<TCAPEntry>;
using ICAPEntrys = Ref<TCAPEntrys>;

class TCAPIndex : public TCAPDatedNode {
public:
  TCAPIndex(base::TXMLTree& tree, pugi::xml_node node) : TCAPDatedNode(tree, node), entry_(*this, "entry") {}
  std::string xmlns() { return AttrText("xmlns"); }
  std::string id() { return ChildText("id"); }
  std::string logo() { return ChildText("logo"); }
  std::string generator() { return ChildText("generator"); }
  TDateTime updated() { return DateChild("updated"); }
  Ref<TCAPAuthor> author() { return ChildAs<TCAPAuthor>("author"); }
  std::string title() { return ChildText("title"); }
  Ref<TXMLLink> link() { return ChildAs<TXMLLink>("link"); }
  ICAPEntrys entry() { return Share(entry_); }

  void set_xmlns(std::string_view v) { SetAttrText("xmlns", v); }
  void set_id(std::string_view v) { SetChildText("id", v); }
  void set_logo(std::string_view v) { SetChildText("logo", v); }
  void set_generator(std::string_view v) { SetChildText("generator", v); }
  void set_updated(TDateTime v) { SetDateChild("updated", v); }
  void set_title(std::string_view v) { SetChildText("title", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TCAPEntrys entry_;
};

using ICAPIndex = Ref<TCAPIndex>;
using ICAPAuthor = Ref<TCAPAuthor>;
using IXMLLink = Ref<TXMLLink>;
using ICAPEntry = Ref<TCAPEntry>;

// Removes every "cap:" (exact case) from the document's text, which deactivates the document
// when the text changes. Nothing happens without a document or with an empty text.
void RemoveCapPrefixes(base::TXMLDocument* doc);

// RemoveCapPrefixes, then the root bound as the alert index; "Interface not supported" when the
// root is not an Atom feed, and the parser's error when the rewritten text does not parse.
ICAPIndex GetFeed(base::TXMLDocument& doc);

}  // namespace nws
