/*
 * Works out the current-conditions page's captions and numbers as plain functions of their
 * arguments, with no window and no state of their own. Language lookups fall back to their
 * defaults only while no language is loaded, the forecast timer's delay comes from the clock's
 * minute, and observation texts become captions, glyph numbers and pressures in inches. The hover
 * and wheel helpers take the present look or position and return the next one, so the caller keeps
 * it between calls.
 */
#include "app/current/current_page.h"

#include <algorithm>
#include <cmath>

#include "base/datetime.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace app {

namespace {

constexpr std::string_view kDegree = "\xC2\xB0";

bool Contains(std::string_view Text, std::string_view Word) { return Text.find(Word) != std::string_view::npos; }

}  // namespace

std::string LanguageText(const base::TStringList& Texts, std::string_view Key, std::string_view Default) {
  if (Texts.Count() == 0) return std::string(Default);
  return Texts.Values(Key);
}

int ForecastTimerIntervalMs(int Minute, int ConfiguredMs, int ExtraMinutes) {
  int interval = ConfiguredMs;
  // Minute 15 gives (59 - 15) * 60000 = 2,640,000 ms, 44 minutes; minutes 0 and 59 keep
  // ConfiguredMs.
  if (Minute >= 1 && Minute <= 58) interval = (59 - Minute) * 60000;
  return interval + ExtraMinutes * 60000;
}

int NextForecastIntervalMs(int ConfiguredMs, int ExtraMinutes) {
  return ForecastTimerIntervalMs(base::MinuteOf(base::Now()), ConfiguredMs, ExtraMinutes);
}

int FeelsLikeAverage(int Temperature, int FeelsLike) {
  // 80 and 75 give 155 / 2 = 77, and -3 and -4 give -7 / 2 = -3; the 64-bit sum cannot overflow
  // for any two ints.
  if (FeelsLike == 0) FeelsLike = Temperature;
  // Integer division truncates toward zero, as the shown value must.
  return static_cast<int>((static_cast<int64_t>(Temperature) + FeelsLike) / 2);
}

std::string FeelsLikeText(const base::TStringList& Texts, int Temperature, int FeelsLike) {
  if (FeelsLike == 0) FeelsLike = Temperature;
  // The choice is made after 0 becomes the temperature, so a missing feels-like value reads as
  // plain feels-like.
  const char* key = FeelsLike > Temperature ? "glHeatIndex" : FeelsLike < Temperature ? "glWindChill" : "glFeelsLike";
  std::string caption = LanguageText(Texts, key, "Feels Like");
  // A language file without the caption: the plain words are true whichever way it feels.
  if (caption.empty()) caption = "Feels Like";
  const std::string prefix = caption + " ";
  return prefix + std::to_string(FeelsLikeAverage(Temperature, FeelsLike)) + std::string(kDegree);
}

TWindTexts WindTexts(std::string_view GustLabelText, std::string_view Speed, std::string_view Gust, bool Kph) {
  const std::string units = Kph ? " kph" : " mph";
  TWindTexts out;
  out.Speed = std::string(Speed) + units;
  // With "Steady /Gusts to", a gust of "12" gives "Gusts to:" and "12 mph", while a gust of "0"
  // gives "Steady:" and leaves Gust empty.
  const size_t slash = GustLabelText.find('/');
  // A caption without the two parts ("Wind Gust") serves both as it is.
  if (slash == std::string_view::npos) {
    out.GustLabel = std::string(GustLabelText) + ":";
    if (Gust != "0") out.Gust = std::string(Gust) + units;
    return out;
  }
  if (Gust != "0") {
    out.GustLabel = std::string(GustLabelText.substr(slash + 1)) + ":";
    out.Gust = std::string(Gust) + units;
  } else {
    std::string_view steady = GustLabelText.substr(0, slash);
    // Drops the one character before "/", the blank in "Steady /"; the check keeps an empty part
    // from losing a character it lacks.
    if (!steady.empty()) steady.remove_suffix(1);
    out.GustLabel = std::string(steady) + ":";
  }
  return out;
}

double ParsePressure(std::string_view Text) {
  std::string_view number;
  const size_t blank = Text.find(' ');
  if (blank != std::string_view::npos) {
    number = Text.substr(0, blank);
  } else {
    const size_t dot = Text.find('.');
    // Without a blank the number is cut two characters after the dot, so "29.921" reads as
    // "29.92".
    number = dot == std::string_view::npos ? Text : Text.substr(0, std::min(Text.size(), dot + 3));
  }
  if (number.empty() || number[0] < '0' || number[0] > '9' || number == "0.0") return 0;
  // Documents write "." whatever the user's locale ("29.92" must never read as 0).
  const std::optional<double> value = base::TryStrToFloat(number);
  if (!value || !std::isfinite(*value)) return 0;
  // The whole text is searched for "mb": 1013 * 0.0295301 = 29.914, times 100 rounds to 2991,
  // which gives 29.91.
  if (Contains(Text, "mb")) return static_cast<double>(base::DelphiRound(*value * 0.0295301 * 100)) / 100;
  return *value;
}

