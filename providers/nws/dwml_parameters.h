/*
 * Wraps each weather-parameter element of a parsed forecast tree in a typed node class whose
 * getters and setters read and write that element's attributes and child texts by name on every
 * call. TXMLParameters sits at the top and holds one list member per repeated parameter kind. Each
 * quantity holds its own list of value elements, and TXMLWaterState holds the wave, swell, seas
 * and ice lists. List members are bound in the constructors to a child element name and handed out
 * through Share. Registrations overrides tell the base node which child names bind to which class.
 */
#pragma once
// Binding of the weather parameters of a forecast document: temperatures, precipitation and its
// probability, wind, clouds, humidity, weather conditions, condition icons, worded texts and the
// state of the water.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/xml_node.h"
#include "providers/nws/dwml_values.h"

namespace nws {

// A temperature value: its own text as a signed integer (an empty element reads 0).
class TXMLInteger : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  // The integer ranges are parsed as signed numbers, while TXMLDecimal keeps its ranges as text;
  // the setters below write them back through SetAttrInt.
  int32_t upper_range() { return AttrInt("upper-range"); }
  int32_t lower_range() { return AttrInt("lower-range"); }
  // 0 for an empty text; a text that is not a whole number raises the conversion error.
  int32_t value() { return ValueOf(Text()); }
  // Static, so a text can be converted exactly as value() converts it without a bound node.
  static int32_t ValueOf(std::string_view text);
  void set_upper_range(int32_t v) { SetAttrInt("upper-range", v); }
  void set_lower_range(int32_t v) { SetAttrInt("lower-range", v); }
  // Writes the decimal form from std::to_string, so -5 is stored as "-5" and value() reads it back
  // as -5.
  void set_value(int32_t v) { SetText(std::to_string(v)); }
};

// Value element of precipitation. Its ranges stay text, so a decimal such as "0.25" comes back
// exactly as written, with no rounding through a number.
class TXMLDecimal : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string upper_range() { return AttrText("upper-range"); }
  std::string lower_range() { return AttrText("lower-range"); }
  void set_upper_range(std::string_view v) { SetAttrText("upper-range", v); }
  void set_lower_range(std::string_view v) { SetAttrText("lower-range", v); }
};

// Value element of the probability, wind speed, direction, cloud and humidity quantities below,
// with its ranges read as unsigned integers.
class TXMLLongWord : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  uint32_t upper_range() { return AttrUInt("upper-range"); }
  uint32_t lower_range() { return AttrUInt("lower-range"); }
  void set_upper_range(uint32_t v) { SetAttrInt("upper-range", v); }
  void set_lower_range(uint32_t v) { SetAttrInt("lower-range", v); }
};

using TXMLIntegerList = base::TXMLNodeListOf<TXMLInteger>;
using IXMLIntegerList = Ref<TXMLIntegerList>;
using TXMLDecimalList = base::TXMLNodeListOf<TXMLDecimal>;
using IXMLDecimalList = Ref<TXMLDecimalList>;
using TXMLLongWordList = base::TXMLNodeListOf<TXMLLongWord>;
using IXMLLongWordList = Ref<TXMLLongWordList>;

