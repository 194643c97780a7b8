// Random bytes through decoding, parsing, both entry functions of the AccuWeather bindings and
// every accessor. Only the framework's own exceptions may come out of a binding; anything else (a
// crash, a sanitizer report, another exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/xml_document.h"
#include "providers/accuweather/acu_search.h"
#include "providers/accuweather/acu_service.h"
#include "providers/accuweather/acu_weather.h"

namespace {

// Runs one read and swallows only base::Exception, so the bindings' own errors count as expected
// outcomes while any other exception leaves the harness and is reported as a fault.
template <class F>
void Try(F f) {
  try {
    f();
  } catch (const base::Exception&) {
  }
}

// Reads every field of one half of a forecast day. It is a template so the same reads serve the
// daytime and the nighttime parts, and each field has its own Try so one failing field does not
// hide the rest.
template <class Day>
void ReadPart(Day& p) {
  Try([&] { (void)p.txtshort(); });
  Try([&] { (void)p.txtlong(); });
  Try([&] { (void)p.weathericon(); });
  Try([&] { (void)p.hightemperature(); });
  Try([&] { (void)p.lowtemperature(); });
  Try([&] { (void)p.realfeelhigh(); });
  Try([&] { (void)p.realfeellow(); });
  Try([&] { (void)p.windspeed(); });
  Try([&] { (void)p.windgust(); });
  Try([&] { (void)p.maxuv(); });
  Try([&] { (void)p.rainamount(); });
  Try([&] { (void)p.snowamount(); });
  Try([&] { (void)p.precipamount(); });
  Try([&] { (void)p.tstormprob(); });
}

// Reads that share one element sit in one Try, so a throw skips only the remaining reads of that
// group.
void ReadFeed(acu::TAcuWeather& w) {
  Try([&] { (void)w.failure(); });
  Try([&] {
    auto u = w.units();
    (void)(u->temp() + u->dist() + u->speed() + u->pres() + u->prec());
  });
  Try([&] {
    auto l = w.local();
    (void)(l->city() + l->state() + l->lat() + l->lon() + l->time());
  });
  Try([&] {
    auto a = w.watchwarnareas();
    (void)(a->zone() + a->county() + a->url());
    (void)a->isactive();
  });
  // Fetched outside any Try here: a base::Exception from this accessor reaches the caller's Try,
  // which then skips every read below it.
  auto c = w.currentconditions();
  Try([&] { (void)(c->url() + c->observationtime() + c->cloudcover() + c->humidity() + c->dewpoint()); });
  Try([&] { (void)(c->weathertext() + c->winddirection() + c->precip() + c->pressure()->state()); });
  Try([&] { (void)c->pressure()->Text(); });
  Try([&] { (void)c->temperature(); });
  Try([&] { (void)c->realfeel(); });
  Try([&] { (void)c->weathericon(); });
  Try([&] { (void)c->windspeed(); });
  Try([&] { (void)c->visibility(); });
  Try([&] { (void)c->uvindex()->index(); });
  Try([&] {
    auto a = w.airandpollen();
    (void)(a->tree() + a->weed() + a->grass() + a->mold() + a->airquality() + a->airqualitytype());
  });
  Try([&] {
    auto p = w.planets();
    const auto times = [](const auto& body) { (void)(body->rise() + body->set()); };
    times(p->sun());
    times(p->moon());
    times(p->mercury());
    times(p->venus());
    times(p->mars());
    times(p->jupiter());
    times(p->saturn());
    times(p->uranus());
    times(p->neptune());
    times(p->pluto());
  });
  Try([&] {
    auto phases = w.moon()->phase();
    // Reads at most 64 phases, however many the document holds, and stops earlier if Count is
    // smaller.
    for (int i = 0; i < phases->Count() && i < 64; ++i) (void)(phases->Items(i)->date() + phases->Items(i)->text());
  });
  Try([&] {
    auto f = w.forecast();
    (void)f->url();
    auto days = f->day();
    // Reads at most 32 days. Each field of a day has its own Try, so one bad field does not skip
    // the other reads of that day.
    for (int i = 0; i < days->Count() && i < 32; ++i) {
      auto d = days->Items(i);
      Try([&] { (void)d->number(); });
      Try([&] { (void)(d->url() + d->daycode() + d->sunrise() + d->sunset()); });
      Try([&] { (void)d->obsdate(); });
      Try([&] { ReadPart(*d->daytime()); });
      Try([&] {
        auto n = d->nighttime();
        ReadPart(*n);
        (void)n->winddirection();
      });
    }
  });
  Try([&] { (void)(w.copyright() + w.use() + w.product() + w.redistribution()); });
}

void ReadSearch(acu::TAcuSearch& s) {
  Try([&] { (void)(s.copyright() + s.use() + s.product() + s.redistribution()); });
  // Like currentconditions in ReadFeed, this is outside a Try, so a throw here ends the whole
  // ReadSearch through the caller's Try.
  auto list = s.citylist();
  Try([&] { (void)list->Count(); });
  // Each count on its own: the document may hold any int32_t, and their sum is no reading.
  Try([&] { (void)list->us(); });
  Try([&] { (void)list->intl(); });
  Try([&] { (void)list->extra_cities(); });
  // Starts at -1 and runs up to Listed() inclusive, so both out-of-range indexes are probed. Items
  // gives an empty reference for them, as the bindings test shows for -1 and for Listed(), and the
  // loop skips it.
  for (int i = -1; i <= list->Listed() && i < 64; ++i) {
    auto place = list->Items(i);
    if (!place) continue;
    Try([&] { (void)place->cnt(); });
    Try([&] { (void)(place->city() + place->state()); });
    // The location text also goes through the URL decoder, with whatever bytes the attribute
    // holds.
    Try([&] { (void)acu::AcuUrlDecode(place->location()); });
  }
}

}  // namespace

// Each input is tried both as a weather feed and as a search answer. Each try gets its own
// document, so nodes created while reading the feed never reach the search binding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    base::TXMLDocument doc;
    doc.LoadFromBytes(bytes);
    Try([&] {
      auto root = acu::GetAcuWeather(doc);
      ReadFeed(*root);
      ReadFeed(*root);  // a second pass reads what the first created on read
      (void)doc.SaveToXml();
    });
  }
  {
    base::TXMLDocument doc;
    doc.LoadFromBytes(bytes);
    Try([&] {
      auto root = acu::GetAcuSearch(doc);
      ReadSearch(*root);
      (void)doc.SaveToXml();
    });
  }
  (void)acu::AcuUrlDecode(bytes);
  (void)acu::CompassToDegrees(bytes);
  // The raw bytes also go straight to the decoder and the compass conversion, whether or not they
  // parsed as XML.
  return 0;
}
