// The forecast tiles' and balloon's texts without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/current/forecast_tiles.h"
#include "base/datetime.h"
#include "base/numbers.h"
#include "base/string_list.h"
#include "tests/support/test_paths.h"

namespace {

using base::EncodeDateTime;

// The 11th, 12th and 13th take "th" even though they end in 1, 2 and 3, while the 21st, 22nd, 23rd
// and 31st take st, nd and rd.
TEST(ForecastTiles, OrdinalDays) {
  const struct {
    int day;
    const char* text;
  } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
               {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"}};
  for (const auto& c : cases) EXPECT_EQ(app::OrdinalDay(c.day), c.text);
}

// The tiles' day and chance of rain in each language's own words, from the shipped table.
TEST(ForecastTiles, DaysAndPrecipitationInEachLanguagesOwnWords) {
  base::TStringList table;
  ASSERT_TRUE(table.LoadFromFile(testsupport::SourcePath("app/language/lang/texts.tsv")));
  // Each line is split on tabs. When no tab is left, substr with npos − start takes the rest of
  // the line, so "2300\t1st\t1." gives three cells. The matching cell comes from the first line
  // whose first cell is Id and that is long enough; otherwise the result is an empty string.
  auto column = [&](const char* Id, int Language) {
    for (const auto& line : table) {
      std::vector<std::string> cells;
      for (size_t start = 0;;) {
        const size_t tab = line.S.find('\t', start);
        cells.push_back(line.S.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      if (cells[0] == Id && cells.size() > static_cast<size_t>(Language)) return cells[static_cast<size_t>(Language)];
    }
    return std::string();
  };
  // Columns 1 to 4 of the table hold the four languages. Ids 2300 and 2301 give the ordinal and
  // the chance-of-rain words.
  const struct {
    const char* code;
    int column;
    const char *first, *second, *seventeenth, *precip;
  } cases[] = {
      {"ENU", 1, "1st", "2nd", "17th", "Precip. : 46%"},
      {"DEU", 2, "1.", "2.", "17.", "Niederschl.: 46%"},
      {"ESN", 3, "1", "2", "17", "Prob. lluvia: 46%"},
      {"FRA", 4, "1er", "2", "17",
       "Pr\xC3\xA9"
       "cip. : 46%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    base::TStringList texts;
    // The words are added as Name=Value pairs, the form OrdinalDay and TilePrecipText look up.
    texts.Add("DayOrdinal=" + column("2300", c.column));
    texts.Add("PrecipChance=" + column("2301", c.column));
    EXPECT_EQ(app::OrdinalDay(1, texts), c.first);
    EXPECT_EQ(app::OrdinalDay(2, texts), c.second);
    EXPECT_EQ(app::OrdinalDay(17, texts), c.seventeenth);
    // Both providers' ways of writing it.
    EXPECT_EQ(app::TilePrecipText("Precip. : 46%", texts), c.precip);
    EXPECT_EQ(app::TilePrecipText("Precip.: 46%", texts), c.precip);
  }
  // Without the language's words: the provider's text, and English days.
  base::TStringList none;
  EXPECT_EQ(app::TilePrecipText("Precip.: 46%", none), "Precip.: 46%");
  EXPECT_EQ(app::OrdinalDay(22, none), "22nd");
}

// Only known words are changed. Probabilidad becomes probable and Oportunidad becomes azar, and in
// the first case the "y" right after Lluvia is dropped. "por la tarde" is dropped after "Poca
// Prob.", but kept when the text starts with Tormentas. English and empty text come back
// unchanged.
TEST(ForecastTiles, SpanishSummariesAreShortened) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Lluvia y nieve y viento", "Lluvia nieve y viento"},
      {"Probabilidad de lluvia", "probable de lluvia"},
      {"Oportunidad de nieve y Probabilidad de lluvia", "azar de nieve probable de lluvia"},
      // The shortened word no longer reads "Poca Prob": the text stays whole.
      {"Poca Probabilidad Tormentas aisladas", "Poca probable Tormentas aisladas"},
      {"Poca Prob. de Tormentas por la tarde", "Poca Prob. de Tormentas"},
      {"Tormentas por la tarde", "Tormentas por la tarde"},
      {"Partly Sunny", "Partly Sunny"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(app::ShortenSummary(c.in), c.out) << c.in;
}

TEST(ForecastTiles, PeriodLabelsAndNightFollowTheDate) {
  // Wednesday 2026-12-16, 15:00 local.
  const base::TDateTime now = EncodeDateTime(2026, 12, 16, 15, 0, 0, 0);
  base::TStringList none;
  const struct {
    base::TDateTime value;
    const char* label;
    bool night;
  } cases[] = {
      {EncodeDateTime(2026, 12, 15, 18, 0, 0, 0), "Overnight", true},
      {EncodeDateTime(2026, 12, 16, 6, 0, 0, 0), "Today", false},
      {EncodeDateTime(2026, 12, 16, 11, 59, 59, 998), "Today", false},
      {EncodeDateTime(2026, 12, 16, 12, 0, 0, 0), "Tonight", true},
      {EncodeDateTime(2026, 12, 16, 18, 0, 0, 0), "Tonight", true},
      {EncodeDateTime(2026, 12, 17, 6, 0, 0, 0), "Tomorrow", false},
      {EncodeDateTime(2026, 12, 18, 6, 0, 0, 0), "Friday", false},
      {EncodeDateTime(2026, 12, 21, 0, 0, 0, 0), "Monday", false},
      {EncodeDateTime(2026, 12, 20, 6, 0, 0, 0), "Sunday", false},
      {EncodeDateTime(2026, 12, 17, 18, 0, 0, 0), "Night", true},
      {EncodeDateTime(2026, 12, 22, 18, 0, 0, 0), "Night", true},
  };
  for (const auto& c : cases) {
    // Night is true just for the Overnight, Tonight and Night labels.
    app::TPeriodLabel l = app::PeriodLabel(c.value, now, none);
    EXPECT_EQ(l.Text, c.label) << base::DateTimeToStr(c.value);
    EXPECT_EQ(l.Night, c.night) << base::DateTimeToStr(c.value);
  }
  // A language: the weekday key is found in any case, a missing key gives an empty label, and a
  // weekday the language lacks keeps its own name.
  base::TStringList german;
  // The keys are upper case while the labels are not, so the lookup must ignore case.
  german.Add("MONDAY=Montag");
  german.Add("TODAY=Heute");
  EXPECT_EQ(app::PeriodLabel(EncodeDateTime(2026, 12, 21, 6, 0, 0, 0), now, german).Text, "Montag");
  EXPECT_EQ(app::PeriodLabel(EncodeDateTime(2026, 12, 16, 6, 0, 0, 0), now, german).Text, "Heute");
  EXPECT_EQ(app::PeriodLabel(EncodeDateTime(2026, 12, 16, 18, 0, 0, 0), now, german).Text, "");
  EXPECT_EQ(app::PeriodLabel(EncodeDateTime(2026, 12, 18, 6, 0, 0, 0), now, german).Text, "Friday");
}

TEST(ForecastTiles, DayOfMonthOnDayTilesAndTheFirstTonightTile) {
  base::TStringList none;
  const base::TDateTime d21 = EncodeDateTime(2026, 12, 21, 18, 0, 0, 0);
  // The arguments are night or day, tile index, label, time and words. A night tile gets a day
  // number only at index 0 and labelled Tonight, while a day tile gets one at any index.
  EXPECT_EQ(app::DayOfMonthText(true, 0, "Tonight", d21, none), "21st");
  EXPECT_EQ(app::DayOfMonthText(true, 0, "Tonight", EncodeDateTime(2026, 12, 22, 18, 0, 0, 0), none), "22nd");
  EXPECT_EQ(app::DayOfMonthText(true, 2, "Tonight", d21, none), "");
  EXPECT_EQ(app::DayOfMonthText(true, 0, "Night", d21, none), "");
  EXPECT_EQ(app::DayOfMonthText(false, 3, "Friday", EncodeDateTime(2026, 12, 23, 6, 0, 0, 0), none), "23rd");
  EXPECT_EQ(app::DayOfMonthText(false, 1, "Friday", EncodeDateTime(2026, 12, 11, 6, 0, 0, 0), none), "11th");
}

class ForecastList : public ::testing::Test {
protected:
  // Appends an item with a name, time and detail, and returns it so a test can set more fields.
  service::TForecastItem* Add(const char* Name, base::TDateTime Time, const char* Detail) {
    service::TForecastItem* item = forecasts.Add();
    item->Name = Name;
    item->Time = Time;
    item->Detail = Detail;
    return item;
  }
  service::TForecasts forecasts{nullptr};
  // Wednesday 15:00, the same "now" the period-label tests use.
  const base::TDateTime today = EncodeDateTime(2026, 12, 16, 15, 0, 0, 0);
};

TEST_F(ForecastList, TheInsetTakesTheFirstDetailAndTheNextHalfDay) {
  // An empty list, or one item with no detail and nothing after it, gives empty text.
  EXPECT_EQ(app::ForecastDetailText(forecasts, true, today), "");
  Add("Tonight", EncodeDateTime(2026, 12, 16, 18, 0, 0, 0), "");
  EXPECT_EQ(app::ForecastDetailText(forecasts, true, today), "");
  Add("Thursday", EncodeDateTime(2026, 12, 17, 6, 0, 0, 0), "Sunny.");
  Add("Thursday Night", EncodeDateTime(2026, 12, 17, 18, 0, 0, 0), "Clear.");
  // Period 0 has no worded forecast: the inset starts at period 1.
  EXPECT_EQ(app::ForecastDetailText(forecasts, true, today), "Sunny.\r\n\r\nClear.");
  // With false only one period is taken, so the blank line and the next half day are left off.
  EXPECT_EQ(app::ForecastDetailText(forecasts, false, today), "Sunny.");
  forecasts.Items(0)->Detail = "Cloudy.";
  EXPECT_EQ(app::ForecastDetailText(forecasts, true, today), "Cloudy.\r\n\r\nSunny.");
  // A next period that started before today's midnight is not added.
  forecasts.Items(1)->Time = EncodeDateTime(2026, 12, 15, 18, 0, 0, 0);
  EXPECT_EQ(app::ForecastDetailText(forecasts, true, today), "Cloudy.");
}

TEST_F(ForecastList, TemperaturesPictureSummaryAndHint) {
  // today + 1 is Thursday 15:00, and today + 1.25 is 6 hours later, Thursday 21:00.
  service::TForecastItem* day = Add("Thursday", today + 1, "Sunny, with a high near 50.");
  day->High = 50;
  day->Low = -3;
  day->Summary = "Sunny";
  service::TForecastItem* night = Add("Thursday Night", today + 1.25, "Not available");
  night->Low = 28;
  night->Summary = "Clear";
  base::TStringList none;
  // The day item shows both figures side by side. The night item, which has no high, shows only
  // its low, centred.
  app::TTileTemperatures both = app::TileTemperatures(*day, false, none);
  EXPECT_TRUE(both.ShowHigh && both.ShowLow && !both.Centred);
  EXPECT_EQ(both.High, "High: 50\xC2\xB0");
  EXPECT_EQ(both.Low, "Low: -3\xC2\xB0");
  app::TTileTemperatures half = app::TileTemperatures(*night, true, none);
  EXPECT_TRUE(!half.ShowHigh && half.ShowLow && half.Centred);
  EXPECT_EQ(half.Low, "Low: 28\xC2\xB0");
  // Passing true for the day item still shows its high, so the flag alone does not hide it.
  EXPECT_TRUE(app::TileTemperatures(*day, true, none).ShowHigh);
  base::TStringList other;
  other.Add("TODAY=Heute");
  // This list has no word for the high label, so the word comes out empty and only the colon and
  // figure remain.
  EXPECT_EQ(app::TileTemperatures(*day, false, other).High, ": 50\xC2\xB0");
  // A figure the provider did not receive reads as not available, never as 0.
  day->Low.reset();
  EXPECT_EQ(app::TileTemperatures(*day, false, none).Low, "Low: N/A");
  EXPECT_EQ(app::TileTemperatures(*day, false, none).High, "High: 50\xC2\xB0");
  night->Low.reset();
  EXPECT_EQ(app::TileTemperatures(*night, true, none).Low, "Low: N/A");
  night->Low = 0;  // a real 0 is a reading
  EXPECT_EQ(app::TileTemperatures(*night, true, none).Low, "Low: 0\xC2\xB0");

  // The day item gives its detail. The night item's detail reads "Not available", so its summary
  // is given instead.
  EXPECT_EQ(app::TilePictureSummary(*day), "Sunny, with a high near 50.");
  EXPECT_EQ(app::TilePictureSummary(*night), "Clear");
  EXPECT_EQ(app::TileHint(*day, none), "Sunny, with a high near 50.");
  night->Detail.clear();
  // With the detail empty, the hint becomes the fixed not-available sentence.
  EXPECT_EQ(app::TileHint(*night, none), "Forecast Detail not available.");
}

TEST(ForecastBalloon, HeaderAndBodyFromTheHint) {
  base::TStringList none;
  // The hint is split at its first colon: the period name follows the prefix in the header, and
  // the rest, indented by five blanks, is the body.
  app::TBalloonTexts t = app::ForecastBalloonTexts("Wednesday Night: Clear.", "Forecast for ", none);
  EXPECT_EQ(t.Header, "Forecast for Wednesday Night");  // one blank between the words
  EXPECT_EQ(t.Body, "     Clear.");
  base::TStringList german;
  german.Add("WEDNESDAY=Mittwoch");
  german.Add("NIGHT=Nacht");
  // Each word of the period name is looked up on its own, so WEDNESDAY and NIGHT each give their
  // word.
  t = app::ForecastBalloonTexts("Wednesday Night: Clear.", "Vorhersage f\xC3\xBCr ", german);
  EXPECT_EQ(t.Header, "Vorhersage f\xC3\xBCr Mittwoch Nacht");
  t = app::ForecastBalloonTexts("Tonight: Rain.", "Forecast for ", none);
  EXPECT_EQ(t.Header, "Forecast for Tonight");
  EXPECT_EQ(t.Body, "     Rain.");
  // A hint with no period name gives dots in the header and the whole hint as the body.
  t = app::ForecastBalloonTexts("Forecast Detail not available.", "Forecast for ", none);
  EXPECT_EQ(t.Header, "Forecast for . . .");
  EXPECT_EQ(t.Body, "Forecast Detail not available.");
  // For these odd inputs only the prefix at the head of the header is checked: any result that
  // starts with it passes.
  for (const char* odd : {":", " :", "::x", ": "}) {
    t = app::ForecastBalloonTexts(odd, "F ", none);
    EXPECT_EQ(t.Header.rfind("F ", 0), 0u) << odd;
  }
}

TEST(ForecastTime, LocalTimeOfTheDocumentsTime) {
  // The scope puts back the format settings this test changes.
  base::TFormatSettingsScope keep;
  base::FormatSettings().LongTimeFormat = "h:nn AM/PM";
  // The clock's -300 fits the first case: 20:37:03Z minus five hours is 15:37, shown as 3:37 PM.
  base::FixedClock clock(EncodeDateTime(2013, 8, 12, 12, 0, 0, 0), -300);
  base::ScopedClock scope(clock);
  base::TStringList none;
  EXPECT_EQ(app::ForecastTimeCaption("2013-08-12T20:37:03Z", "Forecast for ", none), "Forecast for 3:37 PM");
  // A time that carries its own -05:00 offset is already local. A time with no zone is taken as it
  // stands, so 09:05 reads 9:05 AM.
  EXPECT_EQ(app::ForecastTimeCaption("2013-08-12T15:37:03-05:00", "Forecast for ", none), "Forecast for 3:37 PM");
  EXPECT_EQ(app::ForecastTimeCaption("2013-08-12T09:05:00", "Forecast for ", none), "Forecast for 9:05 AM");
  base::TStringList english;
  english.Add("glForecastTime=Forecast time");
  // Words without %s get a colon and blank before the time, while with %s the time fills the
  // placeholder.
  EXPECT_EQ(app::ForecastTimeCaption("2013-08-12T09:05:00", "Forecast for ", english), "Forecast time: 9:05 AM");
  english.SetValues("glForecastTime", "Issued %s");
  EXPECT_EQ(app::ForecastTimeCaption("2013-08-12T09:05:00", "Forecast for ", english), "Issued 9:05 AM");
  // Text that cannot be read as a time gives an empty caption.
  EXPECT_EQ(app::ForecastTimeCaption("not a time", "Forecast for ", none), "");
}

}  // namespace
