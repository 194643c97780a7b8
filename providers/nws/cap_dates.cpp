#include "providers/nws/cap_dates.h"

namespace nws {

base::TDateTime CapDateFromText(std::string_view text, std::optional<int>* zoneHour) {
  if (text.empty() || text.find(' ') != std::string_view::npos) return 0;
  // A one-digit zone hour after the last "-" gets its leading zero.
  const size_t dash = text.rfind('-');
  const size_t p = dash == std::string_view::npos ? 0 : dash + 1;
  std::string t;
  if (text.size() - p < 5) {
    t.append(text.substr(0, p)).append("0").append(text.substr(p));
  } else {
    t.assign(text);
  }
  base::TDateTime written;
  int offsetMinutes = 0;
  bool hasZone = false;
  if (!base::TryXmlStrToDateTime(t, written, offsetMinutes, hasZone)) return base::Now();
  if (zoneHour) *zoneHour = offsetMinutes / 60;
  return base::UtcToLocal(written - offsetMinutes / base::kMinutesPerDay);
}

std::string CapDateToText(base::TDateTime local) { return base::DateTimeToXmlUtcStr(base::LocalToUtc(local)); }

std::string TCAPDatedNode::DateText(const char* name) {
  try {
    return ChildText(name);
  } catch (const base::EXMLDocError&) {
    return "?";
  }
}

}  // namespace nws
