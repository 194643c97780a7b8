/*
 * Each class wraps one element of the feed: getters read a child element's text or an attribute,
 * and each setter writes the same child or attribute that its getter of the same name reads.
 * Nested elements come back through ChildAs as typed references. The repeated phase and day
 * elements are held in list members, built over the owning node when it is constructed. The
 * Registrations overrides, defined in the source file, pair each nested tag with its class, and
 * reading starts at GetAcuWeather, which returns the bound root.
 */
#pragma once
// Binding of the AccuWeather weather feed (root "adc_database", with no namespace or the
// service's own): units, location, the watch-and-warning area, current conditions, air and
// pollen, rise and set times, moon phases and the forecast days.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/xml_document.h"

namespace acu {

using base::Ref;

// The unit labels of the feed, each kept as the raw text of its child; nothing here converts
// values between units.
class TAcuUnits : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string temp() { return ChildText("temp"); }
  std::string dist() { return ChildText("dist"); }
  std::string speed() { return ChildText("speed"); }
  std::string pres() { return ChildText("pres"); }
  std::string prec() { return ChildText("prec"); }
  void set_temp(std::string_view v) { SetChildText("temp", v); }
  void set_dist(std::string_view v) { SetChildText("dist", v); }
  void set_speed(std::string_view v) { SetChildText("speed", v); }
  void set_pres(std::string_view v) { SetChildText("pres", v); }
  void set_prec(std::string_view v) { SetChildText("prec", v); }
};

// Location of the feed; latitude, longitude and time stay text, so callers parse them themselves.
class TAcuLocal : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string city() { return ChildText("city"); }
  std::string state() { return ChildText("state"); }
  std::string lat() { return ChildText("lat"); }
  std::string lon() { return ChildText("lon"); }
  std::string time() { return ChildText("time"); }
  void set_city(std::string_view v) { SetChildText("city", v); }
  void set_state(std::string_view v) { SetChildText("state", v); }
  void set_lat(std::string_view v) { SetChildText("lat", v); }
  void set_lon(std::string_view v) { SetChildText("lon", v); }
  void set_time(std::string_view v) { SetChildText("time", v); }
};

// zone, county and isactive are attributes of the element while url is a child element, so the
// setters write to two different places.
class TAcuWatchAreas : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string zone() { return AttrText("zone"); }
  std::string county() { return AttrText("county"); }
  // False while the url is empty (the attribute is then not read); otherwise the attribute as a
  // Boolean ("true"/"false" in any case, or a number), EVariantError for anything else.
  bool isactive();
  std::string url() { return ChildText("url"); }
  void set_zone(std::string_view v) { SetAttrText("zone", v); }
  void set_county(std::string_view v) { SetAttrText("county", v); }
  // Writes the lower-case words that isactive reads back, but the read still gives false until
  // set_url has stored a non-empty url.
  void set_isactive(bool v) { SetAttrText("isactive", v ? "true" : "false"); }
  void set_url(std::string_view v) { SetChildText("url", v); }
};
using IAcuAlerts = Ref<TAcuWatchAreas>;

// Pressure reading whose only bound field is the state attribute; this class exposes no other text
// of the element.
class TAcuPressure : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string state() { return AttrText("state"); }
  void set_state(std::string_view v) { SetAttrText("state", v); }
};

class TAcuUV : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  // The index is stored as an attribute, not as element text, and is read and written as a 32-bit
  // integer.
  int32_t index() { return AttrInt("index"); }
  void set_index(int32_t v) { SetAttrInt("index", v); }
};