// A quantity: five text attributes, a name and its list of value elements.
template <class Value>
class TXMLQuantity : public base::TXMLNode {
public:
  // value_ takes *this, which is sound because the TXMLNode base is built before any member; the
  // list covers the "value" children of this node.
  TXMLQuantity(base::TXMLTree& tree, pugi::xml_node node) : TXMLNode(tree, node), value_(*this, "value") {}
  std::string type() { return AttrText("type"); }
  std::string units() { return AttrText("units"); }
  std::string time_layout() { return AttrText("time-layout"); }
  std::string categorical_table() { return AttrText("categorical-table"); }
  std::string conversion_table() { return AttrText("conversion-table"); }
  // The name is a child element's text, unlike the five attributes above.
  std::string name() { return ChildText("name"); }
  // Hands out the list bound in the constructor as a Ref, rather than a list built anew for the
  // call.
  Ref<base::TXMLNodeListOf<Value>> value() { return Share(value_); }
  void set_type(std::string_view v) { SetAttrText("type", v); }
  void set_units(std::string_view v) { SetAttrText("units", v); }
  void set_time_layout(std::string_view v) { SetAttrText("time-layout", v); }
  void set_categorical_table(std::string_view v) { SetAttrText("categorical-table", v); }
  void set_conversion_table(std::string_view v) { SetAttrText("conversion-table", v); }
  void set_name(std::string_view v) { SetChildText("name", v); }

protected:
  base::TRegistrations Registrations() const override {
    // Static constexpr storage, so the registrations returned to the base still exist after the
    // call; returning a local array would leave them dangling. Each instance of the template
    // registers its "value" children as its own Value type.
    static constexpr base::TNodeRegistration kChildren[] = {base::Register<Value>("value")};
    return kChildren;
  }

private:
  base::TXMLNodeListOf<Value> value_;
};

// These subclasses only choose the value element: Integer for temperature, Decimal for
// precipitation, LongWord for the other five.
class TXMLTemperature : public TXMLQuantity<TXMLInteger> {
  using TXMLQuantity::TXMLQuantity;
};
class TXMLPrecipitation : public TXMLQuantity<TXMLDecimal> {
  using TXMLQuantity::TXMLQuantity;
};
class TXMLpoPrecipitation : public TXMLQuantity<TXMLLongWord> {
  using TXMLQuantity::TXMLQuantity;
};
class TXMLWindSpeed : public TXMLQuantity<TXMLLongWord> {
  using TXMLQuantity::TXMLQuantity;
};
class TXMLDirection : public TXMLQuantity<TXMLLongWord> {
  using TXMLQuantity::TXMLQuantity;
};
class TXMLCloud : public TXMLQuantity<TXMLLongWord> {
  using TXMLQuantity::TXMLQuantity;
};
class TXMLHumidity : public TXMLQuantity<TXMLLongWord> {
  using TXMLQuantity::TXMLQuantity;
};

// The conditions of one period: a summary and (unread) value items.
class TXMLConditions : public base::TXMLNodeCollection<base::TXMLNode> {
public:
  // The collection is built on the "value" children, each bound as a plain base node.
  TXMLConditions(base::TXMLTree& tree, pugi::xml_node node) : TXMLNodeCollection(tree, node, "value") {}
  std::string categorical_table() { return AttrText("categorical-table"); }
  std::string conversion_table() { return AttrText("conversion-table"); }
  // The summary is an attribute of each conditions element, not a child text.
  std::string weather_summary() { return AttrText("weather-summary"); }
  void set_categorical_table(std::string_view v) { SetAttrText("categorical-table", v); }
  void set_conversion_table(std::string_view v) { SetAttrText("conversion-table", v); }
  void set_weather_summary(std::string_view v) { SetAttrText("weather-summary", v); }
};
using TXMLConditionsList = base::TXMLNodeListOf<TXMLConditions>;
using IXMLConditionsList = Ref<TXMLConditionsList>;

