// The setup dialog's window-free logic: where each control writes and which flag it sets, filling
// from an empty and a full settings file, the close decision, the per-service variants, the two
// longitude rules, the saved locations, sounds, the support link, the language module path, and
// what the main window does after the dialog.
#include "app/setup/setup_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/client_dataset.h"
#include "base/ini_file.h"
#include "base/numbers.h"
#include "base/utf8_path.h"
#include "app/wx_form/wx_settings.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "tests/support/test_paths.h"

namespace {

using app::TSetupAction;
using service::TCustomWxService;

// Fixture shared by the model tests: one in-memory settings file, a service built over its
// "Service1" section, and a model that is pointed at that service. A test calls Use before it
// touches anything that needs the service.
struct SetupModelTest : ::testing::Test {
  // Writes the provider name, and the radar key only when one is given. It then builds a new
  // service with index 1 over the same ini and hands the model a pointer to it. The fixture keeps
  // ownership of the service in the unique_ptr. Reassigning the pointer destroys the service from
  // any earlier call.
  void Use(const std::string& name, int radar = -1) {
    ini.WriteString("Service1", "Name", name);
    // A negative radar writes nothing, so the Radar of an earlier Use stays in the file. The table
    // test at 160 always passes its own radar.
    if (radar >= 0) ini.WriteInteger("Service1", "Radar", radar);
    service = TCustomWxService::CreateUnownedService<TCustomWxService>(1, &ini);
    model.SetService(service.get());
  }
  // Declared first, so it is destroyed last. The service keeps a pointer to this ini, and the
  // model keeps a pointer to the service, so members are destroyed in reverse order: model, then
  // service, then ini.
  base::TMemIniFile ini;
  std::unique_ptr<TCustomWxService> service;
  app::TSetupModel model;
};

TEST_F(SetupModelTest, EachControlWritesItsKeyIntoItsGroupsSectionAndSetsItsFlag) {
  // One row per control: the key and value typed, the section the value must land in, and which of
  // the five flags the change must set.
  struct Case {
    const char* key;
    const char* value;
    const char* section;
    bool current, forecast, alerts, options, location;
  } cases[] = {
      {"AlSound", "1", "Wx", false, false, true, false, false},
      {"email", "help@example.org", "Wx", true, false, false, false, false},
      {"ccInterval", "45", "Wx", true, false, false, false, false},
      {"fcInterval", "30", "Wx", false, true, false, false, false},
      {"fbTextColor", "255", "Wx", false, true, false, false, false},
      {"WebImages", "1", "Wx", true, true, false, false, false},
      {"Tray", "0", "Options", false, false, false, true, false},
      {"ServiceIcons", "1", "Options", false, false, false, true, true},
      {"NotifySound", "Ding", "Options", false, false, false, true, false},
  };
  // The rows run against an NWS service, because only a model with a service stores anything (see
  // the next test).
  Use("NWS");
  for (const auto& c : cases) {
    // Flags and OK are reset before each row. Each row therefore sees only its own control's
    // effect, and the OK check proves that this change enabled it.
    model.Flags = {};
    model.OkEnabled = false;
    model.ControlChange(c.key, c.value);
    // "(missing)" as the default tells a key that was never written apart from a written value.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "(missing)"), c.value) << c.key;
    EXPECT_EQ(model.Flags.CurrentChanged, c.current) << c.key;
    EXPECT_EQ(model.Flags.ForecastChanged, c.forecast) << c.key;
    EXPECT_EQ(model.Flags.AlertsChanged, c.alerts) << c.key;
    EXPECT_EQ(model.Flags.OptionsChanged, c.options) << c.key;
    EXPECT_EQ(model.Flags.LocationModified, c.location) << c.key;
    EXPECT_TRUE(model.OkEnabled) << c.key;
  }
  // Every control of the table has a section; none falls outside groups 0..4.
  for (const auto& c : app::SetupControls()) EXPECT_FALSE(app::SetupSection(c.Group).empty()) << c.Key;
  // Group 5 lies past the last group, and its section name is the empty string.
  EXPECT_EQ(app::SetupSection(5), "");
}

// Use is never called here, so the model has no service. A change then sets no flag and writes no
// key, but still enables OK.
TEST_F(SetupModelTest, WithoutAServiceNothingIsStoredButOkIsEnabled) {
  model.ControlChange("AlSound", "1");
  EXPECT_FALSE(model.Flags.Any());
  EXPECT_TRUE(model.OkEnabled);
  EXPECT_FALSE(ini.ValueExists("Wx", "AlSound"));
  model.Closed();  // nothing to write, nothing to empty
}

// A file whose sections lack a key (a profile written by hand or by an older version): each box
// shows what the program runs on, not another default, so what the dialog shows is what happens.
TEST_F(SetupModelTest, AMissingKeyIsShownAsTheValueTheProgramRunsOn) {
  // Only these two keys exist. Every other value the model shows must come from the defaults it
  // fills in.
  ini.WriteString("Wx", "Periods", "24");
  ini.WriteString("Options", "Language", "ENU");
  Use("NWS");
  std::map<std::string, std::string> shown;
  // The pairs go into a map so each check can look up by key.
  for (const auto& [key, value] : model.LoadValues()) shown[key] = value;
  // ReadWxOptions and ReadWindowOptions are what the program itself reads from the same ini.
  // Comparing against them ties each box to the running value rather than to a second list of
  // defaults.
  const app::TWxOptions wx = app::ReadWxOptions(ini);
  const app::TWindowOptions window = app::ReadWindowOptions(ini);
  const struct {
    const char* key;
    bool runsOn;
  } checks[] = {{"AlAuto", wx.AlAuto},
                {"AlRestore", wx.AlRestore},
                {"AlSwitch", wx.AlSwitch},
                {"AlSound", wx.AlSound},
                {"AlSoundAny", wx.AlSoundAny},
                {"AlAnimate", wx.AlAnimate},
                {"Tray", window.Tray},
                {"cNotify", window.CurrentSound},
                {"fNotify", window.ForecastSound},
                {"ServiceIcons", window.ServiceIcons},
                {"fbImage", window.BalloonImage}};
  // map::at throws if LoadValues left a key out, which fails the test. A check box is shown as "1"
  // or "0".
  for (const auto& c : checks) EXPECT_EQ(shown.at(c.key), c.runsOn ? "1" : "0") << c.key;
  // The boxes show minutes and the program runs on milliseconds. For example, a shown "15" times
  // 60000 must equal 900000 ms.
  EXPECT_EQ(std::stoi(shown.at("ccInterval")) * 60000u, wx.CurrentIntervalMs);
  EXPECT_EQ(std::stoi(shown.at("fcInterval")) * 60000u, wx.ForecastIntervalMs);
  EXPECT_EQ(std::stoi(shown.at("fbTransparency")), wx.BalloonTransparency);
  EXPECT_EQ(shown.at("NotifySound"), window.NotifySound);
}

TEST_F(SetupModelTest, LoadingShowsDefaultsForAnEmptyFileAndTheStoredValuesOfAFullOne) {
  Use("NWS");
  auto values = model.LoadValues();
  // Linear search over the loaded pairs. A key the load did not return reads as "(none)".
  auto value = [&](const char* key) {
    for (const auto& [k, v] : values)
      if (k == key) return v;
    return std::string("(none)");
  };
  // The defaults are the values the program runs on without the keys.
  EXPECT_EQ(value("ccInterval"), "15");
  EXPECT_EQ(value("fbTextColor"), "8388608");
  EXPECT_EQ(value("fcBalloonColor"), "-16777192");
  EXPECT_EQ(value("AlAuto"), "1");
  EXPECT_EQ(value("AlSound"), "0");
  EXPECT_EQ(value("AlSoundFile"), "Warning");
  EXPECT_EQ(value("NotifySound"), "Connect");
  EXPECT_EQ(value("ForecastImage"), "*FCBACK01");
  EXPECT_EQ(value("trTextColor"), "536870912");
  EXPECT_EQ(value("NumDays"), "5");
  // The load yields exactly one value per control of SetupControls.
  EXPECT_EQ(values.size(), app::SetupControls().size());

  ini.WriteString("Wx", "ccInterval", "15");
  ini.WriteBool("Wx", "AlAuto", false);
  ini.WriteInteger("Options", "Color1", 255);
  ini.WriteString("Options", "TrayImage", "sky.png");
  // A system-sound alias between asterisks is stored and shown as it is, not as a file name.
  ini.WriteString("Wx", "AlSoundFile", "*SystemStart*");
  values = model.LoadValues();
  EXPECT_EQ(value("ccInterval"), "15");
  EXPECT_EQ(value("AlAuto"), "0");
  EXPECT_EQ(value("Color1"), "255");
  EXPECT_EQ(value("TrayImage"), "sky.png");
  EXPECT_EQ(value("AlSoundFile"), "*SystemStart*");

  // Filling fires changes; the end of the load clears what they set, except options and location.
  model.Flags.CurrentChanged = model.Flags.ForecastChanged = model.Flags.AlertsChanged = true;
  model.Flags.LocationModified = true;
  model.OkEnabled = true;
  // EndLoad clears the current, forecast and alerts flags and disables OK. LocationModified
  // survives.
  model.EndLoad();
  EXPECT_FALSE(model.Flags.CurrentChanged || model.Flags.ForecastChanged || model.Flags.AlertsChanged);
  EXPECT_TRUE(model.Flags.LocationModified);
  EXPECT_FALSE(model.OkEnabled);
}

// The question is asked only when all three hold: a change was made, the dialog closed with OK,
// and the provider offers image sets. Which radar key counts as unsuitable depends on the
// provider. For NWS only 0 asks, while 391 and 12 do not. For Acu, both 99 and 0 ask and 391 does
// not.
TEST_F(SetupModelTest, OnlyAnOkAfterAChangeAsksForAnImageSetAndOnlyForAnUnsuitableRadarKey) {
  struct Case {
    const char* name;
    int radar;
    bool changed;
    bool ok;       // closed with OK (not Cancel, a close or "Update Now")
    bool offered;  // the provider offers image sets
    bool asks;
  } cases[] = {
      {"NWS", 0, true, true, true, true},    {"NWS", 391, true, true, true, false},
      {"NWS", 12, true, true, true, false},  {"Acu", 99, true, true, true, true},
      {"Acu", 391, true, true, true, false}, {"Acu", 0, true, true, true, true},
      {"Acu", 99, false, true, true, false}, {"NWS", 0, true, false, true, false},
      {"Acu", 99, true, false, true, false}, {"NWS", 0, true, true, false, false},
  };
  for (const auto& c : cases) {
    // Every row passes a radar of zero or more, so each row writes its own Radar key before
    // building the service.
    Use(c.name, c.radar);
    model.Flags = {};
    // Only CurrentChanged stands for "a change". For example, the row {"Acu", 99, false, ...}
    // leaves it off, and NeedsImageChoice returns false.
    model.Flags.CurrentChanged = c.changed;
    EXPECT_EQ(model.NeedsImageChoice(c.ok, c.offered), c.asks)
        << c.name << " " << c.radar << (c.ok ? " ok" : " cancel") << (c.offered ? "" : " no images");
  }
}

TEST(NearestImageSet, ThePlacesOfficeThenItsStateNeverTheFirstRow) {
  // The scratch folder is the data module's root for this test, so no file outside it is read or
  // written.
  testsupport::ScratchDir dir;
  TData data(dir.Path());
  base::TClientDataSet& images = data.ImageSet;
  // The filter is switched off so Locate searches every image-set row, not only the rows of a
  // current filter.
  images.SetFiltered(false);
  // No key, or a key that no row holds, reads as "(none)". Otherwise the lambda shows the row's ID
  // and Name.
  auto name = [&](std::optional<int32_t> key) {
    if (!key || !images.Locate("Key", base::TFieldValue{*key})) return std::string("(none)");
    return images.FieldByName("ID").AsString() + " " + images.FieldByName("Name").AsString();
  };
  struct Case {
    int service;
    const char* site;
    const char* state;
    const char* expected;
  } cases[] = {
      {0, "sgf", "MO", "SGF Springfield"},  // the forecast office's own radar, in any case
      {0, "BOU", "CO", "FTG Denver"},       // an office without a radar: the state's first
      {0, "", "co", "FTG Denver"},
      {0, "", "", "(none)"},  // nothing known: no guess
      {0, "", "ZZ", "(none)"},
      {1, "", "MD", "MD Maryland"},  // the state sets of the second provider
  };
  // From the rows: the office site matches in any letter case. An office with no set of its own
  // falls back to the first set of its state, and the state matches in any case too. An empty or
  // unknown state gives no key at all rather than the table's first row. Service 1 chooses among
  // state sets.
  for (const auto& c : cases)
    EXPECT_EQ(name(app::NearestImageSet(images, c.service, c.site, c.state)), c.expected)
        << c.service << " " << c.site << " " << c.state;
}

// A settled place goes in whole: state, county and office together (an unknown office is removed,
// never left from the last place), and an image set of the last place follows to the new one.
TEST(SettlePlace, TheAreaGoesInWholeAndAnImageSetOfTheLastPlaceFollows) {
  // Each row starts from the same place: site "sgf", state "MO", and the row's own provider and
  // radar key. The place is then settled to the row's state and site, with "Denver" as the county.
  testsupport::ScratchDir dir;
  TData data(dir.Path());
  struct Case {
    const char* provider;
    int radar;
    bool keep;  // the user chose the set in this dialog
    const char *site, *state;
    int expected;
  } cases[] = {
      {"NWS", 71, false, "bou", "CO", 24},  // Springfield's radar becomes Denver's
      {"NWS", 71, false, "", "ZZ", 0},      // no set near the place: none, not the last place's
      {"NWS", 2, false, "bou", "CO", 2},    // the national radar belongs to no place
      {"NWS", 0, false, "bou", "CO", 0},    // none chosen: OK still asks
      {"NWS", 71, true, "bou", "CO", 71},
      {"Acu", 405, false, "", "WA", 446},   // Colorado's state set becomes Washington's
      {"NWS", 24, false, "sgf", "MO", 24},  // the same place found again keeps the set chosen for it
  };
  // Each row gets a fresh ini and service, so no row sees the Radar or Site that another row
  // settled.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.provider) + " " + std::to_string(c.radar) + " " + c.state);
    base::TMemIniFile ini;
    ini.WriteString("Service1", "Name", c.provider);
    ini.WriteInteger("Service1", "Radar", c.radar);
    ini.WriteString("Service1", "Site", "sgf");
    ini.WriteString("Service1", "StateCode", "MO");
    auto service = TCustomWxService::CreateUnownedService<TCustomWxService>(1, &ini);
    // SettlePlace returns the radar key it stored, which is checked against the ini at the next
    // line. For example, NWS radar 71 with keep false, settled at "bou"/"CO", becomes 24. With
    // keep true it stays 71.
    EXPECT_EQ(app::SettlePlace(*service, {c.state, "Denver", c.site}, &data.ImageSet, c.keep), c.expected);
    EXPECT_EQ(ini.ReadInteger("Service1", "Radar", -1), c.expected);
    EXPECT_EQ(ini.ReadString("Service1", "StateCode", ""), c.state);
    EXPECT_EQ(ini.ReadString("Service1", "CountyCode", ""), "Denver");
    // An empty site removes the Site key, so the default "(none)" comes back instead of
    // Springfield's "sgf".
    EXPECT_EQ(ini.ReadString("Service1", "Site", "(none)"), *c.site ? c.site : "(none)");
    // Whatever SettlePlace did to the image set, the set is left filtered.
    EXPECT_TRUE(data.ImageSet.Filtered());
  }
}

