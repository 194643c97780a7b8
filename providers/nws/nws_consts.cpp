#include "providers/nws/nws_consts.h"

#include <span>

#include "base/strings.h"
#include "service/service_sections.h"
#include "service/us_states.h"

namespace nws {
namespace {

using enum TStatesUSPS;

struct RegionSet {
  std::string_view Code;
  std::span<const TStatesUSPS> Members;
};

// Regional offices by the states they serve. MD, NH, SC and PR are in no set and take "crh".
constexpr TStatesUSPS RegionCentral[] = {CO, IL, IN, IA, KS, KY, MI, MN, MO, NE, ND, SD, WI, WY};
constexpr TStatesUSPS RegionSouthern[] = {AL, AR, FL, GA, LA, MS, NM, OK, TN, TX};
constexpr TStatesUSPS RegionWestern[] = {AZ, CA, ID, MT, NV, OR, UT, WA};
constexpr TStatesUSPS RegionEastern[] = {CT, DE, ME, MA, NJ, NY, NC, OH, PA, RI, VT, VA, WV};
constexpr TStatesUSPS RegionPacific[] = {HI, Guam};
constexpr TStatesUSPS RegionAlaska[] = {AK};

// Tested in this order; the first set holding the state gives the code.
constexpr RegionSet kRegions[] = {
    {"crh", RegionCentral}, {"srh", RegionSouthern}, {"wrh", RegionWestern},
    {"erh", RegionEastern}, {"prh", RegionPacific},  {"arh", RegionAlaska},
};

constexpr std::string_view kDefaultRegion = "crh";

}  // namespace

std::string NWSAlertsBase(std::string_view AlertsHost) { return std::string(AlertsHost) + std::string(NWSAlertsPath); }

std::string RegionHost(std::string_view Rule, std::string_view RegionCode) {
  return base::ReplaceAll(Rule, "{region}", RegionCode);
}

std::string StateToRegionCode(std::string_view State) {
  const std::optional<TStatesUSPS> member = StateFromCode(State);
  if (!member) return std::string(kDefaultRegion);
  for (const RegionSet& region : kRegions)
    for (TStatesUSPS m : region.Members)
      if (m == *member) return std::string(region.Code);
  return std::string(kDefaultRegion);
}

bool AddNWSService(base::TMemIniFile* IniFile, int N) {
  if (!IniFile) return false;
  const std::string section = service::ServiceSectionName(N);
  const auto writeMissing = [&](std::string_view sec, std::string_view key, std::string_view value) {
    if (!IniFile->ValueExists(sec, key)) IniFile->WriteString(sec, key, value);
  };
  writeMissing("Services", section, NWSLongName);
  // The name decides which provider a section belongs to: never rename an existing section.
  if (!IniFile->SectionExists(section)) IniFile->WriteString(section, "Name", NWSShortName);
  writeMissing(section, "httpBase", NWSHttpBase);
  writeMissing(section, "Port", "80");
  writeMissing(section, "XML", NWSXmlPath);
  writeMissing(section, "HTML", NWSHtmlBase);
  writeMissing(section, "Seek", NWSSeekPath);
  writeMissing(section, "Location", "");
  return true;
}

bool EnsureNWSService(base::TMemIniFile* IniFile) {
  return service::EnsureServiceSection(IniFile, NWSShortName, AddNWSService);
}

}  // namespace nws
