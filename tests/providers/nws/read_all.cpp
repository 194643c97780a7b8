/*
 * Calls every accessor of a bound current-observation, DWML forecast, CAP alert or Atom index
 * document and folds each result into TFieldReader::sum, counting each base::Exception in
 * TFieldReader::failures instead of letting it escape. Each Read builds a temporary Walk over the
 * reader and hands the document to the matching walker, which descends through child objects and
 * lists in document order. Because every getter runs inside Try, and blocks that share a parent
 * object are nested in an outer Try, a failing parent skips only its own subtree and counts once.
 * ReadMode decides whether absent numeric fields are still read and whether lists are also read
 * one index past their end.
 */
#include "tests/providers/nws/read_all.h"

#include <string>

namespace nwstest {

namespace {

using base::TXMLNode;

// Holds no state of its own; everything it reads lands in the referenced TFieldReader, so one Walk
// serves exactly one Read call.
struct Walk {
  // A reference, so the Walk must not outlive the reader it was built from.
  TFieldReader& r;

  template <class F>
  void Try(F f) {
    // Only base::Exception is caught; anything else leaves Read. An exception caught by an inner
    // Try is not seen by an enclosing one, so each failure is counted exactly once.
    try {
      f();
    } catch (const base::Exception&) {
      ++r.failures;
    }
  }
  // Adds the string's length, so an empty value adds nothing but still proves the getter ran.
  void Add(const std::string& s) { r.sum += s.size(); }
  // Only values in (0, 1e9) are truncated into the sum, which also keeps the conversion to size_t
  // in range; everything else adds 1. Examples: 72.9 adds 72, -5 adds 1, and NaN adds 1 because
  // both comparisons are false.
  void Add(double v) { r.sum += static_cast<size_t>(v > 0 && v < 1e9 ? v : 1); }
  template <class F>
  void Text(F f) {
    // The getter runs inside Try, so a throwing getter counts a failure and adds nothing. Getters
    // that return numbers would reach the double overload of Add.
    Try([&] { Add(f()); });
  }
  // A number read from an attribute (or child) of node: skipped in Present mode when the
  // document holds no value there.
  template <class F>
  void Number(const TXMLNode& node, const char* name, bool attribute, F f) {
    // In Everything mode this check is skipped and the getter always runs, including on absent
    // values that make it throw.
    if (r.mode == ReadMode::Present) {
      pugi::xml_node n = node.DomNode();
      // pugixml returns an empty string for a missing attribute or child, so the first character
      // is zero when there is no value. An element present but empty, such as <size/>, is
      // therefore treated as absent as well.
      const bool present = attribute ? *n.attribute(name).value() : *n.child_value(name);
      if (!present) return;
    }
    // The cast sends integer getters to the double overload of Add, which bounds the amount added.
    Try([&] { Add(static_cast<double>(f())); });
  }
  // Every item of a node list, and one read past its end.
  template <class L, class F>
  void Items(const L& list, F each) {
    Try([&] {
      // A throw from Count counts once and skips the whole list.
      const int n = list->Count();
      for (int i = 0; i < n; ++i) {
        auto item = list->Items(i);
        // Items that test false are skipped without calling the callback.
        if (item) each(item);
      }
      // A read at index n, one past the last item. Its result is discarded; its own Try means an
      // exception there counts as one failure without cutting short the outer block.
      if (r.mode == ReadMode::Everything) Try([&] { (void)list->Items(n); });
    });
  }
  template <class L>
  void Values(const L& list) {
    Try([&] {
      const int n = list->Count();
      // One Try per value, so a single bad number does not stop the rest. Unlike Items and
      // TextValues, there is no read past the end.
      for (int i = 0; i < n; ++i) Try([&] { Add(static_cast<double>(list->Items(i))); });
    });
  }
  template <class L>
  void TextValues(const L& list) {
    Try([&] {
      const int n = list->Count();
      // Text gives each entry its own Try, so entries after a failing one are still read.
      for (int i = 0; i < n; ++i) Text([&] { return list->Items(i); });
      if (r.mode == ReadMode::Everything) Try([&] { (void)list->Items(n); });
    });
  }
  // Adds both the element's text content and its tag name, each under its own Try.
  void Node(const base::IXMLNode& n) {
    Text([&] { return n->Text(); });
    Try([&] { Add(n->NodeName()); });
  }

