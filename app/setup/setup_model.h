#pragma once
// The setup dialog's logic without its window: which settings key each control writes and where,
// the change flags, the close decision, the location-field and longitude rules, the saved
// locations, the sound names, the support link and the language module path. The dialog window
// (app/wx_setup_dlg_win.*) only shows what this model decides.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/client_dataset.h"
#include "base/ini_file.h"

namespace service {
class TCustomWxService;
}

namespace app {

enum class TSetupKind { Text, Check, Color, Sound, Image };

// One settings control: its name is its key; the group gives section and change flag.
struct TSetupControl {
  std::string_view Key;
  int Group;  // 0 current, 1 forecast, 2 alerts ([Wx]); 3, 4 options ([Options])
  TSetupKind Kind;
  std::string_view Default;  // shown when the key is missing
};

std::span<const TSetupControl> SetupControls();
const TSetupControl* FindSetupControl(std::string_view Key);
// "Wx" for groups 0..2, "Options" for 3 and 4, empty for anything else.
std::string SetupSection(int Group);

struct TSetupFlags {
  bool OptionsChanged = false;
  bool CurrentChanged = false;
  bool ForecastChanged = false;
  bool AlertsChanged = false;
  bool LocationModified = false;
  bool UpdateRequested = false;
  bool Any() const {
    return OptionsChanged || CurrentChanged || ForecastChanged || AlertsChanged || LocationModified || UpdateRequested;
  }
};

// The text of a colour as the settings file holds it (a decimal integer).
std::string ColorSettingText(int32_t Color);

class TSetupModel {
public:
  // The provider being configured (not owned: the main window keeps it alive while the dialog
  // holds it). Null detaches.
  void SetService(service::TCustomWxService* Service) { FService = Service; }
  service::TCustomWxService* Service() const { return FService; }
  base::TMemIniFile* Settings() const;

  TSetupFlags Flags;
  bool OkEnabled = false;
  // A city or ZIP pick moved the place and its station has not been chosen yet: OK waits for it.
  bool PlacePending = false;
  // The user chose an image set in this dialog: a new place keeps it.
  bool ImagePicked = false;
  bool OkAllowed() const { return OkEnabled && !PlacePending; }
  // While the dialog is not yet shown, SetModified changes nothing (filling is no change).
  bool Visible = false;

  // Values of every control of the table, each from the settings file or its default. Clears the
  // current, forecast and alert flags and disables OK afterwards (the window calls EndLoad once it
  // has filled its controls).
  std::vector<std::pair<std::string, std::string>> LoadValues() const;
  void EndLoad();
  // A control's value changed (text, "1"/"0" for a check, a colour's integer text): written under
  // its key into its group's section when there is a settings file; sets the group's flag; enables
  // OK. Unknown keys only enable OK.
  void ControlChange(std::string_view Key, const std::string& Value);
  void SetModified(bool Value);

  // Per-service variants.
  std::string ServiceName() const;
  int DaysMinimum() const;            // 5 for the "Acu" service, else 1
  bool ForecastSoundEnabled() const;  // false for "acu" (any case)
  bool WebImagesVisible() const;      // only the "TWC" service
  bool IsNWS() const;                 // "NWS", compared with case
  // The Location page's search has something to search for with the page's boxes: the query
  // typed, or without one the location (for "NWS" with its coordinates).
  bool SearchPossible(const std::string& Query, const std::string& Location, const std::string& Latitude,
                      const std::string& Longitude) const;

  // The services of [Services] Service0..Service4 up to the first missing key, and the index of
  // the one whose key is the service's section (-1: none).
  std::vector<std::string> ServiceDescriptions(int& Selected) const;
  // Writes [Service] Default := "Service" + Index, sets LocationModified, SetModified(true).
  void ChooseService(int Index);

  // The close decision: with a change flag set, the image choice must be confirmed when no image
  // set is chosen (Radar 0) or when a provider other than "NWS" holds a Radar of 99 or less. Only
  // an OK asks (Cancel, a close and "Update Now" never do), and only while the provider offers
  // image sets.
  bool NeedsImageChoice(bool ClosingWithOk, bool ImagesOffered) const;
  // The dialog closes: writes the settings file when anything changed, empties the search lists.
  void Closed();

