/*
 * Turns the update control file's text into a code, an offered version and two kept lines. It maps
 * a code to what the program should do and a server message text to a message box. It also builds
 * the texts the update requests carry, and tracks whether a daily check is due.
 */
#include "base/update_check.h"

#include <charconv>
#include <vector>

#include "base/files.h"
#include "base/string_list.h"

namespace base {

int VersionCode(std::string_view Line1) {
  const size_t blank = Line1.find(' ');
  if (blank == std::string_view::npos || blank < 1) return 0;
  const size_t dot = Line1.rfind('.');
  const size_t start = dot == std::string_view::npos ? 0 : dot + 1;
  if (start > blank) return 0;
  const std::string_view digits = Line1.substr(start, blank - start);
  int code = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // The text must parse as an integer in full: "1a" or an empty run between the dot and the blank
  // gives 0.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  return code;
}

std::string OfferedVersion(std::string_view Line1) {
  // With no blank, find gives npos and the whole line is the word.
  const std::string_view word = Line1.substr(0, Line1.find(' '));
  if (word.empty() || word.size() > 23) return {};
  for (char c : word)
    if (c != '.' && (c < '0' || c > '9')) return {};
  return std::string(word);
}

void ReadVersionText(std::string_view Text, bool UpdateEnabled, TVersionInfo& Info) {
  TStringList lines;
  lines.SetText(Text);
  // An empty text has no lines and reads as code 0.
  int code = lines.Count() > 0 ? VersionCode(lines[0]) : 0;
  if (code == 1 && !UpdateEnabled) code = 0;
  Info.Code = code;
  // lines[0] exists here because code 1 can only come from a first line.
  Info.Offered = code == 1 ? OfferedVersion(lines[0]) : std::string();
  // Codes 0 and 1 return before the lines are read, so Line2 and Line3 keep what an earlier read
  // left.
  if (code <= 1) return;
  if (lines.Count() > 1) Info.Line2 = lines[1];
  if (lines.Count() > 2) Info.Line3 = lines[2];
}

void ReadVersionFile(const std::string& FileName, bool UpdateEnabled, TVersionInfo& Info) {
  std::string bytes;
  // Offered and the kept lines are left as they were.
  if (!ReadFileBytes(FileName, bytes)) {
    Info.Code = 0;
    return;
  }
  ReadVersionText(bytes, UpdateEnabled, Info);
}

// The specific codes are tested before the 1 to 60 range, so 1, 10 and 21 never fall into None.
// Code 0 with Silent false gives NoUpdateBox.
TUpdateAction DispatchUpdateCode(int Code, bool Silent) {
  if (Code == 1) return TUpdateAction::OfferUpdate;
  if (Code == 10) return TUpdateAction::ShowPromotion;
  if (Code == 21) return TUpdateAction::ShowServerMessage;
  if (Code >= 1 && Code <= 60) return TUpdateAction::None;
  return Silent ? TUpdateAction::None : TUpdateAction::NoUpdateBox;
}

TServerMessage ServerMessageFromText(std::string_view Text) {
  TServerMessage m;
  // Text of 10 bytes or less never shows a box.
  if (Text.size() <= 10) return m;
  TStringList lines;
  lines.SetText(Text);
  if (lines.Count() >= 3) {
    m = {true, lines[0], lines[1], lines[2]};
  } else if (lines.Count() == 2) {
    m = {true, lines[0], lines[1], ""};
  } else if (lines.Count() == 1 && lines[0].size() > 1) {
    m = {true, "Server Message", lines[0], ""};
  }
  return m;
}

std::string VersionText(int Major, int Minor, int Release, int Build) {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Release) + "." +
         std::to_string(Build);
}

std::string UpdateUserAgent(std::string_view Version) {
  return "Mozilla/3.0 (compatible; Brisa:" + std::string(Version) + ")";
}

std::string UpdateUserName(std::string_view Location) {
  return "&" + std::string(Location.empty() ? std::string_view("Location not Assigned") : Location);
}

bool TDailyCheck::Due() {
  const TDateTime now = Now();
  // A difference of exactly 1.0 is not yet due. FLastCheck moves only when a check is due.
  if (now - FLastCheck <= 1.0) return false;
  FLastCheck = now;
  return true;
}

}  // namespace base
