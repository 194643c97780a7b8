// Creation, units, request addresses, documents and the current update.
#include "providers/accuweather/acu_service.h"

#include "base/http_util.h"
#include "base/msg_box.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "providers/accuweather/acu_alert_page.h"
#include "providers/accuweather/acu_consts.h"
#include "service/plausible_values.h"

namespace acu {

TAcuService::TAcuService(base::TComponent* AOwner) : TCustomWxService(AOwner) {
  SetName(std::string(AcuName));
  SetDescription(std::string(AcuDescription));
  SetAvailable(true);
}

// Defined out of line so that FAlertList's pointee type only needs to be complete in this file, as
// std::unique_ptr's deleter requires.
TAcuService::~TAcuService() = default;

// --- units ---

void TAcuService::SetScale(uint8_t Value) {
  // Everything the next feed depends on is set before the change event, whose handler fetches
  // it: the units of both kinds, and no throttle from the other units' observation.
  ForgetLastFeed();
  // The base class's SetSpeed is called rather than this class's, which would call SetScale again.
  // A scale of 1 brings the speed to 1 and 0 brings it to 0; any other value leaves the speed
  // alone.
  if (Value == 1 && StoredSpeed() != 1)
    TCustomWxService::SetSpeed(1);
  else if (Value == 0 && StoredSpeed() != 0)
    TCustomWxService::SetSpeed(0);
  TCustomWxService::SetScale(Value);
}

void TAcuService::SetSpeed(uint8_t Value) {
  ForgetLastFeed();
  TCustomWxService::SetSpeed(Value);
  // FSpeed is read after the base setter has stored Value. The scale then follows by the same
  // pairing: 1 with 1 and 0 with 0.
  if (FSpeed == 1 && StoredScale() != 1)
    SetScale(1);
  else if (FSpeed == 0 && StoredScale() != 0)
    SetScale(0);
}

// --- requests ---

std::string TAcuService::DataURL() {
  const std::string xml = GetXML();
  return xml.empty() ? std::string(AcuDataURL) : xml;
}

std::string TAcuService::ImageHost() {
  // Unlike IconHost there is no default here: an empty answer lets the image rows keep their own
  // host.
  if (!FIniFile || !FIniFile->SectionExists(GetSectionName())) return "";
  return FIniFile->ReadString(GetSectionName(), AcuImageHostKey, "");
}

std::string TAcuService::IconHost() {
  std::string value;
  if (FIniFile && FIniFile->SectionExists(GetSectionName()))
    value = FIniFile->ReadString(GetSectionName(), AcuIconHostKey, AcuIconHost);
  // A value written as empty also falls back to AcuIconHost.
  return value.empty() ? std::string(AcuIconHost) : value;
}

std::string TAcuService::BuildDataURL(const std::string& Query) {
  return DataURL() + std::string(AcuWeatherDataPath) + Query;
}

std::string TAcuService::BuildQuery() {
  const std::string key = GetLocation();
  const std::string lat = GetLatitude();
  const std::string lon = GetLongitude();
  // A stored key wins over coordinates; with neither, the handler is told and no address is built.
  if (key.empty() && lat.empty()) {
    DoLocationRequired(nullptr);
    return {};
  }
  // The units flag is the speed setting, kept equal to the scale by the setters; a speed of 1
  // appends AcuMetricParam followed by "1".
  const std::string units = std::string(AcuMetricParam) + std::to_string(GetSpeed());
  std::string query;
  if (!key.empty())
    query = "location=" + AcuUrlEncode(key) + units;
  else if (!lon.empty())
    query = "slat=" + base::EncodeUrlPart(lat) + "&slon=" + base::EncodeUrlPart(lon) + units;
  // Only the first two characters of the trimmed language are sent, lowercased: " EN-us" becomes
  // "en".
  const std::string language = base::LowerCase(base::Trim(GetLanguage()).substr(0, 2));
  query += std::string(AcuLangParam) + base::EncodeUrlPart(language);
  return BuildDataURL(query);
}

// --- documents ---

bool TAcuService::CheckFailure(std::string_view Text) {
  if (Text.empty()) return false;
  size_t start;
  // The start skips the tag itself, 9 characters for "<failure>" and 7 for "<error>". So
  // "<error>Bad key</error>" yields "Bad key".
  if (const size_t at = base::FindText(Text, "<failure>"); at != std::string_view::npos)
    start = at + 9;
  else if (const size_t at2 = base::FindText(Text, "<error>"); at2 != std::string_view::npos)
    start = at2 + 7;
  else
    return false;
  // Without a following "<" the message is empty, but the answer still counts as a failure.
  const size_t end = Text.find('<', start);
  const std::string message(end == std::string_view::npos ? std::string_view() : Text.substr(start, end - start));
  base::ShowMsg(this, message, Description(), "", base::MsgButtonHidden, base::MsgIconError);
  return true;
}

bool TAcuService::LoadDocument(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document) {
  // Cleared first so that every false return leaves an empty, inactive document behind.
  Document.SetXml({});
  Document.SetActive(false);
  // One buffer from the answer to the tree: fetched into memory unless the cache file is kept,
  // decoded (in place when it is UTF-8 already) and parsed in place.
  std::string bytes;
  if (!FetchDocument(URL, FileName, KeepFiles(), bytes)) return false;
  std::string text = base::DecodeXmlBuffer(std::move(bytes));
  if (CheckFailure(text)) return false;
  try {
    Document.LoadInPlace(std::move(text));
    return Document.Active();
  } catch (const base::Exception& e) {
    LogFailure(URL + " : " + e.what());
    Document.SetXml({});
    return false;
  }
}

// --- the current update ---

bool TAcuService::Throttled(const std::string& URL) const {
  // Only a repeat of the last feed's address, with an observation time that read, can be
  // throttled.
  if (URL != FLastFeedURL || FLastObservation.empty() || !FLastObservationTime) return false;
  const base::TDateTime now = base::Now();
  const int h1 = base::HourOf(*FLastObservationTime), m1 = base::MinuteOf(*FLastObservationTime);
  const int h2 = base::HourOf(now), m2 = base::MinuteOf(now);
  // The hours' difference in minutes wraps as an unsigned 16-bit number: an earlier hour (after
  // midnight) always fetches.
  const int d = static_cast<uint16_t>((h2 - h1) * 60) + m2 - m1;
  return d < 2;
}

void TAcuService::ForgetLastFeed() {
  FLastObservation.clear();
  FLastObservationTime.reset();
  FLastFeedURL.clear();
}

bool TAcuService::FetchedJustNow(const std::string& URL) const {
  if (FLastFeedURL.empty() || URL != FLastFeedURL) return false;
  // In seconds, rounded: two minutes on the clock are two minutes. A clock set back fetches.
  const double seconds = (base::Now() - FLastFeedTime) * 86400.0;
  // A window from -0.5 to 119.5 seconds: a result of 119.6 seconds fetches, and a clock moved back
  // by a second fetches too.
  return seconds > -0.5 && seconds < 119.5;
}

std::string TAcuService::ConvertObservationTime(std::string_view Text, std::optional<base::TDateTime>* Moment) {
  const base::TFormatSettings& fs = base::FormatSettings();
  const base::TDateTime today = base::Date();
  // Reset first, so a text that fails to parse leaves Moment empty.
  if (Moment) Moment->reset();
  if (Text.empty() || Text.find(':') == std::string_view::npos) {
    if (Moment) *Moment = today;
    // A text without a time of day stands for today at midnight.
    return base::DateToStr(today, fs) + " 00:00:00";
  }
  std::string time(Text);
  // Seconds are inserted before the first blank: "10:15 AM" becomes "10:15:00 AM".
  if (const size_t blank = time.find(' '); blank != std::string::npos) time.replace(blank, 1, ":00 ");
  std::string result = base::DateToStr(today, fs) + " " + time;
  base::TDateTime value;
  if (!base::TryStrToDateTime(result, value, fs)) return result;
  // Daylight saving is judged by the current UTC moment, not by the observation's own date.
  if (base::IsDaylightSavingTime(base::Clock().NowUtc())) {
    value = base::IncHour(value, 1);
    result = base::DateTimeToStr(value, fs);
  }
  if (Moment) *Moment = value;
  return result;
}

void TAcuService::UpdateCurrent() {
  // Cleared before the busy guard, so a nested call that returns at once does not report the feed
  // as up to date.
  FUpToDate = false;
  TBusyScope busy(*this);
  if (busy.Entered()) RunUpdateCurrent();
}

void TAcuService::UpdateForecast() { UpdateCurrent(); }

void TAcuService::RunUpdateCurrent() {
  const std::string url = BuildQuery();
  // An empty address counts as not up to date. Either time check alone skips the download.
  FUpToDate = !url.empty() && (Throttled(url) || FetchedJustNow(url));
  if (url.empty() || FUpToDate) return;

  FCurrentDoc = std::make_unique<base::TXMLDocument>();
  // The document and its bound root go on every path, errors and failing handlers included.
  struct TRelease {
    TAcuService& self;
    ~TRelease() {
      self.FRoot.reset();
      self.FCurrentDoc.reset();
    }
  } release{*this};

  // A failed load or an empty document returns here; the release object still frees both.
  if (!LoadDocument(url, "AcuCurrent.xml", *FCurrentDoc) || FCurrentDoc->IsEmptyDoc()) return;
  try {
    FRoot = GetAcuWeather(*FCurrentDoc);
  } catch (const base::Exception& e) {
    LogFailure(url + " : " + e.what());
    return;
  }

  // A feed that parses but says nothing usable (empty elements, impossible values) is a failed
  // update like a failed download: the last good values stay, instead of blanks and zeros.
  const bool current = FromFeed<bool>(false, [this](TAcuWeather& w) {
    // The temperature is judged in the feed's own scale, not in the one asked for.
    return service::PlausibleTemperature(w.currentconditions()->temperature(), FeedCelsius());
  });
  if (!current || UsableForecastDays() == 0) {
    LogFailure(url + " : " + (current ? "no forecast day in the feed" : "no current conditions in the feed"));
    return;
  }

  // Everything the update needs is read before any setter runs: a setter fires the change event,
  // and its handler may start other work.
  const std::string observed =
      FromFeed<std::string>({}, [](TAcuWeather& w) { return w.currentconditions()->observationtime(); });
  const bool active = FromFeed<bool>(false, [](TAcuWeather& w) { return w.watchwarnareas()->isactive(); });
  const std::string areaUrl = FromFeed<std::string>({}, [](TAcuWeather& w) { return w.watchwarnareas()->url(); });
  const std::string alertsUrl = active ? WebAddressOnly(areaUrl) : std::string();
  const std::string lat = FromFeed<std::string>({}, [](TAcuWeather& w) { return w.local()->lat(); });
  const std::string lon = FromFeed<std::string>({}, [](TAcuWeather& w) { return w.local()->lon(); });
  const std::string page =
      WebAddressOnly(FromFeed<std::string>({}, [](TAcuWeather& w) { return w.currentconditions()->url(); }));

  // The last-feed record is written only for a feed that passed both checks, so a bad feed never
  // throttles the next attempt.
  FLastObservation = ConvertObservationTime(observed, &FLastObservationTime);
  FLastFeedURL = url;
  FLastFeedTime = base::Now();
  FAlertsURL = alertsUrl;
  if (!FAlertsURL.empty() && !FAlerts) RunUpdateAlerts();
  // A feed without coordinates keeps the stored ones.
  if (!lat.empty()) SetLatitude(WithoutControls(lat));
  if (!lon.empty()) SetLongitude(WithoutControls(lon));
  FPageURL = page;

  // The base update fires the current-conditions event while FRoot is still bound. The forecast
  // list is then filled and its event fired, before the release object unbinds everything.
  TCustomWxService::UpdateCurrent();
  LoadForecasts();
  DoForecastUpdate();
}

// --- helpers ---

std::string AcuUrlEncode(std::string_view Text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kPlain = "*@._-$!'()";
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    const auto u = static_cast<unsigned char>(c);
    // For example, "New York" becomes "New+York", and the byte 0xE9 becomes "%E9".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        kPlain.find(c) != std::string_view::npos) {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string AcuUrlDecode(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < Text.size() && HexValue(Text[i + 1]) >= 0 && HexValue(Text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(Text[i + 1]) * 16 + HexValue(Text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string WithoutControls(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    const auto u = static_cast<unsigned char>(c);
    // Tab, CR and LF are dropped along with the other control characters; bytes of 128 and above
    // are kept.
    if (u >= 32 && u != 127) out += c;
  }
  return out;
}

std::string WebAddressOnly(std::string_view Url) {
  const std::string url = base::Trim(Url);
  // The trimmed address is returned with its control characters removed.
  if (base::StartsText("http://", url) || base::StartsText("https://", url)) return WithoutControls(url);
  return {};
}

}  // namespace acu