// Current conditions. Numeric fields such as temperature and windspeed read the child as an
// integer, while humidity, dewpoint, cloudcover and precip stay text, so a value with a unit or
// percent sign is kept as written.
class TAcuCurrent : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string url() { return ChildText("url"); }
  // The text without tabs and line feeds.
  std::string observationtime();
  // Paired with TAcuPressure by the pressure registration in the source file; uvindex is paired
  // the same way.
  Ref<TAcuPressure> pressure() { return ChildAs<TAcuPressure>("pressure"); }
  // An integer read of the temperature child; the unit label comes from TAcuUnits::temp, not from
  // this value.
  int32_t temperature() { return ChildInt("temperature"); }
  std::string cloudcover() { return ChildText("cloudcover"); }
  int32_t realfeel() { return ChildInt("realfeel"); }
  std::string humidity() { return ChildText("humidity"); }
  std::string dewpoint() { return ChildText("dewpoint"); }
  std::string weathertext() { return ChildText("weathertext"); }
  int32_t weathericon() { return ChildInt("weathericon"); }
  int32_t windspeed() { return ChildInt("windspeed"); }
  std::string winddirection() { return ChildText("winddirection"); }
  int32_t visibility() { return ChildInt("visibility"); }
  std::string precip() { return ChildText("precip"); }
  Ref<TAcuUV> uvindex() { return ChildAs<TAcuUV>("uvindex"); }

  void set_url(std::string_view v) { SetChildText("url", v); }
  // Stores the text unchanged; any tabs and line feeds written here are still removed when
  // observationtime reads it back.
  void set_observationtime(std::string_view v) { SetChildText("observationtime", v); }
  void set_temperature(int32_t v) { SetChildInt("temperature", v); }
  void set_cloudcover(std::string_view v) { SetChildText("cloudcover", v); }
  void set_realfeel(int32_t v) { SetChildInt("realfeel", v); }
  void set_humidity(std::string_view v) { SetChildText("humidity", v); }
  void set_dewpoint(std::string_view v) { SetChildText("dewpoint", v); }
  void set_weathertext(std::string_view v) { SetChildText("weathertext", v); }
  void set_weathericon(int32_t v) { SetChildInt("weathericon", v); }
  void set_windspeed(int32_t v) { SetChildInt("windspeed", v); }
  void set_winddirection(std::string_view v) { SetChildText("winddirection", v); }
  void set_visibility(int32_t v) { SetChildInt("visibility", v); }
  void set_precip(std::string_view v) { SetChildText("precip", v); }

protected:
  // Registers pressure and uvindex, the two children reached through ChildAs.
  base::TRegistrations Registrations() const override;
};
using IAcuCurrent = Ref<TAcuCurrent>;

// Pollen and air quality levels, each the plain text of its child.
class TAcuAirAndPollen : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string tree() { return ChildText("tree"); }
  std::string weed() { return ChildText("weed"); }
  std::string grass() { return ChildText("grass"); }
  std::string mold() { return ChildText("mold"); }
  std::string airquality() { return ChildText("airquality"); }
  std::string airqualitytype() { return ChildText("airqualitytype"); }
  void set_tree(std::string_view v) { SetChildText("tree", v); }
  void set_weed(std::string_view v) { SetChildText("weed", v); }
  void set_grass(std::string_view v) { SetChildText("grass", v); }
  void set_mold(std::string_view v) { SetChildText("mold", v); }
  void set_airquality(std::string_view v) { SetChildText("airquality", v); }
  void set_airqualitytype(std::string_view v) { SetChildText("airqualitytype", v); }
};

// A body of the sky with its rise and set times.
class TAcuBody : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  // rise and set are attributes on the body's element, read and written as text with no time
  // parsing.
  std::string rise() { return AttrText("rise"); }
  std::string set() { return AttrText("set"); }
  void set_rise(std::string_view v) { SetAttrText("rise", v); }
  void set_set(std::string_view v) { SetAttrText("set", v); }
};
// Each body type adds nothing to TAcuBody; the separate types only let the planets registrations
// and getters give every tag its own class.
class TAcuSun : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuMoon : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuMercury : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuVenus : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuMars : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuJupiter : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuSaturn : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuUranus : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuNeptune : public TAcuBody {
  using TAcuBody::TAcuBody;
};
class TAcuPluto : public TAcuBody {
  using TAcuBody::TAcuBody;
};

