/*
 * Keeps a weather service's settings in an in-memory ini file. Per-service keys live in a section
 * named "Service" plus the service ID and are listed under "Services"; the display and download
 * options live in "Wx". Getters reread their key whenever its section exists and otherwise keep
 * the field, so fields act as a cache of the file. Setters update the field, write the key and
 * fire change events, and SetIniFile primes every field through LoadSettings. Speed conversion and
 * coordinate normalization turn document text into stored values.
 */
#include <algorithm>
#include <cmath>

#include "base/files.h"
#include "base/numbers.h"
#include "base/settings_save.h"
#include "service/wx_service.h"

namespace service {
namespace {
constexpr const char* kWx = "Wx";
constexpr const char* kServices = "Services";
}  // namespace

// Only the forecasts list is made here, owned by AOwner's forecasts. The location lists and the
// radar thumbnail are created when first needed.
TCustomWxService::TCustomWxService(base::TComponent* AOwner)
    : TComponent(AOwner), FForecasts(std::make_unique<TForecasts>(AOwner)) {}

// The download cache is emptied when the service goes (KeepFiles keeps it).
TCustomWxService::~TCustomWxService() { PurgeCache(); }

// --- settings file ---

std::string TCustomWxService::GetIniFileName() const { return FIniFile ? FIniFile->FileName() : std::string(); }

// Only the pointer is kept, so the file must outlive the service's use of it. Setting it reloads
// the settings at once.
void TCustomWxService::SetIniFile(base::TMemIniFile* IniFile) {
  FIniFile = IniFile;
  LoadSettings();
}

// For example, FServiceID 3 gives the section "Service3".
std::string TCustomWxService::GetSectionName() const { return "Service" + std::to_string(FServiceID); }

// Each getter is called only to refresh its field from the file, and the results are discarded.
// Language, city name, radar and the Wx options are read only when asked.
void TCustomWxService::LoadSettings() {
  if (!FIniFile) return;
  GetName();
  GetHttpBase();
  GetPort();
  GetXML();
  GetHTML();
  GetSeek();
  GetLocation();
  GetLatitude();
  GetLongitude();
  GetStateCode();
  GetCountyCode();
}

void TCustomWxService::SaveSettings() {
  if (FIniFile) base::SaveSettings(*FIniFile);
}

// The "Services" entry and the Name key are written only when absent, so registering again keeps
// any values already there.
void TCustomWxService::RegisterService() {
  if (!FIniFile) return;
  std::string section = GetSectionName();
  if (!FIniFile->ValueExists(kServices, section)) FIniFile->WriteString(kServices, section, FDescription);
  if (!FIniFile->SectionExists(section)) FIniFile->WriteString(section, "Name", FName);
}

// --- getters ---

std::string TCustomWxService::ReadServiceString(const char* Key, std::string& Field) {
  // A missing section keeps the last value. A section without the key empties the field.
  std::string section = GetSectionName();
  if (FIniFile && FIniFile->SectionExists(section)) Field = FIniFile->ReadString(section, Key, "");
  return Field;
}

int32_t TCustomWxService::ReadServiceInteger(const char* Key, int32_t Default, int32_t& Field) {
  std::string section = GetSectionName();
  if (FIniFile && FIniFile->SectionExists(section)) Field = FIniFile->ReadInteger(section, Key, Default);
  return Field;
}

std::string TCustomWxService::GetName() { return ReadServiceString("Name", FName); }
std::string TCustomWxService::GetHttpBase() { return ReadServiceString("httpBase", FHttpBase); }
int32_t TCustomWxService::GetPort() { return ReadServiceInteger("Port", 80, FPort); }
std::string TCustomWxService::GetXML() { return ReadServiceString("XML", FXML); }
std::string TCustomWxService::GetHTML() { return ReadServiceString("HTML", FHTML); }
std::string TCustomWxService::GetSeek() { return ReadServiceString("Seek", FSeek); }
std::string TCustomWxService::GetLocation() { return ReadServiceString("Location", FLocation); }
std::string TCustomWxService::GetStateCode() { return ReadServiceString("StateCode", FStateCode); }
std::string TCustomWxService::GetCountyCode() { return ReadServiceString("CountyCode", FCountyCode); }
std::string TCustomWxService::GetCityName() { return ReadServiceString("CityName", FCityName); }
int32_t TCustomWxService::GetRadar() { return ReadServiceInteger("Radar", 0, FRadar); }

std::string TCustomWxService::GetLanguage() {
  std::string section = GetSectionName();
  if (FIniFile && FIniFile->SectionExists(section)) FLanguage = FIniFile->ReadString(section, "Language", "ENU");
  return FLanguage;
}

std::string TCustomWxService::GetLatitude() {
  // An empty or missing key keeps the last coordinate.
  std::string section = GetSectionName();
  if (FIniFile && FIniFile->SectionExists(section)) {
    std::string value = FIniFile->ReadString(section, "Latitude", "");
    if (!value.empty()) FLatitude = value;
  }
  return FLatitude;
}

std::string TCustomWxService::GetLongitude() {
  std::string section = GetSectionName();
  if (FIniFile && FIniFile->SectionExists(section)) {
    std::string value = FIniFile->ReadString(section, "Longitude", "");
    if (!value.empty()) FLongitude = value;
  }
  return FLongitude;
}

// A missing key gives 5. A missing Wx section keeps the previous value.
int32_t TCustomWxService::GetNumDays() {
  if (FIniFile && FIniFile->SectionExists(kWx)) FNumDays = FIniFile->ReadInteger(kWx, "NumDays", 5);
  return FNumDays;
}

// Unlike NumDays, the field is reset to 0 first, so a missing Wx section gives 0. The integer is
// cut to eight bits, e.g. 300 becomes 44.
uint8_t TCustomWxService::GetScale() {
  FScale = 0;
  if (FIniFile && FIniFile->SectionExists(kWx)) FScale = static_cast<uint8_t>(FIniFile->ReadInteger(kWx, "Scale", 0));
  return FScale;
}

uint8_t TCustomWxService::GetSpeed() {
  FSpeed = 0;
  if (FIniFile && FIniFile->SectionExists(kWx)) FSpeed = static_cast<uint8_t>(FIniFile->ReadInteger(kWx, "Speed", 0));
  return FSpeed;
}

// Any value other than 12, e.g. 24, gives false; a missing key counts as 12.
bool TCustomWxService::GetPeriods12() {
  if (FIniFile && FIniFile->SectionExists(kWx)) FPeriods12 = FIniFile->ReadInteger(kWx, "Periods", 12) == 12;
  return FPeriods12;
}

// The bounds are cached against the file's version and recomputed only when it changes. With no
// file the test fails, and defaults are rebuilt on every call.
const TCustomWxService::TDownloadBounds& TCustomWxService::DownloadBounds() const {
  if (FIniFile && FIniFile->Version() == FDownloadBounds.Version) return FDownloadBounds;
  constexpr int32_t kDefaultMB = static_cast<int32_t>(base::kDefaultMaxBodyBytes / (1024 * 1024));
  int32_t mb = FIniFile ? FIniFile->ReadInteger(kWx, "MaxDownloadMB", kDefaultMB) : kDefaultMB;
  // Zero or negative megabytes fall back to the default rather than lifting the limit.
  if (mb < 1) mb = kDefaultMB;
  constexpr int32_t kDefaultSeconds = base::kDefaultDeadlineMs / 1000;
  // A day is far beyond any transfer and keeps the milliseconds within range.
  constexpr int32_t kMostSeconds = 24 * 60 * 60;
  int32_t seconds = FIniFile ? FIniFile->ReadInteger(kWx, "DownloadTimeout", kDefaultSeconds) : kDefaultSeconds;
  if (seconds < 1) seconds = kDefaultSeconds;
  // The megabytes are widened before multiplying, e.g. 3 gives 3,145,728 bytes. The seconds are
  // capped at 86,400, so the deadline is at most 86,400,000 ms.
  FDownloadBounds = {FIniFile ? FIniFile->Version() : 0, static_cast<int64_t>(mb) * 1024 * 1024,
                     std::min(seconds, kMostSeconds) * 1000};
  return FDownloadBounds;
}

int64_t TCustomWxService::GetMaxDownloadBytes() const { return DownloadBounds().MaxBytes; }

int32_t TCustomWxService::GetDownloadDeadlineMs() const { return DownloadBounds().DeadlineMs; }

// --- setters ---

bool TCustomWxService::WriteServiceString(const char* Key, std::string& Field, const std::string& Value) {
  // An equal value returns true at once, with no write and no OnChange. With no file the field
  // still changes and the result is true.
  if (Value == Field) return true;
  Field = Value;
  const bool written = !FIniFile || FIniFile->WriteString(GetSectionName(), Key, Value);
  DoChange();
  return written;
}

void TCustomWxService::SetName(const std::string& Value) {
  // The component name is set first. The write and the change event are skipped when FName already
  // equals Value.
  TComponent::SetName(Value);
  WriteServiceString("Name", FName, Value);
}
bool TCustomWxService::SetLocation(const std::string& Value) {
  return WriteServiceString("Location", FLocation, Value);
}
bool TCustomWxService::SetStateCode(const std::string& Value) {
  return WriteServiceString("StateCode", FStateCode, Value);
}
bool TCustomWxService::SetCountyCode(const std::string& Value) {
  return WriteServiceString("CountyCode", FCountyCode, Value);
}
bool TCustomWxService::SetCityName(const std::string& Value) {
  return WriteServiceString("CityName", FCityName, Value);
}
bool TCustomWxService::SetLatitude(const std::string& Value) {
  // The value is normalized before comparing, so "45.5N" against a stored "45.5" writes nothing.
  return WriteServiceString("Latitude", FLatitude, NormalizeCoordinate(Value));
}
bool TCustomWxService::SetLongitude(const std::string& Value) {
  return WriteServiceString("Longitude", FLongitude, NormalizeCoordinate(Value));
}

// Unlike the string setters, this writes and fires OnChange even for an unchanged value.
void TCustomWxService::SetRadar(int32_t Value) {
  FRadar = Value;
  if (FIniFile) FIniFile->WriteInteger(GetSectionName(), "Radar", Value);
  DoChange();
}

// The value is written before the field is set. The language event and a refresh request fire even
// when nothing changed.
bool TCustomWxService::SetLanguage(const std::string& Value) {
  const bool written = !FIniFile || FIniFile->WriteString(GetSectionName(), "Language", Value);
  FLanguage = Value;
  LanguageChanged(Value);
  return written;
}

void TCustomWxService::SetScale(uint8_t Value) {
  FScale = Value;
  // Only the low seven bits are written, e.g. 0x85 is stored as 5, while the field keeps the full
  // byte until GetScale rereads it.
  if (FIniFile) FIniFile->WriteInteger(kWx, "Scale", Value & 0x7F);
  DoChange();
}

// Unlike SetScale, no change event fires.
void TCustomWxService::SetSpeed(uint8_t Value) {
  FSpeed = Value;
  if (FIniFile) FIniFile->WriteInteger(kWx, "Speed", Value & 0x7F);
}

void TCustomWxService::SetKeepFiles(bool Value) {
  if (Value == FKeepFiles) return;
  FKeepFiles = Value;
  DoKeepFilesChange();
}

void TCustomWxService::SetAvailable(bool Value) {
  if (Value == FAvailable) return;
  FAvailable = Value;
  DoAvailableChange();
}

// --- unit helpers ---

std::string TCustomWxService::ConvertSpeed(const std::string& Text) {
  // Speed setting 0 leaves the text as it came.
  if (GetSpeed() == 0) return Text;
  // Document figures are read with "." in every locale, by the same rule as their check.
  auto miles = base::TryStrToFloat(Text);
  if (!miles) return Text;
  // For example, "10" gives 16.0944, which rounds to "16".
  const double kilometres = *miles * 1.60944;
  // A value no whole number can hold (a garbled document) stays as it came, like any other text
  // that is no speed; converting it to an integer would be undefined.
  if (!(std::fabs(kilometres) < 9.0e18)) return Text;
  return base::IntToStr(base::DelphiRound(kilometres));
}

std::string TCustomWxService::NormalizeCoordinate(std::string Text) {
  if (Text.empty()) return Text;
  size_t lastDot = Text.rfind('.');
  // A dot after the fifth character is removed together with the two characters that follow, e.g.
  // "12.34.56" becomes "12.34", while "45.5" keeps its dot.
  if (lastDot != std::string::npos && lastDot + 1 > 5) Text.erase(lastDot, 3);
  size_t quote = Text.find('\'');
  if (quote != std::string::npos) Text.erase(quote, 1);
  if (!Text.empty()) {
    char last = Text.back();
    // An E or N suffix is dropped, and a W or S suffix becomes a leading minus, e.g. "93.2W" gives
    // "-93.2".
    if (last == 'E' || last == 'N') {
      Text.pop_back();
    } else if (last == 'W' || last == 'S') {
      Text.pop_back();
      Text.insert(0, "-");
    }
  }
  return Text;
}

// --- events ---

void TCustomWxService::DoKeepFilesChange() { base::Fire(OnKeepFilesChange, this); }
void TCustomWxService::DoAvailableChange() { base::Fire(OnAvailableChange, this); }
void TCustomWxService::DoRefreshRequest() { base::Fire(OnRefreshRequest, this); }
// After the language event, a refresh is always requested.
void TCustomWxService::LanguageChanged(const std::string& Language) {
  base::Fire(OnLanguageChange, this, Language);
  DoRefreshRequest();
}
// Listeners get a fixed title and the message text, not the service.
void TCustomWxService::LogSuccess(const std::string& Text) { base::Fire(OnConnectSuccess, "Connect Success!", Text); }
void TCustomWxService::LogFailure(const std::string& Text) { base::Fire(OnConnectFailure, "Connect Failure", Text); }
void TCustomWxService::DoChange() { base::Fire(OnChange, this); }
void TCustomWxService::DoCurrentUpdate() { base::Fire(OnCurrentUpdate, this); }
void TCustomWxService::DoForecastUpdate() { base::Fire(OnForecastUpdate, this); }
void TCustomWxService::DoAlertsUpdate() { base::Fire(OnAlertsUpdate, this); }
void TCustomWxService::DoSearchDone(int Count) { base::Fire(OnSearchDone, this, Count); }
void TCustomWxService::DoLocationRequired(TObject* Sender) { base::Fire(OnLocationRequired, Sender); }

}  // namespace service