TEST(SettlePlace, AStateIsKeptByItsPostalCode) {
  // PlaceStateCode trims the text and ignores letter case. It turns a full state or territory name
  // into its two-letter code. A text that is neither a code nor a known name, as the Canadian
  // entry is, is kept unchanged, and empty stays empty.
  const std::pair<const char*, const char*> cases[] = {{"WA", "WA"},
                                                       {"wa", "WA"},
                                                       {"Washington", "WA"},
                                                       {" new york ", "NY"},
                                                       {"Puerto Rico", "PR"},
                                                       {"Canada (British Columbia)", "Canada (British Columbia)"},
                                                       {"", ""}};
  for (const auto& [given, kept] : cases) EXPECT_EQ(app::PlaceStateCode(given), kept) << given;
}

TEST_F(SetupModelTest, ClosingAfterAChangeWritesTheFileAndEmptiesTheSearchResults) {
  testsupport::ScratchDir dir;
  // The in-memory ini is given a file name so that Closed has a file to write into.
  ini.SetFileName(dir.File("Brisa.ini"));
  Use("NWS", 391);
  // A search result is added so the test can see Closed empty the result list.
  service->AddLocation("Sterling, VA", "LWX");
  model.Closed();  // no change: no file
  // A fresh ini read from disk has no Service1 section, which proves the unchanged close wrote
  // nothing.
  EXPECT_FALSE(base::TMemIniFile(dir.File("Brisa.ini")).SectionExists("Service1"));
  // The search results are emptied even though no change was made.
  EXPECT_EQ(service->LocationNames()->Count(), 0);

  model.ControlChange("AlSound", "1");  // then Cancel: the file is still written
  model.Closed();
  base::TMemIniFile written(dir.File("Brisa.ini"));
  EXPECT_EQ(written.ReadString("Wx", "AlSound", ""), "1");
}