// One getter per body, each asking for the tag that Registrations in the source file pairs with
// the same class.
class TAcuPlanets : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  Ref<TAcuSun> sun() { return ChildAs<TAcuSun>("sun"); }
  Ref<TAcuMoon> moon() { return ChildAs<TAcuMoon>("moon"); }
  Ref<TAcuMercury> mercury() { return ChildAs<TAcuMercury>("mercury"); }
  Ref<TAcuVenus> venus() { return ChildAs<TAcuVenus>("venus"); }
  Ref<TAcuMars> mars() { return ChildAs<TAcuMars>("mars"); }
  Ref<TAcuJupiter> jupiter() { return ChildAs<TAcuJupiter>("jupiter"); }
  Ref<TAcuSaturn> saturn() { return ChildAs<TAcuSaturn>("saturn"); }
  Ref<TAcuUranus> uranus() { return ChildAs<TAcuUranus>("uranus"); }
  Ref<TAcuNeptune> neptune() { return ChildAs<TAcuNeptune>("neptune"); }
  Ref<TAcuPluto> pluto() { return ChildAs<TAcuPluto>("pluto"); }

protected:
  base::TRegistrations Registrations() const override;
};

// A single moon phase; date is kept as text, unlike a forecast day's obsdate, which is parsed.
class TAcuPhase : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string date() { return AttrText("date"); }
  std::string text() { return AttrText("text"); }
  void set_date(std::string_view v) { SetAttrText("date", v); }
  void set_text(std::string_view v) { SetAttrText("text", v); }
};
using TAcuPhases = base::TXMLNodeListOf<TAcuPhase>;
using IAcuPhases = Ref<TAcuPhases>;

// The moon element under the root: the list of phases.
class TAcuMoonData : public base::TXMLNode {
public:
  // The phase list must be built over this node, so this class declares its own constructor
  // instead of inheriting TXMLNode's; phase_ is set up for the "phase" children of this element.
  TAcuMoonData(base::TXMLTree& tree, pugi::xml_node node) : TXMLNode(tree, node), phase_(*this, "phase") {}
  // Hands out the member list through Share rather than building a new list on each call.
  IAcuPhases phase() { return Share(phase_); }

protected:
  base::TRegistrations Registrations() const override;

private:
  TAcuPhases phase_;
};

// The day part of a forecast day. Unlike the night part it binds no wind direction, and its maxuv
// reads as an integer.
class TAcuDayTime : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string txtshort() { return ChildText("txtshort"); }
  std::string txtlong() { return ChildText("txtlong"); }
  int32_t weathericon() { return ChildInt("weathericon"); }
  int32_t hightemperature() { return ChildInt("hightemperature"); }
  int32_t lowtemperature() { return ChildInt("lowtemperature"); }
  int32_t realfeelhigh() { return ChildInt("realfeelhigh"); }
  int32_t realfeellow() { return ChildInt("realfeellow"); }
  int32_t windspeed() { return ChildInt("windspeed"); }
  int32_t windgust() { return ChildInt("windgust"); }
  int32_t maxuv() { return ChildInt("maxuv"); }
  std::string rainamount() { return ChildText("rainamount"); }
  std::string snowamount() { return ChildText("snowamount"); }
  std::string precipamount() { return ChildText("precipamount"); }
  int32_t tstormprob() { return ChildInt("tstormprob"); }

  void set_txtshort(std::string_view v) { SetChildText("txtshort", v); }
  void set_txtlong(std::string_view v) { SetChildText("txtlong", v); }
  void set_weathericon(int32_t v) { SetChildInt("weathericon", v); }
  void set_hightemperature(int32_t v) { SetChildInt("hightemperature", v); }
  void set_lowtemperature(int32_t v) { SetChildInt("lowtemperature", v); }
  void set_realfeelhigh(int32_t v) { SetChildInt("realfeelhigh", v); }
  void set_realfeellow(int32_t v) { SetChildInt("realfeellow", v); }
  void set_windspeed(int32_t v) { SetChildInt("windspeed", v); }
  void set_windgust(int32_t v) { SetChildInt("windgust", v); }
  void set_maxuv(int32_t v) { SetChildInt("maxuv", v); }
  void set_rainamount(std::string_view v) { SetChildText("rainamount", v); }
  void set_snowamount(std::string_view v) { SetChildText("snowamount", v); }
  void set_precipamount(std::string_view v) { SetChildText("precipamount", v); }
  void set_tstormprob(int32_t v) { SetChildInt("tstormprob", v); }
};

