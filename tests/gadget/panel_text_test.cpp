// The panel's text rules, with the gadget's and the ActiveX panel's parameters.
#include <gtest/gtest.h>

#include "gadget/panel_text.h"

using namespace gadget;

namespace {

struct LocationCase {
  const char* text;
  const char* gadgetCaption;
  const char* panelCaption;
  bool hint;  // the whole text as hint (both panels agree on it for every case below)
};

}  // namespace

TEST(PanelText, LocationCut) {
  const LocationCase cases[] = {
      // A stripped prefix always gets "...": the received length counts it.
      {"For State College, PA", "State College ...", "State College ...", true},
      // The gadget keeps the comma as a blank; the panel removes it and then cuts at the blank.
      {"For Erie, PA", "Erie  PA...", "Erie ...", true},
      // No prefix word and no blank: whole up to 14 characters, "..." alone from 15 on.
      {"Philadelphia", "Philadelphia", "Philadelphia", false},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN", false},
      {"ABCDEFGHIJKLMNO", "...", "...", true},
      {"ABCDEFGHIJKLMNOPQRSTUV", "...", "...", true},
      // A prefix word inside another word counts too ("Fort").
      {"Fort Worth, TX", "Worth  TX...", "Worth ...", true},
      // Only the panel's list lacks "Para".
      {"Para Santos, SP", "Santos  SP...", "Para Santos SP...", true},
      {"F\xC3\xBCr M\xC3\xBCnchen", "M\xC3\xBCnchen...", "M\xC3\xBCnchen...", true},
      // "-" becomes a blank; past 14 characters the cut falls back to the second blank, and a
      // second blank beyond 16 cuts at the first.
      {"Winston-Salem NC", "Winston Salem ...", "Winston Salem ...", true},
      {"Saint Petersburgh Beach FL", "Saint ...", "Saint ...", true},
      {"Llanfairpwllgwyngyll Wales", "...", "...", true},
      {"Rio Grande Valley City TX", "Rio Grande ...", "Rio Grande ...", true},
      // The second blank at the very end leaves nothing to scan: the whole text.
      {"Big Sur ", "Big Sur ", "Big Sur ", false},
      // Nothing received, or nothing left after the prefix.
      {"", "Not Available", "Not Available", false},
      {"For", "For", "For", false},
  };
  for (const LocationCase& c : cases) {
    TCutText g = CutLocation(c.text, GadgetTextRules());
    TCutText p = CutLocation(c.text, PanelTextRules());
    EXPECT_EQ(g.Caption, c.gadgetCaption) << c.text;
    EXPECT_EQ(p.Caption, c.panelCaption) << c.text;
    EXPECT_EQ(g.Hint, c.hint ? c.text : "") << c.text;
    EXPECT_EQ(p.Hint, c.hint ? c.text : "") << c.text;
  }
}

TEST(PanelText, StripLocationPrefix) {
  struct Case {
    const char* text;
    const char* stripped;
  } cases[] = {{"For State College, PA", "State College, PA"},
               {"Pour Paris", "Paris"},
               {"Forest", "Forest"},      // a prefix word but no blank: the whole text
               {"for Erie", "for Erie"},  // case-sensitive
               {"Erie, PA", "Erie, PA"}};
  for (const Case& c : cases) EXPECT_EQ(StripLocationPrefix(c.text, GadgetTextRules()), c.stripped) << c.text;
}

