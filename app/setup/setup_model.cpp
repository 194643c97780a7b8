/*
 * Holds the setup dialog's decisions apart from its window. A table of controls gives each
 * settings key a group, a kind and a default. TSetupModel reads those keys from the provider's
 * settings object, writes each change under the group's section and sets change flags, and
 * SetupActions later turns the flags into the main window's ordered steps. The free functions
 * handle typed coordinates, saved-location records in a client dataset (each lookup's filter is
 * put back), sound and picture names, language module paths, and how a new state or office carries
 * the chosen image set along. SetService must come first: without a service, most members return
 * empty, false, zero or the table's defaults and write nothing.
 */
#include "app/setup/setup_model.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/wx_form/wx_settings.h"
#include "base/dataset_filter.h"
#include "base/files.h"
#include "base/graphics/types.h"
#include "base/http_util.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "service/us_states.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"

namespace app {

namespace {

using K = TSetupKind;

// Colours are stored as decimal integers.
constexpr TSetupControl kControls[] = {
    // The values the program runs on when the key is missing: the dialog shows what is in force.
    {"ccInterval", 0, K::Text, "15"},
    {"fcInterval", 1, K::Text, "60"},
    {"NumDays", 1, K::Text, ""},  // the provider's own number of days
    {"Periods", 1, K::Text, "12"},
    {"fcBalloonColor", 1, K::Color, "-16777192"},  // the system's tool-tip background
    {"fbTextColor", 1, K::Color, "8388608"},       // navy
    {"fbTransparency", 1, K::Text, "212"},
    {"AlAuto", 2, K::Check, "1"},
    {"AlRestore", 2, K::Check, "0"},
    {"AlSwitch", 2, K::Check, "1"},
    {"AlSound", 2, K::Check, "0"},
    {"AlSoundAny", 2, K::Check, "0"},
    {"AlAnimate", 2, K::Check, "0"},
    {"AlSoundFile", 2, K::Sound, "Warning"},
    {"WebImages", 1, K::Check, "0"},
    {"email", 0, K::Text, "support@brisa-weather.example"},
    {"ServiceIcons", 4, K::Check, "0"},
    {"TempColor", 4, K::Color, ""},  // the window's choice by Windows version
    {"Tray", 4, K::Check, "1"},
    {"Notify", 4, K::Check, "1"},
    {"cNotify", 4, K::Check, "1"},
    {"fNotify", 4, K::Check, "0"},
    {"NotifySound", 4, K::Sound, "Connect"},
    {"Minimize", 4, K::Check, "0"},
    {"URL", 4, K::Text, ""},  // the address in force (see LoadValues)
    {"Color1", 4, K::Color, "8388608"},
    {"Color2", 4, K::Color, "15703937"},
    {"Color3", 4, K::Color, "16049092"},
    {"fbImage", 4, K::Check, "1"},
    {"ForecastImage", 4, K::Image, "*FCBACK01"},
    {"trImage", 4, K::Check, "1"},
    {"TrayImage", 4, K::Image, "*FCBACK01"},
    {"trFeelsLike", 4, K::Check, "1"},
    {"trHumidity", 4, K::Check, "1"},
    {"trPressure", 4, K::Check, "1"},
    {"trWind", 4, K::Check, "1"},
    {"trSunUp", 4, K::Check, "1"},
    {"trSunDown", 4, K::Check, "1"},
    {"trForecast", 4, K::Check, "1"},
    {"trColor", 4, K::Color, "15138559"},
    {"trTextColor", 4, K::Color, "536870912"},  // hexadecimal 20000000
};

// Ties the table's stored text for fcBalloonColor to clInfoBk, so the two cannot drift apart
// without the build failing.
static_assert(static_cast<int32_t>(clInfoBk) == -16777192, "fcBalloonColor's default is the tool-tip colour");

}  // namespace

// A view of the static table in its declared order, which is also the order LoadValues returns its
// pairs in.
std::span<const TSetupControl> SetupControls() { return kControls; }

// Linear search that compares keys with case; the first match wins, and an unknown key gives
// nullptr.
const TSetupControl* FindSetupControl(std::string_view Key) {
  for (const auto& c : kControls)
    if (c.Key == Key) return &c;
  return nullptr;
}

// Any other group gives an empty section, which Write refuses, so a control with a bad group never
// lands in an unnamed section.
std::string SetupSection(int Group) {
  if (Group >= 0 && Group <= 2) return "Wx";
  if (Group == 3 || Group == 4) return "Options";
  return {};
}

std::string ColorSettingText(int32_t Color) { return base::IntToStr(Color); }

// ---- TSetupModel ----------------------------------------------------------------------------

base::TMemIniFile* TSetupModel::Settings() const { return FService ? FService->IniFile() : nullptr; }

// Starts every value from the table's default text, so without a settings object the dialog shows
// the defaults as they stand.
std::vector<std::pair<std::string, std::string>> TSetupModel::LoadValues() const {
  std::vector<std::pair<std::string, std::string>> values;
  base::TMemIniFile* ini = Settings();
  for (const auto& c : kControls) {
    std::string section = SetupSection(c.Group);
    std::string value(c.Default);
    if (ini) {
      switch (c.Kind) {
        // ReadBool takes its default from the text "1" and the result is written back as "1" or
        // "0", whatever form the file stores it in.
        case K::Check: value = ini->ReadBool(section, c.Key, c.Default == "1") ? "1" : "0"; break;
        case K::Color:
          // A colour is read only when its key exists, so an empty default such as TempColor's
          // stays empty and is not turned into "0" by StrToIntDef.
          if (ini->ValueExists(section, c.Key))
            value = base::IntToStr(ini->ReadInteger(section, c.Key, base::StrToIntDef(std::string(c.Default), 0)));
          break;
        default: value = ini->ReadString(section, c.Key, c.Default); break;
      }
    }
    // The box shows the update address in force, the built-in one when the file names none.
    if (c.Key == "URL") value = ini ? UpdateBaseOf(*ini) : std::string(DefaultUpdateBase);
    // For example, with no stored NumDays and a provider that reports 0 days, the box shows "5"; a
    // provider that reports 7 gives "7".
    if (c.Key == "NumDays" && value.empty()) {
      // The provider's days, or the five the program writes when it makes its [Wx] section.
      const int32_t days = FService ? FService->GetNumDays() : 0;
      value = base::IntToStr(days > 0 ? days : 5);
    }
    values.emplace_back(std::string(c.Key), value);
  }
  return values;
}

// Leaves OptionsChanged, LocationModified and UpdateRequested as they are; only the three refresh
// flags and OK are reset after filling.
void TSetupModel::EndLoad() {
  Flags.CurrentChanged = false;
  Flags.ForecastChanged = false;
  Flags.AlertsChanged = false;
  OkEnabled = false;
}

bool TSetupModel::Write(const std::string& Section, std::string_view Key, const std::string& Value) {
  base::TMemIniFile* ini = Settings();
  // Refuses when there is no settings object or when the section is empty (a group outside 0..4),
  // so nothing is written.
  if (!ini || Section.empty()) return false;
  ini->WriteString(Section, Key, Value);
  return true;
}

void TSetupModel::ControlChange(std::string_view Key, const std::string& Value) {
  if (const TSetupControl* c = FindSetupControl(Key)) {
    if (Settings()) {
      // The control's group picks both the section written and, below, which change flag is
      // raised.
      Write(SetupSection(c->Group), Key, Value);
      switch (c->Group) {
        case 0: Flags.CurrentChanged = true; break;
        case 1: Flags.ForecastChanged = true; break;
        case 2: Flags.AlertsChanged = true; break;
        case 3:
        case 4: Flags.OptionsChanged = true; break;
        default: break;
      }
      // WebImages is a forecast control (group 1), but it also sets CurrentChanged, so both the
      // current and forecast views refresh after OK.
      if (Key == "WebImages") Flags.CurrentChanged = true;
      // ServiceIcons sets LocationModified, which makes SetupActions reload the provider instead
      // of only refreshing it.
      if (Key == "ServiceIcons") Flags.LocationModified = true;
    }
  }
  // OK is enabled even for an unknown key or when there is no settings object to write to.
  OkEnabled = true;
}

// Before the dialog is shown this does nothing, so filling the controls marks no change; false
// clears OptionsChanged but never disables OK.
void TSetupModel::SetModified(bool Value) {
  if (!Visible) return;
  Flags.OptionsChanged = Value;
  if (Value) OkEnabled = true;
}

std::string TSetupModel::ServiceName() const { return FService ? FService->GetName() : std::string(); }

// Compares the name with case: only "Acu" exactly gets the five-day minimum.
int TSetupModel::DaysMinimum() const { return ServiceName() == "Acu" ? 5 : 1; }

// Compares without case, unlike DaysMinimum and IsNWS.
bool TSetupModel::ForecastSoundEnabled() const { return base::LowerCase(ServiceName()) != "acu"; }

bool TSetupModel::WebImagesVisible() const { return ServiceName() == "TWC"; }

bool TSetupModel::IsNWS() const { return ServiceName() == "NWS"; }

// For example, for "NWS" with Location "KSGF" and an empty Latitude and no query, this is false;
// another provider with the same boxes gets true.
bool TSetupModel::SearchPossible(const std::string& Query, const std::string& Location, const std::string& Latitude,
                                 const std::string& Longitude) const {
  if (!FService) return false;
  if (!Query.empty()) return true;
  // Without a query, "NWS" searches the stations around the place's coordinates, another provider
  // its location code.
  return !Location.empty() && (!IsNWS() || (!Latitude.empty() && !Longitude.empty()));
}

std::vector<std::string> TSetupModel::ServiceDescriptions(int& Selected) const {
  std::vector<std::string> list;
  Selected = -1;
  base::TMemIniFile* ini = Settings();
  if (!ini) return list;
  // Settings() is non-null only with a service, so FService is set here.
  std::string section = FService->GetSectionName();
  // Reads at most Service0..Service4 and stops at the first key missing, so a gap hides every
  // later entry.
  for (int i = 0; i < 5; ++i) {
    std::string key = "Service" + std::to_string(i);
    if (!ini->ValueExists("Services", key)) break;
    list.push_back(ini->ReadString("Services", key, ""));
    // A section named "Service2" selects index 2; the key is compared with case.
    if (key == section) Selected = i;
  }
  // When no key matches the service's section, the first entry is shown as selected.
  if (Selected < 0 && !list.empty()) Selected = 0;
  return list;
}

// Writes nothing without a settings object, but LocationModified is still set, so SetupActions
// reloads the provider.
void TSetupModel::ChooseService(int Index) {
  Write("Service", "Default", "Service" + std::to_string(Index));
  SetModified(true);
  Flags.LocationModified = true;
}

int32_t TSetupModel::RadarKey() const { return FService ? FService->GetRadar() : 0; }

// For example, radar 0 asks for any provider; radar 42 asks for "TWC" but not for "NWS"; radar 100
// asks for neither.
bool TSetupModel::NeedsImageChoice(bool ClosingWithOk, bool ImagesOffered) const {
  if (!FService || !Flags.Any() || !ClosingWithOk || !ImagesOffered) return false;
  int32_t radar = RadarKey();
  return radar == 0 || (ServiceName() != "NWS" && radar <= 99);
}

void TSetupModel::Closed() {
  if (!FService) return;
  // Saves only when a flag is set, so a dialog closed without changes leaves the settings file
  // untouched.
  if (Flags.Any()) FService->SaveSettings();
  // The base operation only empties the two result lists; a provider's own would search.
  FService->TCustomWxService::SearchLocations("");
}

// An unknown field returns false before any setter is called.
bool TSetupModel::LocationFieldChanged(std::string_view Field, const std::string& Text) {
  if (!FService) return false;
  std::string current;
  if (Field == "Location")
    current = FService->GetLocation();
  else if (Field == "CityName")
    current = FService->GetCityName();
  else if (Field == "Latitude")
    current = FService->GetLatitude();
  else if (Field == "Longitude")
    current = FService->GetLongitude();
  else
    return false;
  std::string value = Text;
  if (Field == "Latitude" || Field == "Longitude") {
    // A coordinate that does not read returns false here, before the setter, so the service keeps
    // its old value.
    const std::optional<std::string> read = ReadCoordinate(Text, Field == "Latitude");
    if (!read) return false;
    value = *read;
  }
  // The comparison is with the text as it will be stored, so "39,85" typed over "39.85" counts as
  // no change.
  bool differs = current != value;
  if (differs) {
    Flags.LocationModified = true;
    SetModified(true);
    // Set directly because SetModified does nothing while the dialog is not yet visible.
    OkEnabled = true;
  }
  // The setter runs even when nothing differs, so the service always holds the normalized text.
  if (Field == "Location")
    FService->SetLocation(value);
  else if (Field == "CityName")
    FService->SetCityName(value);
  else if (Field == "Latitude")
    FService->SetLatitude(value);
  else
    FService->SetLongitude(value);
  return differs;
}

// ImagePicked and the flags are set even without a service, when no radar could be stored.
void TSetupModel::ImageChosen(int32_t Key) {
  if (FService) FService->SetRadar(Key);
  ImagePicked = true;
  Flags.LocationModified = true;
  SetModified(true);
}

void TSetupModel::RequestUpdate() { Flags.UpdateRequested = true; }

// ---- coordinates ----------------------------------------------------------------------------

std::optional<std::string> ReadCoordinate(std::string_view Text, bool Latitude) {
  // An empty or blank box reads as "" and is accepted, so a coordinate can be cleared.
  std::string text = base::Trim(Text);
  if (text.empty()) return std::string();
  std::string hemisphere;
  // A trailing hemisphere letter is accepted in either case and kept in upper case: "39.85 n"
  // gives "39.85N"; "39.85E" as a latitude gives nullopt.
  if (const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
      last == 'N' || last == 'S' || last == 'E' || last == 'W') {
    // A letter of the other axis names no place on this one.
    if ((last == 'N' || last == 'S') != Latitude) return std::nullopt;
    hemisphere = std::string(1, last);
    text = base::Trim(text.substr(0, text.size() - 1));
  }
  // Degrees in plain decimals: an exponent ("1e1") is no way to type a place.
  if (text.find_first_of("eE") != std::string::npos) return std::nullopt;
  // The number serves only for the check below; the returned text is the digits as typed, and a
  // letter "S" or "W" does not change its sign.
  const std::optional<double> value = base::TryUserStrToFloat(text);
  // The bound is inclusive: 90 reads as a latitude, 90.5 does not; 180 reads as a longitude.
  if (!value || std::fabs(*value) > (Latitude ? 90.0 : 180.0)) return std::nullopt;
  // The digits as typed, the separator as every document and request writes it.
  const char separator = base::FormatSettings().DecimalSeparator;
  // With ',' as the user's separator, "39,85" becomes "39.85".
  if (separator != '.')
    for (char& c : text)
      if (c == separator) c = '.';
  return text + hemisphere;
}

// For example, "-77.86": dot at 3, size 6, so places is 2, start is 1, and "77" and "86" are all
// digits, giving "-77.8601"; "-77.8612" has 4 places and comes back unchanged.
std::string ProviderLongitude(const std::string& Longitude) {
  // Digits appended to a whole number ("-93") or to anything that is no number would name
  // another place ("-9301"): only a decimal number with one to three places gets them.
  const size_t dot = Longitude.find('.');
  if (dot == std::string::npos) return Longitude;
  const size_t places = Longitude.size() - dot - 1;
  // A leading sign is skipped, so "+12.5" and "-12.5" are treated alike.
  const size_t start = !Longitude.empty() && (Longitude[0] == '-' || Longitude[0] == '+') ? 1 : 0;
  // An empty range fails, so ".5" and "12." come back unchanged; a second dot after the first also
  // fails the digit test.
  const auto digits = [&](size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
      if (Longitude[i] < '0' || Longitude[i] > '9') return false;
    return true;
  };
  if (places < 1 || places > 3 || !digits(start, dot) || !digits(dot + 1, Longitude.size())) return Longitude;
  return Longitude + "01";
}

// Four decimals, as CityZipLongitude counts on when it edits the second-to-last character.
std::string FormatCoordinate(double Value) { return base::FloatToStrF(Value, 4); }

// For example, -77.86 formats as "-77.8600", whose second-to-last character is '0', giving
// "-77.8610"; "-77.8612" is left as it is.
std::string CityZipLongitude(double Longitude) {
  std::string text = FormatCoordinate(Longitude);
  // Two places that differ only past the fourth decimal must not read as one stored spot.
  if (text.size() >= 2 && text[text.size() - 2] == '0') text[text.size() - 2] = '1';
  return text;
}

// For example, "Springfield", "MO" and "65801" give "Springfield, MO - 65801".
std::string CityZipEntry(const std::string& City, const std::string& State, const std::string& Code) {
  return City + ", " + State + " - " + Code;
}

// ---- saved locations ------------------------------------------------------------------------

bool FindSavedLocation(base::TClientDataSet& LocationSet, const std::string& Name) {
  // An empty name or a closed table returns false without moving the cursor; a match moves the
  // cursor to that record.
  if (Name.empty() || !LocationSet.Active()) return false;
  return LocationSet.Locate("City", base::TFieldValue{Name}, base::TLocateOptions{.caseInsensitive = true});
}

std::vector<std::string> SavedLocationNames(base::TClientDataSet& LocationSet) {
  std::vector<std::string> names;
  if (!LocationSet.Active()) return names;
  // The cursor is put back after the walk, so the record the dialog shows stays current.
  auto current = LocationSet.GetBookmark();
  for (LocationSet.First(); !LocationSet.Eof(); LocationSet.Next())
    names.push_back(LocationSet.FieldByName("City").AsString());
  LocationSet.GotoBookmark(current);
  return names;
}

namespace {

// Writes the saved places, or says why not: a file that could not be read when the program
// started is kept as it is (writing over it would lose what it holds), and a write that fails
// keeps the system's reason.
bool SaveLocations(base::TClientDataSet& LocationSet, const std::string& File, std::string& Error) {
  // Checked before writing, so an unreadable file is never overwritten.
  if (LocationSet.IsUnreadFile(File)) {
    Error = base::UITextWith(base::TUIText::SETUP_SAVED_UNREADABLE, File);
    return false;
  }
  std::string reason;
  if (LocationSet.SaveToFile(File, &reason)) return true;
  // Said in the user's language, with the system's reason after it when there is one.
  Error = base::ReplaceAll(base::UIText(base::TUIText::LOCATIONS_NOT_SAVED), "%s", File);
  if (!reason.empty()) Error += " " + reason;
  return false;
}

}  // namespace

bool SaveLocation(base::TClientDataSet& LocationSet, const TSavedLocation& Location, const std::string& File,
                  std::string& Error) {
  try {
    // A closed table is created empty, so the first save works with no file yet.
    if (!LocationSet.Active()) LocationSet.CreateDataSet();
    // A City match without case edits that record and keeps its stored spelling: saving
    // "springfield" over "Springfield" keeps "Springfield". Only a new record takes the given
    // City.
    if (FindSavedLocation(LocationSet, Location.City)) {
      LocationSet.Edit();
    } else {
      LocationSet.Append();
      LocationSet.FieldByName("City").SetAsString(Location.City);
    }
    LocationSet.FieldByName("Code").SetAsString(Location.Code);
    LocationSet.FieldByName("County").SetAsString(Location.County);
    LocationSet.FieldByName("State").SetAsString(Location.State);
    LocationSet.FieldByName("Lat").SetAsString(Location.Lat);
    LocationSet.FieldByName("Lon").SetAsString(Location.Lon);
    LocationSet.Post();
  } catch (const std::exception& e) {
    // An edit or append left open by the failure is cancelled, so the table is not stuck in an
    // editing state.
    if (LocationSet.State() != base::TDataSetState::Browse && LocationSet.Active()) LocationSet.Cancel();
    Error = e.what();
    return false;
  }
  // Merging first means the written packet holds the posted record as plain data; if the file
  // write below fails, the record still stays in memory.
  LocationSet.MergeChangeLog();
  return SaveLocations(LocationSet, File, Error);
}

namespace {

// Runs Act (which says whether it did its work) on the record with City Name and Code, with the
// table filtered to that name; the table's filter is put back afterwards. False when there is no
// such record or Act did nothing (Error set on an error).
template <class Act>
bool AtSavedRecord(base::TClientDataSet& LocationSet, const std::string& Name, const std::string& Code,
                   std::string& Error, Act act) {
  // FindSavedLocation also moves the cursor to the first record with that City before the filter
  // narrows the view.
  if (Code.empty() || !FindSavedLocation(LocationSet, Name)) return false;
  // The caller's filter and whether it is on are kept for the restore below.
  std::string oldFilter = LocationSet.Filter();
  bool oldFiltered = LocationSet.Filtered();
  bool done = false;
  try {
    // The name is quoted as a literal: a quote in it neither breaks the filter nor widens it.
    LocationSet.SetFiltered(false);
    LocationSet.SetFilter("City = " + base::QuotedFilterText(Name));
    LocationSet.SetFiltered(true);
    // Act runs only when a record with this Code is found among the records with this City.
    done = LocationSet.Locate("Code", base::TFieldValue{Code}) && act();
  } catch (const std::exception& e) {
    // An error leaves done false and keeps its text for the caller.
    Error = e.what();
  }
  // The restore has its own try, so it runs after an error in the lookup or in Act.
  try {
    LocationSet.SetFiltered(false);
    LocationSet.SetFilter(oldFilter);
    LocationSet.SetFiltered(oldFiltered);
  } catch (const std::exception&) {
    // When the old filter cannot be put back, the table is left unfiltered rather than in the
    // temporary City filter.
    LocationSet.SetFiltered(false);
  }
  return done;
}

}  // namespace

bool SavedLocationHeld(base::TClientDataSet& LocationSet, const std::string& Name, const std::string& Code) {
  if (!LocationSet.Active()) return false;
  // Only a look: the record the caller reads stays the current one.
  const auto current = LocationSet.GetBookmark();
  std::string error;
  // Act always agrees, so the result says only whether the City and Code record exists; any error
  // text is dropped.
  const bool held = AtSavedRecord(LocationSet, Name, Code, error, [] { return true; });
  LocationSet.GotoBookmark(current);
  return held;
}

// An empty Confirm deletes without asking.
bool DeleteLocation(base::TClientDataSet& LocationSet, const std::string& Name, const std::string& Code,
                    const std::string& File, const std::function<bool()>& Confirm, std::string& Error) {
  const bool deleted = AtSavedRecord(LocationSet, Name, Code, Error, [&] {
    if (Confirm && !Confirm()) return false;
    LocationSet.Delete();
    LocationSet.MergeChangeLog();
    return true;
  });
  // A failed write returns false with Error set, although the record is already gone from the
  // table in memory.
  if (deleted && !SaveLocations(LocationSet, File, Error)) {
    return false;
  }
  return deleted;
}

// ---- sounds, links, language ----------------------------------------------------------------

const std::array<TSystemSound, 14> SystemSounds = {{
    {"*Default*", "SoundDefaultBeep", "Default beep"},
    {"*MailBeep*", "SoundNewMail", "New mail"},
    {"*Open*", "SoundOpenProgram", "Open program"},
    {"*Close*", "SoundCloseProgram", "Close program"},
    {"*DeviceConnect*", "SoundDeviceConnected", "Device connected"},
    {"*DeviceDisconnect*", "SoundDeviceDisconnected", "Device disconnected"},
    {"*MenuCommand*", "SoundMenuCommand", "Menu command"},
    {"*MenuPopUp*", "SoundMenuPopUp", "Menu pop-up"},
    {"*SystemAsterisk*", "SoundAsterisk", "Asterisk"},
    {"*SystemExclamation*", "SoundExclamation", "Exclamation"},
    {"*SystemExit*", "SoundExitWindows", "Exit Windows"},
    {"*SystemNotification*", "SoundSystemNotification", "System notification"},
    {"*SystemQuestion*", "SoundQuestion", "Question"},
    {"*SystemStart*", "SoundStartWindows", "Start Windows"},
}};

// Takes file names and returns the list a sound box offers: the sorted sound files, then the
// fourteen system aliases in table order.
std::vector<std::string> SoundList(const std::vector<std::string>& WavFiles) {
  std::vector<std::string> list;
  for (const auto& file : WavFiles) {
    // The extension is matched without case, and a name of only ".wav" is skipped: "Chime.WAV"
    // gives "Chime".
    if (file.size() > 4 && base::LowerCase(file.substr(file.size() - 4)) == ".wav")
      list.push_back(file.substr(0, file.size() - 4));
  }
  // Only the file names are sorted; the system sounds are appended after them, unsorted.
  std::sort(list.begin(), list.end());
  for (const TSystemSound& sound : SystemSounds) list.emplace_back(sound.Alias);
  return list;
}

// Words are taken by position, so Words[1] is the word for "*MailBeep*"; a missing or empty word
// falls back to the English one.
std::string SoundShownName(std::string_view Value, const std::vector<std::string>& Words) {
  for (size_t i = 0; i < SystemSounds.size(); ++i) {
    if (Value != SystemSounds[i].Alias) continue;
    return i < Words.size() && !Words[i].empty() ? Words[i] : std::string(SystemSounds[i].Word);
  }
  return std::string(Value);
}

std::optional<TSoundTarget> SoundTargetOf(const std::string& Name, const std::string& SoundFolder) {
  if (Name.empty()) return std::nullopt;
  // For example, "*MailBeep*" gives the alias "MailBeep"; "*" and "**" give nullopt, since nothing
  // lies between the stars.
  size_t first = Name.find('*');
  if (first != std::string::npos) {
    size_t last = Name.rfind('*');
    if (last <= first + 1) return std::nullopt;
    return TSoundTarget{true, Name.substr(first + 1, last - first - 1)};
  }
  // A name with no star is a file in SoundFolder; it is played only when PathInside accepts the
  // joined path.
  std::string path = SoundFolder + Name + ".wav";
  if (!service::PathInside(path, SoundFolder)) return std::nullopt;
  return TSoundTarget{false, path};
}

bool SoundFilePlayable(const std::string& Path) {
  base::UniqueFile file = base::OpenFile(Path, "rb");
  if (!file) return false;
  char head[12] = {};
  // A file shorter than twelve bytes is not playable; the size field in bytes 4..7 is not checked.
  if (std::fread(head, 1, sizeof head, file.get()) != sizeof head) return false;
  return std::string_view(head, 4) == "RIFF" && std::string_view(head + 8, 4) == "WAVE";
}

std::optional<TPreviewSource> PreviewSourceOf(const std::string& Name, const std::string& ImagesFolder) {
  // Any star marks a built-in picture, and the first character is dropped: "*FCBACK01" gives
  // "FCBACK01.PNG"; a lone "*" gives nullopt.
  if (Name.find('*') != std::string::npos) {
    if (Name.size() < 2) return std::nullopt;
    return TPreviewSource{true, Name.substr(1) + ".PNG"};
  }
  const std::string upper = base::UpperCase(Name);
  bool picture = false;
  // The extension may appear anywhere in the name, not only at its end, and is matched without
  // case.
  for (const char* extension : {".BMP", ".JPG", ".PNG", ".GIF"})
    if (upper.find(extension) != std::string::npos) picture = true;
  if (!picture) return std::nullopt;
  // A name holding ':' is taken as a full path; any other is joined to ImagesFolder.
  return TPreviewSource{false, Name.find(':') != std::string::npos ? Name : ImagesFolder + Name};
}

std::string SupportMailto(const std::string& Address) {
  // Only the address is encoded; the subject and body are already written in encoded form.
  return "mailto:" + base::EncodeUrlPart(Address) + "?subject=Update&body=Inquiring%20about%20updates.";
}

std::optional<std::string> LanguageModulePath(const std::string& LanguageBase, const std::string& Code) {
  // Exactly three ASCII letters: "DEU" gives LanguageBase + ".DEU", while "de", "D1U" or "../"
  // give nullopt, so Code cannot add separators or dots to the path.
  if (Code.size() != 3) return std::nullopt;
  for (char c : Code)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  return LanguageBase + "." + Code;
}

// ---- after the dialog -----------------------------------------------------------------------

std::vector<TSetupAction> SetupActions(const TSetupFlags& Flags) {
  using A = TSetupAction;
  std::vector<A> steps;
  // Saving comes first, so every later step reads the settings as the dialog left them.
  if (Flags.OptionsChanged) steps.push_back(A::SaveSettings);
  // A new provider or place runs the full reload and every refresh; the three refresh flags are
  // then not looked at separately.
  if (Flags.LocationModified) {
    steps.insert(steps.end(),
                 {A::LoadService, A::ApplyImageFilter, A::RefreshForecast, A::RefreshAlerts, A::RefreshCurrent});
  } else if (Flags.CurrentChanged || Flags.ForecastChanged || Flags.AlertsChanged) {
    // The same provider and place: the provider stays loaded with what it shows (a new one would
    // hold no readings until each refresh came back). It reads its own settings as it fetches;
    // the window reads its refresh intervals and advisory options again.
    steps.push_back(A::ReadOptions);
    // Only the views whose settings changed refresh, in the order current, forecast, alerts.
    if (Flags.CurrentChanged) steps.push_back(A::RefreshCurrent);
    if (Flags.ForecastChanged) steps.push_back(A::RefreshForecast);
    if (Flags.AlertsChanged) steps.push_back(A::RefreshAlerts);
  }
  if (Flags.OptionsChanged) {
    // ReadOptions is added at most once. For example, OptionsChanged with ForecastChanged gives
    // SaveSettings, ReadOptions, RefreshForecast, RedrawTray, RefreshInset, RefreshImagery.
    if (std::find(steps.begin(), steps.end(), A::ReadOptions) == steps.end()) steps.push_back(A::ReadOptions);
    steps.insert(steps.end(), {A::RedrawTray, A::RefreshInset, A::RefreshImagery});
  }
  // The requested update is always the last step.
  if (Flags.UpdateRequested) steps.push_back(A::RequestUpdate);
  return steps;
}

std::string PlaceStateCode(const std::string& State) {
  // The lookup uses the trimmed text, but a state that matches neither a code nor a name comes
  // back untrimmed, as given.
  const std::string text = base::Trim(State);
  if (auto state = StateFromCode(text)) return std::string(StateCodeText(*state));
  if (auto state = StateFromName(text)) return std::string(StateCodeText(*state));
  return State;
}

std::optional<TPlaceArea> ZoneArea(base::TClientDataSet& Zone, const std::string& State) {
  // A closed table or one without rows gives nullopt.
  if (!Zone.Active() || Zone.IsEmpty()) return std::nullopt;
  std::optional<TPlaceArea> first, inState;
  try {
    base::TField& state = Zone.FieldByName("STATE");
    base::TField& county = Zone.FieldByName("COUNTYNAME");
    base::TField& office = Zone.FieldByName("CWA");
    auto current = Zone.GetBookmark();
    // The loop stops at the first row in State; the first row of all is kept as the fallback, and
    // an empty State always takes it.
    for (Zone.First(); !Zone.Eof() && !inState; Zone.Next()) {
      TPlaceArea area{state.AsString(), county.AsString(), base::LowerCase(office.AsString())};
      if (!first) first = area;
      if (!State.empty() && base::SameText(area.State, State)) inState = area;
    }
    // The bookmark puts the cursor back, so the caller's current zone row stays current.
    Zone.GotoBookmark(current);
  } catch (const base::EDatabaseError&) {
    return std::nullopt;
  }
  return inState ? inState : first;
}

std::string PlaceOffice(service::TCustomWxService& Service, base::TClientDataSet& Station, const std::string& Code) {
  // Only the "NWS" provider with a station code has an office; any other gets "".
  if (Service.GetName() != "NWS" || Code.empty()) return {};
  const std::string shipped = Service.GetProgramFolder() + "Station.dat";
  // The shipped table is loaded only when the dataset is closed and the file exists; otherwise a
  // closed table gives "".
  if (!Station.Active() && base::FileExists(shipped)) Station.LoadFromFile(shipped);
  if (!Station.Active()) return {};
  try {
    const int id = Station.FieldByName("ID").Index();
    const int office = Station.FieldByName("CWA").Index();
    // Walks the stored rows, not the cursor, so a filter cannot hide the station and the current
    // record does not move.
    for (int row = 0; row < Station.StoredRowCount(); ++row) {
      const base::TFieldValue& value = Station.RowValue(row, id);
      // Rows whose ID is not text are skipped; the first ID equal to Code without case wins.
      if (!std::holds_alternative<std::string>(value) || !base::SameText(std::get<std::string>(value), Code)) continue;
      const base::TFieldValue& cwa = Station.RowValue(row, office);
      return std::holds_alternative<std::string>(cwa) ? base::LowerCase(base::Trim(std::get<std::string>(cwa)))
                                                      : std::string();
    }
  } catch (const base::EDatabaseError&) {
  }
  // No row with this ID, or a database error, gives "".
  return {};
}

int32_t SettlePlace(service::TCustomWxService& Service, const TPlaceArea& Area, base::TClientDataSet* ImageSet,
                    bool KeepImageSet) {
  // Only a move to another state or office takes the image set along: the same place found again
  // (the dialog's opening search) keeps the set the user chose for it.
  const std::string oldSite =
      Service.IniFile() ? Service.IniFile()->ReadString(Service.GetSectionName(), "Site", "") : std::string();
  // For example, "MO" to "KS" is a move; within "MO", site "sgf" to "lsx" is a move, but "sgf" to
  // an unknown "" is not.
  const bool moved = !base::SameText(Service.GetStateCode(), Area.State) ||
                     (!oldSite.empty() && !Area.Site.empty() && !base::SameText(oldSite, Area.Site));
  Service.SetStateCode(Area.State);
  Service.SetCountyCode(Area.County);
  // An unknown site removes the stored key, so a stale office is not kept with the new state.
  if (base::TMemIniFile* ini = Service.IniFile()) {
    if (Area.Site.empty())
      ini->DeleteKey(Service.GetSectionName(), "Site");
    else
      ini->WriteString(Service.GetSectionName(), "Site", Area.Site);
  }
  const int32_t radar = Service.GetRadar();
  // The radar stays unchanged when there was no move, when KeepImageSet is set, when no set is
  // chosen (0), or when no open image table is given.
  if (!moved || KeepImageSet || radar == 0 || !ImageSet || !ImageSet->Active()) return radar;
  const bool filtered = ImageSet->Filtered();
  // The filter is switched off so the chosen key can be found even when the current filter hides
  // it.
  ImageSet->SetFiltered(false);
  std::optional<int32_t> next;
  bool ofAPlace = false;
  try {
    // Only a set whose row has a non-blank State belongs to a place; a national or regional set
    // keeps its key.
    ofAPlace = ImageSet->Locate("Key", base::TFieldValue{radar}) &&
               !base::Trim(ImageSet->FieldByName("State").AsString()).empty();
    // Provider number 0 is used for "NWS" and 1 for any other.
    if (ofAPlace) next = NearestImageSet(*ImageSet, Service.GetName() == "NWS" ? 0 : 1, Area.Site, Area.State);
  } catch (const base::EDatabaseError&) {
  }
  ImageSet->SetFiltered(filtered);
  if (!ofAPlace) return radar;
  // A place set with no set near the new place becomes 0, so the close decision asks for an image
  // choice again.
  Service.SetRadar(next.value_or(0));
  return Service.GetRadar();
}

TPlaceSnapshot TPlaceSnapshot::Of(service::TCustomWxService& Service) {
  TPlaceSnapshot place;
  place.Location = Service.GetLocation();
  place.CityName = Service.GetCityName();
  place.Latitude = Service.GetLatitude();
  place.Longitude = Service.GetLongitude();
  place.State = Service.GetStateCode();
  place.County = Service.GetCountyCode();
  // Without a settings object the snapshot holds an empty Site.
  if (base::TMemIniFile* ini = Service.IniFile()) place.Site = ini->ReadString(Service.GetSectionName(), "Site", "");
  place.Radar = Service.GetRadar();
  return place;
}

void TPlaceSnapshot::Restore(service::TCustomWxService& Service) const {
  Service.SetLocation(Location);
  Service.SetCityName(CityName);
  Service.SetLatitude(Latitude);
  Service.SetLongitude(Longitude);
  // No image table is passed and KeepImageSet is true, so this writes only the state, county and
  // site; the radar is then put back explicitly.
  SettlePlace(Service, {State, County, Site}, nullptr, true);
  Service.SetRadar(Radar);
}

std::optional<int32_t> NearestImageSet(base::TClientDataSet& ImageSet, int Service, const std::string& Site,
                                       const std::string& State) {
  // A closed table or one without rows gives nullopt.
  if (!ImageSet.Active() || ImageSet.IsEmpty()) return std::nullopt;
  const std::string site = base::UpperCase(base::Trim(Site));
  const std::string state = base::UpperCase(base::Trim(State));
  std::optional<int32_t> bySite, byStateName, inState;
  try {
    base::TField& service = ImageSet.FieldByName("Service");
    base::TField& id = ImageSet.FieldByName("ID");
    base::TField& rowState = ImageSet.FieldByName("State");
    base::TField& key = ImageSet.FieldByName("Key");
    // One pass keeps the first match of each kind; rows of another provider number are skipped,
    // and an empty Site or State turns its kinds off.
    for (ImageSet.First(); !ImageSet.Eof(); ImageSet.Next()) {
      if (service.AsInteger() != Service) continue;
      const std::string rowId = base::UpperCase(base::Trim(id.AsString()));
      if (!site.empty() && rowId == site && !bySite) bySite = key.AsInteger();
      if (!state.empty() && rowId == state && !byStateName) byStateName = key.AsInteger();
      if (!state.empty() && base::UpperCase(base::Trim(rowState.AsString())) == state && !inState)
        inState = key.AsInteger();
    }
  } catch (const base::EDatabaseError&) {
    return std::nullopt;
  }
  // For example, with Site "sgf" and State "MO", a row with ID "SGF" wins over a row with ID "MO",
  // which wins over a row whose State is "MO".
  if (bySite) return bySite;
  if (byStateName) return byStateName;
  return inState;
}

}  // namespace app
