#pragma once
// The text rules of the weather panel that the gadget and the ActiveX panel share: how the
// received location, condition, wind speed, wind direction and forecast texts become captions
// and hints. Window-free, so they are tested natively.
//
// Positions are counted in characters, as the record carries them (one byte per character in
// the ANSI code page); the texts here are the decoded UTF-8 forms.
#include <string>
#include <string_view>
#include <vector>

namespace gadget {

// The differences between the two panels' text rules.
struct TPanelTextRules {
  // A location containing one of these words (case-sensitive, anywhere) loses everything up to
  // its first blank.
  std::vector<std::string> PrefixWords;
  // The first "," of a location becomes a blank (true) or is removed (false).
  bool CommaToBlank = true;
  // A condition is cut at its first blank after this position.
  int ConditionCutAfter = 7;
};

// The gadget's rules and the ActiveX panel's.
TPanelTextRules GadgetTextRules();
TPanelTextRules PanelTextRules();

// A caption and the hint that goes with it (empty: no hint).
struct TCutText {
  std::string Caption;
  std::string Hint;
};

// The location text without its prefix word ("For State College, PA" -> "State College, PA").
std::string StripLocationPrefix(std::string_view Text, const TPanelTextRules& Rules);
// The location caption and hint; the caption is "Not Available" when nothing is left.
TCutText CutLocation(std::string_view Text, const TPanelTextRules& Rules);
// The condition caption and hint; an empty condition stays empty.
TCutText CutCondition(std::string_view Text, const TPanelTextRules& Rules);
// A label's caption for a received text: the text, or "Not Available" when it is empty.
std::string LabelText(std::string_view Text);
// The temperature caption and hint: the received text, or "N/A" with "Not Available" as its hint
// when it is empty. The temperature's label has room for a few digits at its size, and showed the
// middle letters of "Not Available"; "N/A" is what the main program's own temperature reads then.
TCutText TemperatureCaption(std::string_view Text);
// The wind speed caption: at most three characters, else the first two ("Calm" -> "Ca").
std::string WindSpeedCaption(std::string_view WindSpeedText);

// Whether a record's resource library path replaces the panel's own: more than 7 characters
// once leading and trailing blanks are removed.
bool UsableResourcePath(std::string_view Path);

// The compass marker (1 "N" to 16 "N-NW", clockwise) for a direction in degrees; 0 when the
// direction gives no marker: a calm (0, drawn as the bare compass) or a negative one (which
// clears the compass).
int CompassIndex(int Degrees);

// One forecast tile: "Today-High: 80" -> day "Today", temperature "Hi: 80".
struct TForecastTile {
  std::string Day;
  std::string Temperature;
  bool Night = false;  // the text says "night": the tile takes the dark look
};
TForecastTile SplitForecastText(std::string_view Item);
// The items of a forecast list joined by "," (blanks do not split).
std::vector<std::string> SplitForecastList(std::string_view Text);

}  // namespace gadget