TEST(PanelText, ConditionCut) {
  struct Case {
    const char* text;
    const char* gadget;  // cut after position 7
    const char* panel;   // cut after position 9
  } cases[] = {{"Mostly Cloudy", "Mostly Cloudy", "Mostly Cloudy"},
               {"Chance of Rain Showers", "Chance of ...", "Chance of ..."},
               {"Rain and Snow", "Rain and ...", "Rain and Snow"},
               {"Thunderstorms", "Thunderstorms", "Thunderstorms"},
               {"Light Rain Fog Mist", "Light Rain ...", "Light Rain ..."},
               {"Fog ", "Fog ", "Fog "},
               {"X", "X", "X"},
               {"", "", ""}};
  for (const Case& c : cases) {
    TCutText g = CutCondition(c.text, GadgetTextRules());
    TCutText p = CutCondition(c.text, PanelTextRules());
    EXPECT_EQ(g.Caption, c.gadget) << c.text;
    EXPECT_EQ(p.Caption, c.panel) << c.text;
    // A cut text carries the whole text as its hint; a whole one none.
    EXPECT_EQ(g.Hint, g.Caption == c.text ? "" : c.text) << c.text;
    EXPECT_EQ(p.Hint, p.Caption == c.text ? "" : c.text) << c.text;
  }
}

TEST(PanelText, LabelAndWindSpeedCaptions) {
  EXPECT_EQ(LabelText(""), "Not Available");
  EXPECT_EQ(LabelText("72\xC2\xB0"), "72\xC2\xB0");
  struct Case {
    const char* text;
    const char* caption;
  } cases[] = {{"", ""},
               {"Calm", "Ca"},
               {"100", "100"},
               {"7", "7"},
               {"1000", "10"},
               {"\xC3\xBC\xC3\xBC\xC3\xBC", "\xC3\xBC\xC3\xBC\xC3\xBC"},
               // Speeds with decimals, as the main program writes them, keep their whole number.
               {"0.0", "0.0"},
               {"12.7", "12"},
               {"105.6", "105"},
               {"5.75", "5"},
               {"18,5", "18"},
               {"1000.5", "10"},
               {"12.5 mph", "12"}};
  for (const Case& c : cases) EXPECT_EQ(WindSpeedCaption(c.text), c.caption) << c.text;
}

TEST(PanelText, ResourcePathOfARecord) {
  EXPECT_FALSE(UsableResourcePath(""));
  EXPECT_FALSE(UsableResourcePath("   a.dll   "));
  EXPECT_FALSE(UsableResourcePath(" C:\\a.dl "));  // 7 characters once trimmed
  EXPECT_TRUE(UsableResourcePath("C:\\a.dll"));
  EXPECT_TRUE(UsableResourcePath(" C:\\Brisa\\Services.dll "));
}

TEST(PanelText, CompassIndex) {
  struct Case {
    int degrees;
    int index;
  } cases[] = {{0, 0},   {11, 1},   {12, 2}, {34, 3},  {90, 5},  {180, 9}, {348, 16},      {349, 1},
               {360, 1}, {1000, 1}, {-1, 1}, {-11, 1}, {-12, 0}, {-40, 0}, {INT32_MIN, 0}, {INT32_MAX, 1}};
  for (const Case& c : cases) EXPECT_EQ(CompassIndex(c.degrees), c.index) << c.degrees;
}

TEST(PanelText, ForecastTiles) {
  struct Case {
    const char* item;
    const char* day;
    const char* temperature;
    bool night;
  } cases[] = {{"Today-High: 80", "Today", "Hi: 80", false},
               {"Tonight-Low: 64", "Tonight", "Lo: 64", true},
               {"Monday Night-LOW: 51", "Monday Night", "Lo: 51", false},  // "night" is lower case only
               {"Forecast not Available", "", "Forecast not", false},
               {"Tue-High: 80 degrees and more", "Tue", "Hi: 80 degre", false},
               {"Overnight-", "Overnight", "", true}};
  for (const Case& c : cases) {
    TForecastTile t = SplitForecastText(c.item);
    EXPECT_EQ(t.Day, c.day) << c.item;
    EXPECT_EQ(t.Temperature, c.temperature) << c.item;
    EXPECT_EQ(t.Night, c.night) << c.item;
  }
  EXPECT_EQ(SplitForecastList("Today-High: 80,Tonight-Low: 64"),
            (std::vector<std::string>{"Today-High: 80", "Tonight-Low: 64"}));
  EXPECT_EQ(SplitForecastList("A B,C D,E"), (std::vector<std::string>{"A B", "C D", "E"}));
}
