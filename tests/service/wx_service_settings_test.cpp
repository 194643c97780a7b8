/*
 * Tests how a provider keeps its settings in an ini file. CreateService binds a numbered
 * [ServiceN] section, and the getters read the file again at each call. Setters normalise the
 * text, write it and raise OnChange, or OnLanguageChange and OnRefreshRequest for the language.
 * Shared units and periods come from the [Wx] section. Coordinate normalising, speed conversion,
 * RegisterService's refusal to overwrite and the behaviour with no ini file are covered as well.
 */
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "service/wx_service.h"

using namespace service;

namespace {

// A provider as the provider units make them: name, description and availability in the constructor.
class TTestService : public TCustomWxService {
public:
  // The description set here is what RegisterService writes under [Services].
  explicit TTestService(base::TComponent* AOwner) : TCustomWxService(AOwner) {
    SetName("NWS");
    SetDescription("National Weather Service");
    SetAvailable(true);
  }
};

// Attach replaces the service's three handlers, so only the last recorder attached counts
// anything.
struct Recorder {
  int changes = 0, refreshes = 0;
  std::vector<std::string> languages;
  void Attach(TCustomWxService& s) {
    s.OnChange = [this](base::TObject*) { ++changes; };
    s.OnRefreshRequest = [this](base::TObject*) { ++refreshes; };
    s.OnLanguageChange = [this](base::TObject*, const std::string& l) { languages.push_back(l); };
  }
};

}  // namespace

TEST(WxServiceSettings, CreateServiceBindsTheSettingsAndReadsThemThroughTheGetters) {
  base::TMemIniFile ini;
  ini.SetText(
      "[Service1]\nName=NWS\nhttpBase=http://w1.weather.gov\nPort=8080\nXML=xml/current_obs/\n"
      "Location=KSGF\nLatitude=37.23\nLongitude=-93.38\nStateCode=MO\nCountyCode=MOC077\nCityName=Springfield\n");
  auto owner = base::MakeUnowned<base::TComponent>();
  // Index 1 binds the section "Service1". The service's owner, and the owner of its forecasts, is
  // the component passed in.
  auto* s = TCustomWxService::CreateService<TTestService>(owner.get(), 1, &ini);
  EXPECT_EQ(s->Owner(), owner.get());
  EXPECT_EQ(s->GetSectionName(), "Service1");
  EXPECT_EQ(s->GetHttpBase(), "http://w1.weather.gov");
  EXPECT_EQ(s->GetPort(), 8080);
  EXPECT_EQ(s->GetLocation(), "KSGF");
  EXPECT_EQ(s->GetLatitude(), "37.23");
  EXPECT_EQ(s->GetCountyCode(), "MOC077");
  // With no Language key the getter gives "ENU". With no KeepFiles setting the answer is false,
  // and this provider has no alerts object.
  EXPECT_EQ(s->GetLanguage(), "ENU");
  EXPECT_TRUE(s->Available());
  EXPECT_FALSE(s->KeepFiles());
  EXPECT_EQ(s->Forecasts()->GetOwner(), owner.get());
  EXPECT_EQ(s->Alerts(), nullptr);

  // Another writer's value is seen at the next read.
  ini.WriteString("Service1", "Location", "KSTL");
  EXPECT_EQ(s->GetLocation(), "KSTL");
  // A missing Name key in an existing section yields an empty name.
  ini.DeleteKey("Service1", "Name");
  EXPECT_EQ(s->GetName(), "");
}

