#pragma once
// The window-free rules of the program's update check: the control file "Version.txt", what each
// code asks for, the server message, the texts the requests identify themselves with, and the
// once-a-day rule.
#include <string>
#include <string_view>

#include "base/datetime.h"

namespace base {

// What reading a control file gives. Line2 and Line3 are the kept lines: they change only when a
// file's code is above 1, and then each only when the file has that line.
struct TVersionInfo {
  int Code = 0;
  std::string Line2;
  std::string Line3;
  // The version an offer (code 1) is for: the first word of line 1 when it is a version number
  // (digits and dots, at most 23 characters), else empty. It is shown to the user as it is.
  std::string Offered;
};

// The code of a control file's first line: the integer between its last "." and its first blank
// (0 when there is no blank at position 2 or later, or that text is not an integer).
int VersionCode(std::string_view Line1);
// The version number that starts line 1 ("2.0.0.1" of "2.0.0.1 New version"); empty when the
// first word is anything else.
std::string OfferedVersion(std::string_view Line1);

// Reads the control file's text into Info (its code always; the kept lines as above). Code 1 is
// an update offer and counts as 0 while updates are switched off.
void ReadVersionText(std::string_view Text, bool UpdateEnabled, TVersionInfo& Info);
// The same from a file; a missing file gives code 0 and keeps the lines.
void ReadVersionFile(const std::string& FileName, bool UpdateEnabled, TVersionInfo& Info);

enum class TUpdateAction { None, OfferUpdate, ShowPromotion, ShowServerMessage, NoUpdateBox };
// What a code asks for. Silent is the daily check, which never reports that nothing is new.
TUpdateAction DispatchUpdateCode(int Code, bool Silent);

// The message box a server message shows; Show is false when the text asks for none.
struct TServerMessage {
  bool Show = false;
  std::string Caption;
  std::string Message;
  std::string Detail;
};
TServerMessage ServerMessageFromText(std::string_view Text);

// "1.2.3.4" of a file version.
std::string VersionText(int Major, int Minor, int Release, int Build);
// The requests' user agent carrying Version (the version text and whatever the request adds).
std::string UpdateUserAgent(std::string_view Version);
// The basic-authentication user name the requests carry: the location (no password).
std::string UpdateUserName(std::string_view Location);

// The daily check: due when more than a day has passed since the last one (never, at start).
class TDailyCheck {
public:
  // True (and the time of the check taken) when a check is due now.
  bool Due();
  TDateTime LastCheck() const { return FLastCheck; }

private:
  TDateTime FLastCheck = 0;
};

}  // namespace base