// Case-sensitivity differs by property. Only "Acu" in that exact case raises the minimum days to
// 5. IsNWS is true only for "NWS" in capitals. The forecast sound is off for both spellings of Acu
// and on for the others. Web images show only for "TWC".
TEST_F(SetupModelTest, ServiceVariantsFollowTheServicesName) {
  struct Case {
    const char* name;
    int days;
    bool forecastSound, webImages, nws;
  } cases[] = {
      {"Acu", 5, false, false, false}, {"acu", 1, false, false, false}, {"NWS", 1, true, false, true},
      {"nws", 1, true, false, false},  {"TWC", 1, true, true, false},
  };
  for (const auto& c : cases) {
    Use(c.name);
    EXPECT_EQ(model.DaysMinimum(), c.days) << c.name;
    EXPECT_EQ(model.ForecastSoundEnabled(), c.forecastSound) << c.name;
    EXPECT_EQ(model.WebImagesVisible(), c.webImages) << c.name;
    EXPECT_EQ(model.IsNWS(), c.nws) << c.name;
  }
}

// The list reads Services/Service0, Service1 and so on, and stops at the first missing number.
// Service3 therefore never appears, because Service2 is absent.
TEST_F(SetupModelTest, ServiceListSelectsTheServicesEntryAndChoosingOneWritesTheDefault) {
  ini.WriteString("Services", "Service0", "National Weather Service");
  ini.WriteString("Services", "Service1", "AccuWeather");
  ini.WriteString("Services", "Service3", "not reached: Service2 is missing");
  Use("Acu");
  // Starts at -2 so the check at 299 proves the call wrote the index. Here it writes 1, the index
  // of the current "Service1".
  int selected = -2;
  EXPECT_EQ(model.ServiceDescriptions(selected), (std::vector<std::string>{"National Weather Service", "AccuWeather"}));
  EXPECT_EQ(selected, 1);
  // With the dialog shown, the choice counts as the user's. It writes the default service and sets
  // both the location and options flags.
  model.Visible = true;
  model.ChooseService(0);
  EXPECT_EQ(ini.ReadString("Service", "Default", ""), "Service0");
  EXPECT_TRUE(model.Flags.LocationModified);
  EXPECT_TRUE(model.Flags.OptionsChanged);
  EXPECT_TRUE(model.OkEnabled);
}

