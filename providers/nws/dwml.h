/*
 * Each class wraps one element node: getters return attribute or child text exactly as written,
 * with no numeric or date conversion, and each setter writes the same name back. A single nested
 * element comes through ChildAs, and a repeating one through a list member that the constructor
 * builds from its element name and that a getter hands out with Share. A class that overrides
 * Registrations names which children get a class of their own; its table is in dwml.cpp. Reading
 * goes from GetDwml to TXMLDwml, then head or data, and from data into its location, time-layout
 * and parameters lists.
 */
#pragma once
// Binding of the NDFD forecast documents (root "dwml", no namespace): the by-day forecast and the
// worded forecast share it. This part holds the document, its head, the locations and the time
// layouts; the weather parameters are in dwml_parameters.h.
#include <string>
#include <string_view>

#include "base/xml_document.h"
#include "providers/nws/dwml_parameters.h"
#include "providers/nws/dwml_values.h"

namespace nws {

// Its own text is the time the document was made.
class TXMLCreationDate : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  // The refresh-frequency attribute is returned unparsed; this class has no getter for the
  // creation time itself.
  std::string refresh_frequency() { return AttrText("refresh-frequency"); }
  void set_refresh_frequency(std::string_view v) { SetAttrText("refresh-frequency", v); }
};

// Reads concise-name and operational-mode from attributes but title, field and category from child
// elements; creation_date has no setter, and the returned node's own setter changes its attribute.
class TXMLProduct : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string concise_name() { return AttrText("concise-name"); }
  std::string operational_mode() { return AttrText("operational-mode"); }
  std::string title() { return ChildText("title"); }
  std::string field() { return ChildText("field"); }
  std::string category() { return ChildText("category"); }
  // creation-date is in TXMLProduct's table, so ChildAs gets a TXMLCreationDate.
  Ref<TXMLCreationDate> creation_date() { return ChildAs<TXMLCreationDate>("creation-date"); }
  void set_concise_name(std::string_view v) { SetAttrText("concise-name", v); }
  void set_operational_mode(std::string_view v) { SetAttrText("operational-mode", v); }
  void set_title(std::string_view v) { SetChildText("title", v); }
  void set_field(std::string_view v) { SetChildText("field", v); }
  void set_category(std::string_view v) { SetChildText("category", v); }

protected:
  base::TRegistrations Registrations() const override;
};

// The production center exposes only its sub-center child text.
class TXMLProductCenter : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string sub_center() { return ChildText("sub-center"); }
  void set_sub_center(std::string_view v) { SetChildText("sub-center", v); }
};

// production_center is the only child here returned as a node; the rest are plain child texts.
class TXMLSource : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string more_information() { return ChildText("more-information"); }
  Ref<TXMLProductCenter> production_center() { return ChildAs<TXMLProductCenter>("production-center"); }
  std::string disclaimer() { return ChildText("disclaimer"); }
  std::string credit() { return ChildText("credit"); }
  std::string credit_logo() { return ChildText("credit-logo"); }
  std::string feedback() { return ChildText("feedback"); }
  void set_more_information(std::string_view v) { SetChildText("more-information", v); }
  void set_disclaimer(std::string_view v) { SetChildText("disclaimer", v); }
  void set_credit(std::string_view v) { SetChildText("credit", v); }
  void set_credit_logo(std::string_view v) { SetChildText("credit-logo", v); }
  void set_feedback(std::string_view v) { SetChildText("feedback", v); }

protected:
  base::TRegistrations Registrations() const override;
};

// No setters: the header is reached only through its two child nodes.
class TXMLHeader : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  Ref<TXMLProduct> product() { return ChildAs<TXMLProduct>("product"); }
  Ref<TXMLSource> source() { return ChildAs<TXMLSource>("source"); }

protected:
  base::TRegistrations Registrations() const override;
};

// Latitude and longitude stay text, so "38.99" comes back as that string, not a number; location,
// circle and rectangle all use this class for their point.
class TXMLPointType : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string latitude() { return AttrText("latitude"); }
  std::string longitude() { return AttrText("longitude"); }
  std::string summarization() { return AttrText("summarization"); }
  void set_latitude(std::string_view v) { SetAttrText("latitude", v); }
  void set_longitude(std::string_view v) { SetAttrText("longitude", v); }
  void set_summarization(std::string_view v) { SetAttrText("summarization", v); }
};