  // A location field (Location, CityName, Latitude, Longitude) took Text: LocationModified,
  // SetModified and true (enable "Save Location") when it differs from the service's value; the
  // service's setter always receives it. A coordinate is stored as ReadCoordinate gives it, and
  // one that does not read is not stored at all (false; the dialog says why before it closes).
  bool LocationFieldChanged(std::string_view Field, const std::string& Text);
  // Chose an image set: [Service<N>] Radar := Key, LocationModified, SetModified.
  void ImageChosen(int32_t Key);
  // [Service<N>] Radar, default 0.
  int32_t RadarKey() const;
  // The "Update Now" button.
  void RequestUpdate();

private:
  bool Write(const std::string& Section, std::string_view Key, const std::string& Value);
  service::TCustomWxService* FService = nullptr;
};

// A coordinate typed by the user, with the user's decimal separator or ".", and an optional
// hemisphere letter (N, S, E, W) after it: the text with "." ("39,85" -> "39.85"); "" for an
// empty text; nullopt for what is no number or lies beyond 90 (latitude) or 180 degrees.
std::optional<std::string> ReadCoordinate(std::string_view Text, bool Latitude);

// A provider's longitude as the Longitude box shows it: unchanged with more than three places
// after the ".", else followed by "01" (-77.86 -> -77.8601).
std::string ProviderLongitude(const std::string& Longitude);
// A city/ZIP longitude formatted "0.0000" with its second-to-last character "1" when it was "0"
// (-77.8600 -> -77.8610).
std::string CityZipLongitude(double Longitude);
std::string FormatCoordinate(double Value);  // "0.0000"

// A city/ZIP result line: City + ", " + State + " - " + Code.
std::string CityZipEntry(const std::string& City, const std::string& State, const std::string& Code);

// --- saved locations (the data module's LocationSet) ---
struct TSavedLocation {
  std::string City, Code, County, State, Lat, Lon;
};
// Goes to the record whose City is Name (without case); false when none.
bool FindSavedLocation(base::TClientDataSet& LocationSet, const std::string& Name);
std::vector<std::string> SavedLocationNames(base::TClientDataSet& LocationSet);
// Updates the record named Location.City (appends one when none has that City, without case),
// merges the change log and writes the packet to File. On an error, Error gets its text and the
// table is as it was before the failing step.
bool SaveLocation(base::TClientDataSet& LocationSet, const TSavedLocation& Location, const std::string& File,
                  std::string& Error);
// Whether the record with City Name and Code is there for DeleteLocation (Code not empty); the
// current record stays.
bool SavedLocationHeld(base::TClientDataSet& LocationSet, const std::string& Name, const std::string& Code);
// Deletes the record with City Name and Code when Confirm agrees; the table's filter is put back
// afterwards. False when nothing was deleted (Error set on an error).
bool DeleteLocation(base::TClientDataSet& LocationSet, const std::string& Name, const std::string& Code,
                    const std::string& File, const std::function<bool()>& Confirm, std::string& Error);

// --- the image set a user who chose none gets ---
// The image set of ImageSet (its filter left as it is) for provider number Service nearest the
// place: the one named after the place's forecast office (Site, e.g. "sgf"), else the one named
// after its state (the state sets), else the first local one in its state. Nullopt when none fits.
std::optional<int32_t> NearestImageSet(base::TClientDataSet& ImageSet, int Service, const std::string& Site,
                                       const std::string& State);

// --- one place ---
// A place is one pick: its station and coordinates, the state and county its alerts go by, its
// forecast office (the national service's "Site") and an image set of that place, never parts of
// two.
struct TPlaceArea {
  std::string State, County, Site;
};
// A state as a place keeps it: the postal code for a code or an English name in any case
// ("washington" -> "WA"); anything else ("Canada (British Columbia)", "") as given.
std::string PlaceStateCode(const std::string& State);
// The area of the zone nearest a place, from Zone in its current order (nearest first): the first
// row in State, else the first row. Nullopt when Zone is closed or shows no row.
std::optional<TPlaceArea> ZoneArea(base::TClientDataSet& Zone, const std::string& State);
// The forecast office (lower case) of the national service's station Code, from Station whatever
// its filter (loaded from the program folder's "Station.dat" when still closed); "" for another
// provider or a station the table lacks.
std::string PlaceOffice(service::TCustomWxService& Service, base::TClientDataSet& Station, const std::string& Code);
// Writes Area into Service's settings (StateCode, CountyCode, and Site, removed when unknown) and
// lets the image set follow a move to another state or office: a set of a place (one with a state)
// becomes the set nearest the new place, none (0) when no set fits; a national or regional set, or
// none chosen, stays, and so does any set when KeepImageSet. ImageSet's filter is as it was afterwards. Returns the
// image set in force.
int32_t SettlePlace(service::TCustomWxService& Service, const TPlaceArea& Area, base::TClientDataSet* ImageSet,
                    bool KeepImageSet);

// What a place was as a whole (for putting it back when a dialog closes between two picks).
struct TPlaceSnapshot {
  std::string Location, CityName, Latitude, Longitude, State, County, Site;
  int32_t Radar = 0;
  static TPlaceSnapshot Of(service::TCustomWxService& Service);
  void Restore(service::TCustomWxService& Service) const;
};

// --- sounds ---
// The system sounds a list offers after the sound files: the stored alias ("*MailBeep*"), the
// name its word is translated by in the language files, and that word in English.
struct TSystemSound {
  std::string_view Alias, TextName, Word;
};
extern const std::array<TSystemSound, 14> SystemSounds;
// The ".wav" files of SoundFolder (names without ".wav", sorted) and the fourteen system sounds.
std::vector<std::string> SoundList(const std::vector<std::string>& WavFiles);
// What a sound list shows for a stored sound: a system sound by its word in Words (in the order
// of SystemSounds; the English word where Words has none), a sound file by its own name.
std::string SoundShownName(std::string_view Value, const std::vector<std::string>& Words);
struct TSoundTarget {
  bool Alias = false;
  std::string Name;  // the alias, or the full file path
};
// What a sound name plays: the text between the first and last "*" as a system alias; any other
// name as SoundFolder + Name + ".wav", only when that stays inside SoundFolder. Nullopt: nothing.
std::optional<TSoundTarget> SoundTargetOf(const std::string& Name, const std::string& SoundFolder);
// Whether the file is there and reads as a wave sound (a RIFF "WAVE" header): a chosen sound
// that is not plays nothing, and the user is told.
bool SoundFilePlayable(const std::string& Path);

// --- background images of the forecast balloon and the tray pop-up ---
struct TPreviewSource {
  bool Resource = false;  // a built-in picture of the program
  std::string Name;       // the resource name ("FCBACK01.PNG"), or the full file path
};
// What an entry of the two image lists shows: "*" + name the built-in PNG resource name + ".PNG";
// a name with a picture extension (.bmp, .jpg, .png, .gif) the file in ImagesFolder, or the name
// itself when it holds a ":". Nullopt: nothing.
std::optional<TPreviewSource> PreviewSourceOf(const std::string& Name, const std::string& ImagesFolder);

// The "email Support" link, the address percent-encoded.
std::string SupportMailto(const std::string& Address);

// The language module LanguageBase + "." + Code, only for a code of three ASCII letters.
std::optional<std::string> LanguageModulePath(const std::string& LanguageBase, const std::string& Code);

// --- the main window after the dialog closed ---
enum class TSetupAction {
  SaveSettings,
  LoadService,
  ApplyImageFilter,
  RefreshCurrent,
  RefreshForecast,
  RefreshAlerts,
  ReadOptions,
  RedrawTray,
  RefreshInset,
  RefreshImagery,
  RequestUpdate
};
// The steps after OK, in their order. Only another provider or place loads the provider again.
std::vector<TSetupAction> SetupActions(const TSetupFlags& Flags);

// The undo of the dialog: every line of the settings object, put back on Cancel.
class TSettingsSnapshot {
public:
  explicit TSettingsSnapshot(const base::TMemIniFile& Settings) { Settings.GetStrings(FLines); }
  void Restore(base::TMemIniFile& Settings) const { Settings.SetStrings(FLines); }

private:
  base::TStringList FLines;
};

}  // namespace app