TEST_F(SetupModelTest, LocationFieldsReachTheServiceAndOnlyADifferentValueCountsAsAChange) {
  // The NWS service's section is "Service1", which is where the location fields are written.
  Use("NWS");
  model.Visible = true;
  // A new value goes into the service and the ini. While the dialog is visible, it sets both
  // LocationModified and OptionsChanged.
  EXPECT_TRUE(model.LocationFieldChanged("Latitude", "39.0100"));
  EXPECT_EQ(service->GetLatitude(), "39.0100");
  EXPECT_TRUE(model.Flags.LocationModified);
  EXPECT_TRUE(model.Flags.OptionsChanged);
  model.Flags = {};
  // The same text again returns false and sets no flag, so an echo from filling a box is not taken
  // as a change.
  EXPECT_FALSE(model.LocationFieldChanged("Latitude", "39.0100"));
  EXPECT_FALSE(model.Flags.Any());
  EXPECT_TRUE(model.LocationFieldChanged("CityName", "Sterling, VA"));
  EXPECT_EQ(ini.ReadString("Service1", "CityName", ""), "Sterling, VA");
  // While the dialog is being filled (not visible) a change is recorded but is no modification.
  model.Visible = false;
  model.Flags = {};
  EXPECT_TRUE(model.LocationFieldChanged("Location", "LWX"));
  EXPECT_TRUE(model.Flags.LocationModified);
  EXPECT_FALSE(model.Flags.OptionsChanged);
}

