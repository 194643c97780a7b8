/*
 * Each class wraps one CAP element over a pugi node. Single values come from child text or
 * integers, and dates are read on the two classes derived from TCAPDatedNode. Repeated children
 * (info, area, parameter, resource, geocode, polygon, circle) are list members built over the
 * owning node in its constructor and handed out with Share. The Registrations overrides in the
 * source file pair nested tags with classes, and GetAlert binds the root.
 */
#pragma once
// Binding of a CAP 1.1 alert (root "alert" in "urn:oasis:names:tc:emergency:cap:1.1"). The lists
// of the alert are guarded: Items past the end returns nothing instead of failing.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/xml_document.h"
#include "providers/nws/cap_dates.h"

namespace nws {

using base::Ref;
using base::TDateTime;

// The namespace GetAlert requires of the root element.
inline constexpr const char* kCapNamespace = "urn:oasis:names:tc:emergency:cap:1.1";

// Texts of repeated text-only children; Items past the end reads the empty text.
class TCAPStrings : public base::TXMLValueListBase {
public:
  using TXMLValueListBase::TXMLValueListBase;
  std::string Items(int index) const;
  // Adds a new text-only child holding value and returns its node; Insert does the same at index.
  base::IXMLNode Add(std::string_view value) { return AddText(value); }
  base::IXMLNode Insert(int index, std::string_view value) { return InsertText(index, value); }
};
using ICAPStrings = Ref<TCAPStrings>;

// A name and value pair; also used for eventCode entries, which share the shape.
class TCAPParameter : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string valueName() { return ChildText("valueName"); }
  std::string value() { return ChildText("value"); }
  void set_valueName(std::string_view v) { SetChildText("valueName", v); }
  void set_value(std::string_view v) { SetChildText("value", v); }
};

class TCAPResource : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string resourceDesc() { return ChildText("resourceDesc"); }
  std::string mimeType() { return ChildText("mimeType"); }
  // size is read and written as a 32-bit integer, the only numeric field of a resource.
  int32_t size() { return ChildInt("size"); }
  std::string uri() { return ChildText("uri"); }
  std::string derefUri() { return ChildText("derefUri"); }
  std::string digest() { return ChildText("digest"); }
  void set_resourceDesc(std::string_view v) { SetChildText("resourceDesc", v); }
  void set_mimeType(std::string_view v) { SetChildText("mimeType", v); }
  void set_size(int32_t v) { SetChildInt("size", v); }
  void set_uri(std::string_view v) { SetChildText("uri", v); }
  void set_derefUri(std::string_view v) { SetChildText("derefUri", v); }
  void set_digest(std::string_view v) { SetChildText("digest", v); }
};

// Same shape as TCAPParameter but a distinct type, registered for the area's geocode children.
class TCAPGeocode : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string valueName() { return ChildText("valueName"); }
  std::string value() { return ChildText("value"); }
  void set_valueName(std::string_view v) { SetChildText("valueName", v); }
  void set_value(std::string_view v) { SetChildText("value", v); }
};

using TCAPParameters = base::TXMLGuardedListOf<TCAPParameter>;
using ICAPParameters = Ref<TCAPParameters>;
using TCAPResources = base::TXMLGuardedListOf<TCAPResource>;
using ICAPResources = Ref<TCAPResources>;
using TCAPGeocodes = base::TXMLGuardedListOf<TCAPGeocode>;
using ICAPGeocodes = Ref<TCAPGeocodes>;

