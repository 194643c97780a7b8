#include "app/tray/tray_logic.h"

#include <charconv>

#include "base/http_util.h"
#include "base/strings.h"

namespace app {

namespace {

// A whole number, optionally signed, nothing else.
bool ParseWhole(std::string_view Text, int& Value) {
  if (Text.empty()) return false;
  const char* first = Text.data();
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, Text.data() + Text.size(), Value);
  return ec == std::errc() && end == Text.data() + Text.size();
}

// The detail up to its first line break; a detail of one paragraph up to the end of its first
// sentence.
std::string FirstForecastLine(std::string_view Detail) {
  const size_t lf = Detail.find('\n');
  std::string line = base::Trim(Detail.substr(0, lf));
  if (lf == std::string_view::npos)
    if (const size_t end = line.find(". "); end != std::string::npos) line.resize(end + 1);
  return line;
}

}  // namespace

TTrayText TrayTemperatureText(std::string_view Caption, bool HasProvider, int ProviderTemperature) {
  if (!HasProvider) return {"W+", TTrayTextStyle::Plain};
  constexpr std::string_view degree = "\xC2\xB0";
  const size_t at = Caption.find(degree);
  std::string text = base::Trim(at == std::string_view::npos ? Caption : Caption.substr(0, at));
  int t = 0;
  if (text.empty()) {
    // The provider's reading stands for the caption only where the caption says nothing.
    t = ProviderTemperature;
    text = std::to_string(t);
  } else if (!ParseWhole(text, t)) {
    return {text, TTrayTextStyle::Plain};
  }
  if (t < 0) return {text, TTrayTextStyle::Cold};
  if (t > 99) {
    // Characters 2 and 3: "105" -> "05".
    std::string digits = std::to_string(t);
    return {digits.substr(1, 2), TTrayTextStyle::Hot};
  }
  return {text, TTrayTextStyle::Plain};
}

TColor TrayTextColor(TTrayTextStyle Style, TColor Plain) {
  switch (Style) {
    case TTrayTextStyle::Cold: return clNavy;
    case TTrayTextStyle::Hot: return clMaroon;
    default: return Plain;
  }
}

TColor TrayBoxColor(TTrayTextStyle Style) { return Style == TTrayTextStyle::Hot ? clYellow : clWhite; }

std::string WeatherNoticeBody(const TNoticeFields& F, const TNoticeOptions& O) {
  std::string body = F.CurrentTab + ":    \t" + F.Weather;
  const size_t firstLine = body.size();
  if (O.FeelsLike) body += "\n\t\t" + F.HeatIndex;
  if (O.Humidity) body += "\n" + base::Trim(F.HumidityLabel) + "    \t" + F.Humidity;
  if (O.Pressure) body += "\n" + base::Trim(F.BarometerLabel) + "\t" + F.Barometer;
  // The tabs stand between the label and the time, so the times line up; a label too long for a
  // tab still keeps a blank before its time.
  auto sunLine = [&](const std::string& Text, const char* Default, const std::string& Value, size_t Short) {
    const std::string label = Text.empty() ? std::string(Default) : Text + ":";
    const char* gap = label.size() < Short ? "\t\t" : label.size() < 17 ? "\t" : " ";
    return "\n" + label + gap + Value;
  };
  if (O.SunUp) body += sunLine(F.SunRiseText, "Sunrise:", F.SunRise, 9);
  if (O.SunDown) body += sunLine(F.SunsetText, "Sunset:", F.SunDown, 8);
  if (O.Wind) body += "\n " + F.Wind;
  // The forecast line: the first period of a multi-line detail, or the first sentence of a
  // one-paragraph detail (24-hour periods); a header with nothing after it is left out.
  if (O.Forecast && F.Detail.find("vaila") == std::string::npos) {
    const std::string forecast = FirstForecastLine(F.Detail);
    if (!forecast.empty()) body += "\n\n " + F.ForecastHeader + forecast;
  }
  if (body.size() > firstLine) body += "\n";
  body += "\n" + F.Location + "\n\n" + F.ProductName + " - Orvik Software.";
  return body;
}

std::string WeatherNoticeHeader(std::string_view Temperature, std::string_view Scale) {
  // The scale's letter: a caption that starts with the degree sign ("°F") gives the letter after
  // it, never half of the sign's two bytes.
  if (Scale.starts_with("\xC2\xB0")) Scale.remove_prefix(2);
  size_t n = Scale.empty() ? 0 : 1;
  while (n < Scale.size() && (static_cast<unsigned char>(Scale[n]) & 0xC0) == 0x80) ++n;
  return " " + std::string(Temperature) + " " + std::string(Scale.substr(0, n));
}

std::string NextServiceSection(int Number, int Count) {
  return "Service" + std::to_string(Number < Count - 1 ? Number + 1 : 0);
}

bool MayOpenDocument(std::string_view Target, std::string_view FixedFile1, std::string_view FixedFile2) {
  if (Target.empty()) return false;
  base::UrlParts parts;
  if (base::SplitUrl(Target, parts) && (base::SameText(parts.scheme, "http") || base::SameText(parts.scheme, "https")))
    return true;
  return (!FixedFile1.empty() && base::SameText(Target, FixedFile1)) ||
         (!FixedFile2.empty() && base::SameText(Target, FixedFile2));
}

std::string ServiceLinkTarget(int ShownPage, std::string_view ProviderPage, std::string_view ImageryPage,
                              std::string_view AlertLink, std::string_view HttpBase) {
  std::string_view chosen;
  switch (ShownPage) {
    case 0: chosen = ProviderPage; break;
    case 1: chosen = ImageryPage; break;
    case 2: chosen = AlertLink; break;
    default: chosen = HttpBase; break;
  }
  std::string target = base::Trim(chosen);
  return target.empty() ? base::Trim(ProviderPage) : target;
}

bool KeepInCache(std::string_view Name) {
  return Name == "." || Name == ".." || base::SameText(Name, "NWSStations.xml");
}

}  // namespace app