// A coordinate as the user types it: the user's decimal separator or ".", stored with "."; what
// is no number of degrees is refused.
TEST(SetupCoordinateTest, TheUsersSeparatorIsReadAndOnlyDegreesAreTaken) {
  // The scope restores the global format settings when the test ends, so the comma separator set
  // below does not reach other tests.
  base::TFormatSettingsScope formats;
  base::FormatSettings().DecimalSeparator = ',';
  const struct {
    const char* typed;
    bool latitude;
    std::optional<std::string> stored;
  } cases[] = {
      {"39,85", true, "39.85"},
      {"39.85", true, "39.85"},
      {" -104,67 ", false, "-104.67"},
      {"", true, ""},
      {"90", true, "90"},
      {"180,0", false, "180.0"},
      {"40,5N", true, "40.5N"},
      {"77,86w", false, "77.86W"},
      {"39,85x", true, std::nullopt},
      {"abc", false, std::nullopt},
      {"91", true, std::nullopt},
      {"-180,5", false, std::nullopt},
      {"1e1", true, std::nullopt},
      {"39,8,5", true, std::nullopt},
      {"40N", false, std::nullopt},
      {"-", true, std::nullopt},
  };
  // From the rows: either separator is read and "." is stored, and outer spaces are trimmed. Empty
  // stays empty. The bounds ±90 and ±180 are inclusive. A hemisphere letter is kept, in upper
  // case, only when it fits the axis: N is refused on a longitude. An exponent, a second
  // separator, trailing letters, a lone "-" and out-of-range values all give nullopt.
  for (const auto& c : cases) EXPECT_EQ(app::ReadCoordinate(c.typed, c.latitude), c.stored) << '"' << c.typed << '"';
}

TEST_F(SetupModelTest, ATypedCoordinateIsStoredWithADotAndOneThatDoesNotReadIsNotStored) {
  // The same scope keeps the comma separator inside this test.
  base::TFormatSettingsScope formats;
  base::FormatSettings().DecimalSeparator = ',';
  Use("NWS");
  model.Visible = true;
  // "39,85" typed with the user's comma reaches both the service and the ini as "39.85".
  EXPECT_TRUE(model.LocationFieldChanged("Latitude", "39,85"));
  EXPECT_EQ(service->GetLatitude(), "39.85");
  EXPECT_EQ(ini.ReadString("Service1", "Latitude", ""), "39.85");
  model.Flags = {};
  // An unreadable coordinate returns false, leaves the stored "39.85" as it was, and sets no flag.
  EXPECT_FALSE(model.LocationFieldChanged("Latitude", "39,85x"));
  EXPECT_EQ(service->GetLatitude(), "39.85");
  EXPECT_FALSE(model.Flags.Any());
}

TEST(SetupLongitudeTest, ProviderAndCityZipLongitudesAreNeverLeftWithFewPlaces) {
  struct Case {
    std::string in, out;
  } provider[] = {{"-77.86", "-77.8601"},
                  {"-77.860", "-77.86001"},
                  {"-77.8600", "-77.8600"},
                  {"12.5", "12.501"},
                  // A whole number, an empty or a broken text keeps its digits as they are.
                  {"12", "12"},
                  {"-93", "-93"},
                  {"", ""},
                  {"-", "-"},
                  {".", "."},
                  {"-.5", "-.5"},
                  {"93.", "93."},
                  {"1e2.5", "1e2.5"},
                  {"12.3.4", "12.3.4"}};
  // A text with digits on both sides of one dot gets "01" appended when it has fewer than four
  // decimal places. For example, "-77.86" becomes "-77.8601" and "-77.860" becomes "-77.86001",
  // while "-77.8600" is left alone. Any text without that shape is returned unchanged.
  for (const auto& c : provider) EXPECT_EQ(app::ProviderLongitude(c.in), c.out) << '"' << c.in << '"';
  // Written with four places, -77.86 becomes "-77.8610" rather than "-77.8600". A value that
  // already has a non-zero fourth place, such as -77.8612, is kept.
  EXPECT_EQ(app::CityZipLongitude(-77.86), "-77.8610");
  EXPECT_EQ(app::CityZipLongitude(-77.8612), "-77.8612");
  EXPECT_EQ(app::FormatCoordinate(39.0), "39.0000");
  // The city/ZIP search entry reads "City, ST - ZIP".
  EXPECT_EQ(app::CityZipEntry("Sterling", "VA", "20164"), "Sterling, VA - 20164");
}

// A saved-locations file the program could not read at its start is kept as it is: saving a place
// says so, in the user's words, instead of "Cannot write".
TEST(SetupSavedLocationsTest, AnUnreadableFileIsKeptAndSavingSaysWhy) {
  // A data module over a scratch folder. Its location set is loaded from a file that the test then
  // replaces with broken bytes.
  testsupport::ScratchDir dir;
  TData data(dir.Path());
  base::TClientDataSet& set = data.LocationSet;
  const std::string file = dir.File("LocationSet.wxd");
  // A data packet cut off inside a row, which LoadFromFile cannot read.
  const std::string garbage = "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW City=";
  testsupport::WriteFileBytes(file, garbage);
  EXPECT_FALSE(set.LoadFromFile(file));
  std::string error;
  // Once the load has failed, saving refuses and reports why, in the user's words.
  EXPECT_FALSE(app::SaveLocation(set, {"Springfield", "KSGF", "Greene", "MO", "37.20", "-93.29"}, file, error));
  EXPECT_EQ(error, "The file of saved locations could not be read and is kept as it is: " + file);
  // The unreadable file still holds exactly its original bytes.
  EXPECT_EQ(testsupport::ReadFileBytes(file), garbage);
  error.clear();
  // Delete refuses with the same message even when the confirmation says yes.
  EXPECT_FALSE(app::DeleteLocation(
      set, "Springfield", "KSGF", file, [] { return true; }, error));
  EXPECT_EQ(error, "The file of saved locations could not be read and is kept as it is: " + file);
}

