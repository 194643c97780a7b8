/*
 * Typed accessors over the observation tree. Each getter reads one child element's text, or the
 * version attribute, by name, and each setter writes it. Numbers go through the private Number,
 * the two wind speeds through Speed, and all other texts come back unchanged from ChildText. The
 * image child is handed out as a TNWSImage through the registration in Registrations.
 * GetCurrentObservation binds a parsed document's root to this class.
 */
#pragma once
// Binding of the National Weather Service's current observation of one station (root element
// "current_observation", no namespace). The numeric elements read 0 when the station reports
// nothing ("NA" or empty) and the wind speeds read "0" then.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/xml_document.h"

namespace nws {

using base::Ref;

// The observation's image child, whose url, title and link elements are read and written as plain
// text.
class TNWSImage : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string url() { return ChildText("url"); }
  std::string title() { return ChildText("title"); }
  std::string link() { return ChildText("link"); }
  void set_url(std::string_view v) { SetChildText("url", v); }
  void set_title(std::string_view v) { SetChildText("title", v); }
  void set_link(std::string_view v) { SetChildText("link", v); }
};
using INWSImage = Ref<TNWSImage>;

// Holds no values of its own: every getter reads the tree again on each call, so a setter's write
// is what the next read sees.
class TNWSCurrent : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;

  std::string version() { return AttrText("version"); }
  std::string credit() { return ChildText("credit"); }
  std::string credit_URL() { return ChildText("credit_URL"); }
  INWSImage image() { return ChildAs<TNWSImage>("image"); }
  std::string suggested_pickup() { return ChildText("suggested_pickup"); }
  // Read with ChildInt, not Number, so Number's rule for "NA" or empty text does not apply here.
  int32_t suggested_pickup_period() { return ChildInt("suggested_pickup_period"); }
  std::string location() { return ChildText("location"); }
  std::string station_id() { return ChildText("station_id"); }
  // Coordinates stay text, exactly as the station wrote them.
  std::string latitude() { return ChildText("latitude"); }
  std::string longitude() { return ChildText("longitude"); }
  int32_t elevation() { return Number("elevation"); }
  std::string observation_time() { return ChildText("observation_time"); }
  std::string observation_time_rfc822() { return ChildText("observation_time_rfc822"); }
  std::string weather() { return ChildText("weather"); }
  std::string temperature_string() { return ChildText("temperature_string"); }
  // Each scale has its own element, and callers pick one by scale instead of converting; a missing
  // reading is 0 in both.
  int32_t temp_f() { return Number("temp_f"); }
  int32_t temp_c() { return Number("temp_c"); }
  int32_t relative_humidity() { return Number("relative_humidity"); }
  std::string wind_string() { return ChildText("wind_string"); }
  std::string wind_dir() { return ChildText("wind_dir"); }
  int32_t wind_degrees() { return Number("wind_degrees"); }
  // Wind speeds stay text, so a decimal speed keeps its digits; Speed only replaces an empty or
  // "NA" text with "0".
  std::string wind_mph() { return Speed("wind_mph"); }
  std::string wind_gust_mph() { return Speed("wind_gust_mph"); }
  // The pressure comes in three texts: the combined string, millibars and inches, none of them
  // converted.
  std::string pressure_string() { return ChildText("pressure_string"); }
  std::string pressure_mb() { return ChildText("pressure_mb"); }
  std::string pressure_in() { return ChildText("pressure_in"); }
  std::string dewpoint_string() { return ChildText("dewpoint_string"); }
  // Both go through Number and are rounded; dewpoint_c_text below keeps the written decimal.
  int32_t dewpoint_f() { return Number("dewpoint_f"); }
  int32_t dewpoint_c() { return Number("dewpoint_c"); }
  // The Celsius dew point as written (one decimal), for showing rather than computing.
  std::string dewpoint_c_text() { return ChildText("dewpoint_c"); }
  std::string heat_index_string() { return ChildText("heat_index_string"); }
  // A missing heat index reads 0, which a caller cannot tell apart from a real reading of 0.
  int32_t heat_index_f() { return Number("heat_index_f"); }
  int32_t heat_index_c() { return Number("heat_index_c"); }
  std::string windchill_string() { return ChildText("windchill_string"); }
  int32_t windchill_f() { return Number("windchill_f"); }
  int32_t windchill_c() { return Number("windchill_c"); }
  // Raw text with no "NA" handling: an unreported visibility comes back as "NA" or empty.
  std::string visibility_mi() { return ChildText("visibility_mi"); }
  std::string icon_url_base() { return ChildText("icon_url_base"); }
  std::string icon_name() { return ChildText("icon_name"); }
  std::string two_day_history_url() { return ChildText("two_day_history_url"); }
  // A separate element from icon_name; the condition icon's file is taken from this one.
  std::string icon_url_name() { return ChildText("icon_url_name"); }
  std::string ob_url() { return ChildText("ob_url"); }
  std::string disclaimer_url() { return ChildText("disclaimer_url"); }
  std::string copyright_url() { return ChildText("copyright_url"); }
  std::string privacy_policy_url() { return ChildText("privacy_policy_url"); }

  // The only setter that writes an attribute rather than a child element.
  void set_version(std::string_view v) { SetAttrText("version", v); }
  void set_credit(std::string_view v) { SetChildText("credit", v); }
  void set_credit_URL(std::string_view v) { SetChildText("credit_URL", v); }
  void set_suggested_pickup(std::string_view v) { SetChildText("suggested_pickup", v); }
  // Integer setters write through SetChildInt, while speeds, pressures and visibility are set as
  // text.
  void set_suggested_pickup_period(int32_t v) { SetChildInt("suggested_pickup_period", v); }
  void set_location(std::string_view v) { SetChildText("location", v); }
  void set_station_id(std::string_view v) { SetChildText("station_id", v); }
  void set_latitude(std::string_view v) { SetChildText("latitude", v); }
  void set_longitude(std::string_view v) { SetChildText("longitude", v); }
  void set_elevation(int32_t v) { SetChildInt("elevation", v); }
  void set_observation_time(std::string_view v) { SetChildText("observation_time", v); }
  void set_observation_time_rfc822(std::string_view v) { SetChildText("observation_time_rfc822", v); }
  void set_weather(std::string_view v) { SetChildText("weather", v); }
  void set_temperature_string(std::string_view v) { SetChildText("temperature_string", v); }
  void set_temp_f(int32_t v) { SetChildInt("temp_f", v); }
  void set_temp_c(int32_t v) { SetChildInt("temp_c", v); }
  void set_relative_humidity(int32_t v) { SetChildInt("relative_humidity", v); }
  void set_wind_string(std::string_view v) { SetChildText("wind_string", v); }
  void set_wind_dir(std::string_view v) { SetChildText("wind_dir", v); }
  void set_wind_degrees(int32_t v) { SetChildInt("wind_degrees", v); }
  void set_wind_mph(std::string_view v) { SetChildText("wind_mph", v); }
  void set_wind_gust_mph(std::string_view v) { SetChildText("wind_gust_mph", v); }
  void set_pressure_string(std::string_view v) { SetChildText("pressure_string", v); }
  void set_pressure_mb(std::string_view v) { SetChildText("pressure_mb", v); }
  void set_pressure_in(std::string_view v) { SetChildText("pressure_in", v); }
  void set_dewpoint_string(std::string_view v) { SetChildText("dewpoint_string", v); }
  void set_dewpoint_f(int32_t v) { SetChildInt("dewpoint_f", v); }
  void set_dewpoint_c(int32_t v) { SetChildInt("dewpoint_c", v); }
  void set_heat_index_string(std::string_view v) { SetChildText("heat_index_string", v); }
  void set_heat_index_f(int32_t v) { SetChildInt("heat_index_f", v); }
  void set_heat_index_c(int32_t v) { SetChildInt("heat_index_c", v); }
  void set_windchill_string(std::string_view v) { SetChildText("windchill_string", v); }
  void set_windchill_f(int32_t v) { SetChildInt("windchill_f", v); }
  void set_windchill_c(int32_t v) { SetChildInt("windchill_c", v); }
  void set_visibility_mi(std::string_view v) { SetChildText("visibility_mi", v); }
  void set_icon_url_base(std::string_view v) { SetChildText("icon_url_base", v); }
  void set_icon_name(std::string_view v) { SetChildText("icon_name", v); }
  void set_two_day_history_url(std::string_view v) { SetChildText("two_day_history_url", v); }
  void set_icon_url_name(std::string_view v) { SetChildText("icon_url_name", v); }
  void set_ob_url(std::string_view v) { SetChildText("ob_url", v); }
  void set_disclaimer_url(std::string_view v) { SetChildText("disclaimer_url", v); }
  void set_copyright_url(std::string_view v) { SetChildText("copyright_url", v); }
  void set_privacy_policy_url(std::string_view v) { SetChildText("privacy_policy_url", v); }

protected:
  // The base class hook that declares which children get a typed binding; here only "image" does.
  base::TRegistrations Registrations() const override;

private:
  // 0 for an empty or "NA" text, else the number rounded half to even; other texts raise the
  // conversion error.
  int32_t Number(const char* name);
  // "0" for an empty or "NA" text, else the text as it is.
  std::string Speed(const char* name);
};
using INWSCurrent = Ref<TNWSCurrent>;

// The document's root bound as a current observation; "Interface not supported" for any other
// root.
INWSCurrent GetCurrentObservation(base::TXMLDocument& doc);

}  // namespace nws