TEST(WxServiceSettings, CoordinatesAreNormalisedAndAnEmptyKeyKeepsTheLastOne) {
  base::TMemIniFile ini;
  auto s = TCustomWxService::CreateUnownedService<TTestService>(0, &ini);
  Recorder rec;
  rec.Attach(*s);
  // A trailing N or E is dropped and a trailing S or W makes the value negative. Each distinct
  // value written fires OnChange once.
  s->SetLatitude("40.7934N");
  s->SetLongitude("77.8600W");
  EXPECT_EQ(ini.ReadString("Service0", "Latitude", ""), "40.7934");
  EXPECT_EQ(ini.ReadString("Service0", "Longitude", ""), "-77.8600");
  EXPECT_EQ(rec.changes, 2);
  s->SetLongitude("77.8600W");
  EXPECT_EQ(rec.changes, 2);  // the same text again is no change
  // An empty value in the file does not replace the last latitude the service holds.
  ini.WriteString("Service0", "Latitude", "");
  EXPECT_EQ(s->GetLatitude(), "40.7934");
}

// Traced cases: "40.26.15N" keeps only up to the second dot, giving "40.26". "33'52S" loses the
// apostrophe and turns negative, giving "-3352". A lowercase "w" is not recognised, so the text
// stays unchanged. A lone "N" or "'" gives an empty string.
TEST(WxServiceSettings, NormalizeCoordinate) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},
               {"40.26.15N", "40.26"},
               {"40.7934N", "40.7934"},
               {"77.8600W", "-77.8600"},
               {"33'52S", "-3352"},
               {"151.2E", "151.2"},
               {"12.5w", "12.5w"},
               {"-93.38", "-93.38"},
               {"N", ""},
               {"'", ""}};
  for (auto c : cases) EXPECT_EQ(TCustomWxService::NormalizeCoordinate(c.in), c.out) << c.in;
}

// RegisterService writes [Services] ServiceN=description and [ServiceN] Name=name only where these
// are missing. Existing entries stay as they were, even with a different description set.
TEST(WxServiceSettings, RegisterServiceNeverOverwrites) {
  base::TMemIniFile ini;
  auto fresh = TCustomWxService::CreateUnownedService<TTestService>(0, &ini);
  fresh->RegisterService();
  EXPECT_EQ(ini.ReadString("Services", "Service0", ""), "National Weather Service");
  EXPECT_EQ(ini.ReadString("Service0", "Name", ""), "NWS");

  base::TMemIniFile existing;
  existing.SetText("[Services]\nService0=My own\n[Service0]\nName=Kept\n");
  auto s = TCustomWxService::CreateUnownedService<TTestService>(0, &existing);
  s->SetDescription("Other");
  s->RegisterService();
  EXPECT_EQ(existing.ReadString("Services", "Service0", ""), "My own");
  EXPECT_EQ(existing.ReadString("Service0", "Name", ""), "Kept");
}

TEST(WxServiceSettings, UnitsAndPeriodsFollowTheWxSection) {
  base::TMemIniFile ini;
  auto s = TCustomWxService::CreateUnownedService<TTestService>(0, &ini);
  // GetPeriods12 and GetNumDays depend on whether [Wx] exists at all. Without it they give false
  // and 0; with it but without Periods they give true and 5.
  EXPECT_FALSE(s->GetPeriods12());  // no [Wx] yet
  EXPECT_EQ(s->GetNumDays(), 0);
  ini.WriteString("Wx", "Other", "1");
  EXPECT_TRUE(s->GetPeriods12());  // [Wx] without "Periods" means 12
  EXPECT_EQ(s->GetNumDays(), 5);
  ini.WriteInteger("Wx", "Periods", 24);
  EXPECT_FALSE(s->GetPeriods12());

  Recorder rec;
  rec.Attach(*s);
  // Only the low seven bits are stored (0x81 becomes 1), and the write fires one OnChange.
  s->SetScale(0x81);
  EXPECT_EQ(ini.ReadInteger("Wx", "Scale", -1), 1);  // low seven bits
  EXPECT_EQ(rec.changes, 1);
  s->SetSpeed(1);
  EXPECT_EQ(rec.changes, 1);  // speed fires no event
  EXPECT_EQ(s->GetSpeed(), 1);
}