TEST(SetupSavedLocationsTest, SaveUnderAnExistingNameUpdatesDeleteQuotesTheNameAndThePacketRoundTrips) {
  testsupport::ScratchDir dir;
  TData data(dir.Path());
  base::TClientDataSet& set = data.LocationSet;
  // The table is created empty when the module did not open it, so there are rows to add to.
  if (!set.Active()) set.CreateDataSet();
  std::string file = dir.File("LocationSet.wxd");
  std::string error;

  // The module's own rows stay; the saved ones are added to them.
  const int builtin = set.RecordCount();
  ASSERT_TRUE(app::SaveLocation(set, {"O'Fallon", "63366", "St. Charles", "MO", "38.8106", "-90.6998"}, file, error))
      << error;
  ASSERT_TRUE(app::SaveLocation(set, {"Sterling", "20164", "Loudoun", "VA", "39.0062", "-77.4286"}, file, error));
  // "STERLING" matches "Sterling" regardless of letter case. It updates that row instead of adding
  // a third one. The code becomes 20165, while the City text keeps its first spelling.
  ASSERT_TRUE(app::SaveLocation(set, {"STERLING", "20165", "Loudoun", "VA", "39.0100", "-77.4000"}, file, error));
  EXPECT_EQ(set.RecordCount(), builtin + 2);
  ASSERT_TRUE(app::FindSavedLocation(set, "sterling"));
  EXPECT_EQ(set.FieldByName("Code").AsString(), "20165");
  EXPECT_EQ(set.FieldByName("City").AsString(), "Sterling");  // the record keeps its name
  // A file that cannot be written is said in the program's words, with its name.
  const std::string folder = dir.Path() + "LocationSet";
  std::filesystem::create_directories(base::Utf8Path(folder));
  EXPECT_FALSE(app::SaveLocation(set, {"Sterling", "20165", "Loudoun", "VA", "39.0100", "-77.4000"}, folder, error));
  // The system's reason, when it gives one, follows the program's words.
  EXPECT_EQ(error.rfind("The saved locations could not be written to " + folder + ".", 0), 0u) << error;

  // A second module reads the written file. The apostrophe in O'Fallon and the trailing zeros of
  // "39.0100" come back as saved.
  TData reread(dir.Path());
  reread.LoadDataSet(reread.LocationSet);
  ASSERT_TRUE(app::FindSavedLocation(reread.LocationSet, "O'Fallon"));
  EXPECT_EQ(reread.LocationSet.FieldByName("Lon").AsString(), "-90.6998");
  ASSERT_TRUE(app::FindSavedLocation(reread.LocationSet, "Sterling"));
  EXPECT_EQ(reread.LocationSet.FieldByName("Lat").AsString(), "39.0100");

  // A refused confirmation or a wrong code deletes nothing; the filter is put back either way.
  set.SetFilter("State='MO'");
  // Delete needs the confirmation to return true and the code to match the name. Either failure
  // deletes nothing.
  EXPECT_FALSE(app::DeleteLocation(
      set, "O'Fallon", "63366", file, [] { return false; }, error));
  EXPECT_FALSE(app::DeleteLocation(
      set, "O'Fallon", "99999", file, [] { return true; }, error));
  EXPECT_EQ(set.Filter(), "State='MO'");
  // The filter text is restored, but filtering is left off.
  EXPECT_FALSE(set.Filtered());
  EXPECT_EQ(set.RecordCount(), builtin + 2);
  EXPECT_TRUE(app::DeleteLocation(
      set, "O'Fallon", "63366", file, [] { return true; }, error))
      << error;
  EXPECT_EQ(set.RecordCount(), builtin + 1);
  EXPECT_FALSE(app::FindSavedLocation(set, "O'Fallon"));
  // A fresh read of the file confirms the delete was written to disk, not only applied to the
  // table in memory.
  TData after(dir.Path());
  after.LoadDataSet(after.LocationSet);
  EXPECT_FALSE(app::FindSavedLocation(after.LocationSet, "O'Fallon"));
  EXPECT_TRUE(app::FindSavedLocation(after.LocationSet, "Sterling"));
  // An unknown name deletes nothing and returns false.
  EXPECT_FALSE(app::DeleteLocation(
      set, "Nowhere", "1", file, [] { return true; }, error));
}

// What Delete would find, looked up without moving the table: the dialog reads the current record
// of a saved place picked while the look runs.
TEST(SetupSavedLocationsTest, ALocationIsHeldOnlyUnderItsNameWithItsCodeAndTheLookMovesNothing) {
  testsupport::ScratchDir dir;
  TData data(dir.Path());
  base::TClientDataSet& set = data.LocationSet;
  // The table is created empty when the module did not open it, so the two places below can be
  // saved into it.
  if (!set.Active()) set.CreateDataSet();
  std::string error;
  ASSERT_TRUE(app::SaveLocation(set, {"O'Fallon", "63366", "St. Charles", "MO", "38.8106", "-90.6998"},
                                dir.File("LocationSet.wxd"), error));
  ASSERT_TRUE(app::SaveLocation(set, {"Sterling", "20164", "Loudoun", "VA", "39.0062", "-77.4286"},
                                dir.File("LocationSet.wxd"), error));
  // A filter is set before the look so the checks can show the look leaves its text as it was.
  set.SetFilter("State='MO'");
  const struct {
    const char* name;
    const char* code;
    bool held;
  } cases[] = {{"O'Fallon", "63366", true}, {"Sterling", "20164", true}, {"Sterling", "63366", false},
               {"O'Fallon", "", false},     {"", "63366", false},        {"Nowhere", "1", false}};
  // A place counts as held only when both name and code match one row. An empty name or an empty
  // code is never held.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.code);
    // The current record is set to Sterling before each look. The checks then show the look did
    // not move it and did not change the filter text, and that filtering is off afterwards.
    ASSERT_TRUE(app::FindSavedLocation(set, "Sterling"));
    EXPECT_EQ(app::SavedLocationHeld(set, c.name, c.code), c.held);
    EXPECT_EQ(set.FieldByName("City").AsString(), "Sterling");
    EXPECT_EQ(set.Filter(), "State='MO'");
    EXPECT_FALSE(set.Filtered());
  }
}

