// The current-conditions page's values without a window: schedule, texts, numbers, icon names.
#include <gtest/gtest.h>

#include "app/current/current_page.h"
#include "base/datetime.h"
#include "base/numbers.h"

namespace {

using base::EncodeDateTime;

TEST(ForecastSchedule, ArmsForAQuarterPastTheNextHour) {
  const struct {
    int hour, minute;
    int expectMinutes;
  } cases[] = {
      {10, 37, 22 + 15},                                      // 11:14
      {10, 1, 58 + 15},  {10, 58, 1 + 15}, {10, 0, 60 + 15},  // the configured interval at the full hour
      {10, 59, 60 + 15},                                      // and just before it
  };
  for (const auto& c : cases) {
    // Local time = UTC - 5 hours: the minute is the same in both.
    base::FixedClock clock(EncodeDateTime(2026, 3, 4, c.hour + 5, c.minute, 30, 0), -300);
    base::ScopedClock scope(clock);
    EXPECT_EQ(app::NextForecastIntervalMs(60 * 60000, 15), c.expectMinutes * 60000) << c.hour << ":" << c.minute;
  }
  EXPECT_EQ(app::ForecastTimerIntervalMs(0, 30 * 60000, 0), 30 * 60000);
}

TEST(CurrentPage, FeelsLikeIsTheAverageOfTemperatureAndFeelsLike) {
  const struct {
    int t, f, shown;
  } cases[] = {{75, 81, 78}, {70, 0, 70}, {-3, 0, -3}, {-3, -4, -3}, {-5, 0, -5}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(app::FeelsLikeAverage(c.t, c.f), c.shown) << c.t << "/" << c.f;
  base::TStringList none;
  EXPECT_EQ(app::FeelsLikeText(none, 75, 81), "Feels Like 78\xC2\xB0");
  base::TStringList german;
  german.Add("glFeelsLike=Gef\xC3\xBChlt");
  EXPECT_EQ(app::FeelsLikeText(german, 70, 0), "Gef\xC3\xBChlt 70\xC2\xB0");
}

// The caption says what the figure is: 26 degrees that feel like 26 are no heat index, and a
// reading colder than the air is a wind chill.
TEST(CurrentPage, TheFeelsLikeCaptionFollowsWhichWayItFeels) {
  base::TStringList english;
  for (const char* line : {"glHeatIndex=Heat Index", "glWindChill=Wind Chill", "glFeelsLike=Feels Like"})
    english.Add(line);
  const struct {
    int t, f;
    const char* shown;
  } cases[] = {
      {26, 26, "Feels Like 26\xC2\xB0"},  // the AccuWeather feed's RealFeel at the temperature
      {26, 0, "Feels Like 26\xC2\xB0"},   // none given
      {26, 14, "Wind Chill 20\xC2\xB0"},  // colder than the air
      {-3, -10, "Wind Chill -6\xC2\xB0"}, {88, 96, "Heat Index 92\xC2\xB0"},  // warmer than the air
  };
  for (const auto& c : cases) EXPECT_EQ(app::FeelsLikeText(english, c.t, c.f), c.shown) << c.t << "/" << c.f;
  // A language file without the newer captions says the plain words, never a heat index.
  base::TStringList older;
  older.Add("glHeatIndex=Hitzeindex");
  EXPECT_EQ(app::FeelsLikeText(older, 26, 14), "Feels Like 20\xC2\xB0");
  EXPECT_EQ(app::FeelsLikeText(older, 88, 96), "Hitzeindex 92\xC2\xB0");
}

TEST(CurrentPage, WindCaptionsFollowTheGust) {
  app::TWindTexts gusty = app::WindTexts("Steady /Gusts to", "12", "25", false);
  EXPECT_EQ(gusty.Speed, "12 mph");
  EXPECT_EQ(gusty.GustLabel, "Gusts to:");
  EXPECT_EQ(gusty.Gust, "25 mph");
  app::TWindTexts steady = app::WindTexts("Steady /Gusts to", "19", "0", true);
  EXPECT_EQ(steady.Speed, "19 kph");
  EXPECT_EQ(steady.GustLabel, "Steady:");
  EXPECT_EQ(steady.Gust, "");
  // A text without "/" serves both; an empty one never runs past its ends.
  EXPECT_EQ(app::WindTexts("Wind Gust", "1", "0", false).GustLabel, "Wind Gust:");
  EXPECT_EQ(app::WindTexts("Wind Gust", "1", "7", false).Gust, "7 mph");
  EXPECT_EQ(app::WindTexts("/", "1", "0", false).GustLabel, ":");
  EXPECT_EQ(app::WindTexts("", "1", "0", false).GustLabel, ":");
  EXPECT_EQ(app::WindTexts("", "1", "3", false).GustLabel, ":");
}

TEST(CurrentPage, PressureIsReadWithADotWhateverTheLocale) {
  base::TFormatSettingsScope keep;
  base::FormatSettings().DecimalSeparator = ',';
  base::FormatSettings().ThousandSeparator = '.';
  const struct {
    const char* text;
    double inches;
  } cases[] = {
      {"29.92", 29.92},
      {"29.92 in", 29.92},
      {"1013 mb", 29.91},
      {"1013.2 mb", 29.92},
      {"30.125", 30.12},
      {"30.07 and rising", 30.07},
      {"00.00 in.", 0},
      {"0.0", 0},
      {"", 0},
      {"NA", 0},
      {"-1 in", 0},
      {"29,92", 0},
      {"1e400 mb", 0},
      {"29.92mb", 0.88},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(app::ParsePressure(c.text), c.inches) << c.text;
  EXPECT_EQ(app::PressureCaption(29.91), "29.91 in.");
  EXPECT_EQ(app::PressureCaption(30), "30 in.");
}

TEST(CurrentPage, PressureTrendComparesTheOldAndNewReading) {
  const struct {
    double oldValue, newValue;
    const char* text;
    int glyph;
  } cases[] = {
      {29.9, 29.8, "29.80", 41},
      {29.8, 29.9, "29.90", 40},
      {29.9, 29.9, "29.90", 42},
      {0, 29.91, "1013 mb", 42},  // the first reading after start
      {0, 0, "", 42},
      {0, 30.0, "30.00 falling", 41},
      {0, 30.0, "30.00 decreasing", 41},
      {31, 30.0, "30.00 rising", 41},  // a lower value wins over the word
      {0, 30.0, "30.00 Rising", 40},
      {30.1, 30.1, "30.10 increasing", 40},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::PressureTrendGlyph(c.oldValue, c.newValue, c.text), c.glyph) << c.oldValue << " " << c.text;
  EXPECT_EQ(app::DewPointText("52 F (11 C)"), "52 F ");
  EXPECT_EQ(app::DewPointText("52"), "52");
  EXPECT_EQ(app::DewPointText(""), "N/A");
  EXPECT_EQ(app::DewPointText(" (11 C)"), "N/A");
}

TEST(CurrentPage, MoonPhaseTakesTheFirstMatchingRule) {
  const struct {
    const char* phase;
    int image;  // -1: no rule
  } cases[] = {
      {"New Moon", 0},       {"Waxing Crescent", 1}, {"First Quarter", 2},   {"waxing gibbous", 3}, {"FULL", 4},
      {"Waning Gibbous", 5}, {"Last Quarter", 6},    {"Waning Crescent", 7}, {"Third Quarter", -1}, {"", -1}};
  for (const auto& c : cases) {
    auto rule = app::MoonPhaseRule(c.phase);
    EXPECT_EQ(rule ? rule->Image : -1, c.image) << c.phase;
  }
  EXPECT_EQ(app::MoonPhaseRule("Waxing Crescent")->Key, "MOON_WAX_CRESCENT");
}

TEST(CurrentPage, VisibilityAndLanguageTexts) {
  base::TStringList none;
  EXPECT_EQ(app::VisibilityText(none, "10.00", false), "Visibility: 10.00 mi.");
  EXPECT_EQ(app::VisibilityText(none, "16", true), "Visibility: 16 km.");
  base::TStringList french;
  french.Add("glVisibility=Visibilit\xC3\xA9");
  EXPECT_EQ(app::VisibilityText(french, "16", true), "Visibilit\xC3\xA9: 16 km.");
  // A loaded language without the key gives an empty text, never the default.
  EXPECT_EQ(app::LanguageText(french, "TODAY", "Today"), "");
  EXPECT_EQ(app::LanguageText(none, "TODAY", "Today"), "Today");
}

TEST(RefreshSound, AliasesAndFiles) {
  auto alias = app::RefreshSoundOf("*SystemAsterisk*", "C:\\Brisa\\");
  ASSERT_TRUE(alias);
  EXPECT_TRUE(alias->Alias);
  EXPECT_EQ(alias->Name, "SystemAsterisk");
  auto file = app::RefreshSoundOf("Connect", "C:\\Brisa\\");
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->Alias);
  EXPECT_EQ(file->Name, "C:\\Brisa\\Sound\\Connect.wav");
  EXPECT_FALSE(app::RefreshSoundOf("", "C:\\Brisa\\"));
  EXPECT_FALSE(app::RefreshSoundOf("*", "C:\\Brisa\\"));
  EXPECT_FALSE(app::RefreshSoundOf("**", "C:\\Brisa\\"));
}

TEST(ImageNames, ResourceProgramFolderOrFullPath) {
  const struct {
    const char* name;
    bool resource;
    const char* value;
  } cases[] = {{"*FCBACK01", true, "FCBACK01.PNG"},
               {"FCBACK05.png", false, "C:\\Brisa\\Images\\FCBACK05.png"},
               {"D:\\Pictures\\sky.png", false, "D:\\Pictures\\sky.png"},
               {"", false, ""}};
  for (const auto& c : cases) {
    app::TImageName n = app::ResolveImageName(c.name, "C:\\Brisa\\");
    EXPECT_EQ(n.Resource, c.resource) << c.name;
    EXPECT_EQ(n.Value, c.value) << c.name;
  }
}

TEST(CaptionHover, GlowShadowAndBoldFollowTheLabel) {
  using app::TCaptionLook;
  auto same = [](TCaptionLook a, TCaptionLook b) {
    return a.Glow == b.Glow && a.Shadow == b.Shadow && a.Bold == b.Bold;
  };
  // The service and location captions: an aqua glow colour and no glow. The first hover lights
  // them and leaving only dims the colour, so they keep a teal glow; later hovers brighten it.
  TCaptionLook look{false, clAqua, false};
  look = app::CaptionHoverEnter(look, 0);
  EXPECT_TRUE(same(look, {true, clAqua, false}));
  look = app::CaptionHoverLeave(look, 0);
  EXPECT_TRUE(same(look, {true, clTeal, false}));
  look = app::CaptionHoverEnter(look, 0);
  EXPECT_TRUE(same(look, {true, clAqua, false}));
  EXPECT_TRUE(same(app::CaptionHoverLeave(look, 0), {true, clTeal, false}));
  // A plain caption (the advisory link) glows only while hovered.
  const TCaptionLook plain{false, clBtnShadow, false};
  look = app::CaptionHoverEnter(plain, 0);
  EXPECT_TRUE(same(look, {true, clBtnShadow, false}));
  EXPECT_TRUE(same(app::CaptionHoverLeave(look, 0), plain));
  // The rotated scale caption turns bold and back, whatever its glow colour.
  const TCaptionLook rotated{false, clTeal, false};
  look = app::CaptionHoverEnter(rotated, 90);
  EXPECT_TRUE(same(look, {false, clTeal, true}));
  EXPECT_TRUE(same(app::CaptionHoverLeave(look, 90), rotated));
}

TEST(TileWheel, ThirtyTwoPixelsAMessageWithinTheRange) {
  const struct {
    int position, delta, max, expect;
  } cases[] = {
      {0, -120, 500, 32},    {32, -240, 500, 64}, {64, 120, 500, 32}, {10, 120, 500, 0},
      {490, -120, 500, 500}, {0, -120, 0, 0},     {0, -120, -20, 0},  {40, 0, 500, 40},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::TileWheelPosition(c.position, c.delta, c.max), c.expect) << c.position << " " << c.delta;
}

}  // namespace