  // -- current observation
  void Current(const nws::INWSCurrent& c) {
    Text([&] { return c->version(); });
    Text([&] { return c->credit(); });
    Text([&] { return c->credit_URL(); });
    // If image() throws, none of the three image fields is read and the whole block counts one
    // failure.
    Try([&] {
      nws::INWSImage i = c->image();
      Text([&] { return i->url(); });
      Text([&] { return i->title(); });
      Text([&] { return i->link(); });
    });
    Text([&] { return c->suggested_pickup(); });
    // A child element, not an attribute, hence false; in Present mode it is read only when that
    // child has text.
    Number(*c, "suggested_pickup_period", false, [&] { return c->suggested_pickup_period(); });
    Text([&] { return c->location(); });
    Text([&] { return c->station_id(); });
    Text([&] { return c->latitude(); });
    Text([&] { return c->longitude(); });
    // Numeric but read without the presence check, so it runs in both modes.
    Try([&] { Add(c->elevation()); });
    Text([&] { return c->observation_time(); });
    Text([&] { return c->observation_time_rfc822(); });
    Text([&] { return c->weather(); });
    Text([&] { return c->temperature_string(); });
    Try([&] { Add(c->temp_f()); });
    Try([&] { Add(c->temp_c()); });
    Try([&] { Add(c->relative_humidity()); });
    Text([&] { return c->wind_string(); });
    Text([&] { return c->wind_dir(); });
    Try([&] { Add(c->wind_degrees()); });
    Text([&] { return c->wind_mph(); });
    Text([&] { return c->wind_gust_mph(); });
    Text([&] { return c->pressure_string(); });
    Text([&] { return c->pressure_mb(); });
    Text([&] { return c->pressure_in(); });
    Text([&] { return c->dewpoint_string(); });
    Try([&] { Add(c->dewpoint_f()); });
    Try([&] { Add(c->dewpoint_c()); });
    Text([&] { return c->heat_index_string(); });
    Try([&] { Add(c->heat_index_f()); });
    Try([&] { Add(c->heat_index_c()); });
    Text([&] { return c->windchill_string(); });
    Try([&] { Add(c->windchill_f()); });
    Try([&] { Add(c->windchill_c()); });
    Text([&] { return c->visibility_mi(); });
    Text([&] { return c->icon_url_base(); });
    Text([&] { return c->icon_name(); });
    Text([&] { return c->two_day_history_url(); });
    Text([&] { return c->icon_url_name(); });
    Text([&] { return c->ob_url(); });
    Text([&] { return c->disclaimer_url(); });
    Text([&] { return c->copyright_url(); });
    Text([&] { return c->privacy_policy_url(); });
  }

