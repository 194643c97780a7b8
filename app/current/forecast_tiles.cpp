/*
 * Provides the text helpers behind the day tiles and their balloon: ordinal days, precipitation
 * and temperature captions, summary shortening, period names, the detail text, the split of a hint
 * into balloon header and body, and the forecast time caption. None of them keeps state; each
 * works only on its arguments. Most look up a language text in the list they are given and fall
 * back to built-in English when the text is missing or empty.
 */
#include "app/current/forecast_tiles.h"

#include <array>

#include "app/current/current_page.h"
#include "app/language/language_texts.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace app {

namespace {

constexpr std::string_view kDegree = "\xC2\xB0";
// One millisecond as a fraction of a day.
constexpr double kMillisecond = 1.0 / 86400000.0;

// Replaces the first occurrence of From (in any case when IgnoreCase) by To.
void ReplaceFirst(std::string& Text, std::string_view From, std::string_view To, bool IgnoreCase) {
  // Only the first match is replaced; later occurrences stay as they are.
  const size_t at = IgnoreCase ? base::FindText(Text, From) : Text.find(From);
  if (at != std::string::npos) Text.replace(at, From.size(), To);
}

// A language text used as it is; the key's own text when the language lacks it.
std::string TextOrSelf(const base::TStringList& Texts, std::string_view Key) {
  // A language text that is empty counts as missing.
  std::string value = LanguageText(Texts, Key, "");
  return value.empty() ? std::string(Key) : value;
}

}  // namespace

std::string OrdinalDay(int Day) {
  const char* suffix = "th";
  // Only the listed days get other suffixes, so 11, 12 and 13 give "11th", "12th" and "13th",
  // while 22 gives "22nd".
  if (Day == 1 || Day == 21 || Day == 31)
    suffix = "st";
  else if (Day == 2 || Day == 22)
    suffix = "nd";
  else if (Day == 3 || Day == 23)
    suffix = "rd";
  return std::to_string(Day) + suffix;
}

std::string OrdinalDay(int Day, const base::TStringList& Texts) {
  // The language text has the form "default|day:pattern|…", with %s standing for the day; for
  // example "%s.|1:%ser" gives "1er" for day 1 and "5." for day 5.
  const std::string patterns = LanguageText(Texts, "DayOrdinal", "");
  if (patterns.empty()) return OrdinalDay(Day);
  const std::string day = std::to_string(Day);
  std::string pattern;
  size_t start = 0;
  // The first part is always the default, and later "day:pattern" parts replace it on a match, so
  // the last matching part wins; once the last part is read, start passes the end and the loop
  // stops.
  for (bool first = true; start <= patterns.size(); first = false) {
    const size_t bar = std::min(patterns.find('|', start), patterns.size());
    const std::string part = patterns.substr(start, bar - start);
    start = bar + 1;
    const size_t colon = part.find(':');
    if (first)
      pattern = part;
    else if (colon != std::string::npos && part.substr(0, colon) == day)
      pattern = part.substr(colon + 1);
  }
  return base::ReplaceAll(pattern, "%s", day);
}

std::string TilePrecipText(const std::string& Precip, const base::TStringList& Texts) {
  const std::string pattern = LanguageText(Texts, "PrecipChance", "");
  const size_t colon = Precip.find(':');
  if (pattern.empty() || colon == std::string::npos) return Precip;
  // Only the text after the first colon, trimmed, is used: "Chance: 30%" with the pattern "%s
  // chance" gives "30% chance". With no pattern, no colon, or nothing after the colon, the input
  // comes back unchanged.
  const std::string figure = base::Trim(std::string_view(Precip).substr(colon + 1));
  return figure.empty() ? Precip : base::ReplaceAll(pattern, "%s", figure);
}