// An area: its description, altitude and ceiling are single texts, while polygon and circle may
// repeat and are kept as text lists with no geometry parsing.
class TCAPArea : public base::TXMLNode {
public:
  // The three lists are set up over this node, each for its own child tag, which is why the class
  // does not inherit TXMLNode's constructor.
  TCAPArea(base::TXMLTree& tree, pugi::xml_node node)
      : TXMLNode(tree, node), polygon_(*this, "polygon"), circle_(*this, "circle"), geocode_(*this, "geocode") {}
  std::string areaDesc() { return ChildText("areaDesc"); }
  ICAPStrings polygon() { return Share(polygon_); }
  ICAPStrings circle() { return Share(circle_); }
  ICAPGeocodes geocode() { return Share(geocode_); }
  std::string altitude() { return ChildText("altitude"); }
  std::string ceiling() { return ChildText("ceiling"); }
  void set_areaDesc(std::string_view v) { SetChildText("areaDesc", v); }
  void set_altitude(std::string_view v) { SetChildText("altitude", v); }
  void set_ceiling(std::string_view v) { SetChildText("ceiling", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TCAPStrings polygon_;
  TCAPStrings circle_;
  TCAPGeocodes geocode_;
};
using TCAPAreas = base::TXMLGuardedListOf<TCAPArea>;
using ICAPAreas = Ref<TCAPAreas>;

// One info block. Its lists are set up in the constructor in the source file; eventCode and
// parameter share the TCAPParameter type but stay separate lists over different tags.
class TCAPInfo : public TCAPDatedNode {
public:
  TCAPInfo(base::TXMLTree& tree, pugi::xml_node node);
  std::string language() { return ChildText("language"); }
  std::string category() { return ChildText("category"); }
  std::string event() { return ChildText("event"); }
  std::string responseType() { return ChildText("responseType"); }
  std::string urgency() { return ChildText("urgency"); }
  std::string severity() { return ChildText("severity"); }
  std::string certainty() { return ChildText("certainty"); }
  std::string audience() { return ChildText("audience"); }
  ICAPParameters eventCode() { return Share(eventCode_); }
  // effective and expires are read as dates while onset stays text, so set_onset writes whatever
  // it is given.
  TDateTime effective() { return DateChild("effective"); }
  // The same for the child as FindChildren found it.
  TDateTime effective(pugi::xml_node Found) { return CapDateFromText(FoundDateText(Found, "effective")); }
  std::string onset() { return ChildText("onset"); }
  TDateTime expires() { return DateChild("expires"); }
  // Whether the expiry reads as a date, and its text as written (copied as it is when it does
  // not, so the merged alert still knows it had none that reads).
  bool expiresValid() { return DateChildValid("expires"); }
  // A copy of the text, unlike expiresRead, which hands back a view.
  std::string expiresText() { return std::string(DateText("expires")); }
  // What expiresText, expiresValid and expires give, from one read: the text as written (a view
  // into the tree), whether it reads as a date, and the date it reads as.
  std::string_view expiresRead(bool& Valid, TDateTime& Date) { return ReadDate(DateText("expires"), Valid, Date); }
  // The same for the child as FindChildren found it.
  std::string_view expiresRead(pugi::xml_node Found, bool& Valid, TDateTime& Date) {
    // Takes the text through FoundDateText from the given node, then reads it the same way as the
    // other overload.
    return ReadDate(FoundDateText(Found, "expires"), Valid, Date);
  }
  std::string senderName() { return ChildText("senderName"); }
  std::string headline() { return ChildText("headline"); }
  std::string description() { return ChildText("description"); }
  std::string instruction() { return ChildText("instruction"); }
  std::string web() { return ChildText("web"); }
  std::string contact() { return ChildText("contact"); }
  ICAPParameters parameter() { return Share(parameter_); }
  ICAPResources resource() { return Share(resource_); }
  ICAPAreas area() { return Share(area_); }
  // area()->Items(0)->ChildTextView("areaDesc"), empty without an area, without binding the area.
  std::string_view firstAreaDescView() {
    const pugi::xml_node first = area_.ItemNodeAt(0);
    return first ? ChildTextViewOf(first, "areaDesc") : std::string_view();
  }

  void set_language(std::string_view v) { SetChildText("language", v); }
  void set_event(std::string_view v) { SetChildText("event", v); }
  void set_urgency(std::string_view v) { SetChildText("urgency", v); }
  void set_severity(std::string_view v) { SetChildText("severity", v); }
  void set_certainty(std::string_view v) { SetChildText("certainty", v); }
  void set_audience(std::string_view v) { SetChildText("audience", v); }
  // Written through SetDateChild, the writer for the date that effective reads back.
  void set_effective(TDateTime v) { SetDateChild("effective", v); }
  void set_onset(std::string_view v) { SetChildText("onset", v); }
  // Two writers for one child: set_expires writes a date, while set_expiresText stores any text,
  // which expiresValid may then report as not a date.
  void set_expires(TDateTime v) { SetDateChild("expires", v); }
  void set_expiresText(std::string_view v) { SetChildText("expires", v); }
  void set_senderName(std::string_view v) { SetChildText("senderName", v); }
  void set_headline(std::string_view v) { SetChildText("headline", v); }
  void set_description(std::string_view v) { SetChildText("description", v); }
  void set_instruction(std::string_view v) { SetChildText("instruction", v); }
  void set_web(std::string_view v) { SetChildText("web", v); }
  void set_contact(std::string_view v) { SetChildText("contact", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  // Passes nullptr for the zone hour, which these callers do not keep; Valid is filled by
  // CapDateFromText and the text is returned as given, so the view points wherever Text pointed.
  static std::string_view ReadDate(std::string_view Text, bool& Valid, TDateTime& Date) {
    Date = CapDateFromText(Text, nullptr, &Valid);
    return Text;
  }

  TCAPParameters eventCode_;
  TCAPParameters parameter_;
  TCAPResources resource_;
  // Also read directly by firstAreaDescView through ItemNodeAt.
  TCAPAreas area_;
};
using TCAPInfos = base::TXMLGuardedListOf<TCAPInfo>;
using ICAPInfos = Ref<TCAPInfos>;

// The alert root. It holds the info blocks and remembers the zone hour from the most recent sent()
// read that reported one.
class TCAPAlert : public TCAPDatedNode {
public:
  // info_ is set up over this node for its "info" children.
  TCAPAlert(base::TXMLTree& tree, pugi::xml_node node) : TCAPDatedNode(tree, node), info_(*this, "info") {}
  std::string identifier() { return ChildText("identifier"); }
  std::string sender() { return ChildText("sender"); }
  // The text is trimmed first; after a parse the zone's hour is kept (hourOffset).
  TDateTime sent();
  // The zone hour of the last sent text that parsed; 0 before.
  int16_t hourOffset() const { return hourOffset_; }
  std::string status() { return ChildText("status"); }
  std::string msgType() { return ChildText("msgType"); }
  std::string source() { return ChildText("source"); }
  std::string scope() { return ChildText("scope"); }
  std::string restriction() { return ChildText("restriction"); }
  std::string addresses() { return ChildText("addresses"); }
  std::string code() { return ChildText("code"); }
  std::string note() { return ChildText("note"); }
  std::string references() { return ChildText("references"); }
  std::string incidents() { return ChildText("incidents"); }
  ICAPInfos info() { return Share(info_); }

  void set_identifier(std::string_view v) { SetChildText("identifier", v); }
  void set_sender(std::string_view v) { SetChildText("sender", v); }
  // Writes the date through SetDateChild; hourOffset keeps its old value until sent() reads the
  // new text.
  void set_sent(TDateTime v) { SetDateChild("sent", v); }
  void set_status(std::string_view v) { SetChildText("status", v); }
  void set_msgType(std::string_view v) { SetChildText("msgType", v); }
  void set_source(std::string_view v) { SetChildText("source", v); }
  void set_scope(std::string_view v) { SetChildText("scope", v); }
  void set_restriction(std::string_view v) { SetChildText("restriction", v); }
  void set_addresses(std::string_view v) { SetChildText("addresses", v); }
  void set_note(std::string_view v) { SetChildText("note", v); }
  void set_references(std::string_view v) { SetChildText("references", v); }
  void set_incidents(std::string_view v) { SetChildText("incidents", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TCAPInfos info_;
  // Narrowed from int when sent() stores it; set only by sent(), and left as it is when a read
  // gives no zone hour.
  int16_t hourOffset_ = 0;
};

using ICAPAlert = Ref<TCAPAlert>;
using ICAPInfo = Ref<TCAPInfo>;
using ICAPParameter = Ref<TCAPParameter>;
using ICAPResource = Ref<TCAPResource>;
using ICAPArea = Ref<TCAPArea>;
using ICAPGeocode = Ref<TCAPGeocode>;

// The document's root bound as a CAP 1.1 alert; "Interface not supported" for any other root,
// an "alert" in another namespace included.
ICAPAlert GetAlert(base::TXMLDocument& doc);

}  // namespace nws