  // -- forecast
  template <class Q>
  void Quantity(const Q& q) {
    // A template because the temperature, precipitation, probability, wind, direction, cloud and
    // humidity interfaces are distinct types that share these six text accessors.
    Text([&] { return q->type(); });
    Text([&] { return q->units(); });
    Text([&] { return q->time_layout(); });
    Text([&] { return q->categorical_table(); });
    Text([&] { return q->conversion_table(); });
    Text([&] { return q->name(); });
  }
  void LongWords(const nws::IXMLLongWordList& values) {
    // upper-range and lower-range are attributes of each value element, so Present mode reads them
    // only where the attribute has text.
    Items(values, [&](const nws::IXMLLongWord& v) {
      Number(*v, "upper-range", true, [&] { return v->upper_range(); });
      Number(*v, "lower-range", true, [&] { return v->lower_range(); });
      Node(v);
    });
  }
  void Parameters(const nws::IXMLParameters& p) {
    Text([&] { return p->applicable_location(); });
    Items(p->temperature(), [&](const nws::IXMLTemperature& t) {
      Quantity(t);
      // Integer values carry the same range attributes as the long-word values, plus the number
      // itself.
      Items(t->value(), [&](const nws::IXMLInteger& v) {
        Number(*v, "upper-range", true, [&] { return v->upper_range(); });
        Number(*v, "lower-range", true, [&] { return v->lower_range(); });
        Try([&] { Add(v->value()); });
      });
    });
    Items(p->precipitation(), [&](const nws::IXMLPrecipitation& q) {
      Quantity(q);
      Items(q->value(), [&](const nws::IXMLDecimal& v) {
        // Decimal ranges are read as text, so they need no presence check and run in both modes.
        Text([&] { return v->upper_range(); });
        Text([&] { return v->lower_range(); });
        Node(v);
      });
    });
    Items(p->probability_of_precipitation(), [&](const nws::IXMLpoPrecipitation& q) {
      Quantity(q);
      LongWords(q->value());
    });
    Items(p->wind_speed(), [&](const nws::IXMLWindSpeed& q) {
      Quantity(q);
      LongWords(q->value());
    });
    Items(p->direction(), [&](const nws::IXMLDirection& q) {
      Quantity(q);
      LongWords(q->value());
    });
    Items(p->cloud_amount(), [&](const nws::IXMLCloud& q) {
      Quantity(q);
      LongWords(q->value());
    });
    Items(p->humidity(), [&](const nws::IXMLHumidity& q) {
      Quantity(q);
      LongWords(q->value());
    });
    Items(p->weather(), [&](const nws::IXMLWeather& w) {
      Text([&] { return w->time_layout(); });
      TextValues(w->name());
      Items(w->weather_conditions(), [&](const nws::IXMLConditions& c) {
        Text([&] { return c->categorical_table(); });
        Text([&] { return c->conversion_table(); });
        Text([&] { return c->weather_summary(); });
        // The conditions object is itself iterated as a list of generic nodes; only each node's
        // tag name is added.
        Items(c, [&](const base::IXMLNode& v) { Try([&] { Add(v->NodeName()); }); });
      });
    });
    Items(p->conditions_icon(), [&](const nws::IXMLConditionsicon& c) {
      Text([&] { return c->time_layout(); });
      Text([&] { return c->type(); });
      Text([&] { return c->name(); });
      TextValues(c->icon_link());
    });
    // A single element rather than a list: if wordedForecast() throws, all its fields and its text
    // list are skipped as one failure.
    Try([&] {
      nws::IXMLWordedForecast w = p->wordedForecast();
      Text([&] { return w->time_layout(); });
      Text([&] { return w->dataSource(); });
      Text([&] { return w->wordGenerator(); });
      Text([&] { return w->name(); });
      TextValues(w->text());
    });
    Items(p->water_state(), [&](const nws::IXMLWaterState& s) {
      Text([&] { return s->time_layout(); });
      Items(s->waves(), [&](const nws::IXMLWave& w) {
        Wave(w);
        // Wave values are read as generic nodes, adding text and tag name.
        Items(w->value(), [&](const base::IXMLNode& v) { Node(v); });
      });
      Items(s->swell(), [&](const nws::IXMLSwell& w) {
        Wave(w);
        Text([&] { return w->value(); });
        // direction() is called inside Node's argument, so this Try catches a failure of the
        // getter itself as well as the node reads.
        Try([&] { Node(w->direction()); });
      });
      Items(s->seas(), [&](const nws::IXMLSeas& w) {
        Text([&] { return w->type(); });
        Text([&] { return w->units(); });
        Text([&] { return w->categorical_table(); });
        Text([&] { return w->conversion_table(); });
        Text([&] { return w->name(); });
        // Seas values are read as numbers with no past-end read.
        Values(w->value());
      });
      Values(s->ice_coverage());
    });
  }
  // Shared by waves and swell. period and steepness are attributes, checked for presence in
  // Present mode.
  template <class W>
  void Wave(const W& w) {
    Text([&] { return w->type(); });
    Text([&] { return w->units(); });
    Text([&] { return w->categorical_table(); });
    Text([&] { return w->conversion_table(); });
    Number(*w, "period", true, [&] { return w->period(); });
    Number(*w, "steepness", true, [&] { return w->steepness(); });
    Text([&] { return w->name(); });
  }
  void Point(const nws::IXMLPointType& p) {
    Text([&] { return p->latitude(); });
    Text([&] { return p->longitude(); });
    Text([&] { return p->summarization(); });
  }
  void Dwml(const nws::IXMLDwml& d) {
    Text([&] { return d->version(); });
    // Order matters: if head() or product() throws, neither product nor source fields are read. A
    // throw from source() only skips the source fields, since the product fields were read first.
    Try([&] {
      nws::IXMLHeader h = d->head();
      nws::IXMLProduct p = h->product();
      Text([&] { return p->concise_name(); });
      Text([&] { return p->operational_mode(); });
      Text([&] { return p->title(); });
      Text([&] { return p->field(); });
      Text([&] { return p->category(); });
      Try([&] {
        nws::IXMLCreationDate c = p->creation_date();
        Text([&] { return c->refresh_frequency(); });
        Text([&] { return c->Text(); });
      });
      nws::IXMLSource s = h->source();
      Text([&] { return s->more_information(); });
      // production_center() and sub_center() share one Try, so a missing production center counts
      // as one failure.
      Text([&] { return s->production_center()->sub_center(); });
      Text([&] { return s->disclaimer(); });
      Text([&] { return s->credit(); });
      Text([&] { return s->credit_logo(); });
      Text([&] { return s->feedback(); });
    });
    Try([&] {
      nws::IXMLData data = d->data();
      Items(data->location(), [&](const nws::IXMLLocation& l) {
        TextValues(l->location_key());
        Try([&] { Point(l->point()); });
        Try([&] {
          nws::IXMLCity c = l->city();
          Text([&] { return c->state(); });
          Text([&] { return c->summarization(); });
          Text([&] { return c->Text(); });
        });
        Try([&] {
          nws::IXML_NWSZone z = l->nws_zone();
          Text([&] { return z->state(); });
          Text([&] { return z->summarization(); });
        });
        // circle and rectangle share this Try. If a->circle() or anything after it throws, the
        // remaining circle and rectangle reads are skipped under that single failure.
        Try([&] {
          nws::IXMLArea a = l->area();
          Text([&] { return a->area_type(); });
          nws::IXMLCircle c = a->circle();
          Text([&] { return c->summarization(); });
          Point(c->point());
          Text([&] { return c->radius()->radius_units(); });
          nws::IXMLRectangle rect = a->rectangle();
          Text([&] { return rect->summarization(); });
          // The rectangle is iterated as a list of points, each read like the location's own
          // point.
          Items(rect, [&](const nws::IXMLPointType& p) { Point(p); });
        });
        // The first of height(), level() or layer() to throw ends this block, skipping the getters
        // after it.
        Try([&] {
          Text([&] { return l->height()->datum(); });
          Text([&] { return l->height()->height_units(); });
          Text([&] { return l->level()->vertical_coordinate(); });
          Text([&] { return l->layer()->vertical_coordinate(); });
        });
      });
      Items(data->time_layout(), [&](const nws::IXMLTimeLayout& t) {
        Text([&] { return t->time_coordinate(); });
        Text([&] { return t->summarization(); });
        Text([&] { return t->layout_key(); });
        Items(t->start_valid_time(), [&](const nws::IXMLStartValidTime& s) {
          Text([&] { return s->period_name(); });
          Text([&] { return s->Text(); });
        });
        TextValues(t->end_valid_time());
      });
      // Each parameters element goes through Parameters, which reads all its quantity lists.
      Items(data->parameters(), [&](const nws::IXMLParameters& p) { Parameters(p); });
    });
  }