std::string ShortenSummary(std::string Value) {
  // Drops the first " y " (leaving a single blank) and shortens the first "probabilidad" and
  // "oportunidad" in any case.
  ReplaceFirst(Value, " y ", " ", false);
  ReplaceFirst(Value, "probabilidad", "probable", true);
  ReplaceFirst(Value, "oportunidad", "azar", true);
  const size_t storms = Value.find("Tormentas");
  // When "Poca Prob" appears, everything after the first "Tormentas" is cut off.
  if (Value.find("Poca Prob") != std::string::npos && storms != std::string::npos)
    Value.resize(storms + std::string_view("Tormentas").size());
  return Value;
}

TPeriodLabel PeriodLabel(base::TDateTime Value, base::TDateTime Now, const base::TStringList& Texts) {
  static constexpr std::array<std::string_view, 7> weekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                               "Friday", "Saturday", "Sunday"};
  const base::TDateTime today = base::DateOf(Now);
  const base::TDateTime day = base::DateOf(Value);
  // Morning means before noon minus one millisecond, so a noon value stored a hair below 0.5 still
  // counts as afternoon.
  const bool morning = base::TimeOf(Value) < 0.5 - kMillisecond;
  // An earlier day is always a night period; a later day's afternoon is just "Night", with no
  // weekday.
  if (day < today) return {LanguageText(Texts, "OVERNIGHT", "Overnight"), true};
  if (day > today) {
    if (!morning) return {LanguageText(Texts, "NIGHT", "Night"), true};
    if (day > today + 1) {
      const int index = base::DayOfTheWeek(Value);  // 1 = Monday
      // DayOfTheWeek counts from 1 for Monday to 7 for Sunday, and (index + 6) % 7 maps that onto
      // the array: 3 gives 9 % 7 = 2, "Wednesday".
      return {TextOrSelf(Texts, weekdays[static_cast<size_t>((index + 6) % 7)]), false};
    }
    return {LanguageText(Texts, "TOMORROW", "Tomorrow"), false};
  }
  if (morning) return {LanguageText(Texts, "TODAY", "Today"), false};
  return {LanguageText(Texts, "TONIGHT", "Tonight"), true};
}

std::string DayOfMonthText(bool Night, int TileIndex, std::string_view Label, base::TDateTime Value,
                           const base::TStringList& Texts) {
  const std::string ordinal = OrdinalDay(base::DayOf(Value), Texts);
  if (!Night) return ordinal;
  // A night tile shows no date, except the first tile when it is labelled "Tonight".
  if (TileIndex == 0 && Label == LanguageText(Texts, "TONIGHT", "Tonight")) return ordinal;
  return {};
}

std::string ForecastDetailText(const service::TForecasts& Forecasts, bool Periods12, base::TDateTime Today) {
  auto detail = [&](int i) -> const service::TForecastItem* {
    return i >= 0 && i < Forecasts.Count() && !Forecasts.Items(i)->Detail.empty() ? Forecasts.Items(i) : nullptr;
  };
  // If item 0 has no detail, item 1 is used; when neither has one, the text stays empty.
  const int first = detail(0) ? 0 : 1;
  std::string text = detail(first) ? detail(first)->Detail : std::string();
  const service::TForecastItem* next = detail(first + 1);
  // With 12-hour periods, the following period's detail is added after a blank line, but only when
  // it starts after midnight at the start of Today.
  if (Periods12 && next && next->Time > base::DateOf(Today)) text += "\r\n\r\n" + next->Detail;
  return text;
}

std::string TemperatureFigure(const std::optional<int32_t>& Value) {
  // Returns kNotAvailable when there is no value.
  return Value ? std::to_string(*Value) + std::string(kDegree) : std::string(kNotAvailable);
}

TTileTemperatures TileTemperatures(const service::TForecastItem& Item, bool Periods12, const base::TStringList& Texts) {
  TTileTemperatures out;
  out.High = LanguageText(Texts, "HIGH", "High") + ": " + TemperatureFigure(Item.High);
  out.Low = LanguageText(Texts, "LOW", "Low") + ": " + TemperatureFigure(Item.Low);
  if (Periods12) {
    out.Centred = true;
    // Any display name containing "ight" ("Night", "Tonight", "Overnight") counts as night;
    // outside 12-hour mode the flags keep their defaults.
    const bool night = Item.GetDisplayName().find("ight") != std::string::npos;
    out.ShowHigh = !night;
    out.ShowLow = night;
  }
  return out;
}