// The city and the forecast zone of a location carry the same attributes.
class TXMLStateArea : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string state() { return AttrText("state"); }
  std::string summarization() { return AttrText("summarization"); }
  void set_state(std::string_view v) { SetAttrText("state", v); }
  void set_summarization(std::string_view v) { SetAttrText("summarization", v); }
};

// City and nws-zone differ only in type, so each element name in TXMLLocation's table gets a
// distinct class with the shared accessors.
class TXMLCity : public TXMLStateArea {
  using TXMLStateArea::TXMLStateArea;
};

class TXML_NWSZone : public TXMLStateArea {
  using TXMLStateArea::TXMLStateArea;
};

// Only the radius-units attribute is bound.
class TXMLRadius : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string radius_units() { return AttrText("radius-units"); }
  void set_radius_units(std::string_view v) { SetAttrText("radius-units", v); }
};

// Point and radius are single children bound through ChildAs; both names are in its table.
class TXMLCircle : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string summarization() { return AttrText("summarization"); }
  Ref<TXMLPointType> point() { return ChildAs<TXMLPointType>("point"); }
  Ref<TXMLRadius> radius() { return ChildAs<TXMLRadius>("radius"); }
  void set_summarization(std::string_view v) { SetAttrText("summarization", v); }

protected:
  base::TRegistrations Registrations() const override;
};

// A list of points with a summarization attribute.
class TXMLRectangle : public base::TXMLNodeCollection<TXMLPointType> {
public:
  // The base collection gathers this element's point children as its items, and its table binds
  // each as TXMLPointType.
  TXMLRectangle(base::TXMLTree& tree, pugi::xml_node node) : TXMLNodeCollection(tree, node, "point") {}
  std::string summarization() { return AttrText("summarization"); }
  void set_summarization(std::string_view v) { SetAttrText("summarization", v); }

protected:
  base::TRegistrations Registrations() const override;
};

// circle and rectangle are separate getters; area_type is read as text and nothing here ties it to
// which child is present.
class TXMLArea : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string area_type() { return AttrText("area-type"); }
  Ref<TXMLCircle> circle() { return ChildAs<TXMLCircle>("circle"); }
  Ref<TXMLRectangle> rectangle() { return ChildAs<TXMLRectangle>("rectangle"); }
  void set_area_type(std::string_view v) { SetAttrText("area-type", v); }

protected:
  base::TRegistrations Registrations() const override;
};

class TXMLHeight : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  // Datum and height-units are attributes returned as written.
  std::string datum() { return AttrText("datum"); }
  std::string height_units() { return AttrText("height-units"); }
  void set_datum(std::string_view v) { SetAttrText("datum", v); }
  void set_height_units(std::string_view v) { SetAttrText("height-units", v); }
};

// The level and the layer of a location carry the same attribute.
class TXMLVerticalCoordinate : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string vertical_coordinate() { return AttrText("vertical-coordinate"); }
  void set_vertical_coordinate(std::string_view v) { SetAttrText("vertical-coordinate", v); }
};

// Level and layer share the vertical-coordinate attribute and differ only in class, as registered
// in TXMLLocation's table.
class TXMLLevel : public TXMLVerticalCoordinate {
  using TXMLVerticalCoordinate::TXMLVerticalCoordinate;
};

class TXMLLayer : public TXMLVerticalCoordinate {
  using TXMLVerticalCoordinate::TXMLVerticalCoordinate;
};

class TXMLLocation : public base::TXMLNode {
public:
  // location-key children are gathered once, at construction, into a string list rather than
  // nodes.
  TXMLLocation(base::TXMLTree& tree, pugi::xml_node node)
      : TXMLNode(tree, node), location_key_(*this, "location-key") {}
  IXMLStringList location_key() { return Share(location_key_); }
  Ref<TXMLPointType> point() { return ChildAs<TXMLPointType>("point"); }
  Ref<TXMLCity> city() { return ChildAs<TXMLCity>("city"); }
  Ref<TXML_NWSZone> nws_zone() { return ChildAs<TXML_NWSZone>("nws-zone"); }
  Ref<TXMLArea> area() { return ChildAs<TXMLArea>("area"); }
  Ref<TXMLHeight> height() { return ChildAs<TXMLHeight>("height"); }
  Ref<TXMLLevel> level() { return ChildAs<TXMLLevel>("level"); }
  Ref<TXMLLayer> layer() { return ChildAs<TXMLLayer>("layer"); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TXMLStringList location_key_;
};

// Its own text is the start of the period as an XML date-time.
class TXMLStartValidTime : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string period_name() { return AttrText("period-name"); }
  void set_period_name(std::string_view v) { SetAttrText("period-name", v); }
};
using TXMLStartValidTimeList = base::TXMLNodeListOf<TXMLStartValidTime>;
using IXMLStartValidTimeList = Ref<TXMLStartValidTimeList>;

