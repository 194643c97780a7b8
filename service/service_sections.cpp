#include "service/service_sections.h"

#include "base/strings.h"
#include "base/string_list.h"

namespace service {

std::string ServiceSectionName(int N) { return "Service" + std::to_string(N); }

bool EnsureServiceSection(base::TMemIniFile* IniFile, std::string_view Name, const TWriteServiceSection& WriteSection) {
  if (!IniFile) return false;
  base::TStringList sections;
  IniFile->ReadSections(sections);
  for (const auto& item : sections) {
    const std::string lower = base::LowerCase(item.S);
    // "Service<N>" sections only: "Services" has an "s" as its 8th character.
    if (lower.find("service") == std::string::npos || lower.size() <= 7 || lower[7] == 's') continue;
    if (IniFile->ReadString(item.S, "Name", "") == Name) return true;
  }
  // The smallest free number: counting sections would land in another provider's section when
  // the numbers have a gap.
  int n = 0;
  while (IniFile->SectionExists(ServiceSectionName(n))) ++n;
  return WriteSection && WriteSection(IniFile, n);
}

}  // namespace service