// The night part: it has a wind direction, and its maxuv is text.
class TAcuNightTime : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string txtshort() { return ChildText("txtshort"); }
  std::string txtlong() { return ChildText("txtlong"); }
  int32_t weathericon() { return ChildInt("weathericon"); }
  int32_t hightemperature() { return ChildInt("hightemperature"); }
  int32_t lowtemperature() { return ChildInt("lowtemperature"); }
  int32_t realfeelhigh() { return ChildInt("realfeelhigh"); }
  int32_t realfeellow() { return ChildInt("realfeellow"); }
  int32_t windspeed() { return ChildInt("windspeed"); }
  std::string winddirection() { return ChildText("winddirection"); }
  int32_t windgust() { return ChildInt("windgust"); }
  // Text here, while TAcuDayTime::maxuv is an integer, so code handling both parts cannot treat
  // maxuv as one type.
  std::string maxuv() { return ChildText("maxuv"); }
  std::string rainamount() { return ChildText("rainamount"); }
  std::string snowamount() { return ChildText("snowamount"); }
  std::string precipamount() { return ChildText("precipamount"); }
  int32_t tstormprob() { return ChildInt("tstormprob"); }

  void set_txtshort(std::string_view v) { SetChildText("txtshort", v); }
  void set_txtlong(std::string_view v) { SetChildText("txtlong", v); }
  void set_weathericon(int32_t v) { SetChildInt("weathericon", v); }
  void set_hightemperature(int32_t v) { SetChildInt("hightemperature", v); }
  void set_lowtemperature(int32_t v) { SetChildInt("lowtemperature", v); }
  void set_realfeelhigh(int32_t v) { SetChildInt("realfeelhigh", v); }
  void set_realfeellow(int32_t v) { SetChildInt("realfeellow", v); }
  void set_windspeed(int32_t v) { SetChildInt("windspeed", v); }
  void set_winddirection(std::string_view v) { SetChildText("winddirection", v); }
  void set_windgust(int32_t v) { SetChildInt("windgust", v); }
  void set_maxuv(std::string_view v) { SetChildText("maxuv", v); }
  void set_rainamount(std::string_view v) { SetChildText("rainamount", v); }
  void set_snowamount(std::string_view v) { SetChildText("snowamount", v); }
  void set_precipamount(std::string_view v) { SetChildText("precipamount", v); }
  void set_tstormprob(int32_t v) { SetChildInt("tstormprob", v); }
};
using IAcuNightTime = Ref<TAcuNightTime>;

// One forecast day: number is an attribute of the element and everything else is a child, with the
// day and night parts typed through Registrations.
class TAcuDay : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  int32_t number() { return AttrInt("number"); }
  std::string url() { return ChildText("url"); }
  // The date of the day: a text of the form N/N/NNNN is month/day/year whatever the locale (the
  // feed's form is fixed); any other text is read with the user's date format; 0 when it does
  // not read.
  base::TDateTime obsdate();
  std::string daycode() { return ChildText("daycode"); }
  // sunrise and sunset are child texts here, separate from the rise and set attributes of the
  // bodies under planets.
  std::string sunrise() { return ChildText("sunrise"); }
  std::string sunset() { return ChildText("sunset"); }
  Ref<TAcuDayTime> daytime() { return ChildAs<TAcuDayTime>("daytime"); }
  Ref<TAcuNightTime> nighttime() { return ChildAs<TAcuNightTime>("nighttime"); }

  // Writes the attribute that number reads, not a child element.
  void set_number(int32_t v) { SetAttrInt("number", v); }
  void set_url(std::string_view v) { SetChildText("url", v); }
  // Written month first, the form the getter reads whatever the locale.
  void set_obsdate(base::TDateTime v) { SetChildText("obsdate", base::FormatDateTime("m/d/yyyy", v)); }
  void set_daycode(std::string_view v) { SetChildText("daycode", v); }
  void set_sunrise(std::string_view v) { SetChildText("sunrise", v); }
  void set_sunset(std::string_view v) { SetChildText("sunset", v); }

