#pragma once
// What the forecast day tiles and the forecast balloon show, worked out without a window: the
// period label and night state of a tile, the day of the month, the shortened summary, the
// temperature captions, the inset's worded forecast and the balloon's header and body.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/string_list.h"
#include "service/wx_items.h"

namespace app {

// "1st", "2nd", "3rd", "4th" ... "11th", "21st", "22nd", "23rd", "31st".
std::string OrdinalDay(int Day);
// A day of the month as the loaded language writes it: its "DayOrdinal" text is a pattern for
// every day, then patterns for single days ("%s|1:%ser": "17", "1er"; "%s.": "17."); the English
// ordinals when the language has none.
std::string OrdinalDay(int Day, const base::TStringList& Texts);

// A tile's chance of precipitation in the loaded language: the figure after the provider's
// English "Precip. :" in the language's "PrecipChance" pattern ("Niederschl.: %s"); the
// provider's text as it is without a pattern or a figure.
std::string TilePrecipText(const std::string& Precip, const base::TStringList& Texts);

// Spanish summaries made to fit a tile: the first " y " becomes " ", the first "probabilidad"
// becomes "probable" and the first "oportunidad" "azar" (these two in any case), and a text with
// both "Poca Prob" and "Tormentas" ends after its first "Tormentas".
std::string ShortenSummary(std::string Value);

struct TPeriodLabel {
  std::string Text;
  bool Night = false;
};
// The label of a period starting at Value, seen at Now: "Overnight" before today, "Today" or
// "Tonight" today, "Tomorrow", a weekday's name or "Night" later. Texts are the loaded language
// (its keys TODAY, TONIGHT, TOMORROW, NIGHT, OVERNIGHT and the weekdays' names).
TPeriodLabel PeriodLabel(base::TDateTime Value, base::TDateTime Now, const base::TStringList& Texts);

// The day-of-month text of a tile: the ordinal day on day tiles, and on the first tile when it
// reads "Tonight"; empty on other night tiles.
std::string DayOfMonthText(bool Night, int TileIndex, std::string_view Label, base::TDateTime Value,
                           const base::TStringList& Texts);

// The worded forecast of the inset: the Detail of the first period that has one (period 0, else
// period 1), followed, for 12-hour periods, by the next period's Detail when that starts after
// Today's midnight. Empty when there is none.
std::string ForecastDetailText(const service::TForecasts& Forecasts, bool Periods12, base::TDateTime Today);

// A forecast figure as shown: "86°", or "N/A" for one the provider did not receive.
std::string TemperatureFigure(const std::optional<int32_t>& Value);

struct TTileTemperatures {
  bool ShowHigh = true;
  bool ShowLow = true;
  bool Centred = false;  // one of the two alone, centred
  std::string High;
  std::string Low;
};
// The high and low captions of a tile: both for 24-hour periods, one for 12-hour periods (the
// low when the period's name contains "ight").
TTileTemperatures TileTemperatures(const service::TForecastItem& Item, bool Periods12, const base::TStringList& Texts);

// The summary a condition picture is chosen by: the Detail, or the Summary when the Detail is
// empty or says it is not available.
std::string TilePictureSummary(const service::TForecastItem& Item);
// The tile's hint: the worded forecast, or "Forecast Detail not available." in the language.
std::string TileHint(const service::TForecastItem& Item, const base::TStringList& Texts);

struct TBalloonTexts {
  std::string Header;
  std::string Body;
};
// The forecast balloon for a tile hint "Wednesday Night: Clear.": the header "Forecast for " and
// the period's translated name, the body four blanks and the text after the colon. HeaderText is
// the UI text "Forecast for ".
TBalloonTexts ForecastBalloonTexts(std::string_view Hint, std::string_view HeaderText, const base::TStringList& Texts);

// The status bar's forecast time: the language's caption with "%s" replaced by the local time of
// the provider's forecast time (an XML date-time), or HeaderText followed by the time when that
// gives nothing. Empty when the time cannot be read.
std::string ForecastTimeCaption(std::string_view ForecastTime, std::string_view HeaderText,
                                const base::TStringList& Texts);

}  // namespace app