class TXMLWeather : public base::TXMLNode {
public:
  // Unlike the quantities, whose single name is read with ChildText, a weather element keeps its
  // "name" children as a string list.
  TXMLWeather(base::TXMLTree& tree, pugi::xml_node node)
      : TXMLNode(tree, node), name_(*this, "name"), weather_conditions_(*this, "weather-conditions") {}
  std::string time_layout() { return AttrText("time-layout"); }
  IXMLStringList name() { return Share(name_); }
  IXMLConditionsList weather_conditions() { return Share(weather_conditions_); }
  void set_time_layout(std::string_view v) { SetAttrText("time-layout", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TXMLStringList name_;
  TXMLConditionsList weather_conditions_;
};

class TXMLConditionsicon : public base::TXMLNode {
public:
  // The "icon-link" children are read through the address list type, so each item comes back as
  // text.
  TXMLConditionsicon(base::TXMLTree& tree, pugi::xml_node node)
      : TXMLNode(tree, node), icon_link_(*this, "icon-link") {}
  std::string time_layout() { return AttrText("time-layout"); }
  std::string type() { return AttrText("type"); }
  std::string name() { return ChildText("name"); }
  IXMLAnyURIList icon_link() { return Share(icon_link_); }
  void set_time_layout(std::string_view v) { SetAttrText("time-layout", v); }
  void set_type(std::string_view v) { SetAttrText("type", v); }
  void set_name(std::string_view v) { SetChildText("name", v); }

private:
  TXMLAnyURIList icon_link_;
};

class TXMLWordedForecast : public base::TXMLNode {
public:
  TXMLWordedForecast(base::TXMLTree& tree, pugi::xml_node node) : TXMLNode(tree, node), text_(*this, "text") {}
  std::string time_layout() { return AttrText("time-layout"); }
  // The camel-case getters keep the attribute names as the document spells them ("dataSource",
  // "wordGenerator"), while hyphenated names map to underscores.
  std::string dataSource() { return AttrText("dataSource"); }
  std::string wordGenerator() { return AttrText("wordGenerator"); }
  std::string name() { return ChildText("name"); }
  // All "text" children of the worded forecast, in document order, as one string list.
  IXMLStringList text() { return Share(text_); }
  void set_time_layout(std::string_view v) { SetAttrText("time-layout", v); }
  void set_dataSource(std::string_view v) { SetAttrText("dataSource", v); }
  void set_wordGenerator(std::string_view v) { SetAttrText("wordGenerator", v); }
  void set_name(std::string_view v) { SetChildText("name", v); }

private:
  TXMLStringList text_;
};

// The attributes that waves and swell share.
class TXMLWaveBase : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string type() { return AttrText("type"); }
  std::string units() { return AttrText("units"); }
  std::string categorical_table() { return AttrText("categorical-table"); }
  std::string conversion_table() { return AttrText("conversion-table"); }
  // Period and steepness are read as unsigned integers, while the other wave attributes stay text.
  uint32_t period() { return AttrUInt("period"); }
  uint32_t steepness() { return AttrUInt("steepness"); }
  std::string name() { return ChildText("name"); }
  void set_type(std::string_view v) { SetAttrText("type", v); }
  void set_units(std::string_view v) { SetAttrText("units", v); }
  void set_categorical_table(std::string_view v) { SetAttrText("categorical-table", v); }
  void set_conversion_table(std::string_view v) { SetAttrText("conversion-table", v); }
  void set_period(uint32_t v) { SetAttrInt("period", v); }
  void set_steepness(uint32_t v) { SetAttrInt("steepness", v); }
  void set_name(std::string_view v) { SetChildText("name", v); }
};

class TXMLWave : public TXMLWaveBase {
public:
  // Adds the list of "value" children that a wave has and a swell lacks.
  TXMLWave(base::TXMLTree& tree, pugi::xml_node node) : TXMLWaveBase(tree, node), value_(*this, "value") {}
  // The wave values are never read; their items are plain nodes.
  Ref<base::TXMLNodeListOf<base::TXMLNode>> value() { return Share(value_); }

private:
  base::TXMLNodeListOf<base::TXMLNode> value_;
};

class TXMLSwell : public TXMLWaveBase {
public:
  using TXMLWaveBase::TXMLWaveBase;
  // A swell has one value, read as a single child text, not a list as in TXMLWave.
  std::string value() { return ChildText("value"); }
  // The "direction" child is fetched by name on each call and bound as TXMLLongWord, so its ranges
  // read as unsigned.
  Ref<TXMLLongWord> direction() { return ChildAs<TXMLLongWord>("direction"); }
  void set_value(std::string_view v) { SetChildText("value", v); }

protected:
  base::TRegistrations Registrations() const override;
};

class TXMLSeas : public base::TXMLNode {
public:
  TXMLSeas(base::TXMLTree& tree, pugi::xml_node node) : TXMLNode(tree, node), value_(*this, "value") {}
  std::string type() { return AttrText("type"); }
  std::string units() { return AttrText("units"); }
  std::string categorical_table() { return AttrText("categorical-table"); }
  std::string conversion_table() { return AttrText("conversion-table"); }
  std::string name() { return ChildText("name"); }
  // Sea values go through the non-negative integer list, so each item reads as an unsigned 32-bit
  // value.
  IXMLNonNegativeIntegerList value() { return Share(value_); }
  void set_type(std::string_view v) { SetAttrText("type", v); }
  void set_units(std::string_view v) { SetAttrText("units", v); }
  void set_categorical_table(std::string_view v) { SetAttrText("categorical-table", v); }
  void set_conversion_table(std::string_view v) { SetAttrText("conversion-table", v); }
  void set_name(std::string_view v) { SetChildText("name", v); }

private:
  TXMLNonNegativeIntegerList value_;
};

using TXMLWaveList = base::TXMLNodeListOf<TXMLWave>;
using IXMLWaveList = Ref<TXMLWaveList>;
using TXMLSwellList = base::TXMLNodeListOf<TXMLSwell>;
using IXMLSwellList = Ref<TXMLSwellList>;
using TXMLSeasList = base::TXMLNodeListOf<TXMLSeas>;
using IXMLSeasList = Ref<TXMLSeasList>;

class TXMLWaterState : public base::TXMLNode {
public:
  // The four lists are initialised in their declaration order, which is the order C++ builds them
  // in regardless; each is bound to its own child element name.
  TXMLWaterState(base::TXMLTree& tree, pugi::xml_node node)
      : TXMLNode(tree, node),
        waves_(*this, "waves"),
        swell_(*this, "swell"),
        seas_(*this, "seas"),
        ice_coverage_(*this, "ice-coverage") {}
  std::string time_layout() { return AttrText("time-layout"); }
  IXMLWaveList waves() { return Share(waves_); }
  IXMLSwellList swell() { return Share(swell_); }
  IXMLSeasList seas() { return Share(seas_); }
  // Ice coverage uses the same unsigned list type as the seas values.
  IXMLNonNegativeIntegerList ice_coverage() { return Share(ice_coverage_); }
  void set_time_layout(std::string_view v) { SetAttrText("time-layout", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TXMLWaveList waves_;
  TXMLSwellList swell_;
  TXMLSeasList seas_;
  TXMLNonNegativeIntegerList ice_coverage_;
};

using TXMLTemperatureList = base::TXMLNodeListOf<TXMLTemperature>;
using IXMLTemperatureList = Ref<TXMLTemperatureList>;
using TXMLPrecipitationList = base::TXMLNodeListOf<TXMLPrecipitation>;
using IXMLPrecipitationList = Ref<TXMLPrecipitationList>;
using TXMLpoPrecipitationList = base::TXMLNodeListOf<TXMLpoPrecipitation>;
using IXMLpoPrecipitationList = Ref<TXMLpoPrecipitationList>;
using TXMLWindSpeedList = base::TXMLNodeListOf<TXMLWindSpeed>;
using IXMLWindSpeedList = Ref<TXMLWindSpeedList>;
using TXMLDirectionList = base::TXMLNodeListOf<TXMLDirection>;
using IXMLDirectionList = Ref<TXMLDirectionList>;
using TXMLCloudList = base::TXMLNodeListOf<TXMLCloud>;
using IXMLCloudList = Ref<TXMLCloudList>;
using TXMLHumidityList = base::TXMLNodeListOf<TXMLHumidity>;
using IXMLHumidityList = Ref<TXMLHumidityList>;
using TXMLWeatherList = base::TXMLNodeListOf<TXMLWeather>;
using IXMLWeatherList = Ref<TXMLWeatherList>;
using TXMLConditionsIconList = base::TXMLNodeListOf<TXMLConditionsicon>;
using IXMLConditionsIconList = Ref<TXMLConditionsIconList>;
using TXMLWaterStateList = base::TXMLNodeListOf<TXMLWaterState>;
using IXMLWaterStateList = Ref<TXMLWaterStateList>;

// Top of the parameter binding for one location: each getter below either shares a member list or
// fetches a single child by name.
class TXMLParameters : public base::TXMLNode {
public:
  TXMLParameters(base::TXMLTree& tree, pugi::xml_node node);
  std::string applicable_location() { return AttrText("applicable-location"); }
  IXMLTemperatureList temperature() { return Share(temperature_); }
  IXMLPrecipitationList precipitation() { return Share(precipitation_); }
  // The getter is named after the element, while the member holding the list is probability_.
  IXMLpoPrecipitationList probability_of_precipitation() { return Share(probability_); }
  IXMLWindSpeedList wind_speed() { return Share(wind_speed_); }
  IXMLDirectionList direction() { return Share(direction_); }
  IXMLCloudList cloud_amount() { return Share(cloud_amount_); }
  IXMLHumidityList humidity() { return Share(humidity_); }
  IXMLWeatherList weather() { return Share(weather_); }
  IXMLConditionsIconList conditions_icon() { return Share(conditions_icon_); }
  // A single child fetched through ChildAs on every call, not a member list like the other
  // parameters.
  Ref<TXMLWordedForecast> wordedForecast() { return ChildAs<TXMLWordedForecast>("wordedForecast"); }
  IXMLWaterStateList water_state() { return Share(water_state_); }
  void set_applicable_location(std::string_view v) { SetAttrText("applicable-location", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  // One list per repeated parameter element; each is handed out through its getter above.
  TXMLTemperatureList temperature_;
  TXMLPrecipitationList precipitation_;
  TXMLpoPrecipitationList probability_;
  TXMLWindSpeedList wind_speed_;
  TXMLDirectionList direction_;
  TXMLCloudList cloud_amount_;
  TXMLHumidityList humidity_;
  TXMLWeatherList weather_;
  TXMLConditionsIconList conditions_icon_;
  TXMLWaterStateList water_state_;
};
using TXMLParametersList = base::TXMLNodeListOf<TXMLParameters>;
using IXMLParametersList = Ref<TXMLParametersList>;

// The interfaces of the element classes.
using IXMLInteger = Ref<TXMLInteger>;
using IXMLDecimal = Ref<TXMLDecimal>;
using IXMLLongWord = Ref<TXMLLongWord>;
using IXMLTemperature = Ref<TXMLTemperature>;
using IXMLPrecipitation = Ref<TXMLPrecipitation>;
using IXMLpoPrecipitation = Ref<TXMLpoPrecipitation>;
using IXMLWindSpeed = Ref<TXMLWindSpeed>;
using IXMLDirection = Ref<TXMLDirection>;
using IXMLCloud = Ref<TXMLCloud>;
using IXMLHumidity = Ref<TXMLHumidity>;
using IXMLConditions = Ref<TXMLConditions>;
using IXMLWeather = Ref<TXMLWeather>;
using IXMLConditionsicon = Ref<TXMLConditionsicon>;
using IXMLWordedForecast = Ref<TXMLWordedForecast>;
using IXMLWave = Ref<TXMLWave>;
using IXMLSwell = Ref<TXMLSwell>;
using IXMLSeas = Ref<TXMLSeas>;
using IXMLWaterState = Ref<TXMLWaterState>;
using IXMLParameters = Ref<TXMLParameters>;

}  // namespace nws