std::string TilePictureSummary(const service::TForecastItem& Item) {
  // A detail that mentions "avail" in any case, such as "Not available", gives way to the summary.
  if (Item.Detail.empty() || base::LowerCase(Item.Detail).find("avail") != std::string::npos) return Item.Summary;
  return Item.Detail;
}

std::string TileHint(const service::TForecastItem& Item, const base::TStringList& Texts) {
  return Item.Detail.empty() ? TextOr(Texts, "TileNoDetail", "Forecast Detail not available.") : Item.Detail;
}

TBalloonTexts ForecastBalloonTexts(std::string_view Hint, std::string_view HeaderText, const base::TStringList& Texts) {
  const size_t colon = Hint.find(':');
  // Without a colon, the whole hint becomes the body and the header ends in ". . .".
  if (colon == std::string_view::npos) return {std::string(HeaderText) + ". . .", std::string(Hint)};
  const std::string_view head = Hint.substr(0, colon + 1);
  TBalloonTexts out;
  // "Wednesday Night: Clear." gives the body "    " + " Clear."; the head is "Wednesday Night:".
  out.Body = "    " + std::string(Hint.substr(colon + 1));
  // The period's name: its first word and the rest up to the colon ("Wednesday" and "Night").
  const size_t blank = head.size() > 1 ? head.find(' ', 1) : std::string_view::npos;
  std::string first;
  std::string rest;
  if (blank != std::string_view::npos) {
    first = base::Trim(head.substr(0, blank));
    // For "Wednesday Night:", blank = 9, so first = "Wednesday" and rest = substr(10, 16 - 1 - 10)
    // = "Night", with the colon dropped.
    rest = std::string(head.substr(blank + 1, head.size() - 1 - (blank + 1)));
  } else {
    rest = std::string(head.substr(0, head.size() - 1));
  }
  std::string caption;
  if (!first.empty()) {
    const std::string firstText = LanguageText(Texts, first, "");
    if (!firstText.empty()) {
      const std::string restText = LanguageText(Texts, rest, "");
      caption = " " + firstText + " " + (restText.empty() ? rest : restText);
    } else {
      caption = " " + first + " " + rest;
    }
  } else {
    const std::string restText = LanguageText(Texts, rest, "");
    caption = " " + (restText.empty() ? rest : restText);
  }
  // The header text ends with its own blank ("Forecast for "); the period's name brings one too.
  out.Header = base::TrimRight(HeaderText) + caption;
  return out;
}

std::string ForecastTimeCaption(std::string_view ForecastTime, std::string_view HeaderText,
                                const base::TStringList& Texts) {
  base::TDateTime value = 0;
  int offset = 0;
  bool hasZone = false;
  // A value that cannot be parsed gives an empty caption.
  if (!base::TryXmlStrToDateTime(base::Trim(ForecastTime), value, offset, hasZone)) return {};
  // A time with a zone is shown in the user's local time; one without is taken as local.
  if (hasZone) value = base::UtcToLocal(value - offset / 1440.0);
  const std::string time = base::FormatDateTime(base::FormatSettings().LongTimeFormat, value, base::FormatSettings());
  const std::string pattern = LanguageText(Texts, "glForecastTime", "");
  // A caption without a place for the time ("Forecast time") gets the time after a colon.
  std::string caption = pattern.find("%s") == std::string::npos
                            ? (pattern.empty() ? std::string() : pattern + ": " + time)
                            : base::ReplaceAll(pattern, "%s", time);
  // Without a "glForecastTime" text, the time follows the header text directly.
  if (caption.empty()) caption = std::string(HeaderText) + time;
  return caption;
}

}  // namespace app
