#pragma once
// The date-time rule of the alert documents (CAP alerts and their Atom index).
//
// Read: a text that is empty or holds a blank is the empty date 0; a zone written with a one-digit
// hour ("-5:00") is read as "-05:00"; a text that is no XML date-time reads as the current local
// time; otherwise the instant (a text without a zone counts as UTC) is turned into local time with
// the offset in force at that instant, so alerts from documents with different zones share one
// time base. Write: the local value is turned into UTC and written with milliseconds and "Z".
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/xml_node.h"

namespace nws {

// ZoneHour receives the signed hour of the text's zone (0 without a zone) when the text parsed.
// A text that is no date (not a date-time, a zone beyond 14 hours, an instant outside years 1 to
// 9999) reads as now, and Valid, when given, receives false.
base::TDateTime CapDateFromText(std::string_view text, std::optional<int>* zoneHour = nullptr, bool* valid = nullptr);
std::string CapDateToText(base::TDateTime local);

// Base of the alert documents' elements that carry dates.
class TCAPDatedNode : public base::TXMLNode {
public:
  using TXMLNode::TXMLNode;

protected:
  // The child's text; an element that holds more than text reads like a text that is no date,
  // since the date getters never fail.
  std::string_view DateText(const char* name);
  // The same for a child FindChildren looked for.
  std::string_view FoundDateText(pugi::xml_node found, const char* name);
  base::TDateTime DateChild(const char* name) { return CapDateFromText(DateText(name)); }
  // Whether the child's text reads as a date (an empty one, no date at all, does).
  bool DateChildValid(const char* name) {
    bool valid = true;
    CapDateFromText(DateText(name), nullptr, &valid);
    return valid;
  }
  void SetDateChild(const char* name, base::TDateTime local) { SetChildText(name, CapDateToText(local)); }
};

}  // namespace nws
