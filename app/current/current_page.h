#pragma once
// What the current-conditions page shows, worked out without a window: the forecast timer's
// schedule, the feels-like, wind, humidity, pressure, moon and visibility texts and the refresh
// sound (the condition picture names are app/clients/client_record.h's). Numbers from documents are read and written
// with "." whatever the user's locale.
#include <optional>
#include <string>
#include <string_view>

#include "base/graphics/types.h"
#include "base/string_list.h"

namespace app {

// What a value never received for the shown place reads.
inline constexpr std::string_view kNotAvailable = "N/A";

// A text of the loaded language: the default while no language is loaded (the list is empty),
// otherwise the list's value (empty when the language lacks the key).
std::string LanguageText(const base::TStringList& Texts, std::string_view Key, std::string_view Default);

// The forecast timer's next interval: about a quarter past the next full hour. At minute 1 to 58
// of the hour (59 - Minute) minutes, at minute 0 or 59 the configured interval; ExtraMinutes on
// top. In milliseconds.
int ForecastTimerIntervalMs(int Minute, int ConfiguredMs, int ExtraMinutes);
// The same for the current local time of the clock.
int NextForecastIntervalMs(int ConfiguredMs, int ExtraMinutes);

// The shown feels-like value: the average of the temperature and the feels-like value (0 counts
// as the temperature), truncated toward zero.
int FeelsLikeAverage(int Temperature, int FeelsLike);
// "Feels Like 78°", or the language's caption followed by a blank and the value. The caption says
// what the figure is: a heat index only when it feels warmer than the temperature, a wind chill
// only when colder, plain "feels like" when the two agree.
std::string FeelsLikeText(const base::TStringList& Texts, int Temperature, int FeelsLike);

struct TWindTexts {
  std::string Speed;      // the speed with its unit
  std::string GustLabel;  // "Gusts to:" or "Steady:"
  std::string Gust;       // the gust with its unit, empty when steady
};
// GustLabelText is the UI text of the gust caption ("Steady /Gusts to"): the part after "/" goes
// with a gust, the part before it (without its last character) with a steady wind ("0"); a
// caption without "/" serves both as it is.
TWindTexts WindTexts(std::string_view GustLabelText, std::string_view Speed, std::string_view Gust, bool Kph);
// The wind captions without a language file: the English language file's texts, so a window with
// no usable translation reads as the English one does.
inline constexpr const char* kBuiltInSpeedLabel = "Wind Speed";
inline constexpr const char* kBuiltInGustLabel = "Wind Gust";

// A pressure text as inches of mercury: the part before the first blank (or, without a blank,
// up to two characters after the first "."); millibars ("mb" in the text) are converted and
// rounded to two decimals. Anything that is not a number, or starts with another character than
// a digit, or is "0.0", gives 0.
double ParsePressure(std::string_view Text);
// The glyph of the pressure trend: 41 falling, 40 rising, 42 steady.
int PressureTrendGlyph(double Old, double New, std::string_view Pressure);
// "29.91 in."
std::string PressureCaption(double Inches);
// The dew point as shown: the text before its first "(", or "N/A" when that is blank.
std::string DewPointText(std::string_view DewPoint);

struct TMoonRule {
  std::string_view Key;
  std::string_view Default;
  int Image;  // index into the moon pictures
};
// The first rule whose word the lower-cased phase contains; nullopt when none does.
std::optional<TMoonRule> MoonPhaseRule(std::string_view Phase);

// "Visibility: 10.00 mi." (or the language's caption, ": " and the value; " km." with kilometres).
std::string VisibilityText(const base::TStringList& Texts, std::string_view Visibility, bool Kilometres);

struct TRefreshSound {
  bool Alias = false;  // a system sound alias, else a file
  std::string Name;    // the alias or the file's full path
};
// [Options] NotifySound: "*Alias*" is a system sound (the text from the second character up to
// the last "*"); anything else is ProgramFolder + "Sound\" + name + ".wav". Empty for no name.
std::optional<TRefreshSound> RefreshSoundOf(std::string_view Setting, std::string_view ProgramFolder);

// An image name of the settings: "*NAME" is the built-in PNG resource "NAME.PNG"; a name
// without ":" is a file in the program's "Images\" folder; a name with ":" is a full path.
struct TImageName {
  bool Resource = false;
  std::string Value;  // the resource name or the file's full path; empty for no name
};
TImageName ResolveImageName(std::string_view Name, std::string_view ProgramFolder);

// The look of a hovered caption (the forecast and scale buttons, the advisory link, the service
// and location captions). Entering: a glowing caption gets an aqua glow, an unrotated one toggles
// its glow, a rotated one turns bold. Leaving: an aqua glow turns teal, an unrotated caption
// toggles its glow, a rotated one loses bold. So a caption made with an aqua glow colour and no
// glow keeps a teal glow after its first hover.
struct TCaptionLook {
  bool Glow = false;
  TColor Shadow = 0;  // the glow's colour
  bool Bold = false;
};
TCaptionLook CaptionHoverEnter(TCaptionLook Look, int Angle);
TCaptionLook CaptionHoverLeave(TCaptionLook Look, int Angle);

// The tile box's horizontal position after one wheel message: 32 pixels right for a turn towards
// the user (a negative delta), left otherwise, within 0 .. MaxPosition.
int TileWheelPosition(int Position, int WheelDelta, int MaxPosition);

}  // namespace app