int PressureTrendGlyph(double Old, double New, std::string_view Pressure) {
  const std::string lower = base::LowerCase(Pressure);
  // Falling is tested first and a lower number alone is enough; a higher number counts as rising
  // only when Old is above 0, so a first reading with no trend word is steady.
  if (New < Old || Contains(lower, "fall") || Contains(lower, "dec")) return 41;
  if (Contains(lower, "ris") || Contains(lower, "inc") || (Old > 0 && New > Old)) return 40;
  return 42;
}

std::string PressureCaption(double Inches) { return base::FloatToStr(Inches) + " in."; }

std::string DewPointText(std::string_view DewPoint) {
  // Without "(" find gives npos and std::min keeps the whole text.
  std::string text(DewPoint.substr(0, std::min(DewPoint.size(), DewPoint.find('('))));
  // A dew point the observation did not give (none in the user's scale either) is not available.
  if (base::Trim(text).empty()) return std::string(kNotAvailable);
  return text;
}

std::optional<TMoonRule> MoonPhaseRule(std::string_view Phase) {
  static constexpr struct {
    std::string_view word;
    TMoonRule rule;
  } rules[] = {
      {"new", {"MOON_NEW", "New Moon", 0}},
      {"waxing crescent", {"MOON_WAX_CRESCENT", "Waxing Crescent", 1}},
      {"first", {"MOON_FIRST_QTR", "First Quarter", 2}},
      {"waxing gibbous", {"MOON_WAX_GIBBOUS", "Waxing Gibbous", 3}},
      {"full", {"MOON_FULL", "Full Moon", 4}},
      {"waning gibbous", {"MOON_WAN_GIBBOUS", "Waning Gibbous", 5}},
      {"last", {"MOON_LAST_QTR", "Last Quarter", 6}},
      {"waning crescent", {"MOON_WAN_CRESCENT", "Waning Crescent", 7}},
  };
  // The phase is lower-cased so "Full Moon" matches "full"; rules are tried in table order and the
  // first match is returned.
  const std::string lower = base::LowerCase(Phase);
  for (const auto& r : rules)
    if (Contains(lower, r.word)) return r.rule;
  return std::nullopt;
}

std::string VisibilityText(const base::TStringList& Texts, std::string_view Visibility, bool Kilometres) {
  const std::string prefix = LanguageText(Texts, "glVisibility", "Visibility") + ": ";
  return prefix + std::string(Visibility) + (Kilometres ? " km." : " mi.");
}

std::optional<TRefreshSound> RefreshSoundOf(std::string_view Setting, std::string_view ProgramFolder) {
  if (Setting.empty()) return std::nullopt;
  if (Contains(Setting, "*")) {
    const size_t last = Setting.rfind('*');
    // "*Beep*" has its last "*" at 5, giving substr(1, 4) = "Beep"; "*", "**" or a text with no
    // closing star has its last "*" at 0 or 1 and gives no sound.
    std::string alias = last > 1 ? std::string(Setting.substr(1, last - 1)) : std::string();
    if (alias.empty()) return std::nullopt;
    return TRefreshSound{true, alias};
  }
  return TRefreshSound{false, std::string(ProgramFolder) + "Sound\\" + std::string(Setting) + ".wav"};
}

TImageName ResolveImageName(std::string_view Name, std::string_view ProgramFolder) {
  if (Name.empty()) return {};
  // The star is tested before ":", so "*RAIN" is always the resource "RAIN.PNG".
  if (Contains(Name, "*")) return {true, std::string(Name.substr(1)) + ".PNG"};
  if (!Contains(Name, ":")) return {false, std::string(ProgramFolder) + "Images\\" + std::string(Name)};
  return {false, std::string(Name)};
}

TCaptionLook CaptionHoverEnter(TCaptionLook Look, int Angle) {
  // A glowing caption only changes its glow colour on entering, so its Glow and Bold stay as they
  // were.
  if (Look.Glow)
    Look.Shadow = clAqua;
  else if (Angle == 0)
    Look.Glow = !Look.Glow;
  else
    Look.Bold = true;
  return Look;
}

TCaptionLook CaptionHoverLeave(TCaptionLook Look, int Angle) {
  // Leaving tests the colour rather than Glow, so a caption entered with a glow stays glowing, now
  // in teal.
  if (Look.Shadow == clAqua)
    Look.Shadow = clTeal;
  else if (Angle == 0)
    Look.Glow = !Look.Glow;
  else
    Look.Bold = false;
  return Look;
}

int TileWheelPosition(int Position, int WheelDelta, int MaxPosition) {
  if (WheelDelta == 0) return Position;
  // Each message moves 32 pixels whatever the delta's size; a negative MaxPosition counts as 0 so
  // the clamp's range stays valid.
  const int next = Position + (WheelDelta < 0 ? 32 : -32);
  return std::clamp(next, 0, std::max(0, MaxPosition));
}

}  // namespace app
