// A record as the panel receives it (any bytes), decoded and put through the panel's text rules as
// the gadget and the ActiveX panel paint it: the location and condition cut into captions and
// hints, the labels, the wind speed, the resource path, the compass and the forecast tiles. Besides
// a crash or a sanitizer report, these are faults: a caption or hint that is not valid UTF-8 (it
// becomes a UTF-16 caption), a compass marker outside 0..16, and a forecast list with a "," that
// does not split into the two tiles the panel reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/codepage.h"
#include "gadget/panel_text.h"
#include "service/gadget_record.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckText(const std::string& s) { Check(base::IsValidUtf8(s)); }

void Paint(const service::TGadgetData& d, const gadget::TPanelTextRules& rules) {
  const gadget::TCutText location = gadget::CutLocation(d.LocationText, rules);
  CheckText(location.Caption);
  CheckText(location.Hint);
  CheckText(gadget::StripLocationPrefix(d.LocationText, rules));
  const gadget::TCutText condition = gadget::CutCondition(d.ConditionText, rules);
  CheckText(condition.Caption);
  CheckText(condition.Hint);
  CheckText(gadget::LabelText(d.TemperatureText));
  CheckText(gadget::WindSpeedCaption(d.WindSpeedText));
  (void)gadget::UsableResourcePath(d.ResourcePath);
  const int compass = gadget::CompassIndex(d.WindDirection);
  Check(compass >= 0 && compass <= 16);
  for (const std::string* list : {&d.Forecasts, &d.ForecastIcons}) {
    const auto items = gadget::SplitForecastList(*list);
    if (list->find(',') != std::string::npos) Check(items.size() >= 2);
    for (const std::string& item : items) {
      CheckText(item);
      const gadget::TForecastTile tile = gadget::SplitForecastText(item);
      CheckText(tile.Day);
      CheckText(tile.Temperature);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  service::GadgetDataRecord record;
  if (!record.Assign(data, size)) return 0;
  const service::TGadgetData d = service::ReadGadgetData(record);
  Paint(d, gadget::GadgetTextRules());
  Paint(d, gadget::PanelTextRules());
  return 0;
}