  // -- CAP alert
  void Parameter(const nws::ICAPParameter& p) {
    Text([&] { return p->valueName(); });
    Text([&] { return p->value(); });
  }
  void Alert(const nws::ICAPAlert& a) {
    Text([&] { return a->identifier(); });
    Text([&] { return a->sender(); });
    Try([&] { Add(a->sent()); });
    // Shifted by 20 before Add, so an offset of -5 adds 15, while -20 or less gives zero or below
    // and adds 1.
    Add(static_cast<double>(a->hourOffset() + 20));
    Text([&] { return a->status(); });
    Text([&] { return a->msgType(); });
    Text([&] { return a->source(); });
    Text([&] { return a->scope(); });
    Text([&] { return a->restriction(); });
    Text([&] { return a->addresses(); });
    Text([&] { return a->code(); });
    Text([&] { return a->note(); });
    Text([&] { return a->references(); });
    Text([&] { return a->incidents(); });
    Items(a->info(), [&](const nws::ICAPInfo& i) {
      Text([&] { return i->language(); });
      Text([&] { return i->category(); });
      Text([&] { return i->event(); });
      Text([&] { return i->responseType(); });
      Text([&] { return i->urgency(); });
      Text([&] { return i->severity(); });
      Text([&] { return i->certainty(); });
      Text([&] { return i->audience(); });
      // eventCode entries share the name/value shape of the info parameters, so both lists use
      // Parameter.
      Items(i->eventCode(), [&](const nws::ICAPParameter& p) { Parameter(p); });
      Try([&] { Add(i->effective()); });
      Text([&] { return i->onset(); });
      Try([&] { Add(i->expires()); });
      Text([&] { return i->senderName(); });
      Text([&] { return i->headline(); });
      Text([&] { return i->description(); });
      Text([&] { return i->instruction(); });
      Text([&] { return i->web(); });
      Text([&] { return i->contact(); });
      Items(i->parameter(), [&](const nws::ICAPParameter& p) { Parameter(p); });
      Items(i->resource(), [&](const nws::ICAPResource& res) {
        Text([&] { return res->resourceDesc(); });
        Text([&] { return res->mimeType(); });
        // size is a child element here, so it is false for attribute; Present mode reads it only
        // when the child has text.
        Number(*res, "size", false, [&] { return res->size(); });
        Text([&] { return res->uri(); });
        Text([&] { return res->derefUri(); });
        Text([&] { return res->digest(); });
      });
      Items(i->area(), [&](const nws::ICAPArea& area) {
        Text([&] { return area->areaDesc(); });
        TextValues(area->polygon());
        TextValues(area->circle());
        Items(area->geocode(), [&](const nws::ICAPGeocode& g) {
          Text([&] { return g->valueName(); });
          Text([&] { return g->value(); });
        });
        Text([&] { return area->altitude(); });
        Text([&] { return area->ceiling(); });
      });
    });
  }

