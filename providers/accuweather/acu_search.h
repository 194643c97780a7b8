#pragma once
// Binding of the AccuWeather city search answer (root "adc_database", with no namespace or the
// service's own): the list of places found, each with its city, its state or country and the
// service's location code.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/xml_document.h"

namespace acu {

using base::Ref;

class TAcuLocation : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  int32_t cnt() { return AttrInt("cnt"); }
  std::string city() { return AttrText("city"); }
  std::string state() { return AttrText("state"); }
  // The location code as written (URL-encoded); EVariantError when it is empty or absent.
  std::string location() { return base::VariantToText(AttrValue("location")); }
  void set_cnt(int32_t v) { SetAttrInt("cnt", v); }
  void set_city(std::string_view v) { SetAttrText("city", v); }
  void set_state(std::string_view v) { SetAttrText("state", v); }
  void set_location(std::string_view v) { SetAttrText("location", v); }
};
using IAcuLocation = Ref<TAcuLocation>;

// The places found. Its count is what the service says it found (the sum of the us, intl and
// extra_cities attributes), which may exceed the places listed: Items past the listed ones (or
// before the first) gives nothing.
class TAcuCities : public base::TXMLNodeCollection<TAcuLocation> {
public:
  TAcuCities(base::TXMLTree& tree, pugi::xml_node node) : TXMLNodeCollection(tree, node, "location") {}
  // EVariantError when one of the three attributes is absent or not a number.
  int Count() override;
  IAcuLocation Items(int index) override;
  // The number of places actually listed.
  int Listed() { return items_.Count(); }
  int32_t us() { return AttrInt("us"); }
  int32_t intl() { return AttrInt("intl"); }
  int32_t extra_cities() { return AttrInt("extra_cities"); }
  void set_us(int32_t v) { SetAttrInt("us", v); }
  void set_intl(int32_t v) { SetAttrInt("intl", v); }
  void set_extra_cities(int32_t v) { SetAttrInt("extra_cities", v); }

protected:
  base::TRegistrations Registrations() const override;
};
using IAcuCities = Ref<TAcuCities>;

class TAcuSearch : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  IAcuCities citylist() { return ChildAs<TAcuCities>("citylist"); }
  std::string copyright() { return ChildText("copyright"); }
  std::string use() { return ChildText("use"); }
  std::string product() { return ChildText("product"); }
  std::string redistribution() { return ChildText("redistribution"); }
  void set_copyright(std::string_view v) { SetChildText("copyright", v); }
  void set_use(std::string_view v) { SetChildText("use", v); }
  void set_product(std::string_view v) { SetChildText("product", v); }
  void set_redistribution(std::string_view v) { SetChildText("redistribution", v); }

protected:
  base::TRegistrations Registrations() const override;
};
using IAcuSearch = Ref<TAcuSearch>;

// The document's root bound as a city search answer; "Interface not supported" for any other
// root.
IAcuSearch GetAcuSearch(base::TXMLDocument& doc);

}  // namespace acu