class TXMLTimeLayout : public base::TXMLNode {
public:
  // Start times are kept as nodes with their period-name attribute; end times are kept as a
  // date-time value list.
  TXMLTimeLayout(base::TXMLTree& tree, pugi::xml_node node)
      : TXMLNode(tree, node), start_valid_time_(*this, "start-valid-time"), end_valid_time_(*this, "end-valid-time") {}
  std::string time_coordinate() { return AttrText("time-coordinate"); }
  std::string summarization() { return AttrText("summarization"); }
  // layout-key is a child element, not an attribute like time-coordinate and summarization.
  std::string layout_key() { return ChildText("layout-key"); }
  IXMLStartValidTimeList start_valid_time() { return Share(start_valid_time_); }
  IXMLDateTimeList end_valid_time() { return Share(end_valid_time_); }
  void set_time_coordinate(std::string_view v) { SetAttrText("time-coordinate", v); }
  void set_summarization(std::string_view v) { SetAttrText("summarization", v); }
  void set_layout_key(std::string_view v) { SetChildText("layout-key", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TXMLStartValidTimeList start_valid_time_;
  TXMLDateTimeList end_valid_time_;
};

using TXMLLocationList = base::TXMLNodeListOf<TXMLLocation>;
using IXMLLocationList = Ref<TXMLLocationList>;
using TXMLTimeLayoutList = base::TXMLNodeListOf<TXMLTimeLayout>;
using IXMLTimeLayoutList = Ref<TXMLTimeLayoutList>;

class TXMLData : public base::TXMLNode {
public:
  // The three lists are built once against this node; their names match the entries in TXMLData's
  // table in dwml.cpp.
  TXMLData(base::TXMLTree& tree, pugi::xml_node node)
      : TXMLNode(tree, node),
        location_(*this, "location"),
        time_layout_(*this, "time-layout"),
        parameters_(*this, "parameters") {}
  // Each getter hands out a member list built in the constructor, through Share.
  IXMLLocationList location() { return Share(location_); }
  IXMLTimeLayoutList time_layout() { return Share(time_layout_); }
  IXMLParametersList parameters() { return Share(parameters_); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TXMLLocationList location_;
  TXMLTimeLayoutList time_layout_;
  // Its element type comes from dwml_parameters.h.
  TXMLParametersList parameters_;
};

// The root: version is its attribute, and head and data its two bound children.
class TXMLDwml : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string version() { return AttrText("version"); }
  Ref<TXMLHeader> head() { return ChildAs<TXMLHeader>("head"); }
  // data holds the forecast proper: locations, time layouts and parameters.
  Ref<TXMLData> data() { return ChildAs<TXMLData>("data"); }
  void set_version(std::string_view v) { SetAttrText("version", v); }

protected:
  base::TRegistrations Registrations() const override;
};

using IXMLDwml = Ref<TXMLDwml>;
using IXMLHeader = Ref<TXMLHeader>;
using IXMLProduct = Ref<TXMLProduct>;
using IXMLCreationDate = Ref<TXMLCreationDate>;
using IXMLSource = Ref<TXMLSource>;
using IXMLProductCenter = Ref<TXMLProductCenter>;
using IXMLData = Ref<TXMLData>;
using IXMLLocation = Ref<TXMLLocation>;
using IXMLPointType = Ref<TXMLPointType>;
using IXMLCity = Ref<TXMLCity>;
using IXML_NWSZone = Ref<TXML_NWSZone>;
using IXMLArea = Ref<TXMLArea>;
using IXMLCircle = Ref<TXMLCircle>;
using IXMLRadius = Ref<TXMLRadius>;
using IXMLRectangle = Ref<TXMLRectangle>;
using IXMLHeight = Ref<TXMLHeight>;
using IXMLLevel = Ref<TXMLLevel>;
using IXMLLayer = Ref<TXMLLayer>;
using IXMLTimeLayout = Ref<TXMLTimeLayout>;
using IXMLStartValidTime = Ref<TXMLStartValidTime>;

// The document's root bound as a forecast; "Interface not supported" for any other root.
IXMLDwml GetDwml(base::TXMLDocument& doc);

}  // namespace nws
