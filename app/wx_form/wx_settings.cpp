/*
 * Reads and writes the main window's settings in an in-memory INI file. Provider registrations sit
 * in one process-wide list: SetServiceRegistrars fills it, and RegisterServices runs it and then
 * saves. ResetServices removes service 2, registers again, clears the default section and writes
 * the [Wx] defaults before saving. GetServiceSection picks the provider section by locale. The
 * Read* functions turn [Wx] and [Options] keys into option structs and keep each struct default
 * for a missing key.
 */
#include "app/wx_form/wx_settings.h"

#include <algorithm>

#include "base/component.h"
#include "base/numbers.h"
#include "base/settings_save.h"
#include "base/strings.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/nws/nws_consts.h"

namespace app {

namespace {

// A function-local static, so the list is built on first use and shared by every caller. It stays
// empty until SetServiceRegistrars runs, and then RegisterServices only saves.
std::vector<TServiceRegistrar>& Registrars() {
  static std::vector<TServiceRegistrar> registrars;
  return registrars;
}

// Section(1) gives "Service1".
std::string Section(int N) { return "Service" + std::to_string(N); }

}  // namespace

TProviderKind ProviderKindOf(std::string_view Name) {
  const std::string upper = base::UpperCase(Name);
  if (upper == "NWS") return TProviderKind::NWS;
  if (upper == "ACU") return TProviderKind::Acu;
  return TProviderKind::None;
}

// Only the last character counts: "Service12" gives 2, and "Service" throws.
int ServiceNumberOf(std::string_view Section) {
  if (Section.empty() || Section.back() < '0' || Section.back() > '9')
    throw base::Exception("'" + std::string(Section) + "' is not a valid service section.");
  return Section.back() - '0';
}

void SetServiceRegistrars(std::vector<TServiceRegistrar> Value) { Registrars() = std::move(Value); }

std::vector<TServiceRegistrar> ProviderRegistrars() {
  return {[](base::TMemIniFile* Ini) { return nws::EnsureNWSService(Ini); },
          [](base::TMemIniFile* Ini) { return acu::EnsureServiceSection(Ini); }};
}

void RegisterServices(base::TMemIniFile& Ini) {
  // Empty std::function entries are skipped, and each registrar's result is ignored.
  for (const TServiceRegistrar& add : Registrars())
    if (add) add(&Ini);
  base::SaveSettings(Ini);
}

std::string UpdateBaseOf(const base::TMemIniFile& Ini) {
  std::string base = Ini.ReadString("Options", "URL", "");
  return base.empty() ? std::string(DefaultUpdateBase) : base;
}

void WriteDefaultWxOptions(base::TMemIniFile& Ini, std::string_view UpdateBase) {
  // An existing [Wx] is left untouched, so the user's choices survive. [Options] URL is written
  // only together with these defaults.
  if (Ini.SectionExists("Wx")) return;
  Ini.WriteString("Wx", "CurrentConditions", "True");
  Ini.WriteString("Wx", "NumDays", "5");
  Ini.WriteBool("Wx", "AlAuto", true);
  Ini.WriteBool("Wx", "AlRestore", false);
  Ini.WriteBool("Wx", "AlSwitch", true);
  Ini.WriteBool("Wx", "AlSound", true);
  Ini.WriteBool("Wx", "AlSoundAny", false);
  Ini.WriteBool("Wx", "AlAnimate", true);
  Ini.WriteString("Options", "URL", UpdateBase);
}

bool NeedsServiceReset(const base::TMemIniFile& Ini) {
  return !Ini.SectionExists("Service") || Ini.ReadString("Service", "Default", "").empty();
}

void ResetServices(base::TMemIniFile& Ini) {
  Ini.DeleteKey("Services", "Service2");
  Ini.EraseSection("Service2");
  RegisterServices(Ini);
  // The default is cleared after registration, so the next GetServiceSection picks a section again
  // by locale.
  Ini.WriteString("Service", "Default", "");
  WriteDefaultWxOptions(Ini);
  base::SaveSettings(Ini);
}

std::string GetServiceSection(base::TMemIniFile& Ini, unsigned LocaleID, bool HasProvider,
                              const std::function<void()>& ShowLocationSetup) {
  std::string result = "Service0";
  int n = 0;
  if (Ini.ReadString("Service", "Default", "").empty()) {
    // Locale 1033 picks Service0 and any other locale picks Service1. Default is written only when
    // that section exists.
    n = LocaleID == 1033 ? 0 : 1;
    if (Ini.SectionExists(Section(n))) Ini.WriteString("Service", "Default", Section(n));
  }
  std::string section;
  // Without a [Service] section, section stays empty and the result is "Service0".
  if (Ini.SectionExists("Service")) section = Ini.ReadString("Service", "Default", Section(n));
  if (!section.empty()) {
    if (HasProvider && Ini.ReadString(section, "Location", "").empty() && Ini.ReadString(section, "Site", "").empty() &&
        ShowLocationSetup)
      ShowLocationSetup();
    // Default is read again after ShowLocationSetup, so it reflects whatever that callback left in
    // [Service].
    result = Ini.ReadString("Service", "Default", section);
  }
  return result;
}

bool ConvertRadarChoice(base::TMemIniFile& Ini, std::string_view Section, int ServiceNumber,
                        const std::function<std::optional<int>(const std::string& ID)>& FindImageKey) {
  const std::string radar = Ini.ReadString(Section, "Radar", "");
  // An empty or numeric Radar value needs no conversion, and without a lookup nothing changes.
  if (radar.empty() || base::TryStrToInt(radar) || !FindImageKey) return false;
  std::optional<int> key = FindImageKey(radar);
  if (!key) return false;
  Ini.WriteInteger(Section, "Radar", ServiceNumber == 0 ? *key : 168);
  base::SaveSettings(Ini);
  return true;
}

unsigned IntervalMs(int32_t Minutes) {
  constexpr int32_t Day = 24 * 60;
  // The value is clamped before the unsigned multiply, so it cannot overflow: 0 gives 60000, and
  // 2000 gives 1440 × 60000 = 86,400,000.
  return static_cast<unsigned>(std::clamp<int32_t>(Minutes, 1, Day)) * 60000u;
}

TWxOptions ReadWxOptions(const base::TMemIniFile& Ini) {
  TWxOptions o;
  // The default of 15 minutes gives 900,000 ms.
  o.CurrentIntervalMs = IntervalMs(Ini.ReadInteger("Wx", "ccInterval", 15));
  o.ForecastIntervalMs = IntervalMs(Ini.ReadInteger("Wx", "fcInterval", 60));
  o.BalloonColor = Ini.ReadInteger("Wx", "fcBalloonColor", o.BalloonColor);
  o.BalloonTextColor = Ini.ReadInteger("Wx", "fbTextColor", o.BalloonTextColor);
  // The transparency is kept in the byte range 0..255.
  o.BalloonTransparency = std::clamp(Ini.ReadInteger("Wx", "fbTransparency", o.BalloonTransparency), 0, 255);
  o.AlAuto = Ini.ReadBool("Wx", "AlAuto", true);
  o.AlRestore = Ini.ReadBool("Wx", "AlRestore", false);
  o.AlSwitch = Ini.ReadBool("Wx", "AlSwitch", true);
  o.AlSound = Ini.ReadBool("Wx", "AlSound", false);
  o.AlSoundAny = Ini.ReadBool("Wx", "AlSoundAny", false);
  o.AlAnimate = Ini.ReadBool("Wx", "AlAnimate", false);
  return o;
}

TWindowOptions ReadWindowOptions(const base::TMemIniFile& Ini) {
  TWindowOptions o;
  // Without [Options], every field keeps its struct default.
  if (!Ini.SectionExists("Options")) return o;
  // The keys are shifted by one: Color1 feeds FormColor, Color2 feeds Color1 and Color3 feeds
  // Color2.
  o.FormColor = Ini.ReadInteger("Options", "Color1", o.FormColor);
  o.Color1 = Ini.ReadInteger("Options", "Color2", o.Color1);
  o.Color2 = Ini.ReadInteger("Options", "Color3", o.Color2);
  o.Tray = Ini.ReadBool("Options", "Tray", true);
  o.CurrentSound = Ini.ReadBool("Options", "cNotify", true);
  o.ForecastSound = Ini.ReadBool("Options", "fNotify", false);
  o.NotifySound = Ini.ReadString("Options", "NotifySound", "Connect");
  o.ServiceIcons = Ini.ReadBool("Options", "ServiceIcons", false);
  // Both fbImage and a non-empty ForecastImage are needed. A missing ForecastImage counts as set.
  o.BalloonImage =
      Ini.ReadBool("Options", "fbImage", true) && !Ini.ReadString("Options", "ForecastImage", "*FCBACK01").empty();
  return o;
}

bool StartsInTray(const base::TMemIniFile& Ini) {
  return Ini.ReadBool("Options", "Minimize", false) && Ini.ReadBool("Options", "Tray", true);
}

TPopupColors ReadPopupColors(const base::TMemIniFile& Ini) {
  TPopupColors c;
  // Each field is passed as its own default, so a missing key keeps the struct's colour.
  auto read = [&](const char* key, TColor& field) { field = Ini.ReadInteger("Options", key, field); };
  read("ePopUp", c.ePopUp);
  read("eHeader", c.eHeader);
  read("eBody", c.eBody);
  read("eHeaderGlow", c.eHeaderGlow);
  read("wPopUpColor", c.wPopUpColor);
  read("wHeader", c.wHeader);
  read("wBody", c.wBody);
  read("wHeaderGlow", c.wHeaderGlow);
  read("trColor", c.trColor);
  read("Header", c.Header);
  read("Body", c.Body);
  read("HeaderGlow", c.HeaderGlow);
  read("trTextColor", c.trTextColor);
  return c;
}

}  // namespace app
