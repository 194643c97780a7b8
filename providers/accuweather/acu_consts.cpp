/*
 * Provides the routines that add this provider's section to the settings file: one writes the
 * missing default keys for a given service number, and the other hands the provider's name and
 * that writer to the shared service-section routine.
 */
#include "providers/accuweather/acu_consts.h"

#include <string>

#include "service/service_sections.h"

namespace acu {

// Returns false without a settings file, true otherwise; writeMissing writes a key only when it is
// absent, so values a user already set survive every call.
bool WriteServiceSection(base::TMemIniFile* IniFile, int N) {
  if (!IniFile) return false;
  const std::string section = service::ServiceSectionName(N);
  const auto writeMissing = [&](std::string_view sec, std::string_view key, std::string_view value) {
    if (!IniFile->ValueExists(sec, key)) IniFile->WriteString(sec, key, value);
  };
  writeMissing("Services", section, AcuDescription);
  // The name decides which provider a section belongs to: never rename an existing section.
  if (!IniFile->SectionExists(section)) IniFile->WriteString(section, "Name", AcuName);
  writeMissing(section, "httpBase", AcuSiteURL);
  writeMissing(section, "Port", "80");
  writeMissing(section, "XML", AcuDataURL);
  writeMissing(section, "HTML", AcuSiteURL);
  writeMissing(section, "Seek", AcuCityFindPath);
  writeMissing(section, "Location", "");
  return true;
}

// Delegates to the shared routine, which receives the provider's name and WriteServiceSection as
// the callback for filling a new section.
bool EnsureServiceSection(base::TMemIniFile* IniFile) {
  return service::EnsureServiceSection(IniFile, AcuName, WriteServiceSection);
}

}  // namespace acu
