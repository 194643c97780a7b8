// The forecast list from the feed's forecast days: a day item and, with 12-hour periods, a night
// item for each day.
#include "base/numbers.h"
#include "base/strings.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "service/plausible_values.h"

namespace acu {

void TAcuService::LoadForecasts() {
  const IAcuDays days = FromFeed<IAcuDays>(nullptr, [](TAcuWeather& w) { return w.forecast()->day(); });
  if (!days || days->Count() == 0) return;
  FForecastTime = ToXSDateTime(FLastObservation);
  FForecasts->Clear();
  WalkForecastDays(true);
}

int TAcuService::UsableForecastDays() { return WalkForecastDays(false); }

int TAcuService::WalkForecastDays(bool Fill) {
  const IAcuDays days = FromFeed<IAcuDays>(nullptr, [](TAcuWeather& w) { return w.forecast()->day(); });
  if (!days) return 0;
  const bool periods12 = GetPeriods12();
  int items = 0;
  for (int i = 0; i < days->Count() && items < service::kMaxForecastItems; ++i) {
    try {
      const Ref<TAcuDay> day = days->Items(i);
      if (day->url().empty()) continue;
      const Ref<TAcuDayTime> daytime = day->daytime();
      if (daytime->hightemperature() != 0 && !daytime->txtshort().empty()) {
        FillForecastItem(*day, false, Fill);
        ++items;
      }
      if (!periods12 || items >= service::kMaxForecastItems) continue;
      const Ref<TAcuNightTime> nighttime = day->nighttime();
      if (nighttime->hightemperature() != 0 && !nighttime->txtshort().empty()) {
        FillForecastItem(*day, true, Fill);
        ++items;
      }
    } catch (const base::Exception&) {
      // A day whose numbers do not read is left out; the other days still show.
    }
  }
  return items;
}

void TAcuService::FillForecastItem(TAcuDay& Day, bool Night, bool Add) {
  // Everything is read before the item is added: a value that does not read adds no half item.
  const int32_t n = Day.number();
  std::string shortText, longText;
  int32_t high, low, storm, icon;
  if (Night) {
    const Ref<TAcuNightTime> part = Day.nighttime();
    shortText = part->txtshort();
    longText = part->txtlong();
    high = part->hightemperature();
    low = part->lowtemperature();
    storm = part->tstormprob();
    icon = part->weathericon();
  } else {
    const Ref<TAcuDayTime> part = Day.daytime();
    shortText = part->txtshort();
    longText = part->txtlong();
    high = part->hightemperature();
    low = part->lowtemperature();
    storm = part->tstormprob();
    icon = part->weathericon();
  }
  // A temperature the Earth does not have is a fault of the feed: the part is left out.
  const bool celsius = FeedCelsius();
  if (!service::PlausibleTemperature(high, celsius) || !service::PlausibleTemperature(low, celsius))
    throw base::EConvertError("The forecast's temperatures lie outside what the weather can be");
  std::string name;
  if (Night)
    name = n < 2 ? "Tonight" : "Night";
  else
    name = n < 2 ? "Today" : n == 2 ? "Tomorrow" : Day.daycode();
  base::TDateTime time = Day.obsdate();
  if (Night) time = base::IncHour(time, 18);
  if (const size_t around = shortText.find("around"); around != std::string::npos) shortText.erase(around, 6);
  const std::string_view set = AcuIconSets[static_cast<size_t>(FIconSet) % AcuIconSets.size()];
  if (!Add) return;

  service::TForecastItem* item = FForecasts->Add();
  item->Time = time;
  item->SetDisplayName(name);
  item->Summary = shortText;
  item->Detail = name + ": " + longText;
  item->High = high;
  item->Low = low;
  item->Precip = "Precip.: " + std::to_string(storm) + "%";
  // An icon number that names no picture leaves the period without one.
  if (PlausibleIcon(icon)) {
    item->IconURL = IconHost() + std::string(AcuIconPath) + std::string(set) + "/";
    item->IconFile = IconNumberFile(icon, set);
  }
}

std::string TAcuService::ToXSDateTime(const std::string& Text) {
  const base::TFormatSettings& fs = base::FormatSettings();
  const base::TDateTime now = base::Now();
  const std::string text = !Text.empty() && Text.find(':') != std::string::npos ? Text : base::DateTimeToStr(now, fs);
  base::TDateTime value;
  // Read with the record that wrote it; a text that still does not read stands for now.
  if (!base::TryStrToDateTime(text, value, fs)) value = now;
  return base::XmlLocalDateTime(value);
}

}  // namespace acu
