/*
 * Tests two things from the settings constants: how StateToRegionCode turns a state name into a
 * regional office code, with case ignored and "crh" as the fallback, and how EnsureNWSService and
 * AddNWSService write the service's section into an in-memory settings file. EnsureNWSService
 * finds the entry or adds one at the first unused ServiceN number. AddNWSService fills in missing
 * keys of a given section without overwriting any. Both return false when no settings file is
 * given.
 */
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"

namespace nws {
namespace {

// Case does not matter: "or" reads like "OR" and "GUAM" like "Guam". The last six rows, the empty
// string included, match no regional set and get "crh".
TEST(StateToRegionCode, MapsStatesToTheirOffices) {
  const struct {
    const char* state;
    const char* code;
  } cases[] = {
      {"OR", "wrh"},
      {"or", "wrh"},
      {"IN", "crh"},
      {"TX", "srh"},
      {"Guam", "prh"},
      {"GUAM", "prh"},
      {"HI", "prh"},
      {"AK", "arh"},
      {"ny", "erh"},
      {"WV", "erh"},
      {"WY", "crh"},
      // No regional set holds these: they keep the default.
      {"MD", "crh"},
      {"NH", "crh"},
      {"SC", "crh"},
      {"PR", "crh"},
      {"XX", "crh"},
      {"", "crh"},
  };
  // Streaming the state into the assertion names the failing row.
  for (const auto& c : cases) EXPECT_EQ(StateToRegionCode(c.state), c.code) << c.state;
}

TEST(NWSService, AddsItsSectionNextToAnotherProvider) {
  base::TMemIniFile ini;
  ini.WriteString("Services", "Service0", "AccuWeather");
  ini.WriteString("Service0", "Name", "Acu");

  // Service0 is taken by AccuWeather, so NWS goes in as Service1 and Service0's Name stays "Acu".
  ASSERT_TRUE(EnsureNWSService(&ini));
  EXPECT_EQ(ini.ReadString("Services", "Service1", ""), "The US National Weather Service");
  EXPECT_EQ(ini.ReadString("Service1", "Name", ""), "NWS");
  EXPECT_EQ(ini.ReadString("Service1", "httpBase", ""), NWSHttpBase);
  EXPECT_EQ(ini.ReadString("Service1", "Port", ""), "80");
  EXPECT_EQ(ini.ReadString("Service1", "XML", ""), "/data/current_obs");
  EXPECT_EQ(ini.ReadString("Service1", "HTML", ""), NWSHtmlBase);
  EXPECT_EQ(ini.ReadString("Service1", "Seek", ""), "/index.xml");
  EXPECT_TRUE(ini.ValueExists("Service1", "Location"));
  EXPECT_EQ(ini.ReadString("Service0", "Name", ""), "Acu");

  // Found the second time: nothing is written.
  const std::string before = ini.Text();
  // The whole file text is compared, so even a rewrite of an identical value would show up.
  ASSERT_TRUE(EnsureNWSService(&ini));
  EXPECT_EQ(ini.Text(), before);
}

TEST(NWSService, TakesTheFirstFreeNumberWhenTheNumbersHaveAGap) {
  // Counting sections would give 1 and write NWS keys into the AccuWeather section.
  base::TMemIniFile ini;
  ini.WriteString("Services", "Service1", "AccuWeather");
  ini.WriteString("Service1", "Name", "Acu");
  ini.WriteString("Service1", "httpBase", "http://acu.example");

  // Service0 is free even though Service1 exists, so it is chosen. The AccuWeather keys stay, and
  // no NWS key such as Seek reaches Service1.
  ASSERT_TRUE(EnsureNWSService(&ini));
  EXPECT_EQ(ini.ReadString("Service0", "Name", ""), "NWS");
  EXPECT_EQ(ini.ReadString("Service1", "Name", ""), "Acu");
  EXPECT_EQ(ini.ReadString("Service1", "httpBase", ""), "http://acu.example");
  EXPECT_FALSE(ini.ValueExists("Service1", "Seek"));
}

TEST(NWSService, AddKeepsEveryValueAlreadyThere) {
  base::TMemIniFile ini;
  ini.WriteString("Services", "Service0", "Mine");
  ini.WriteString("Service0", "httpBase", "http://127.0.0.1:8080");
  ini.WriteString("Service0", "Location", "KSGF");

  // Existing keys and the "Mine" label survive, no Name is added, and only missing keys such as
  // XML are written.
  ASSERT_TRUE(AddNWSService(&ini, 0));
  EXPECT_EQ(ini.ReadString("Services", "Service0", ""), "Mine");
  EXPECT_FALSE(ini.ValueExists("Service0", "Name"));  // an existing section is not renamed
  EXPECT_EQ(ini.ReadString("Service0", "httpBase", ""), "http://127.0.0.1:8080");
  EXPECT_EQ(ini.ReadString("Service0", "Location", ""), "KSGF");
  EXPECT_EQ(ini.ReadString("Service0", "XML", ""), "/data/current_obs");
}

TEST(NWSService, NeedsASettingsFile) {
  // Both entry points fail on a null settings file.
  EXPECT_FALSE(AddNWSService(nullptr, 0));
  EXPECT_FALSE(EnsureNWSService(nullptr));
}

}  // namespace
}  // namespace nws