  // -- Atom index
  void Index(const nws::ICAPIndex& f) {
    Text([&] { return f->xmlns(); });
    Text([&] { return f->id(); });
    Text([&] { return f->logo(); });
    Text([&] { return f->generator(); });
    Try([&] { Add(f->updated()); });
    // author() and name() share one Try; a missing author counts once. The same holds for
    // link()->href().
    Text([&] { return f->author()->name(); });
    Text([&] { return f->title(); });
    Text([&] { return f->link()->href(); });
    Items(f->entry(), [&](const nws::ICAPEntry& e) {
      Text([&] { return e->id(); });
      Try([&] { Add(e->updated()); });
      Try([&] { Add(e->published()); });
      Text([&] { return e->author()->name(); });
      Text([&] { return e->title(); });
      Text([&] { return e->link()->href(); });
      Text([&] { return e->summary(); });
      Try([&] { Add(e->effective()); });
      Try([&] { Add(e->expires()); });
      Text([&] { return e->status(); });
      Text([&] { return e->msgType(); });
      Text([&] { return e->category(); });
      Text([&] { return e->urgency(); });
      Text([&] { return e->severity(); });
      Text([&] { return e->certainty(); });
      Text([&] { return e->areaDesc(); });
      // geocode() and parameter() are each fetched twice, once per field, so a missing element
      // counts two failures.
      Text([&] { return e->geocode()->valueName(); });
      Text([&] { return e->geocode()->value(); });
      Text([&] { return e->parameter()->valueName(); });
      Text([&] { return e->parameter()->value(); });
    });
  }
};

}  // namespace

// sum and failures are never reset here, so they accumulate across calls on the same reader.
void TFieldReader::Read(const nws::INWSCurrent& c) { Walk{*this}.Current(c); }
void TFieldReader::Read(const nws::IXMLDwml& d) { Walk{*this}.Dwml(d); }
void TFieldReader::Read(const nws::ICAPAlert& a) { Walk{*this}.Alert(a); }
void TFieldReader::Read(const nws::ICAPIndex& f) { Walk{*this}.Index(f); }

}  // namespace nwstest
