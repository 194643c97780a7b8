#include "providers/nws/cap_dates.h"

namespace nws {

namespace {

// The days every date-time of a document must fall within: 1 January of year 1 to the end of
// 31 December 9999.
bool InYearRange(base::TDateTime Value) {
  static const base::TDateTime first = base::EncodeDate(1, 1, 1);
  static const base::TDateTime last = base::EncodeDate(9999, 12, 31) + 1;
  return Value >= first && Value < last;
}

// The zones in use on Earth lie from 12 hours behind UTC to 14 hours ahead of it.
constexpr int kMaxZoneMinutes = 14 * 60;

}  // namespace

base::TDateTime CapDateFromText(std::string_view text, std::optional<int>* zoneHour, bool* valid) {
  if (valid) *valid = true;
  if (text.empty() || text.find(' ') != std::string_view::npos) return 0;
  // A one-digit zone hour after the last "-" gets its leading zero.
  const size_t dash = text.rfind('-');
  const size_t p = dash == std::string_view::npos ? 0 : dash + 1;
  std::string padded;
  std::string_view t = text;
  if (text.size() - p < 5) {
    padded.append(text.substr(0, p)).append("0").append(text.substr(p));
    t = padded;
  }
  base::TDateTime written;
  int offsetMinutes = 0;
  bool hasZone = false;
  const auto invalid = [valid] {
    if (valid) *valid = false;
    return base::Now();
  };
  if (!base::TryXmlStrToDateTime(t, written, offsetMinutes, hasZone)) return invalid();
  // A zone no place uses, or an instant outside years 1 to 9999 (9999-12-31T23:59:59-14:00 is in
  // year 10000), is no date either.
  if (offsetMinutes < -kMaxZoneMinutes || offsetMinutes > kMaxZoneMinutes) return invalid();
  const base::TDateTime utc = written - offsetMinutes / base::kMinutesPerDay;
  if (!InYearRange(utc)) return invalid();
  const base::TDateTime local = base::UtcToLocal(utc);
  if (!InYearRange(local)) return invalid();
  if (zoneHour) *zoneHour = offsetMinutes / 60;
  return local;
}

std::string CapDateToText(base::TDateTime local) { return base::DateTimeToXmlUtcStr(base::LocalToUtc(local)); }

std::string_view TCAPDatedNode::DateText(const char* name) {
  try {
    return ChildTextView(name);
  } catch (const base::EXMLDocError&) {
    return "?";
  }
}

std::string_view TCAPDatedNode::FoundDateText(pugi::xml_node found, const char* name) {
  try {
    return FoundChildTextView(found, name);
  } catch (const base::EXMLDocError&) {
    return "?";
  }
}

}  // namespace nws