TEST(WxServiceSettings, ConvertSpeed) {
  base::TMemIniFile ini;
  auto s = TCustomWxService::CreateUnownedService<TTestService>(0, &ini);
  // At speed 0 the text passes through unchanged.
  EXPECT_EQ(s->ConvertSpeed("25"), "25");
  s->SetSpeed(1);
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"25", "40"}, {"10", "16"},       {"0", "0"},       {"12.5", "20"},      {"NA", "NA"},
               {"", ""},     {"7 mph", "7 mph"}, {"1e30", "1e30"}, {"-1e300", "-1e300"}};
  for (auto c : cases) EXPECT_EQ(s->ConvertSpeed(c.in), c.out) << c.in;
  base::TFormatSettingsScope locale;
  base::FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(s->ConvertSpeed("12.5"), "20");    // document numbers keep "." in every locale
  EXPECT_EQ(s->ConvertSpeed("12,5"), "12,5");  // not a document number: converted it would be another figure
}

TEST(WxServiceSettings, LanguageWritesThenAsksForARefresh) {
  base::TMemIniFile ini;
  // Index 2 puts the Language key in "Service2".
  auto s = TCustomWxService::CreateUnownedService<TTestService>(2, &ini);
  Recorder rec;
  rec.Attach(*s);
  // A language change writes the key, raises OnLanguageChange with the new code and one refresh
  // request, and fires no OnChange.
  s->SetLanguage("DEU");
  EXPECT_EQ(ini.ReadString("Service2", "Language", ""), "DEU");
  EXPECT_EQ(rec.languages, std::vector<std::string>{"DEU"});
  EXPECT_EQ(rec.refreshes, 1);
  EXPECT_EQ(rec.changes, 0);
  EXPECT_EQ(s->GetLanguage(), "DEU");
}

TEST(WxServiceSettings, WithoutASettingsFileSettersOnlyStoreAndNotify) {
  // With no ini file the setters keep values in memory and still fire OnChange. The port reads 80,
  // and the file name is empty.
  auto s = TCustomWxService::CreateUnownedService<TTestService>(0, nullptr);
  Recorder rec;
  rec.Attach(*s);
  s->SetLocation("KSMO");
  s->SetCityName("Santa Monica");
  EXPECT_EQ(s->GetLocation(), "KSMO");
  EXPECT_EQ(s->GetCityName(), "Santa Monica");
  EXPECT_EQ(s->GetPort(), 80);
  EXPECT_EQ(s->GetIniFileName(), "");
  EXPECT_EQ(rec.changes, 2);
  s->SaveSettings();  // nothing to write, nothing breaks
}

TEST(WxServiceSettings, SettersTellWhenTheSettingsFileRefusedTheValue) {
  base::TMemIniFile ini;
  auto s = TCustomWxService::CreateUnownedService<TTestService>(0, &ini);
  using Setter = bool (TCustomWxService::*)(const std::string&);
  struct Case {
    Setter set;
    const char* key;
  } setters[] = {{&TCustomWxService::SetLocation, "Location"},
                 {&TCustomWxService::SetStateCode, "StateCode"},
                 {&TCustomWxService::SetCountyCode, "CountyCode"},
                 {&TCustomWxService::SetCityName, "CityName"},
                 {&TCustomWxService::SetLanguage, "Language"}};
  for (const Case& c : setters) {
    EXPECT_TRUE((s.get()->*c.set)("Springfield")) << c.key;
    // A value containing CR LF makes the setter return false. The stored text has the line breaks
    // removed, so no [Options] section can appear in the file.
    EXPECT_FALSE((s.get()->*c.set)("Springfield\r\n[Options]\r\nURL=x")) << c.key;
    EXPECT_EQ(ini.ReadString("Service0", c.key, ""), "Springfield[Options]URL=x") << c.key;
  }
  EXPECT_FALSE(ini.SectionExists("Options"));
  EXPECT_TRUE(s->SetLatitude("40.79"));
}
