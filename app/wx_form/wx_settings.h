#pragma once
// The main window's settings in the user's settings file: the provider sections and their
// registration, the default [Wx] options, the choice of the provider section, and the options the
// window reads (refresh intervals, colours, sounds, notice colours).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/graphics/types.h"
#include "base/ini_file.h"

namespace app {

// The built-in base address of the update server ([Options] URL).
inline constexpr std::string_view DefaultUpdateBase = "https://update.brisa-weather.example/";

// The update server's base address in force: [Options] URL, or the built-in one when that is
// missing or empty.
std::string UpdateBaseOf(const base::TMemIniFile& Ini);

enum class TProviderKind { None, NWS, Acu };
// "NWS" and "Acu" in any letter case; any other name is no provider.
TProviderKind ProviderKindOf(std::string_view Name);

// The service number of a provider section: its last character as a digit. Raises
// base::Exception for a section that does not end with one.
int ServiceNumberOf(std::string_view Section);

// Each provider's registration: adds its [Services] line and [Service<N>] section when missing.
using TServiceRegistrar = std::function<bool(base::TMemIniFile* IniFile)>;
// The providers' registrations, National Weather Service first.
void SetServiceRegistrars(std::vector<TServiceRegistrar> Registrars);
// The suite's providers: the National Weather Service, then AccuWeather.
std::vector<TServiceRegistrar> ProviderRegistrars();

void RegisterServices(base::TMemIniFile& Ini);
// Only when [Wx] is missing.
void WriteDefaultWxOptions(base::TMemIniFile& Ini, std::string_view UpdateBase = DefaultUpdateBase);
// Only when [Service] is missing or its Default is empty.
bool NeedsServiceReset(const base::TMemIniFile& Ini);
void ResetServices(base::TMemIniFile& Ini);

// The provider section to load. LocaleID is the user's default locale (1033: English, United
// States). ShowLocationSetup runs when HasProvider and the chosen section has neither a Location
// nor a Site.
std::string GetServiceSection(base::TMemIniFile& Ini, unsigned LocaleID, bool HasProvider,
                              const std::function<void()>& ShowLocationSetup);

// A textual [Section] Radar (an image-set ID instead of a Key) becomes a Key: the matching row's
// Key for service number 0, 168 for any other. FindImageKey answers the Key of the image-set row
// whose ID matches (without case). True when the setting was replaced.
bool ConvertRadarChoice(base::TMemIniFile& Ini, std::string_view Section, int ServiceNumber,
                        const std::function<std::optional<int>(const std::string& ID)>& FindImageKey);

// A refresh interval in minutes as a timer interval: clamped to 1 minute .. 24 hours.
unsigned IntervalMs(int32_t Minutes);

struct TWxOptions {
  unsigned CurrentIntervalMs = 15 * 60000;
  unsigned ForecastIntervalMs = 60 * 60000;
  TColor BalloonColor = 0xDED8DB;
  TColor BalloonTextColor = clDefault;
  int BalloonTransparency = 212;
  bool AlAuto = true, AlRestore = false, AlSwitch = true, AlSound = false, AlSoundAny = false, AlAnimate = false;
};

struct TWindowOptions {
  TColor FormColor = clNavy;
  TColor Color1 = 15703937;
  TColor Color2 = 16049092;
  bool Tray = true;
  bool CurrentSound = true;
  bool ForecastSound = false;
  std::string NotifySound = "Connect";
  bool ServiceIcons = false;
  bool BalloonImage = true;
};

// [Options] Minimize: the program starts hidden in the tray. Only with the tray icon on: without
// it a hidden window would leave the user no way back to it.
bool StartsInTray(const base::TMemIniFile& Ini);

struct TPopupColors {
  TColor ePopUp = clInfoBk, eHeader = 128, eBody = clDefault, eHeaderGlow = 196;
  TColor wPopUpColor = 100, wHeader = 65535, wBody = 16777215, wHeaderGlow = clInfoBk;
  TColor trColor = 9469309, Header = clNavy, Body = clDefault, HeaderGlow = 16776960, trTextColor = clDefault;
};

// [Wx] as the window reads it (the caller writes the defaults first when [Wx] is missing).
TWxOptions ReadWxOptions(const base::TMemIniFile& Ini);
// [Options] as the window reads it; the built-in colours without the section.
TWindowOptions ReadWindowOptions(const base::TMemIniFile& Ini);
TPopupColors ReadPopupColors(const base::TMemIniFile& Ini);

}  // namespace app