protected:
  // Pairs the daytime and nighttime tags with their classes.
  base::TRegistrations Registrations() const override;
};
using TAcuDays = base::TXMLNodeListOf<TAcuDay>;
using IAcuDays = Ref<TAcuDays>;

// The forecast block: a url child and the day elements, reached as one list.
class TAcuForecast : public base::TXMLNode {
public:
  // Its own constructor lets day_ be set up over this node for its "day" children; the
  // registration in the source file pairs each "day" with TAcuDay.
  TAcuForecast(base::TXMLTree& tree, pugi::xml_node node) : TXMLNode(tree, node), day_(*this, "day") {}
  std::string url() { return ChildText("url"); }
  IAcuDays day() { return Share(day_); }
  void set_url(std::string_view v) { SetChildText("url", v); }

protected:
  base::TRegistrations Registrations() const override;

private:
  // Handed out by day() through Share; built once, when the forecast node is constructed.
  TAcuDays day_;
};

class TAcuWeather : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string failure() { return ChildText("failure"); }
  Ref<TAcuUnits> units() { return ChildAs<TAcuUnits>("units"); }
  Ref<TAcuLocal> local() { return ChildAs<TAcuLocal>("local"); }
  // Returned under the IAcuAlerts alias, which is the same reference type as Ref<TAcuWatchAreas>.
  IAcuAlerts watchwarnareas() { return ChildAs<TAcuWatchAreas>("watchwarnareas"); }
  IAcuCurrent currentconditions() { return ChildAs<TAcuCurrent>("currentconditions"); }
  Ref<TAcuAirAndPollen> airandpollen() { return ChildAs<TAcuAirAndPollen>("airandpollen"); }
  Ref<TAcuPlanets> planets() { return ChildAs<TAcuPlanets>("planets"); }
  // The moon under the root is TAcuMoonData with its phase list, a different class from the
  // TAcuMoon that planets returns for its own moon child.
  Ref<TAcuMoonData> moon() { return ChildAs<TAcuMoonData>("moon"); }
  Ref<TAcuForecast> forecast() { return ChildAs<TAcuForecast>("forecast"); }
  std::string copyright() { return ChildText("copyright"); }
  std::string use() { return ChildText("use"); }
  std::string product() { return ChildText("product"); }
  std::string redistribution() { return ChildText("redistribution"); }
  void set_copyright(std::string_view v) { SetChildText("copyright", v); }
  void set_use(std::string_view v) { SetChildText("use", v); }
  void set_product(std::string_view v) { SetChildText("product", v); }
  void set_redistribution(std::string_view v) { SetChildText("redistribution", v); }

protected:
  // Pairs each of the eight section tags with its class; failure and the legal texts are plain
  // text and are not registered.
  base::TRegistrations Registrations() const override;
};
using IAcuWeather = Ref<TAcuWeather>;

// The document's root bound as a weather feed; "Interface not supported" for any other root
// (another tag, or a namespace other than none or the service's).
IAcuWeather GetAcuWeather(base::TXMLDocument& doc);

// Raises EIntfCastError unless the root is in no namespace or in the service's (both answers of
// the service share the root tag and the namespace).
void CheckAcuNamespace(const base::TXMLNode& Root);

}  // namespace acu
