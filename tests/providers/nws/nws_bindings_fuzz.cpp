// Random bytes through decoding, parsing, each entry function and every accessor of the National
// Weather Service bindings, then through list changes and saving. Only the framework's own
// exceptions may come out of a binding; anything else (a crash, a sanitizer report, another
// exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/xml_document.h"
#include "tests/providers/nws/read_all.h"

namespace {

template <class Bind>
void Exercise(std::string_view bytes, Bind bind) {
  base::TXMLDocument doc;
  doc.LoadFromBytes(bytes);
  try {
    auto root = bind(doc);
    nwstest::TFieldReader reader;
    reader.Read(root);
    // A second pass reads what the first created on read.
    reader.Read(root);
    (void)doc.SaveToXml();
  } catch (const base::Exception&) {
  }
}

void ChangeLists(std::string_view bytes) {
  base::TXMLDocument doc;
  doc.LoadFromBytes(bytes);
  try {
    nws::ICAPAlert alert = nws::GetAlert(doc);
    nws::ICAPInfos infos = alert->info();
    nws::ICAPInfo first = infos->Items(0);
    infos->Add()->set_event("x");
    infos->Insert(0)->set_headline("y");
    if (first) {
      infos->Remove(first);
      try {
        (void)first->event();  // a removed node fails cleanly
      } catch (const base::Exception&) {
      }
    }
    alert->SetText("z");  // drops every child, bound or not
    nwstest::TFieldReader reader;
    reader.Read(alert);
    (void)doc.SaveToXml();
  } catch (const base::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Exercise(bytes, [](base::TXMLDocument& d) { return nws::GetCurrentObservation(d); });
  Exercise(bytes, [](base::TXMLDocument& d) { return nws::GetDwml(d); });
  Exercise(bytes, [](base::TXMLDocument& d) { return nws::GetAlert(d); });
  Exercise(bytes, [](base::TXMLDocument& d) { return nws::GetFeed(d); });
  ChangeLists(bytes);
  return 0;
}