TEST(SetupSoundsTest, SoundNamesPlayAsAliasesOrAsFilesInsideTheSoundFolder) {
  // Only names ending in ".wav" are kept, in any letter case, without their extension and sorted.
  // The 14 system sounds follow them, so the list has 3 + 14 entries and "*Default*" is the
  // fourth.
  auto list = app::SoundList({"Warning.wav", "notes.txt", "Connect.WAV", "Bell.wav"});
  ASSERT_EQ(list.size(), 3u + 14u);
  EXPECT_EQ(list[0], "Bell");
  EXPECT_EQ(list[1], "Connect");
  EXPECT_EQ(list[3], "*Default*");
  EXPECT_EQ(list.back(), "*SystemStart*");

  const std::string folder = "C:\\Brisa\\Sound\\";
  struct Case {
    std::string name;
    bool plays, alias;
    std::string target;
  } cases[] = {
      {"*MailBeep*", true, true, "MailBeep"},
      {"x*Open*y", true, true, "Open"},
      {"*a*b*", true, true, "a*b"},
      {"**", false, false, ""},
      {"Warning", true, false, "C:\\Brisa\\Sound\\Warning.wav"},
      {"..\\..\\Windows\\evil", false, false, ""},
      {"", false, false, ""},
  };
  // From the rows: an alias is the text between the first and last asterisk, so "*a*b*" gives
  // "a*b". An empty alias is refused. A plain name becomes folder + name + ".wav". A name with
  // path separators, or an empty name, gives no target.
  for (const auto& c : cases) {
    auto target = app::SoundTargetOf(c.name, folder);
    ASSERT_EQ(target.has_value(), c.plays) << c.name;
    if (!target) continue;
    EXPECT_EQ(target->Alias, c.alias) << c.name;
    EXPECT_EQ(target->Name, c.target) << c.name;
  }
}

TEST(SetupSoundsTest, AListShowsSystemSoundsByTheirWordsAndFilesByTheirNames) {
  // Every system sound the list offers has a word of its own, and none is shown by its alias.
  const auto list = app::SoundList({});
  // With no files, the list is exactly the system sounds.
  ASSERT_EQ(list.size(), app::SystemSounds.size());
  std::set<std::string> words;
  for (const std::string& value : list) {
    const std::string shown = app::SoundShownName(value, {});
    EXPECT_EQ(shown.find('*'), std::string::npos) << value;
    // The set catches two sounds that would show the same word.
    EXPECT_TRUE(words.insert(shown).second) << shown;
  }
  // Only entry 1 is translated; the "*MailBeep*" rows show that it is the mail sound's word. An
  // empty entry falls back to the English word.
  std::vector<std::string> german(app::SystemSounds.size());
  german[1] = "Neue E-Mail";
  const struct {
    const char* value;
    std::vector<std::string> words;
    const char* shown;
  } cases[] = {
      {"*MailBeep*", {}, "New mail"},         {"*MailBeep*", german, "Neue E-Mail"},
      {"*Default*", german, "Default beep"},  // a word the language has not: the English one
      {"*SystemStart*", {}, "Start Windows"}, {"Warning", german, "Warning"},  // a sound file by its own name
      {"*Unknown*", {}, "*Unknown*"},  // a stored value the list does not offer, as it is
  };
  // A file name is shown as it is. So is an alias the list does not offer.
  for (const auto& c : cases) EXPECT_EQ(app::SoundShownName(c.value, c.words), c.shown) << c.value;
}

TEST(SetupSoundsTest, OnlyAWaveFileThatIsThereIsAPlayableSound) {
  testsupport::ScratchDir dir;
  // The explicit length of 16 keeps the embedded zero bytes: "RIFF", a four-byte size, "WAVE" and
  // "fmt ".
  const std::string wave = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
  const struct {
    const char* name;
    std::string bytes;  // written when not "missing"
    bool playable;
  } cases[] = {{"Warning.wav", wave, true},
               {"missing.wav", "missing", false},
               {"empty.wav", "", false},
               {"short.wav", "RIFF", false},
               {"text.wav", "not a sound at all", false},
               {"riff.wav", std::string("RIFF\0\0\0\0AVI LIST", 16), false}};
  for (const auto& c : cases) {
    // "missing" means no file is written, so that row tests a file that is not there.
    if (c.bytes != "missing") testsupport::WriteFileBytes(dir.File(c.name), c.bytes);
    // From the rows: an empty file, a four-byte file, plain text, and a RIFF file of another type
    // are all refused. Only the wave header is accepted.
    EXPECT_EQ(app::SoundFilePlayable(dir.File(c.name)), c.playable) << c.name;
  }
}

