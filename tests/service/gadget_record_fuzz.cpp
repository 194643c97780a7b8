// Fuzz entry for the record as a client receives it: any bytes, of any size. A record is taken
// only whole; every text read from it stays within its field and comes out as valid UTF-8, and
// writing the texts back gives the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/codepage.h"
#include "service/gadget_record.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace f = service::gadget_field;
  service::GadgetDataRecord r;
  const bool taken = r.Assign(data, size);
  Check(taken == (size >= service::kGadgetRecordSize));
  if (!taken) return 0;
  const service::TGadgetData d = service::ReadGadgetData(r);
  for (const std::string* s : {&d.LocationText, &d.TemperatureText, &d.ConditionText, &d.IconName, &d.WindSpeedText,
                               &d.ForecastIcons, &d.Forecasts, &d.ResourcePath})
    Check(base::IsValidUtf8(*s));
  for (service::TGadgetTextField t : {f::LocationText, f::TemperatureText, f::ConditionText, f::IconName,
                                      f::WindSpeedText, f::ForecastIcons, f::Forecasts, f::ResourcePath}) {
    Check(r.TextLength(t) <= t.Capacity);
    const std::string text = r.Text(t);
    service::GadgetDataRecord copy;
    copy.SetText(t, text);
    Check(copy.Text(t) == text);
  }
  return 0;
}
