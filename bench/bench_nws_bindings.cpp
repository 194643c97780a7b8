// What the typed bindings cost over the XML parser: for every National Weather Service sample
// document, a bare pugixml parse of the bytes; the same parse followed by a hand walk that copies
// every attribute value and text out of the tree (what reading a document costs without any
// binding); our document's decode and parse; and decode, parse, bind and read of every field that
// holds a value. Prints microseconds per document (the best of several rounds) and the ratio of
// the bound read to the bare parse and to the hand walk.
#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/xml_document.h"
#include "bench/bench_timing.h"
#include "tests/providers/nws/read_all.h"
#include "tests/support/test_paths.h"

namespace {

using bench::MicrosPerCall;

enum class Kind { Current, Dwml, Alert, Index };

struct Sample {
  const char* file;
  Kind kind;
};

size_t g_sink = 0;

// Copies every attribute value and text of the tree into a string, without recursion.
size_t WalkEveryValue(const pugi::xml_document& doc) {
  size_t total = 0;
  std::string value;
  pugi::xml_node n = doc.first_child();
  while (n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      value = a.value();
      total += value.size();
    }
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      value = n.value();
      total += value.size();
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  return total;
}

void BindAndRead(const std::string& bytes, Kind kind) {
  base::TXMLDocument doc;
  doc.LoadFromBytes(bytes);
  nwstest::TFieldReader reader;
  reader.mode = nwstest::ReadMode::Present;
  switch (kind) {
    case Kind::Current: reader.Read(nws::GetCurrentObservation(doc)); break;
    case Kind::Dwml: reader.Read(nws::GetDwml(doc)); break;
    case Kind::Alert: reader.Read(nws::GetAlert(doc)); break;
    case Kind::Index: {
      doc.SetActive(true);  // as the provider does: the index is parsed again after the rewrite
      reader.Read(nws::GetFeed(doc));
      break;
    }
  }
  g_sink += reader.sum + static_cast<size_t>(reader.failures);
}

}  // namespace

int main() {
  const Sample samples[] = {
      {"nws-current-obs-KVAY-2008.xml", Kind::Current},
      {"nws-current-obs-KSMO-2011.xml", Kind::Current},
      {"nws-current-obs-KSMO-2013-fog.xml", Kind::Current},
      {"nws-current-obs-KSGF-2013.xml", Kind::Current},
      {"nws-dwml-byday-24hourly-nyc-2008.xml", Kind::Dwml},
      {"nws-dwml-byday-24hourly-90210-2011.xml", Kind::Dwml},
      {"nws-dwml-byday-24hourly-dc-2012.xml", Kind::Dwml},
      {"nws-dwml-byday-24hourly-springfield-mo-2013.xml", Kind::Dwml},
      {"nws-mapclick-dwml-worded-ann-arbor-2025.xml", Kind::Dwml},
      {"nws-cap11-AK-RedFlagWarning-2012.xml", Kind::Alert},
      {"nws-cap11-AK-SpecialWeatherStatement-2012.xml", Kind::Alert},
      {"nws-cap11-IL-SevereThunderstormWarning-2012.xml", Kind::Alert},
      {"nws-cap11-NM-WindAdvisory-2014.xml", Kind::Alert},
      {"nws-alerts-atom-index-AK-2012.xml", Kind::Index},
      {"nws-alerts-atom-index-US-2018.xml", Kind::Index},
  };
  std::printf("%-48s %7s %9s %9s %9s %9s %6s %6s\n", "document", "bytes", "pugixml", "+walk", "our parse", "bind+read",
              "/parse", "/walk");
  for (const Sample& s : samples) {
    const std::string bytes = testsupport::ReadFileBytes(testsupport::TestDataPath(std::string("nws/") + s.file));
    if (bytes.empty()) {
      std::printf("%-48s missing\n", s.file);
      return 1;
    }
    const double bare = MicrosPerCall([&] {
      pugi::xml_document doc;
      g_sink += doc.load_buffer(bytes.data(), bytes.size()) ? 1 : 0;
    });
    const double walk = MicrosPerCall([&] {
      pugi::xml_document doc;
      doc.load_buffer(bytes.data(), bytes.size());
      g_sink += WalkEveryValue(doc);
    });
    const double parse = MicrosPerCall([&] {
      base::TXMLDocument doc;
      doc.LoadFromBytes(bytes);
      doc.SetActive(true);
      g_sink += doc.IsEmptyDoc() ? 0 : 1;
    });
    const double bound = MicrosPerCall([&] { BindAndRead(bytes, s.kind); });
    std::printf("%-48s %7zu %7.1fus %7.1fus %7.1fus %7.1fus %5.2fx %5.2fx\n", s.file, bytes.size(), bare, walk, parse,
                bound, bound / bare, bound / walk);
  }
  return g_sink == 0 ? 1 : 0;
}