TEST(SetupImagesTest, BackgroundEntriesAreBuiltInPicturesOrPictureFiles) {
  const std::string folder = "C:\\Brisa\\Images\\";
  struct Case {
    std::string name;
    bool shows, resource;
    std::string source;
  } cases[] = {
      {"*FCBACK01", true, true, "FCBACK01.PNG"},
      {"*FCBACK03", true, true, "FCBACK03.PNG"},
      {"*", false, false, ""},
      {"sky.jpg", true, false, "C:\\Brisa\\Images\\sky.jpg"},
      {"Night.GIF", true, false, "C:\\Brisa\\Images\\Night.GIF"},
      {"D:\\Pictures\\dawn.png", true, false, "D:\\Pictures\\dawn.png"},
      {"notes.txt", false, false, ""},
      {"", false, false, ""},
  };
  // From the rows: "*NAME" is the built-in resource NAME.PNG, and a lone "*" shows nothing. A
  // picture name (png, jpg or gif, in any case) is looked up in the image folder unless it is
  // already a full path, which is kept as it is. Any other name, or an empty one, shows nothing.
  for (const auto& c : cases) {
    auto source = app::PreviewSourceOf(c.name, folder);
    ASSERT_EQ(source.has_value(), c.shows) << c.name;
    if (!source) continue;
    EXPECT_EQ(source->Resource, c.resource) << c.name;
    EXPECT_EQ(source->Name, c.source) << c.name;
  }
}

TEST(SetupLinksTest, TheSupportAddressIsEncodedAndLanguageCodesAreThreeLetters) {
  // Every character of the address is percent-encoded, including '@'. The address's own '?', '='
  // and '&' therefore cannot add fields: only the fixed subject and body follow.
  EXPECT_EQ(app::SupportMailto("help@example.org"),
            "mailto:help%40example.org?subject=Update&body=Inquiring%20about%20updates.");
  EXPECT_EQ(app::SupportMailto("a@b.c?cc=x&bcc=y"),
            "mailto:a%40b.c%3Fcc%3Dx%26bcc%3Dy?subject=Update&body=Inquiring%20about%20updates.");
  struct Case {
    std::string code;
    bool ok;
  } cases[] = {{"ENU", true},
               {"deu", true},
               {"EN", false},
               {"ENUS", false},
               {"..\\", false},
               {"E1U", false},
               {std::string("EN\0", 3), false},
               {"\xC3\x84NU", false}};
  // A code must be exactly three letters, in either case. Digits, separators, a non-ASCII byte or
  // a wrong length give no path. The NUL case is built with length 3 so the zero byte is inside
  // the string.
  for (const auto& c : cases) {
    auto path = app::LanguageModulePath("C:\\Brisa\\Lang\\Data", c.code);
    EXPECT_EQ(path.has_value(), c.ok) << c.code;
  }
  // The module's path is the base path with "." and the code appended.
  EXPECT_EQ(*app::LanguageModulePath("C:\\Brisa\\Lang\\Data", "FRA"), "C:\\Brisa\\Lang\\Data.FRA");
}

// Cases are checked in order, and the failing case's index is printed.
TEST(SetupActionsTest, TheMainWindowDispatchesOnTheFlagsInItsOrder) {
  using A = TSetupAction;
  struct Case {
    app::TSetupFlags flags;
    std::vector<A> steps;
  } cases[] = {
      {{}, {}},
      // An option of the same provider and place: read again and refreshed, never reloaded.
      {{.CurrentChanged = true, .AlertsChanged = true}, {A::ReadOptions, A::RefreshCurrent, A::RefreshAlerts}},
      {{.ForecastChanged = true}, {A::ReadOptions, A::RefreshForecast}},
      {{.OptionsChanged = true, .AlertsChanged = true},
       {A::SaveSettings, A::ReadOptions, A::RefreshAlerts, A::RedrawTray, A::RefreshInset, A::RefreshImagery}},
      {{.CurrentChanged = true, .LocationModified = true},
       {A::LoadService, A::ApplyImageFilter, A::RefreshForecast, A::RefreshAlerts, A::RefreshCurrent}},
      {{.OptionsChanged = true}, {A::SaveSettings, A::ReadOptions, A::RedrawTray, A::RefreshInset, A::RefreshImagery}},
      {{.UpdateRequested = true}, {A::RequestUpdate}},
  };
  // From the cases: reading options comes first for a plain option change. Saving the settings
  // comes before anything else when options changed, and the tray, inset and imagery are redrawn
  // last. A location change reloads the service and does no ReadOptions. "Update Now" does nothing
  // but request the update.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(app::SetupActions(cases[i].flags), cases[i].steps) << i;
}

// The snapshot must undo every kind of change: an overwritten value, a key and section that did
// not exist, and a deleted key.
TEST(SetupSnapshotTest, CancelRestoresEveryKeyTheDialogChanged) {
  base::TMemIniFile ini;
  ini.WriteString("Wx", "ccInterval", "15");
  ini.WriteString("Service1", "Location", "LWX");
  // The file's full text before any change is kept for the comparison at the end.
  std::string before = ini.Text();
  app::TSettingsSnapshot snapshot(ini);
  ini.WriteString("Wx", "ccInterval", "45");
  ini.WriteString("Options", "Language", "DEU");
  ini.DeleteKey("Service1", "Location");
  ini.WriteString("Service", "Default", "Service2");
  snapshot.Restore(ini);
  EXPECT_EQ(ini.Text(), before);
}

}  // namespace
