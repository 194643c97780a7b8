/*
 * Tests the settings helpers that read and rewrite the program's ini data. The helpers cover
 * provider names, service section numbers, the reset of an outdated service list, the locale's
 * choice of default service, radar choices, the update address, timer intervals, window options
 * and the tray start rule. Each test fills a base::TMemIniFile, calls one helper, and checks what
 * it returns or the keys it wrote. Only the reset test needs provider registrations, which
 * RegistrarsScope holds for its lifetime.
 */
#include <gtest/gtest.h>

#include "app/wx_form/wx_settings.h"
#include "base/component.h"
#include "base/string_list.h"

namespace app {
namespace {

// The suite's own provider registrations for one test.
class RegistrarsScope {
public:
  // Installing the registrations on construction and emptying them on destruction leaves later
  // tests with none, even when an assertion ends this one early.
  RegistrarsScope() { SetServiceRegistrars(ProviderRegistrars()); }
  ~RegistrarsScope() { SetServiceRegistrars({}); }
};

// Matching ignores case but is otherwise exact: "NWS2", "AccuWeather" and the empty name all give
// None.
TEST(WxSettings, ProviderNamesInAnyCase) {
  const struct {
    const char* name;
    TProviderKind kind;
  } cases[] = {{"NWS", TProviderKind::NWS},   {"nws", TProviderKind::NWS},         {"Acu", TProviderKind::Acu},
               {"ACU", TProviderKind::Acu},   {"acu", TProviderKind::Acu},         {"", TProviderKind::None},
               {"NWS2", TProviderKind::None}, {"AccuWeather", TProviderKind::None}};
  for (const auto& c : cases) EXPECT_EQ(ProviderKindOf(c.name), c.kind) << c.name;
}

// Only single-digit suffixes are checked; a missing or non-digit suffix throws, as does the empty
// name.
TEST(WxSettings, ServiceNumberIsTheLastDigit) {
  EXPECT_EQ(ServiceNumberOf("Service0"), 0);
  EXPECT_EQ(ServiceNumberOf("Service7"), 7);
  EXPECT_THROW(ServiceNumberOf("Service"), base::Exception);
  EXPECT_THROW(ServiceNumberOf("ServiceX"), base::Exception);
  EXPECT_THROW(ServiceNumberOf(""), base::Exception);
}

// Each locale gets a fresh ini because ResetServices and GetServiceSection both write into it; the
// leftover Service2 entry is what makes NeedsServiceReset true.
TEST(WxSettings, AFileWithoutServiceIsResetAndTheLocaleChoosesTheProvider) {
  RegistrarsScope registrars;
  const struct {
    unsigned locale;
    const char* section;
  } cases[] = {{1033, "Service0"}, {1031, "Service1"}, {2057, "Service1"}};
  for (const auto& c : cases) {
    base::TMemIniFile ini;
    ini.WriteString("Services", "Service2", "Old");
    ini.WriteString("Service2", "Name", "Old");
    ASSERT_TRUE(NeedsServiceReset(ini));
    ResetServices(ini);
    EXPECT_FALSE(ini.SectionExists("Service2"));
    EXPECT_FALSE(ini.ValueExists("Services", "Service2"));
    EXPECT_EQ(ini.ReadString("Service0", "Name", ""), "NWS");
    EXPECT_EQ(ini.ReadString("Service1", "Name", ""), "Acu");
    EXPECT_EQ(ini.ReadString("Services", "Service1", ""), "AccuWeather.com");
    EXPECT_TRUE(ini.ValueExists("Service", "Default"));
    EXPECT_EQ(ini.ReadString("Service", "Default", "?"), "");
    // The reset writes the default [Wx] options, whose alert sound and animation are on.
    EXPECT_EQ(ini.ReadString("Wx", "AlSound", ""), "1");
    EXPECT_EQ(ini.ReadString("Wx", "AlAnimate", ""), "1");
    // An empty file reads AlSound as off, so the "1" values above come from the reset's writes,
    // not from read defaults.
    EXPECT_FALSE(ReadWxOptions(base::TMemIniFile()).AlSound);

    int setups = 0;
    // The reset leaves Default empty, so the locale decides: 1033 gives Service0, while 1031 and
    // 2057 give Service1, and the choice is written back to [Service] Default.
    EXPECT_EQ(GetServiceSection(ini, c.locale, false, [&] { ++setups; }), c.section) << c.locale;
    EXPECT_EQ(ini.ReadString("Service", "Default", ""), c.section);
    EXPECT_EQ(setups, 0);
  }
}

// The setup callback runs only when the third argument is true and the section has no Site; the
// returned section stays Service1 in every call.
TEST(WxSettings, TheLocationSetupOpensOnlyForALoadedProviderWithoutLocation) {
  base::TMemIniFile ini;
  ini.WriteString("Service", "Default", "Service1");
  ini.WriteString("Service1", "Name", "NWS");
  int setups = 0;
  auto setup = [&] { ++setups; };
  EXPECT_EQ(GetServiceSection(ini, 1033, false, setup), "Service1");
  EXPECT_EQ(setups, 0);
  EXPECT_EQ(GetServiceSection(ini, 1033, true, setup), "Service1");
  EXPECT_EQ(setups, 1);
  ini.WriteString("Service1", "Site", "KSGF");
  EXPECT_EQ(GetServiceSection(ini, 1033, true, setup), "Service1");
  EXPECT_EQ(setups, 1);
}

// ConvertRadarChoice returns true and stores an integer only when find knows the text. With the
// third argument 1, the same find result of 24 is stored as 168. The numeric "17" and the unknown
// "NOPE" return false and keep their values.
TEST(WxSettings, ATextualRadarChoiceBecomesAKey) {
  auto find = [](const std::string& id) -> std::optional<int> {
    if (id == "ftg" || id == "FTG") return 24;
    return std::nullopt;
  };
  base::TMemIniFile ini;
  ini.WriteString("Service0", "Radar", "ftg");
  ini.WriteString("Service1", "Radar", "FTG");
  ini.WriteString("Service2", "Radar", "17");
  ini.WriteString("Service3", "Radar", "NOPE");
  EXPECT_TRUE(ConvertRadarChoice(ini, "Service0", 0, find));
  EXPECT_TRUE(ConvertRadarChoice(ini, "Service1", 1, find));
  EXPECT_FALSE(ConvertRadarChoice(ini, "Service2", 0, find));
  EXPECT_FALSE(ConvertRadarChoice(ini, "Service3", 0, find));
  EXPECT_EQ(ini.ReadInteger("Service0", "Radar", 0), 24);
  EXPECT_EQ(ini.ReadInteger("Service1", "Radar", 0), 168);
  EXPECT_EQ(ini.ReadInteger("Service2", "Radar", 0), 17);
  EXPECT_EQ(ini.ReadString("Service3", "Radar", ""), "NOPE");
}

// An absent URL and an empty URL both fall back to DefaultUpdateBase.
TEST(WxSettings, TheUpdateAddressInForceIsTheFilesOrElseTheBuiltInOne) {
  base::TMemIniFile ini;
  EXPECT_EQ(app::UpdateBaseOf(ini), app::DefaultUpdateBase);
  ini.WriteString("Options", "URL", "");
  EXPECT_EQ(app::UpdateBaseOf(ini), app::DefaultUpdateBase);
  ini.WriteString("Options", "URL", "http://127.0.0.1:8080/updates/");
  EXPECT_EQ(app::UpdateBaseOf(ini), "http://127.0.0.1:8080/updates/");
}

// Minutes are clamped to the range 1 to 1440 before conversion. So 0 and -5 give 60000 ms, and
// 1441 and 2147483647 give 86400000 ms, with no overflow from the largest value.
TEST(WxSettings, TimerIntervalsStayWithinAMinuteAndADay) {
  const struct {
    int32_t minutes;
    unsigned ms;
  } cases[] = {{15, 900000u},          {1, 60000u}, {0, 60000u}, {-5, 60000u}, {1440, 86400000u}, {1441, 86400000u},
               {2147483647, 86400000u}};
  for (const auto& c : cases) EXPECT_EQ(IntervalMs(c.minutes), c.ms) << c.minutes;

  base::TMemIniFile ini;
  ini.WriteString("Wx", "ccInterval", "0");
  ini.WriteString("Wx", "fcInterval", "99999999");
  TWxOptions o = ReadWxOptions(ini);
  EXPECT_EQ(o.CurrentIntervalMs, 60000u);
  EXPECT_EQ(o.ForecastIntervalMs, 86400000u);
  // Without a ccInterval key, the current interval is 15 minutes, which is 900000 ms.
  EXPECT_EQ(ReadWxOptions(base::TMemIniFile()).CurrentIntervalMs, 900000u);
}

TEST(WxSettings, WindowOptionsAndTheirDefaults) {
  base::TMemIniFile ini;
  TWindowOptions none = ReadWindowOptions(ini);
  EXPECT_EQ(none.FormColor, 0x800000);
  EXPECT_EQ(none.Color1, 15703937);
  EXPECT_EQ(none.Color2, 16049092);
  ini.WriteString("Options", "Color1", "255");
  ini.WriteString("Options", "Color3", "65280");
  ini.WriteString("Options", "ForecastImage", "");
  // The Color1 key is read into FormColor and the Color3 key into Color2, so the Color1 field
  // keeps its default. An empty ForecastImage turns BalloonImage off.
  TWindowOptions set = ReadWindowOptions(ini);
  EXPECT_EQ(set.FormColor, 255);
  EXPECT_EQ(set.Color1, 15703937);
  EXPECT_EQ(set.Color2, 65280);
  EXPECT_FALSE(set.BalloonImage);
  EXPECT_TRUE(set.CurrentSound);
}

// A tray start needs Minimize "1"; an absent Tray key counts as on, and only "0" turns it off.
TEST(WxSettings, StartsInTheTrayOnlyWithMinimizeAndTheTrayIconOn) {
  struct Case {
    const char* Minimize;
    const char* Tray;
    bool InTray;
  } cases[] = {{nullptr, nullptr, false}, {"1", nullptr, true}, {"1", "1", true}, {"1", "0", false}, {"0", "1", false}};
  for (const Case& c : cases) {
    base::TMemIniFile ini;
    if (c.Minimize) ini.WriteString("Options", "Minimize", c.Minimize);
    if (c.Tray) ini.WriteString("Options", "Tray", c.Tray);
    EXPECT_EQ(StartsInTray(ini), c.InTray) << (c.Minimize ? c.Minimize : "-") << (c.Tray ? c.Tray : "-");
  }
}

}  // namespace
}  // namespace app
